#include "cli/record_command.h"

#include <array>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>

#include "base/decimal.h"
#include "base/text_helpers.h"
#include "base/utf16.h"
#include "catalogue/catalogue.h"
#include "catalogue/value_format.h"
#include "cli/headless_recorder.h"
#include "cli/help_command.h"
#include "cli/interruption.h"
#include "cli/options.h"
#include "cli/status_line.h"
#include "link/com_list.h"
#include "link/identification.h"
#include "live/port_refusal_hint.h"
#include "persistence/ansi_code_page.h"
#include "persistence/exception.h"
#include "persistence/file_exception.h"
#include "persistence/journal_file.h"
#include "persistence/same_file.h"
#include "recording/csv_export.h"
#include "recording/file/recording_file.h"
#include "recording/record_rendering.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kUsageError = 2;
constexpr int kSecondsPerMinute = 60;
constexpr int kSecondsPerHour = 3600;
constexpr int kFieldLimit = 99;  // each of the settings' hours, minutes and seconds
constexpr int kLongestInterval = kFieldLimit * kSecondsPerHour + kSecondsPerHour - 1;  // 99:59:59
constexpr int kFastSteps = 9;                                                          // 0.1 s to 0.9 s
constexpr auto kForever = std::chrono::hours(24 * 365 * 10);

int Usage(const std::string& problem) { return UsageError("record", problem); }

struct RecordOptions {
  std::filesystem::path out;
  std::optional<std::filesystem::path> csv;
  std::optional<int> port;
  bool reconnect = false;
  bool force = false;  // an existing CSV is replaced
  Settings settings;   // the interval and the end of the run
};

std::int64_t RecordTimeSeconds(const Settings& s) {
  return std::int64_t{s.recordHours} * kSecondsPerHour + std::int64_t{s.recordMinutes} * kSecondsPerMinute +
         s.recordSeconds;
}

// "HH:MM:SS", each field as the settings hold it.
std::optional<std::array<int, 3>> ParseClock(const std::string& text) {
  std::array<int, 3> fields{};
  std::size_t at = 0;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const std::size_t end = i + 1 < fields.size() ? text.find(':', at) : text.size();
    if (end == std::string::npos) return std::nullopt;
    const std::optional<int> field = ParseDecimal(std::string_view(text).substr(at, end - at));
    if (!field || *field < 0 || *field > kFieldLimit) return std::nullopt;
    fields[i] = *field;
    at = end + 1;
  }
  return fields;
}

// The options as the window's record settings: nothing given records every
// second until the largest count, or until stopped.
std::optional<RecordOptions> ParseOptions(const std::vector<std::string>& args) {
  RecordOptions options;
  SharedOptions shared({SharedOption::port});
  Settings& s = options.settings;
  std::optional<int> interval;
  std::optional<int> fast;
  std::optional<int> count;
  std::optional<std::array<int, 3>> time;
  auto refuse = [](const std::string& problem) {
    Usage(problem);
    return std::nullopt;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& option = args[i];
    if (option == "--reconnect") {
      options.reconnect = true;
      continue;
    }
    if (option == "--force") {
      options.force = true;
      continue;
    }
    if (option.rfind("--", 0) != 0) {
      if (!options.out.empty()) return refuse("record writes one recording file");
      options.out = option;
      continue;
    }
    if (i + 1 >= args.size()) return refuse(option + " needs a value");
    const std::string& value = args[++i];
    if (shared.Take(option, value) == OptionRead::taken) continue;
    const std::optional<int> number = ParseDecimal(value);
    if (option == "--interval" && number && *number >= 1 && *number <= kLongestInterval) {
      interval = number;
    } else if (option == "--fast" && number && *number >= 1 && *number <= kFastSteps) {
      fast = number;
    } else if (option == "--count" && number && *number >= 1 && *number <= kMostRecords) {
      count = number;
    } else if (option == "--time") {
      time = ParseClock(value);
      if (!time) return refuse("--time takes HH:MM:SS, each from 0 to 99");
    } else if (option == "--csv" && !value.empty()) {
      options.csv = value;
    } else {
      return refuse("bad option " + option + " " + value);
    }
  }
  options.port = shared.port;
  if (options.out.empty()) return refuse("record needs the recording file to write");
  if (interval && fast) return refuse("--interval and --fast exclude each other");
  if (count && time) return refuse("--count and --time exclude each other");
  // The record time counts whole intervals of seconds, as the window's does.
  if (fast && time) return refuse("--time goes with an interval in seconds; with --fast give --count");

  s.intervalMode = fast ? 1 : 0;
  if (fast) s.fastIntervalIndex = *fast - 1;
  if (interval) {
    s.intervalHours = *interval / kSecondsPerHour;
    s.intervalMinutes = *interval / kSecondsPerMinute % kSecondsPerMinute;
    s.intervalSeconds = *interval % kSecondsPerMinute;
  }
  s.totalMode = time ? 1 : 0;
  if (count) s.dataCount = *count;
  if (time) {
    s.recordHours = (*time)[0];
    s.recordMinutes = (*time)[1];
    s.recordSeconds = (*time)[2];
    if (RecordTimeSeconds(s) < RecordingIntervalSeconds(s)) return refuse("--time is shorter than the interval");
  }
  return options;
}

