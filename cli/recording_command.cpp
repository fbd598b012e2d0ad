/*
 * Implements the info and export commands on a recording file. Both load it through Read, and each
 * command returns 1 when Read yields nothing. Info sends every field through InfoOutput, which
 * prints name: value lines or builds one JSON object that End prints; the statistics go through
 * Statistics and then EndOfStatistics. Export parses its options and refuses to write over the
 * recording itself, or over an existing file without --force. It then applies the option overrides
 * to the loaded settings and writes the CSV.
 */
#include "cli/recording_command.h"

#include <iostream>
#include <optional>

#include "base/utf16.h"
#include "catalogue/catalogue.h"
#include "catalogue/model_traits.h"
#include "cli/help_command.h"
#include "cli/json_output.h"
#include "cli/options.h"
#include "cli/recording_statistics.h"
#include "cli/text_output.h"
#include "link/identification.h"
#include "persistence/ansi_code_page.h"
#include "persistence/exception.h"
#include "persistence/file_exception.h"
#include "persistence/same_file.h"
#include "recording/csv_export.h"
#include "recording/file/recording_file.h"
#include "recording/record_rendering.h"

namespace {


// The whole file, or nothing with the message the window would show.
std::optional<Recording> Read(const std::string& file, Language language) {
  Recording recording;
  try {
    // A check other than ok is a problem with the file's contents and is reported with the file
    // name; a thrown CException carries its own message.
    const RecordingCheck check = ReadRecordingFile(file, recording);
    if (check == RecordingCheck::ok) return recording;
    std::cerr << "rv7300s-cli: " << file << ": " << Utf16ToUtf8(RecordingCheckMessage(check, language)) << '\n';
  } catch (const CException& error) {
    std::cerr << "rv7300s-cli: " << Utf16ToUtf8(error.Message(language)) << '\n';
  }
  return std::nullopt;
}

// "name: value" lines, or the members of one JSON object.
class InfoOutput {
 public:
  explicit InfoOutput(bool json) : json_(json) {}

  // In JSON the value becomes a quoted UTF-8 string; in text it goes through Escaped rather than
  // printed raw.
  void Text(std::string_view name, const std::u16string& value) {
    if (json_) {
      object_.Add(name, JsonString(Utf16ToUtf8(value)));
    } else {
      std::cout << name << ": " << Escaped(value) << '\n';
    }
  }
  // Numbers go into JSON unquoted.
  void Number(std::string_view name, long long value) {
    if (json_) {
      object_.Add(name, std::to_string(value));
    } else {
      std::cout << name << ": " << value << '\n';
    }
  }
  // A line of each for text; one element of `measurements` for JSON.
  void Statistics(const ReadingStatistics& readings) {
    // The prefix names the display, so text output gets names such as mainMeasurement or
    // subReadings.
    const std::string display = readings.sub ? "sub" : "main";
    if (json_) {
      // Only the count is a bare number; mean and standard deviation stay strings because
      // StatisticsOf formats them with their unit.
      measurements_.push_back(JsonObject()
                                  .Add("display", JsonString(display))
                                  .Add("measurement", JsonString(Utf16ToUtf8(readings.label)))
                                  .Add("readings", std::to_string(readings.readings))
                                  .Add("mean", JsonString(Utf16ToUtf8(readings.mean)))
                                  .Add("standardDeviation", JsonString(Utf16ToUtf8(readings.standardDeviation)))
                                  .Text());
      return;
    }
    Text(display + "Measurement", readings.label);
    Number(display + "Readings", readings.readings);
    Text(display + "Mean", readings.mean);
    Text(display + "StdDev", readings.standardDeviation);
  }
  // Must follow the last Statistics call; in JSON it adds all collected objects as one
  // measurements member.
  void EndOfStatistics() {
    if (json_) object_.Add("measurements", JsonArray(measurements_));
  }
  // JSON output is held until here, so a command that returns early prints no partial object.
  void End() {
    if (json_) std::cout << object_.Text() << '\n';
  }

 private:
  const bool json_;
  JsonObject object_;
  // Each measurement's object text, kept until EndOfStatistics.
  std::vector<std::string> measurements_;
};

}  // namespace

