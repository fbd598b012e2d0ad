/*
 * Implements the "settings show" command. It opens a settings file, either the one given or the
 * default file in the settings folder, and reads it through an archive. It prints the version text
 * and number and then, only when that version was readable, every field as "name: value". Read
 * failures arrive as CException and are reported in the user's language with exit code 1.
 */
#include "cli/settings_command.h"

#include <iostream>

#include "base/utf16.h"
#include "cli/help_command.h"
#include "cli/text_output.h"
#include "persistence/ansi_code_page.h"
#include "persistence/exception.h"
#include "persistence/settings.h"
#include "persistence/settings_folder.h"

namespace {

std::string Shown(std::int32_t value) { return std::to_string(value); }
std::string Shown(const std::u16string& value) { return Escaped(value); }
// A rectangle prints as left,top,right,bottom, e.g. "0,0,640,480".
std::string Shown(const ArchiveRect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

int Show(const std::filesystem::path& file) {
  const Language language = UserLanguage();
  try {
    CFile input(file, CFile::Mode::read);
    CArchive archive(input, CArchive::Mode::load);
    Settings settings;
    const SettingsReadResult read = SerializeSettings(archive, settings);
    // The version lines print before the loaded check, so an unreadable file still shows its
    // version.
    std::cout << "versionText: " << Escaped(read.versionText) << '\n'
              << "versionNumber: " << read.versionNumber << '\n';
    if (!read.settingsLoaded) {
      std::cerr << "rv7300s-cli: " << file.string() << ": version " << read.versionNumber
                << " is not one this program reads (10009-21100)\n";
      return 1;
    }
    // The generic lambda picks the Shown overload by each field's type.
    ForEachSettingsField(
        settings, [](const char* name, const auto& field) { std::cout << name << ": " << Shown(field) << '\n'; });
    return 0;
  } catch (const CException& error) {
    std::cerr << "rv7300s-cli: " << Utf16ToUtf8(error.Message(language)) << '\n';
  }
  return 1;
}

}  // namespace

int SettingsCommand(const std::vector<std::string>& args) {
  // Only "show" or "show FILE" pass; "show a b" or "list" gives a usage error.
  if (args.empty() || args[0] != "show" || args.size() > 2) {
    return UsageError("settings", "settings takes show and at most a file");
  }
  return Show(args.size() == 2 ? std::filesystem::path(args[1]) : DecideSettingsFolder() / kSettingsFileName);
}