bool Refuse(const std::string& message) {
  std::cerr << "rv7300s-cli: " << message << '\n';
  return false;
}

bool Taken(const fs::path& path) {
  std::error_code error;
  return fs::exists(fs::symlink_status(path, error));
}

// The run's files are its own from its start: its journal is made there
// and then (a second run into the same file finds it taken) and synced (a
// run that could keep nothing safe does not start).  A recording never
// goes over a file, nor a CSV without --force, nor the journal over one
// that an earlier run left with its records.
bool ClaimOutputs(const RecordOptions& options, RecordingJournal& journal, Language language) {
  const fs::path& out = options.out;
  const fs::path folder = out.parent_path().empty() ? "." : out.parent_path();
  std::error_code error;
  if (!fs::is_directory(folder, error)) return Refuse("there is no folder " + folder.string());
  if (Taken(out)) return Refuse(out.string() + " exists; record writes a new file only");
  if (options.csv && !options.force && Taken(*options.csv)) {
    return Refuse(options.csv->string() + " exists; --force replaces it");
  }
  const fs::path& file = journal.File();
  try {
    journal.Begin();
  } catch (const CFileException& failure) {
    if (failure.cause() != CFileException::Cause::exists) {
      return Refuse(Utf16ToUtf8(failure.Message(language)) + " No run starts without its journal.");
    }
    if (JournalFile::HeldByAnother(file)) return Refuse("another recording into " + out.string() + " is running");
    return Refuse(file.string() + " is left from an earlier run; rv7300s-cli recover " + file.string() +
                  " writes its records");
  }
  if (Taken(out)) {  // came before the journal did
    journal.Discard();
    return Refuse(out.string() + " exists; record writes a new file only");
  }
  return true;
}

std::function<int()> Scanner(std::optional<int> port) {
  if (port) return [port = *port] { return ProbePort(port); };
  // Adapters come and go while a recording waits for its meter.
  return [] {
    EnumerateComPorts();
    return ScanForMeter();
  };
}

enum class Ending { reached, interrupted, noMeter, lost, stoppedByMeter, changed, notStarted };

// One recording run from the first connection to its end; with
// --reconnect the same run goes on across reconnections.
class RecordRun {
 public:
  RecordRun(HeadlessRecorder& recorder, StatusLine& status, const RecordOptions& options)
      : recorder_(recorder), status_(status), options_(options) {}

  Ending Run();
  [[nodiscard]] std::string StatusText() const;
  // Writes the events not written yet (the meter lost, the run going on
  // or ended).
  void SayEvents();

 private:
  bool WaitForMeter();
  bool WaitForReading(std::uint64_t before);
  [[nodiscard]] long long ElapsedSeconds() const;
  void ShowStatus();

