/*
 * Maps a Windows error code onto the nearest errno value, so that file failures on Windows get the
 * same CFileException causes as POSIX ones.
 */
#include "persistence/file_error_win.h"

#include <cerrno>

int ErrnoOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
      return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    default:
      // 0 reaches CauseOf as generic, and the exception's description is then the English message
      // instead of strerror text.
      return 0;
  }
}

CFileException LastFileError(const std::filesystem::path& path) {
  return CFileException::FromErrno(path, ErrnoOf(GetLastError()));
}
