/*
 * Downloads the readings kept in the meter's memory into a CSV file. MemoryCommand reads the file
 * name and options, refuses an existing file without --force, finds the meter by probe or scan,
 * checks that its model keeps a memory, then opens the port at the meter's speed and reads the
 * temperature unit from its status. A MemoryDownload, driven by a HeadlessWindow's message pump,
 * writes the file and reports progress on stderr through the window's onMessage. Its outcome
 * becomes one message and the exit status. Once ComOpen succeeds, the port is closed on every path
 * that follows.
 */
#include "cli/memory_command.h"

#include <filesystem>
#include <iostream>
#include <optional>

#include "base/decimal.h"
#include "base/models.h"
#include "base/text_helpers.h"
#include "base/utf16.h"
#include "catalogue/catalogue.h"
#include "catalogue/model_traits.h"
#include "cli/help_command.h"
#include "cli/options.h"
#include "link/com_list.h"
#include "link/com_port.h"
#include "link/commands.h"
#include "link/identification.h"
#include "live/headless_window.h"
#include "memory/download_times.h"
#include "memory/memory_download.h"
#include "monitor/monitor_data.h"
#include "persistence/ansi_code_page.h"
#include "text/ui_text.h"

namespace {

// The exit status for a failed run; problems with the arguments go through UsageError instead.
constexpr int kFailure = 1;

int Usage(const std::string& problem) { return UsageError("memory", problem); }

// A message box's text on one line.
std::string OneLine(std::u16string_view text) {
  std::string line;
  for (const char c : Utf16ToUtf8(text)) {
    const char shown = c == '\n' ? ' ' : c;
    if (shown == ' ' && (line.empty() || line.back() == ' ')) continue;
    line += shown;
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

void Say(std::u16string_view text) { std::cerr << "rv7300s-cli: " << OneLine(text) << '\n'; }

// The meter's temperature unit from its status (position 22); nothing when it does not answer.
std::optional<int> TemperatureUnit() {
  // The reply starts zeroed. A failed query and a command-error answer both give nothing, and any
  // nonzero status byte maps to 1, so the CSV format only ever gets 0 or 1.
  char reply[64] = {};
  if (ComQuery(command::kStatus, reply, sizeof reply) != COM_OK || command::IsCommandError(reply)) return std::nullopt;
  _MONITOR_DATA data;
  ParseStatus(reply, data);
  return data.status[kStatusTemperatureUnit] != 0 ? 1 : 0;
}

}  // namespace

int MemoryCommand(const std::vector<std::string>& args) {
  // The CSV file must come first; a first argument that starts with "--" is refused so that an
  // option is never taken as the file name.
  if (args.empty() || args[0].starts_with("--")) return Usage("memory takes the CSV file to write");
  SharedOptions options({SharedOption::port, SharedOption::language, SharedOption::decimal, SharedOption::separator});
  bool force = false;
  // --force stands alone; every other option takes the next argument as its value. An option the
  // shared set does not take, or a value it refuses, ends in "bad option".
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--force") {
      force = true;
      continue;
    }
    if (i + 1 >= args.size()) return Usage(args[i] + " needs a value");
    const std::string& option = args[i];
    const std::string& value = args[++i];
    if (options.Take(option, value) != OptionRead::taken) return Usage("bad option " + option + " " + value);
  }
  const std::optional<int> port = options.port;
  // Defaults when not given: the user's language, '.' as the decimal mark (0) and ',' as the
  // separator (0).
  const Language language = options.language.value_or(UserLanguage());
  const int decimal = options.decimal.value_or(0);
  const int separator = options.separator.value_or(0);
  // Refuses a ',' decimal mark together with the default ',' separator before anything touches the
  // meter.
  if (const int error = CommaTwiceError(decimal, separator)) return error;
  const std::filesystem::path file = args[0];
  std::error_code error;
  // symlink_status makes a link count as existing even when its target is missing.
  if (!force && std::filesystem::exists(std::filesystem::symlink_status(file, error))) {
    std::cerr << "rv7300s-cli: " << file.string() << " exists; --force replaces it\n";
    return kFailure;
  }
  SetCatalogueLanguage(language);