  HeadlessRecorder& recorder_;
  StatusLine& status_;
  const RecordOptions& options_;
  std::optional<Clock::time_point> started_;
  bool waiting_ = false;
  bool journalFailureTold_ = false;
  std::uint64_t eventsSaid_ = 0;
};

Ending RecordRun::Run() {
  RecordingEngine& engine = recorder_.engine;
  recorder_.controller.OnMonitorButton();
  // The run starts with a connection's first reading; with --reconnect a
  // connection lost before it is waited for again.
  for (;;) {
    // No acquisition runs now: a later publication is the new connection's.
    const std::uint64_t before = recorder_.published.Latest().cycle;
    if (!WaitForMeter()) return Interrupted() ? Ending::interrupted : Ending::noMeter;
    if (WaitForReading(before)) break;
    if (Interrupted()) return Ending::interrupted;
    if (!options_.reconnect) return Ending::lost;
    recorder_.communicationError = false;
  }
  engine.OnStart();
  if (!engine.IsRecording()) return Ending::notStarted;
  started_ = Clock::now();
  recorder_.PumpUntil(
      [&] {
        recorder_.HandlePosted();
        ShowStatus();
        return Interrupted() || !engine.IsRecording();
      },
      kForever);
  if (Interrupted()) {
    engine.StopRecording();
    return Ending::interrupted;
  }
  if (!recorder_.endedBecause.empty()) return Ending::changed;
  if (recorder_.stoppedByMeter) return Ending::stoppedByMeter;
  // A buffer over is the meter's error: the run came to its end, but some
  // of its records hold no reading.
  if (recorder_.lost || recorder_.bufferOver) return Ending::lost;
  return Ending::reached;
}

// Until a meter is connected; without --reconnect only the first search.
bool RecordRun::WaitForMeter() {
  HeadlessRecorder& r = recorder_;
  waiting_ = true;
  r.PumpUntil(
      [&] {
        r.HandlePosted();
        ShowStatus();
        if (Interrupted()) return true;
        if (r.TimerRunning(timer::kDisconnect)) return false;  // the lost connection is still ending
        return r.controller.Connected() || (!options_.reconnect && !r.TimerRunning(timer::kConnect));
      },
      kForever);
  waiting_ = false;
  return !Interrupted() && r.controller.Connected();
}

// A run records what the meter shows: it starts with the connection's
// first reading, not with what the last connection left.
bool RecordRun::WaitForReading(std::uint64_t before) {
  HeadlessRecorder& r = recorder_;
  r.PumpUntil(
      [&] {
        return Interrupted() || r.communicationError || !r.controller.Connected() ||
               r.published.Latest().cycle > before;
      },
      kForever);
  return !Interrupted() && !r.communicationError && r.controller.Connected();
}

long long RecordRun::ElapsedSeconds() const {
  return started_ ? std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - *started_).count() : 0;
}

std::string ClockOf(long long seconds) {
  return Utf16ToUtf8(ClockText(seconds / kSecondsPerHour, seconds / kSecondsPerMinute % kSecondsPerMinute,
                               seconds % kSecondsPerMinute));
}

// A stored reading as the record list shows it; an over reading, which
// shows the range's full scale, says so.
std::string ReadingText(const _RECORD_DATA& r, int model, bool sub) {
  const std::int32_t count = sub ? r.subCount : r.mainCount;
  const bool over = count == kOverCount || count == -kOverCount ||
                    (r.flags & (sub ? record_flag::kSubOver : record_flag::kMainOver)) != 0;
  return Utf16ToUtf8(StoredValueText(r, model, sub, u".") + u" " + StoredUnit(r, model, sub)) + (over ? " OVER" : "");
}

