/*
 * Reads and writes the program's own settings as name=value lines; both directions use the same
 * key name, so what is written is read back.
 */
#include "persistence/own_settings.h"

#include <sstream>
#include <string>

#include "persistence/archive_file.h"
#include "persistence/file_exception.h"
#include "persistence/replace_file.h"

namespace {

// Far more than the file ever holds: a larger one is not ours.
constexpr std::uint64_t kLongestFile = 4096;
constexpr std::string_view kContinueAfterReconnection = "continueAfterReconnection";

}  // namespace

OwnSettings ReadOwnSettings(const std::filesystem::path& file) {
  OwnSettings settings;
  std::string text;
  try {
    CFile input(file, CFile::Mode::read);
    if (input.Length() > kLongestFile) return settings;
    text.resize(static_cast<std::size_t>(input.Length()));
    // Shrinks the text to what Read actually returned.
    text.resize(input.Read(text.data(), text.size()));
  } catch (const CFileException&) {
    return settings;
  }
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    // Drops the carriage return of a CRLF line so that the value compares as written.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    const std::string_view name = std::string_view(line).substr(0, equals);
    const std::string_view value = std::string_view(line).substr(equals + 1);
    // Only 0 and 1 are taken; when the name appears more than once, the last valid line wins.
    if (name == kContinueAfterReconnection && (value == "0" || value == "1")) {
      settings.continueAfterReconnection = value == "1";
    }
  }
  return settings;
}

void WriteOwnSettings(const std::filesystem::path& file, const OwnSettings& settings) {
  const std::string text =
      std::string(kContinueAfterReconnection) + "=" + (settings.continueAfterReconnection ? "1" : "0") + "\n";
  // The file is written anew with this one line, so any other lines it held are not kept.
  ReplaceFile(file, [&](CFile& output) { output.Write(text.data(), text.size()); });
}
