#include "live/acquisition.h"

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "base/models.h"
#include "base/utf16.h"
#include "catalogue/catalogue.h"
#include "catalogue/configuration.h"
#include "catalogue/model_traits.h"
#include "catalogue/reading_decode.h"
#include "catalogue/value_format.h"
#include "link/com_port.h"
#include "link/commands.h"
#include "text/text_id.h"

namespace {

constexpr std::size_t kReplySize = 32;
constexpr std::chrono::milliseconds kCyclePause{100};
// A reading that its range cannot show is asked for once more before the
// cycle takes it for a reply that does not fit.
constexpr int kReadingAttempts = 2;

// The first failed exchange of a step.
struct Failure {
  int result;
};

class Exchange {
 public:
  // Sends `command`; the reply is in Reply() afterwards.  False on failure,
  // which is then recorded for the error exit.
  bool Query(const std::string& command) {
    const int result = ComQuery(command.c_str(), reply_, sizeof reply_);
    if (result == COM_OK) return true;
    failure_ = Failure{result};
    return false;
  }
  [[nodiscard]] std::string Reply() const { return reply_; }
  [[nodiscard]] const std::optional<Failure>& failure() const { return failure_; }
  // Replies came, but they cannot be taken: the exchange failed all the same.
  void Fail(int result) {
    if (!failure_) failure_ = Failure{result};
  }