std::string RecordRun::StatusText() const {
  const RecordStore& store = recorder_.store;
  std::string text = "records " + std::to_string(store.recordCount());
  if (store.Size() > 0) {
    const _RECORD_DATA last = store.At(store.Size() - 1);
    text += "  last " + ReadingText(last, store.recordModel, false);
    if (last.hasSub) text += ", " + ReadingText(last, store.recordModel, true);
  }
  text += "  elapsed " + ClockOf(ElapsedSeconds());
  // The run ends as the window's does: at its count of records, or when
  // its records span the record time (a gap in them does not count).
  const Settings& s = recorder_.settings;
  if (s.totalMode == 1) {
    const long long spanned = RecordingIntervalSeconds(s) * std::max(0, store.runCount - 1);
    text += "  remaining " + ClockOf(std::max(0LL, RecordTimeSeconds(s) - spanned));
  } else {
    text += "  remaining " + std::to_string(s.dataCount - store.recordCount()) + " records";
  }
  if (waiting_ || recorder_.controller.RunWaiting()) text += "  waiting for the meter";
  return text;
}

void RecordRun::SayEvents() {
  for (const LoggedEvent& event : recorder_.events.Events(eventsSaid_)) {
    status_.Say("rv7300s-cli: " + Utf16ToUtf8(event.text));
    eventsSaid_ = event.number;
  }
}

void RecordRun::ShowStatus() {
  SayEvents();
  const JournalStatus journal = recorder_.journal.Status();
  if (!journalFailureTold_ && journal.failed) {
    journalFailureTold_ = true;
    const Language language = LanguageOf(recorder_.settings);
    status_.Say("rv7300s-cli: " + Utf16ToUtf8(journal.error->Message(language)) + " " +
                recorder_.journal.File().string() + " holds " + std::to_string(journal.records) +
                " records; the records after them are only in memory until " + options_.out.string() +
                " is written at the end");
  }
  status_.Show(StatusText());
}

std::string EndingMessage(Ending ending) {
  switch (ending) {
    case Ending::noMeter:
      return "no meter answered";
    case Ending::stoppedByMeter:
      return "the meter's function, PEAK or REL changed: the run ended";
    case Ending::notStarted:
      return "the meter's configuration is in error: no run started";
    default:
      return {};
  }
}

// Why records of the run hold no reading, as the end of the run tells it.
std::string NoReadingCause(NoReading cause) {
  switch (cause) {
    case NoReading::meterRefused:
      return "the meter answered CMD ERR to the reading query";
    case NoReading::configurationError:
      return "the meter answered CMD ERR to the configuration query";
    case NoReading::bufferOver:
      return "the meter's reply was too long (buffer over)";
    case NoReading::noUsableReply:
      return "the meter gave no usable reply";
    case NoReading::notYet:
      return "the meter had not been read yet";
    case NoReading::none:
      break;
  }
  return {};
}

// Where the records are when the recording file could not be written:
// what the journal holds, and what only memory holds.
std::string WhereTheRecordsAre(HeadlessRecorder& r, const CException& failure) {
  r.journal.Flush();
  const JournalStatus journal = r.journal.Status();
  const std::int64_t records = r.store.recordCount();
  const std::string file = r.journal.File().string();
  // A file that appeared meanwhile keeps the name: the records go to another.
  const auto* fileFailure = dynamic_cast<const CFileException*>(&failure);
  const bool nameTaken = (fileFailure != nullptr) && fileFailure->cause() == CFileException::Cause::exists;
  const std::string recover = "rv7300s-cli recover " + file + (nameTaken ? " OTHER.vdmm" : "");
  if (!journal.failed || journal.records >= records) {
    return "The " + std::to_string(records) + " records are in " + file + "; " + recover + " writes them.";
  }
  const std::int64_t onlyInMemory = records - journal.records;
  return file + " holds " + std::to_string(journal.records) + " of the " + std::to_string(records) + " records (" +
         recover + " writes them); the other " + std::to_string(onlyInMemory) +
         " are only in memory and are lost as the program ends.";
}

