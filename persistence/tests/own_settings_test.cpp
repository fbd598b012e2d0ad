// The program's own settings file: what it holds is read back; a file that
// is missing, not ours or not understood gives the defaults and never
// stops the start; a write that fails leaves the old file.
#include <fstream>

#include <gtest/gtest.h>

#include "persistence/file_exception.h"
#include "persistence/own_settings.h"
#include "persistence/tests/scratch_folder.h"

namespace {

// Binary mode keeps "\r\n" exactly as written, so the reader sees the Windows line end.
void Put(const std::filesystem::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

TEST(OwnSettingsTest, ReadsWhatWasWrittenAndDefaultsOtherwise) {
  ScratchFolder folder;
  const std::filesystem::path file = folder / kOwnSettingsFileName;
  EXPECT_TRUE(ReadOwnSettings(file).continueAfterReconnection) << "on without a file";
  WriteOwnSettings(file, {.continueAfterReconnection = false});
  EXPECT_FALSE(ReadOwnSettings(file).continueAfterReconnection);

  struct Case {
    const char* name;
    std::string text;
    bool continues;
  };
  // Only a well-formed line with 0 turns the setting off. CRLF is accepted and an unknown name
  // beside it is ignored. A value other than 0 or 1, a missing "=", or a file longer than the
  // reader accepts gives the default of on. This holds even when a valid line comes first.
  const Case cases[] = {{"Windows line ends", "continueAfterReconnection=0\r\n", false},
                        {"an unknown name beside it", "later=7\ncontinueAfterReconnection=0\n", false},
                        {"a value not 0 or 1", "continueAfterReconnection=yes\n", true},
                        {"no equals sign", "continueAfterReconnection 0\n", true},
                        {"longer than ours can be", "continueAfterReconnection=0\n" + std::string(5000, '#'), true}};
  for (const Case& c : cases) {
    Put(file, c.text);
    EXPECT_EQ(ReadOwnSettings(file).continueAfterReconnection, c.continues) << c.name;
  }
  // A folder where the file should be must read as defaults, not fail.
  std::filesystem::remove(file);
  std::filesystem::create_directory(file);
  EXPECT_TRUE(ReadOwnSettings(file).continueAfterReconnection) << "a folder in its place";
}

#ifndef _WIN32
// Needs a small mounted file system, so it is left out on Windows and skipped without mount
// privilege.
TEST(OwnSettingsTest, AWriteThatFailsLeavesTheOldFile) {
  ScratchFolder folder;
  const std::filesystem::path file = folder / "disk" / kOwnSettingsFileName;
  SmallDisk disk(folder / "disk", std::size_t{64} * 1024);
  if (!disk.mounted()) GTEST_SKIP() << "mounting a small file system needs the privilege";
  WriteOwnSettings(file, {.continueAfterReconnection = false});
  // With every block taken the second write throws, and the first write's value, off, must still
  // read back.
  disk.Fill();
  EXPECT_THROW(WriteOwnSettings(file, {.continueAfterReconnection = true}), CFileException) << "a full disk";
  EXPECT_FALSE(ReadOwnSettings(file).continueAfterReconnection);
}
#endif

}  // namespace