 private:
  char reply_[kReplySize] = {};
  std::optional<Failure> failure_;
};

std::string Before(const std::string& text, char separator) { return text.substr(0, text.find(separator)); }
std::string After(const std::string& text, char separator) {
  const auto at = text.find(separator);
  return at == std::string::npos ? std::string() : text.substr(at + 1);
}

constexpr int kZeroAdjustControls[] = {control::kPeakButton, control::kRelButton, control::kFilterButton,
                                       control::kModeList, control::kRangeList};

// The button requests, toggling from the previous cycle's status.
bool SendControlRequests(AcquisitionContext& c, const _MONITOR_DATA& copy, Exchange& exchange) {
  const ModelTraits& model = ModelTraitsOf(c.modelIndex);
  const bool peak = copy.status[kStatusPeak] != 0;
  const bool rel = copy.status[kStatusRel] != 0;
  const bool filter = copy.status[kStatusFilter] != 0;
  const bool slow = copy.status[kStatusSlow] != 0;
  if (copy.peakRequest != 0 && !exchange.Query(peak ? command::kPeakOff : command::kPeakOn)) return false;
  if (copy.clearRequest != 0 && !exchange.Query(command::kClear)) return false;
  if (copy.relRequest) {
    if (model.relZeroAdjusts && !rel) {
      // The zero adjustment takes the meter several seconds.
      if (c.recording.IsRecording()) c.recording.StopRecording();
      for (const int id : kZeroAdjustControls) c.controls.Enable(id, false);
      longReplyWait = 1;
      const bool done = exchange.Query(command::kZeroAdjust);
      longReplyWait = 0;
      for (const int id : kZeroAdjustControls) c.controls.Enable(id, true);
      if (!done) return false;
    } else if (!exchange.Query(rel ? model.relOffCommand : command::kRelOn)) {
      return false;
    }
  }
  const char* filterCommand = FilterCommand(c.modelIndex, !filter, c.settings.passband);
  if (copy.filterRequest != 0 && !exchange.Query(filterCommand)) return false;
  if (copy.slowRequest != 0 && !exchange.Query(slow ? command::kSlowOff : command::kSlowOn)) return false;
  return true;
}

struct Replies {
  MeterStatus status{};
  std::string battery, main, config, sub, subConfig;
};

bool Query(AcquisitionContext& c, Exchange& exchange, Replies& replies) {
  if (!exchange.Query(command::kStatus)) return false;
  replies.status = ParseStatus(exchange.Reply());
  if (!exchange.Query(command::kBattery)) return false;
  replies.battery = exchange.Reply();
  const bool peakHold = replies.status[kStatusPeak] != 0;
  const bool minOnMain = ModelTraitsOf(c.modelIndex).peakMinOnMain;
  const char* main = !peakHold ? command::kMainReading : minOnMain ? command::kPeakMin : command::kPeakMax;
  const char* sub = !peakHold ? command::kSubReading : minOnMain ? command::kPeakMax : command::kPeakMin;
  if (!exchange.Query(main)) return false;
  replies.main = exchange.Reply();
  if (!exchange.Query(command::kMainConfig)) return false;
  replies.config = exchange.Reply();
  if (!exchange.Query(sub)) return false;
  replies.sub = exchange.Reply();
  if (peakHold) {
    replies.subConfig = replies.config;
  } else {
    if (!exchange.Query(command::kSubConfig)) return false;
    replies.subConfig = exchange.Reply();
  }
  return true;
}

void ApplyStatus(AcquisitionContext& c, const Replies& replies, _MONITOR_DATA& copy, PanelTexts& panel) {
  const int oldPeak = copy.status[kStatusPeak];
  const int oldRel = copy.status[kStatusRel];
  StoreStatus(replies.status, copy);
  copy.battery = IntegerOf(replies.battery);
  const bool peak = copy.status[kStatusPeak] != 0;
  if ((peak ? 1 : 0) != (oldPeak != 0 ? 1 : 0)) {
    if (peak) c.lists.rememberedAcvRange = -1;
    if (c.recording.IsRecording()) c.recording.StopRecording();
  }
  const bool rel = copy.status[kStatusRel] != 0;
  if ((rel ? 1 : 0) != (oldRel != 0 ? 1 : 0)) {
    panel.rangeListEnabled = !rel;
    if (c.recording.IsRecording()) c.recording.StopRecording();
  }
  const int loop = copy.status[kStatusCurrentLoop];
  if (loop != c.lastCurrentLoop) {
    SetZeroTo20mANaming(loop != 0);
    c.lastCurrentLoop = loop;
  }
  if (copy.adoptSettings && ModelTraitsOf(c.modelIndex).rowSettings) {
    copy.adoptSettings = 0;
    c.settings.continuity = copy.status[kStatusContinuityThreshold].load();
    c.settings.diode = copy.status[kStatusDiodeThreshold].load();
    c.settings.dbm = 10 * copy.status[kStatusDbmTens] + copy.status[kStatusDbmUnits];
  }
}

struct Cycle {
  _READING_TEXT text;
  std::u16string mainLong, subLong;
  std::int32_t mainCount = 0, subCount = 0;
  NoReading noReading = NoReading::none;
};

// Decodes the replies into the panel's texts and what the cycle publishes.
// False when a reading does not fit its range: its value is not shown.
bool Decode(AcquisitionContext& c, const Replies& replies, _MONITOR_DATA& copy, Cycle& cycle, PanelTexts& panel) {
  const int model = c.modelIndex;
  const bool peak = copy.status[kStatusPeak] != 0;
  auto& text = cycle.text.text;
  if (command::IsCommandError(replies.config)) {
    const std::u16string dashes = ConfigurationErrorText(model, copy);
    panel.mainValue = dashes;
    panel.subValue = u"";
    panel.subUnit = u"";
    panel.mainConfig = u"<Error>";
    text[_READING_TEXT::kMainFunction] = cycle.mainLong = dashes;
    cycle.noReading = NoReading::configurationError;
    return true;
  }
  copy.confError = 0;
  panel.mainConfig = MainConfigurationText(model, replies.config, c.lastCurrentLoop == 1, peak);
  if (command::IsCommandError(replies.subConfig)) {
    panel.subValue = u"";
    panel.subConfig = std::u16string(kNoSubDisplay);
    copy.subPresent = 0;
  } else {
    panel.subConfig = SubConfigurationText(model, replies.subConfig, peak);
    copy.subPresent = 1;
  }
  panel.lists.Merge(ApplyConfiguration(model, Before(replies.config, ','), After(replies.config, ','), copy, c.lists));
  if (copy.subPresent) {
    ApplySubConfiguration(model, Before(replies.subConfig, ','), After(replies.subConfig, ','), copy);
  }
  text[_READING_TEXT::kMainRangeToken] = AsciiToUtf16(After(replies.config, ','));
  if (copy.subPresent) text[_READING_TEXT::kSubRangeToken] = AsciiToUtf16(After(replies.subConfig, ','));

  DisplayNames names = NamesAndLabels(model, copy);
  const DecodedValue main = DecodeMainReading(model, replies.main, copy, names);
  if (!main.fits) return false;
  if (names.mainLabel) panel.mainLabel = *names.mainLabel;
  if (names.subLabel) panel.subLabel = *names.subLabel;
  text[_READING_TEXT::kMainFunction] = names.mainShort;
  cycle.mainLong = names.mainLong;
  text[_READING_TEXT::kSubFunction] = names.subShort;
  cycle.subLong = names.subLong;
  panel.mainValue = main.text;
  if (!main.shown) {
    cycle.noReading = NoReading::meterRefused;
    return true;
  }
  panel.mainUnit = main.unit;
  text[_READING_TEXT::kMainValue] = main.text;
  text[_READING_TEXT::kMainUnit] = main.unit;
  cycle.mainCount = main.count;

  const DecodedValue sub = DecodeSubReading(model, replies.sub, copy);
  if (!sub.fits) return false;
  panel.subValue = sub.text;
  panel.subUnit = sub.unit;
  if (!sub.shown) {
    text[_READING_TEXT::kSubFunction] = cycle.subLong = std::u16string(kNoSubDisplay);
    return true;
  }
  text[_READING_TEXT::kSubValue] = sub.text;
  text[_READING_TEXT::kSubUnit] = sub.unit;
  cycle.subCount = sub.count;
  return true;
}

// The queries and their decoding.  A reading that its range cannot show is
// asked for again (one glitch of the line or the meter), then taken for a
// reply that does not fit.  The panel keeps what each attempt set: the
// snapshot remembers what the lists show.
void ReadMeter(AcquisitionContext& c, Exchange& exchange, _MONITOR_DATA& copy, Cycle& cycle, PanelTexts& panel) {
  for (int attempt = 0; attempt < kReadingAttempts; ++attempt) {
    Replies replies;
    if (!Query(c, exchange, replies)) return;
    ApplyStatus(c, replies, copy, panel);
    cycle = Cycle{};
    if (Decode(c, replies, copy, cycle, panel)) return;
  }
  exchange.Fail(COM_MISMATCH);
}

// A cycle that read nothing shows no value and publishes the count of
// nothing to show, never one of an earlier cycle nor a made-up 0; over and
// open flags of an earlier reading go.  (A cycle without a usable reply ends
// the connection, whose end clears the panel.)
void MarkNoReading(_MONITOR_DATA& copy, Cycle& cycle, PanelTexts& panel) {
  if (cycle.noReading != NoReading::noUsableReply) {
    if (cycle.noReading == NoReading::bufferOver) panel.mainValue = u"";
    panel.subValue = u"";
    panel.subUnit = u"";
  }
  copy.mainOver = 0;
  copy.mainOpen = 0;
  copy.mainBlank = 1;
  copy.subOver = 0;
  copy.subBlank = copy.subPresent.load();
  cycle.mainCount = kBlankCount;
  cycle.subCount = kBlankCount;
}

// The meter setting a record keeps beside its main function.
std::int32_t SettingValue(int model, const _MONITOR_DATA& copy, std::int32_t previous) {
  const ModelTraits& traits = ModelTraitsOf(model);
  const int row = copy.functionIndex;
  if (IsTemperature(traits.family, row)) return copy.status[kStatusTemperatureUnit];
  if (!traits.rowSettings) return previous;
  switch (SettingOf(traits.family, row)) {
    case RowSetting::dbmImpedance:
      return 10 * copy.status[kStatusDbmTens] + copy.status[kStatusDbmUnits];
    case RowSetting::continuityThreshold:
      return copy.status[kStatusContinuityThreshold];
    case RowSetting::diodeThreshold:
      return copy.status[kStatusDiodeThreshold];
    case RowSetting::currentLoopMode:
      return copy.status[kStatusCurrentLoop];
    default:
      return previous;
  }
}

// The panel is painted as the reading is published: the window shows the
// texts of the cycle whose reading the recording and the spreadsheet take.
void Publish(AcquisitionContext& c, const _MONITOR_DATA& copy, Cycle& cycle, PanelTexts& panel) {
  Publication previous = c.published.Latest();
  if (copy.functionIndex != previous.recordTemplate.mainFunction || copy.confError) {
    if (c.recording.IsRecording()) c.recording.StopRecording();
    panel.mainLabel = UiWord(TextId::mainLabel);
  }
  const bool rel = copy.status[kStatusRel] != 0;
  auto& values = cycle.text.value;
  values[_READING_TEXT::kPeakHold] = copy.status[kStatusPeak] != 0 ? 1 : 0;
  values[_READING_TEXT::kSubPresent] = copy.subPresent;
  values[_READING_TEXT::kMainOver] = copy.mainOver;
  values[_READING_TEXT::kSubOver] = copy.subOver;
  values[_READING_TEXT::kMainOpen] = copy.mainOpen;

  Publication next;
  next.cycle = previous.cycle + 1;
  next.noReading = cycle.noReading;
  next.forRecording = cycle.text;
  next.forSpreadsheet = cycle.text;
  next.forSpreadsheet.text[_READING_TEXT::kMainFunction] = cycle.mainLong;
  next.forSpreadsheet.text[_READING_TEXT::kSubFunction] = cycle.subLong;
  next.main = {copy.functionIndex, cycle.mainCount, copy.rangeIndex};
  next.sub = previous.sub;
  _RECORD_DATA& record = next.recordTemplate;
  record = previous.recordTemplate;
  record.mainFunction = copy.functionIndex;
  record.mainCount = cycle.mainCount;
  record.mainRange = rel ? copy.fetchRangeIndex : copy.rangeIndex;
  if (copy.subPresent) {
    next.sub = {copy.subFunctionIndex, cycle.subCount, copy.subRangeIndex};
    record.subFunction = copy.subFunctionIndex;
    record.subCount = cycle.subCount;
    record.subRange = rel ? copy.subFetchRangeIndex : copy.subRangeIndex;
  }
  record.settingValue = SettingValue(c.modelIndex, copy, record.settingValue);
  using namespace record_flag;
  record.flags = rel ? kRel + kMainOver * copy.mainOver + kSubOver * copy.subOver + kMainBlank * copy.mainBlank +
                           kSubBlank * copy.subBlank + kMainOpen * copy.mainOpen
                     : 0;
  record.filterOn = copy.status[kStatusFilter] != 0 ? 1 : 0;
  record.peakOn = copy.status[kStatusPeak] != 0 ? 1 : 0;
  record.slowOn = copy.status[kStatusSlow] != 0 ? 1 : 0;
  record.hasSub = copy.subPresent;
  c.painter.Paint(panel);
  c.published.Publish(std::move(next));
}

}  // namespace

