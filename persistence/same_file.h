// Whether two paths name one file, however they are spelt: another way to
// the same folder ("./a", "x/../a"), a link, a second (hard) link.  A
// command refuses to write its output over one of its inputs so.
#pragma once

#include <filesystem>

// Two existing files are compared as files (device and number); a path
// with nothing there yet by where it leads, through its links.
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b);
