// The settings the program has beyond those of the settings file: kept in
// a small text file of its own beside it ("name=value" lines), so that the
// settings file keeps its layout and other versions still read it.
#pragma once

#include <filesystem>

inline constexpr const char* kOwnSettingsFileName = "Quorvia.conf";

struct OwnSettings {
  // A recording that loses its meter goes on when the same meter answers
  // again in the same state (automatic connection).
  bool continueAfterReconnection = true;

  bool operator==(const OwnSettings&) const = default;
};

// The file's settings; a missing or unreadable file, or a line that is not
// understood, leaves the defaults.
OwnSettings ReadOwnSettings(const std::filesystem::path& file);
// Through ReplaceFile; raises CFileException.
void WriteOwnSettings(const std::filesystem::path& file, const OwnSettings& settings);