void AcquisitionStep(AcquisitionContext& c, _MONITOR_DATA& copy) {
  Exchange exchange;
  Cycle cycle;
  PanelTexts panel;
  bool failed = !SendControlRequests(c, copy, exchange);
  if (!failed) {
    const SettingCommands settings = MeterSettingCommands(c.modelIndex, copy, c.settings.Choices());
    for (const std::string& command : settings.commands) {
      if (!exchange.Query(command)) {
        failed = true;
        break;
      }
    }
    if (!failed && settings.endsCycle) return;
  }
  if (!failed && (copy.modeRequest || copy.rangeRequest)) {
    copy.shownRange = c.controls.ListSelection(control::kRangeList);
    if (exchange.Query(ConfigurationCommand(c.modelIndex, copy, c.lists))) {
      if (copy.modeRequest && c.recording.IsRecording()) c.recording.StopRecording();
      return;
    }
    failed = true;
  }
  if (!failed) ReadMeter(c, exchange, copy, cycle, panel);
  if (const auto& failure = exchange.failure()) {
    cycle = Cycle{};  // what an attempt before the failure decoded is not published
    if (failure->result == COM_OVERFLOW) {
      cycle.noReading = NoReading::bufferOver;
      c.messages.Send(app_message::kBufferOver, 0);
    } else {
      cycle.noReading = NoReading::noUsableReply;
      c.messages.Send(app_message::kCommunicationError, failure->result == COM_SENDFAIL ? 0 : 1);
    }
  }
  if (cycle.noReading != NoReading::none) MarkNoReading(copy, cycle, panel);
  Publish(c, copy, cycle, panel);
}

void AcquisitionThread::Start() {
  context_.snapshot.Data().adoptSettings = 1;
  runs_.Start([this](const ThreadRuns::Run& run) { Loop(run); });
}

void AcquisitionThread::Loop(const ThreadRuns::Run& run) {
  _MONITOR_DATA copy;
  while (true) {
    std::this_thread::sleep_for(kCyclePause);
    if (!run.run) return;
    context_.snapshot.TakeForCycle(copy);
    AcquisitionStep(context_, copy);
    context_.snapshot.PublishCycle(copy);
  }
}