// The recording file (and the CSV), then the journal goes.  False when
// there is nothing to write or a file could not be written.
bool Save(HeadlessRecorder& r, const RecordOptions& options, StatusLine& status, Language language) {
  RecordStore& store = r.store;
  if (store.recordCount() == 0) {
    r.journal.Discard();  // it holds nothing
    status.Say("rv7300s-cli: no record was taken; " + options.out.string() + " is not written");
    return false;
  }
  auto failed = [&](const std::u16string& message) {
    status.Say("rv7300s-cli: " + Utf16ToUtf8(message));
    return false;
  };
  try {
    // Never over a file that appeared during the run.
    WriteRecordingFile(options.out, {r.settings, store, r.graph}, store.recordModel, ExistingFile::refuse);
  } catch (const CException& error) {
    return failed(error.Message(language) + u" " + Utf8ToUtf16(WhereTheRecordsAre(r, error)));
  }
  r.engine.TieToFile(options.out.filename().u16string());
  std::cout << "records: " << store.recordCount() << std::endl;
  if (!options.csv) return true;
  const fs::path& csv = *options.csv;
  if (SameFile(csv, options.out)) {  // a link made during the run
    status.Say("rv7300s-cli: " + csv.string() + " is now " + options.out.string() + "; the CSV is not written");
    return false;
  }
  try {
    const CsvLosses losses =
        ExportRecordingCsv(csv, store, {store.recordModel, store.recordSerial, store.recordFirmware}, r.settings,
                           options.force ? ExistingFile::replace : ExistingFile::refuse);
    if (!losses.texts.empty()) status.Say("rv7300s-cli: " + Utf16ToUtf8(CsvLossesMessage(losses, language)));
  } catch (const CFileException& error) {
    if (error.cause() == CFileException::Cause::exists) {
      return failed(error.Message(language) + u" It is not replaced: rv7300s-cli export " + options.out.u16string() +
                    u" " + csv.u16string() + u" --force writes the CSV.");
    }
    return failed(error.Message(language));
  }
  return true;
}

}  // namespace

int RecordCommand(const std::vector<std::string>& args) {
  const std::optional<RecordOptions> options = ParseOptions(args);
  if (!options) return kUsageError;
  const fs::path journalFile = options->out.string() + std::string(kJournalExtension);
  if (options->csv && (SameFile(*options->csv, options->out) || SameFile(*options->csv, journalFile))) {
    return Usage("--csv " + options->csv->string() + " is the recording's own file");
  }
  const Language language = UserLanguage();
  SetCatalogueLanguage(language);
  Settings settings = options->settings;
  SetLanguage(settings, language);
  EnumerateComPorts();

  HeadlessRecorder recorder(journalFile, settings, Scanner(options->port), options->reconnect);
  if (!ClaimOutputs(*options, recorder.journal, language)) return 1;
  StatusLine status;
  recorder.onBox = [&](std::u16string_view text, MessageIcon) { status.Say("rv7300s-cli: " + Utf16ToUtf8(text)); };
  CatchInterruptions();

  // Records taken while the meter gave no reading hold none (the count of
  // nothing to show); the end of the run says how many, and why.
  std::map<NoReading, std::int64_t> withoutReading;
  recorder.engine.onRecordTaken = [&](const Publication& reading) {
    if (!reading.HoldsReading()) ++withoutReading[reading.noReading];
  };

  RecordRun run(recorder, status, *options);
  const Ending ending = run.Run();
  run.SayEvents();
  status.Show(run.StatusText(), true);
  status.End();
  const std::optional<RefusedPort> refused = LastRefusedPort();
  const std::string message = ending == Ending::noMeter && refused
                                  ? Utf16ToUtf8(PortRefusalHint(*refused, CatalogueLanguage()))
                                  : EndingMessage(ending);
  if (!message.empty()) status.Say("rv7300s-cli: " + message);
  for (const auto& [cause, records] : withoutReading) {
    status.Say("rv7300s-cli: " + std::to_string(records) + " of the " + std::to_string(recorder.store.recordCount()) +
               " records hold no reading: " + NoReadingCause(cause));
  }
  bool saved = false;
  if (ending == Ending::noMeter) {
    recorder.journal.Discard();  // it holds nothing
  } else {
    saved = Save(recorder, *options, status, language);
  }
  recorder.Finish();
  return saved && (ending == Ending::reached || ending == Ending::interrupted) ? 0 : 1;
}