int InfoCommand(std::vector<std::string> args) {
  // The JSON option is taken before the count check, so it is not counted as the file argument.
  InfoOutput out(TakeJsonOption(args));
  if (args.size() != 1) return UsageError("info", "info takes one file");
  const Language language = UserLanguage();
  // Set before reading so catalogue texts such as model and function names come out in the user's
  // language.
  SetCatalogueLanguage(language);
  const std::optional<Recording> read = Read(args[0], language);
  if (!read) return 1;
  const RecordStore& store = read->store;
  const Settings& s = read->settings;
  // Fallback for a model index the catalogue does not name, e.g. index 7 shows as "model 7".
  const std::string otherModel = "model " + std::to_string(store.recordModel);
  out.Text("model", Utf8ToUtf16(ModelNameOr(store.recordModel, otherModel)));
  out.Text("serial", store.recordSerial);
  out.Text("firmware", store.recordFirmware);
  out.Number("records", store.recordCount());
  out.Number("runRecords", store.runCount);
  out.Text("function", FunctionName(store.recordModel, store.recordFunction));
  out.Text("range", store.recordRangeText);
  out.Text("start", store.startTimeText);
  out.Text("stop", store.stopTimeText);
  out.Text("mainMax", store.maxMainText);
  out.Text("mainMin", store.minMainText);
  out.Text("subMax", store.maxSubText);
  out.Text("subMin", store.minSubText);
  // One call per group of comparable readings, possibly none.
  for (const ReadingStatistics& readings : StatisticsOf(store, store.recordModel)) out.Statistics(readings);
  out.EndOfStatistics();
  out.Text("duration", DurationOf(store));
  out.Text("interval", IntervalText(s));
  out.Text("company", s.companyText);
  out.Text("title", s.titleText);
  out.Text("operator", s.operatorText);
  out.Text("date", s.dateText);
  out.Text("temperature", s.temperatureText);
  out.Text("humidity", s.humidityText);
  out.Text("memo", s.memoText);
  out.End();
  return 0;
}

int ExportCommand(const std::vector<std::string>& args) {
  auto usage = [](const std::string& problem) { return UsageError("export", problem); };
  // The recording and the CSV are positional; options start at index 2.
  if (args.size() < 2) return usage("export takes a recording and a CSV file");
  SharedOptions options({SharedOption::language, SharedOption::decimal, SharedOption::separator});
  std::optional<int> time;
  bool force = false;
  // Every option but --force consumes the next argument as its value.
  for (std::size_t i = 2; i < args.size(); ++i) {
    if (args[i] == "--force") {
      force = true;
      continue;
    }
    if (i + 1 >= args.size()) return usage(args[i] + " needs a value");
    const std::string& option = args[i];
    const std::string& value = args[++i];
    // Only real and relative are read here, as timeDisplayMode 0 and 1; any other --time value
    // goes to options.Take.
    if (option == "--time" && (value == "real" || value == "relative")) {
      time = value == "relative" ? 1 : 0;
    } else if (options.Take(option, value) != OptionRead::taken) {
      return usage("bad option " + option + " " + value);
    }
  }
  const std::filesystem::path in = args[0];
  const std::filesystem::path out = args[1];
  // Checked before anything is read, so the recording is never opened for output.
  if (SameFile(in, out)) return usage(out.string() + " is the recording itself; export writes another file");
  std::error_code error;
  // symlink_status also counts a dangling link as existing.
  if (!force && std::filesystem::exists(std::filesystem::symlink_status(out, error))) {
    std::cerr << "rv7300s-cli: " << out.string() << " exists; --force replaces it\n";
    return 1;
  }
  // --language sets both the messages and the catalogue texts in the CSV.
  const Language shownLanguage = options.language.value_or(UserLanguage());
  SetCatalogueLanguage(shownLanguage);
  std::optional<Recording> read = Read(args[0], shownLanguage);
  if (!read) return 1;
  Settings& s = read->settings;
  // Overrides change only the loaded settings; the recording file is not rewritten.
  s.decimalSymbol = options.decimal.value_or(s.decimalSymbol);
  s.listSeparator = options.separator.value_or(s.listSeparator);
  s.timeDisplayMode = time.value_or(s.timeDisplayMode);
  // Checked after the overrides, because either the file's settings or an option can make both
  // symbols a comma.
  if (const int error = CommaTwiceError(s.decimalSymbol, s.listSeparator)) return error;
  const RecordStore& store = read->store;
  try {
    // The existing-file choice is passed again, so a file that appears after the check above is
    // still refused without --force.
    const CsvLosses losses =
        ExportRecordingCsv(out, store, {store.recordModel, store.recordSerial, store.recordFirmware}, s,
                           force ? ExistingFile::replace : ExistingFile::refuse);
    // The file is written; what it could not hold is said, not hidden.
    if (!losses.texts.empty()) {
      std::cerr << "rv7300s-cli: " << Utf16ToUtf8(CsvLossesMessage(losses, shownLanguage)) << '\n';
    }
  } catch (const CFileException& error) {
    std::cerr << "rv7300s-cli: " << Utf16ToUtf8(error.Message(shownLanguage)) << '\n';
    return 1;
  }
  return 0;
}
