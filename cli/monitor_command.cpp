/*
 * Prints the meter's live readings, one line for each new reading, either tab-separated or as
 * JSON. MonitorCommand reads the options, builds a HeadlessMonitor whose connect step probes the
 * given port or scans, presses the monitor button and pumps the window until the connect timer
 * stops. It then pumps again and prints each publication whose cycle number has changed, no more
 * often than --interval-ms allows, until it is interrupted, the meter is disconnected or --count
 * lines are out. Finally it exits the connection and waits up to 15 s for it to end. Message boxes
 * go to stderr.
 */
#include "cli/monitor_command.h"

#include <ctime>
#include <iostream>
#include <optional>

#include "base/decimal.h"
#include "base/utf16.h"
#include "catalogue/catalogue.h"
#include "cli/help_command.h"
#include "cli/interruption.h"
#include "cli/json_output.h"
#include "cli/options.h"
#include "link/com_list.h"
#include "link/identification.h"
#include "live/connection.h"
#include "live/headless_shell.h"
#include "live/port_refusal_hint.h"
#include "window/headless_controls.h"

namespace {

int Usage(const std::string& problem) { return UsageError("monitor", problem); }

// The names of the indicators that are on, in a fixed order. REL is set by any nonzero bit in the
// record's flags, while OVER and OPEN come from the main value's entries.
std::vector<std::string> Flags(const Publication& p) {
  std::vector<std::string> flags;
  const _RECORD_DATA& r = p.recordTemplate;
  auto add = [&](bool on, const char* name) {
    if (on) flags.emplace_back(name);
  };
  add(r.peakOn != 0, "PEAK");
  add(r.flags != 0, "REL");
  add(r.filterOn != 0, "FILTER");
  add(r.slowOn != 0, "SLOW");
  add(p.forRecording.value[_READING_TEXT::kMainOver] != 0, "OVER");
  add(p.forRecording.value[_READING_TEXT::kMainOpen] != 0, "OPEN");
  return flags;
}

// Each line starts with the local wall-clock time. In JSON, empty texts become null; in the text
// form an empty value, function or range shows as "-", and an empty flag list also shows as "-".
// std::endl flushes each line, so a reader on a pipe sees it at once.
void PrintLine(const Publication& p, bool json) {
  const auto& text = p.forRecording.text;
  auto utf8 = [&](int which) { return Utf16ToUtf8(text[which]); };
  const std::time_t now = std::time(nullptr);
  // "HH:MM:SS" needs 8 characters plus the terminating NUL, which fits in 16 bytes.
  char clock[16];
  std::strftime(clock, sizeof clock, "%H:%M:%S", std::localtime(&now));
  const std::vector<std::string> flags = Flags(p);
  if (json) {
    std::vector<std::string> flagsJson;
    flagsJson.reserve(flags.size());
    for (const std::string& flag : flags) flagsJson.push_back(JsonString(flag));
    std::cout << JsonObject()
                     .Add("time", JsonString(clock))
                     .Add("mainValue", JsonTextOrNull(utf8(_READING_TEXT::kMainValue)))
                     .Add("mainUnit", JsonTextOrNull(utf8(_READING_TEXT::kMainUnit)))
                     .Add("subValue", JsonTextOrNull(utf8(_READING_TEXT::kSubValue)))
                     .Add("subUnit", JsonTextOrNull(utf8(_READING_TEXT::kSubUnit)))
                     .Add("function", JsonTextOrNull(utf8(_READING_TEXT::kMainFunction)))
                     .Add("range", JsonTextOrNull(utf8(_READING_TEXT::kMainRangeToken)))
                     .Add("flags", JsonArray(flagsJson))
                     .Text()
              << std::endl;
    return;
  }
  auto shown = [&](int which) { return text[which].empty() ? std::string("-") : utf8(which); };
  std::string flagText;
  for (const std::string& flag : flags) flagText += (flagText.empty() ? "" : " ") + flag;
  std::cout << clock << '\t' << shown(_READING_TEXT::kMainValue) << ' ' << utf8(_READING_TEXT::kMainUnit) << '\t'
            << shown(_READING_TEXT::kSubValue) << ' ' << utf8(_READING_TEXT::kSubUnit) << '\t'
            << shown(_READING_TEXT::kMainFunction) << '\t' << shown(_READING_TEXT::kMainRangeToken) << '\t'
            << (flagText.empty() ? "-" : flagText) << std::endl;
}

}  // namespace