  EnumerateComPorts();
  if ((port ? ProbePort(*port) : ScanForMeter()) != 0) {
    std::cerr << "rv7300s-cli: no meter answered" << (port ? " on COM" + std::to_string(*port) : "") << '\n';
    return kFailure;
  }
  const MeterIdentity meter = CurrentIdentity();
  // A model with no memory is refused before the port is opened.
  if (!ModelTraitsOf(meter.modelIndex).memory) {
    std::cerr << "rv7300s-cli: the " << ModelNameOr(meter.modelIndex, "meter") << " keeps no readings in a memory\n";
    return kFailure;
  }
  // The line speed found by the probe is set before the port opens.
  ComSetLine(meter.currentSpeed);
  if (!ComOpen(meter.currentPort)) {
    std::cerr << "rv7300s-cli: COM" << meter.currentPort << " cannot be opened\n";
    return kFailure;
  }
  // The unit is read once, before the download, and shapes the CSV format built from it below.
  const std::optional<int> unit = TemperatureUnit();
  if (!unit) {
    ComClose();
    Say(Word(TextId::communicationError, language));
    return kFailure;
  }

  HeadlessWindow window;
  DownloadTimes times;
  std::u16string remaining;
  std::u16string elapsed;
  MemoryDownload download(window);
  // Installed before Start, so progress from the very first fetch is printed. Each progress
  // message gives one stderr line, such as "120 / 500, 2 min remaining"; the remaining time is
  // always worked out in English.
  window.onMessage = [&](int n, std::intptr_t parameter) {
    if (n != memory_message::kProgress) return;
    const int fetched = static_cast<int>(parameter);
    times.Update(fetched, download.Total(), download.SecondsSinceReaderStart(), download.SecondsSinceStart(),
                 Language::english, remaining, elapsed);
    std::cerr << fetched << " / " << download.Total();
    if (!remaining.empty()) std::cerr << ", " << Utf16ToUtf8(remaining) << " remaining";
    std::cerr << '\n';
  };

  MemoryDownloadSetup setup;
  setup.file = file;
  setup.existing = force ? ExistingFile::replace : ExistingFile::refuse;  // nor one that appears meanwhile
  setup.meter = {meter.modelIndex, meter.serialNumber, meter.firmwareVersion};
  Settings settings;
  settings.decimalSymbol = decimal;
  settings.listSeparator = separator;
  setup.format = MemoryCsvFormat::FromSettings(settings, *unit);
  // Restarted just before Start, so the time estimates count from the download's start and not
  // from the meter search.
  times.Restart();
  // Any start result other than started is reported as a firmware that is too old.
  if (download.Start(setup) != MemoryDownload::StartResult::started) {
    ComClose();
    Say(Filled(Word(TextId::firmwareNotSupported, language), kOldestSupportedVersion));
    return kFailure;
  }
  // Pumps until the download stops or an hour has passed. If the hour runs out, Outcome can still
  // be running, which ends in kFailure with no message.
  window.PumpUntil([&] { return !download.Running(); }, std::chrono::hours(1));
  ComClose();

  const std::u16string fileName = setup.file.filename().u16string();
  // Only complete and nothingStored exit with 0; each error case says why and falls through to
  // kFailure.
  switch (download.Outcome()) {
    case MemoryOutcome::complete:
      Say(Word(TextId::readingCompleted, language));
      return 0;
    case MemoryOutcome::nothingStored:
      Say(Word(TextId::nothingSaved, language));
      return 0;
    case MemoryOutcome::readError:
      Say(Word(TextId::readError, language));
      break;
    case MemoryOutcome::writeError:
      Say(download.WriteErrorText(language));
      break;
    case MemoryOutcome::fileError:
      Say(Filled(Word(TextId::cannotOpen, language), fileName));
      break;
    case MemoryOutcome::running:
      break;
  }
  return kFailure;
}
