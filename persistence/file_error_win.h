// The Windows error of a failed file call as the file exception our
// messages are made from.
#pragma once

#include <windows.h>

#include <filesystem>

#include "persistence/file_exception.h"

// The errno value nearest to a Windows error (0: none is near).
int ErrnoOf(DWORD error);
// The exception for GetLastError() after a failed call on `path`.
CFileException LastFileError(const std::filesystem::path& path);
