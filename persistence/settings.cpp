/*
 * Reads and writes the user's settings through one routine that stores or loads every field in the
 * order ForEachSettingsField gives, and fills in start-up values. Reading loads into a copy and
 * moves it into the caller's settings only once every field has been read; any CException while
 * opening or reading gives the empty result instead. Writing goes through ReplaceFile, so an
 * earlier settings file outlives a failed save. At start-up ApplyStartupSettings supplies defaults
 * when nothing was loaded, and takes the language from lang.txt when the file was missing or came
 * from another version.
 */
#include "persistence/settings.h"

#include <fstream>

#include "base/text_helpers.h"
#include "persistence/exception.h"
#include "persistence/replace_file.h"

namespace {

// One generic lambda serves every field type through the Transfer overloads. Storing and loading
// both pass through here, so the file layout is exactly the ForEachSettingsField order.
void TransferFields(CArchive& archive, Settings& settings) {
  ForEachSettingsField(settings, [&](const char*, auto& field) { Transfer(archive, field); });
}

}  // namespace

SettingsReadResult SerializeSettings(CArchive& archive, Settings& settings) {
  SettingsReadResult result;
  if (archive.IsStoring()) {
    // The version text and number come before the fields, and loading reads them back in the same
    // order.
    archive << std::u16string(kSettingsVersionText) << kSettingsVersionNumber;
    TransferFields(archive, settings);
    result.settingsLoaded = true;
    return result;
  }
  archive >> result.versionText >> result.versionNumber;
  // A file with the current version text always loads, whatever its number. A file with another
  // text loads only when its number lies from kOldestSettingsVersionNumber to
  // kSettingsVersionNumber: 10009 to 21100 loads, 9000 returns with settingsLoaded false and the
  // fields unread.
  result.settingsVersionDiffers = result.versionText != kSettingsVersionText;
  if (result.settingsVersionDiffers &&
      (result.versionNumber < kOldestSettingsVersionNumber || result.versionNumber > kSettingsVersionNumber)) {
    return result;
  }
  TransferFields(archive, settings);
  result.settingsLoaded = true;
  return result;
}

SettingsReadResult ReadSettingsFile(const std::filesystem::path& file, Settings& settings) {
  try {
    CFile input(file, CFile::Mode::read);
    // An empty file gives the default result with settingsLoaded false, the same as a missing
    // file.
    if (input.Length() == 0) return {};
    CArchive archive(input, CArchive::Mode::load);
    // Reading into a copy means an exception part-way, for example from a truncated file, leaves
    // the caller's settings as they were.
    Settings read = settings;
    SettingsReadResult result = SerializeSettings(archive, read);
    if (result.settingsLoaded) settings = std::move(read);
    return result;
  } catch (const CException&) {
    return {};
  }
}

void WriteSettingsFile(const std::filesystem::path& file, const Settings& settings) {
  ReplaceFile(file, [&](CFile& output) {
    CArchive archive(output, CArchive::Mode::store);
    // SerializeSettings takes a non-const reference because it also loads, so the const settings
    // are copied first.
    Settings copy = settings;
    SerializeSettings(archive, copy);
    // Closing here sends the archive's buffered bytes into output before ReplaceFile flushes and
    // renames the file.
    archive.Close();
  });
}

std::optional<std::int32_t> ReadLanguageFile(const std::filesystem::path& programFolder) {
  std::ifstream file(programFolder / "Languages" / "lang.txt");
  if (!file) return std::nullopt;
  std::string line;
  std::getline(file, line);
  if (!line.empty() && line.back() == '\r') line.pop_back();  // written on Windows
  // Any line other than exactly "Japanese" gives 1, including the empty line of an empty file.
  return line == "Japanese" ? 0 : 1;
}

Language LanguageOf(const Settings& settings) {
  // Every stored value other than 0 reads as English, 7 included.
  return settings.language == 0 ? Language::japanese : Language::english;
}

void SetLanguage(Settings& settings, Language language) { settings.language = language == Language::japanese ? 0 : 1; }

void ApplyStartupSettings(Settings& settings, const SettingsReadResult& read, const StartupContext& context) {
  // Without loaded settings, only these fields get start-up values; every other field keeps what
  // the caller passed in.
  if (!read.settingsLoaded) {
    settings.windowRect = context.ownWindowRect;
    settings.language = 1;
    settings.comPort = context.firstComPort;
    settings.baudIndex = 1;
    settings.baudRate = 19200;
    settings.excelTakeInMode = 1;
    settings.ModelIndex = kDefaultModel;
    settings.memFolder = context.settingsFolder.u16string();
    settings.memFileName.clear();
  }
  // A file of the same version keeps its stored language; otherwise lang.txt decides, when it
  // exists.
  if (!read.settingsLoaded || read.settingsVersionDiffers) {
    if (const auto language = ReadLanguageFile(context.programFolder)) settings.language = *language;
  }
  // dateMode 0 means today's date, so dateText is rewritten at every start.
  if (settings.dateMode == 0) settings.dateText = DateText(context.today.year, context.today.month, context.today.day);
}

ArchiveRect StartupWindowRect(const Settings& settings, bool settingsLoaded, const ArchiveRect& own) {
  const std::int32_t width = own.right - own.left;
  const std::int32_t height = own.bottom - own.top;
  // Example: own {100, 50, 500, 350} with nothing loaded gives left 180 and top 130, and the
  // result is {180, 130, 580, 430}, keeping the width of 400 and height of 300.
  const std::int32_t left = settingsLoaded ? settings.windowRect.left : own.left + 80;
  const std::int32_t top = settingsLoaded ? settings.windowRect.top : own.top + 80;
  return {left, top, left + width, top + height};
}

// Example: 1 hour, 2 minutes and 3 seconds give 3600 + 120 + 3 = 3723.
std::int64_t RecordingIntervalSeconds(const Settings& settings) {
  // The file reader checks no ranges; a hostile file must not overflow this.
  return std::int64_t{settings.intervalHours} * 3600 + std::int64_t{settings.intervalMinutes} * 60 +
         settings.intervalSeconds;
}