int MonitorCommand(std::vector<std::string> args) {
  const bool json = TakeJsonOption(args);
  SharedOptions options({SharedOption::port});
  // -1 means no limit, since --count only accepts values above 0. An interval of 0 prints every
  // new reading.
  long count = -1;
  int intervalMs = 0;
  for (std::size_t i = 0; i < args.size(); i += 2) {
    if (i + 1 >= args.size()) return Usage(args[i] + " needs a value");
    // A --port value out of range is not taken here and matches no branch below, so it is reported
    // as a bad option.
    if (options.Take(args[i], args[i + 1]) == OptionRead::taken) continue;
    const auto value = ParseDecimal(args[i + 1]);
    if (args[i] == "--count" && value && *value > 0) {
      count = *value;
    } else if (args[i] == "--interval-ms" && value && *value >= 0) {
      intervalMs = *value;
    } else {
      return Usage("bad option " + args[i] + " " + args[i + 1]);
    }
  }
  const std::optional<int> port = options.port;
  // Texts are always in English, whatever the user's language, so that scripts see the same words.
  SetCatalogueLanguage(Language::english);
  EnumerateComPorts();

  HeadlessMonitor monitor([port] { return (port ? ProbePort(*port) : ScanForMeter()) == 0; });
  HeadlessShell& window = monitor.window;
  ConnectionController& controller = monitor.controller;
  PublishedReading& published = monitor.published;
  window.onBox = [](std::u16string_view text, MessageIcon) {
    std::cerr << "rv7300s-cli: " << Utf16ToUtf8(text) << '\n';
  };

  // Set before connecting, so Ctrl+C during the meter search also ends the wait.
  CatchInterruptions();
  controller.OnMonitorButton();
  window.PumpUntil([&] { return !window.TimerRunning(timer::kConnect) || Interrupted(); }, std::chrono::hours(1));
  if (!controller.Connected()) {
    const auto refused = LastRefusedPort();
    // Interrupting during the search exits with 1 and prints no message.
    if (refused && !Interrupted()) {
      std::cerr << "rv7300s-cli: " << Utf16ToUtf8(PortRefusalHint(*refused, CatalogueLanguage())) << '\n';
    } else if (!Interrupted()) {
      std::cerr << "rv7300s-cli: no meter answered\n";
    }
    return 1;
  }

  std::uint64_t lastCycle = 0;
  long printed = 0;
  // Starting an hour back lets the first reading print at once for any interval up to an hour. For
  // example, with --interval-ms 500 the first line appears as soon as a reading is published.
  auto lastPrint = std::chrono::steady_clock::now() - std::chrono::hours(1);
  window.PumpUntil(
      [&] {
        if (Interrupted() || !controller.Connected() || (count > 0 && printed >= count)) return true;
        const Publication latest = published.Latest();
        const auto now = std::chrono::steady_clock::now();
        // Readings that arrive within the interval are skipped, not queued. With readings every
        // 300 ms and an interval of 1000, about every fourth reading is printed.
        if (latest.cycle != lastCycle && now - lastPrint >= std::chrono::milliseconds(intervalMs)) {
          lastCycle = latest.cycle;
          lastPrint = now;
          PrintLine(latest, json);
          ++printed;
        }
        return false;
      },
      std::chrono::hours(24 * 365));

  // A live connection is closed and awaited; a lost one only needs its disconnect timer to run
  // out. Only a communication error gives 1, so ending with Ctrl+C exits with 0.
  if (controller.Connected()) {
    controller.Exit();
    window.PumpUntil([&] { return window.ended.load(); }, std::chrono::seconds(15));
  } else {
    window.PumpUntil([&] { return !window.TimerRunning(timer::kDisconnect); }, std::chrono::seconds(15));
  }
  return monitor.communicationError ? 1 : 0;
}
