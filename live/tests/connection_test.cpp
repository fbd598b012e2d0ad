// The live monitor end to end: the real acquisition thread and connection
// steps against the virtual meter on a pseudo-terminal, seen from the
// meter's side.
#include <algorithm>
#include <functional>
#include <regex>

#include <gtest/gtest.h>

#include "catalogue/catalogue.h"
#include "catalogue/configuration.h"
#include "link/com_list.h"
#include "link/com_port.h"
#include "link/commands.h"
#include "link/identification.h"
#include "link/tests/temp_port_folder.h"
#include "live/connection.h"
#include "live/tests/fake_window.h"
#include "sim/pty_meter.h"
#include "window/headless_controls.h"

using namespace std::chrono_literals;

namespace {

// The pseudo-terminal meter's port number; the panel is expected to show it as "COM201" once
// connected.
constexpr int kPort = 201;
// The six queries of one monitor cycle in the order the meter hears them. Every cycle opens with
// ":STAT?", which is why WaitForCycles counts that command to measure progress.
const std::vector<std::string> kCycle = {":STAT?", ":SYST:BATT?",    ":FETCCNTDISP?",
                                         ":CONF?", ":FETCCNTDISP2?", ":CONF2?"};
// Sent once per fresh connection before the first cycle; ConnectSendsTheOpeningCommandsThenCycles
// looks for them as a run of three, and TheMemoryPauseKeepsThePortOpen expects none of them again.
const std::vector<std::string> kOpening = {":FACT:INIT", ":SYST:LLO", ":SYST:BLIT 0"};

// Copies the text of everything the meter has heard so far, in order; each call takes a new copy,
// so tests call it again to see later traffic.
std::vector<std::string> Commands(const PtyMeter& meter) {
  std::vector<std::string> commands;
  for (const HeardCommand& heard : meter.Heard()) commands.push_back(heard.command);
  return commands;
}

// Counts exact matches only: ":CONF?" does not count ":CONF DCV,6", so prefix checks use rfind
// instead.
long Count(const std::vector<std::string>& commands, const std::string& command) {
  return std::count(commands.begin(), commands.end(), command);
}

class LiveMonitorTest : public testing::Test {
 protected:
  // English is chosen so that the expected button and message texts match; the port and speed are
  // set before any controller exists.
  void SetUp() override {
    SetCatalogueLanguage(Language::english);
    SetCurrentPort(1000);
    SetCurrentSpeed(19200);
    // The window hands timers and posted messages to controller_, so a controller must be made
    // before the window is pumped.
    window_.onTimer = [this](int id) { controller_->OnTimer(id); };
    window_.onMessage = [this](int n, std::intptr_t parameter) { controller_->OnMessage(n, parameter); };
  }
  // A still-connected controller is told to exit and the window is pumped until it reports the
  // end, so the acquisition work stops before the controller, and then the port, are torn down.
  void TearDown() override {
    if (controller_ && controller_->Connected()) {
      controller_->Exit();
      window_.PumpUntil([&] { return window_.ended.load(); }, 5s);
    }
    controller_.reset();
    ComClose();
  }

  // The virtual meter always reports serial number "S-1" and version "1.04"; the ports are
  // enumerated again so that the new pseudo-terminal appears in the list.
  void StartMeter(const std::string& model) {
    meter_ = std::make_unique<PtyMeter>(VirtualMeter({model, "S-1", "1.04"}), kPort);
    EnumerateComPorts();
  }
  // autoConnect_ is read through its lambda on every query rather than copied, while
  // continueRecording is fixed at construction; the scan lambda runs a real ScanForMeter each
  // time.
  void MakeController(bool autoConnect, bool continueRecording = false) {
    autoConnect_ = autoConnect;
    controller_ = std::make_unique<ConnectionController>(
        ConnectionEnvironment{controls_, window_, window_, window_, window_, snapshot_, lists_, settings_, published_,
                              [this] { return autoConnect_.load(); }, [] { return ScanForMeter(); },
                              [continueRecording] { return continueRecording; }, &events_});
  }
  // Connects with the Monitor button and waits for `cycles` full cycles.
  void Connect(const std::string& model, int cycles = 2) {
    StartMeter(model);
    MakeController(false);
    controller_->OnMonitorButton();
    ASSERT_TRUE(window_.PumpUntil([&] { return controller_->Connected(); }, 5s));
    WaitForCycles(cycles);
  }
  // Counts from the ":STAT?" already heard: with 5 heard and cycles = 2 it waits for the 7th, that
  // is, until two more cycles have begun, or fails after 10 s.
  void WaitForCycles(int cycles) {
    const long start = Count(Commands(*meter_), ":STAT?");
    ASSERT_TRUE(window_.PumpUntil([&] { return Count(Commands(*meter_), ":STAT?") >= start + cycles; }, 10s));
  }
  // The Monitor button toggles, so the same press that connected now disconnects.
  void Disconnect() {
    controller_->OnMonitorButton();
    ASSERT_TRUE(window_.PumpUntil([&] { return !controller_->Connected(); }, 5s));
  }
  // The commands heard after the last occurrence of `marker`.
  std::vector<std::string> HeardSince(std::size_t from) {
    // The index is clamped to the list's size, so a start beyond what has been heard yields an
    // empty list instead of an iterator past the end; for example, from = 10 with 7 commands heard
    // returns nothing.
    const std::vector<std::string> all = Commands(*meter_);
    return {all.begin() + static_cast<long>(std::min(from, all.size())), all.end()};
  }

  // Declared first, so it is constructed before all the other members and destroyed after them.
  TempPortFolder folder_;
  std::unique_ptr<PtyMeter> meter_;
  HeadlessControls controls_;
  FakeWindow window_;
  MonitorSnapshot snapshot_;
  ListState lists_;
  SharedMeterSettings settings_;
  PublishedReading published_;
  // Atomic, and read through the lambda given in MakeController, so a test can change the answer
  // after the controller exists.
  std::atomic<bool> autoConnect_{false};
  EventLog events_;
  // Declared last, so the language destroys it first, before the window, controls and meter it
  // refers to.
  std::unique_ptr<ConnectionController> controller_;
};

TEST_F(LiveMonitorTest, StoppingAThreadThatIsNotRunningLeavesItEnded) {
  // The thread is built but never started; a stop request alone must leave it marked ended, or
  // anything waiting for its end would wait forever.
  std::atomic<int> lastLoop{-1};
  DirectPanelPainter painter(controls_);
  AcquisitionThread thread(
      {8, snapshot_, lists_, settings_, controls_, window_, window_, published_, lastLoop, painter});
  thread.RequestStop();
  EXPECT_TRUE(thread.Ended()) << "a waiting timer would never go on";
}

TEST_F(LiveMonitorTest, ConnectSendsTheOpeningCommandsThenCycles) {
  // Three cycles are awaited so that at least the first two are complete when the heard list is
  // read.
  Connect("RV7361", 3);
  const std::vector<std::string> heard = Commands(*meter_);
  // std::search finds the first place where the three opening commands appear in a row; the cycles
  // begin just after them.
  const auto opening = std::search(heard.begin(), heard.end(), kOpening.begin(), kOpening.end());
  ASSERT_NE(opening, heard.end()) << "no opening commands";
  std::vector<std::string> cycles(opening + 3, heard.end());
  ASSERT_GE(cycles.size(), 12u);
  // Twelve commands are two full cycles: i = 7 must be kCycle[1], ":SYST:BATT?".
  for (std::size_t i = 0; i < 12; ++i) EXPECT_EQ(cycles[i], kCycle[i % 6]) << i;

  EXPECT_EQ(controls_.Text(control::kMonitorButton), u"Stop Monitor");
  EXPECT_EQ(controls_.Text(control::kModelName), u"RV7361");
  EXPECT_EQ(controls_.Text(control::kPortText), u"COM201");
  EXPECT_TRUE(controls_.IsEnabled(control::kPeakButton));
  EXPECT_TRUE(controls_.IsEnabled(control::kSlowButton));
  EXPECT_FALSE(controls_.Text(control::kMainValue).empty());
  // The latest publication must already carry a main value for recording, and its record template
  // must name the same function as the snapshot.
  const Publication latest = published_.Latest();
  EXPECT_FALSE(latest.forRecording.text[_READING_TEXT::kMainValue].empty());
  EXPECT_EQ(latest.recordTemplate.mainFunction, snapshot_.Data().functionIndex.load());
}

TEST_F(LiveMonitorTest, PeakHoldQueriesDependOnTheModel) {
  struct Case {
    const char* model;
    const char* main;
    const char* sub;
  };
  // The two models swap the peak queries: the RV7341 asks MIN for the main display and MAX for the
  // sub, while the RV7361 asks the reverse.
  const Case cases[] = {{"RV7341", ":CALC:PEAK:MIN?", ":CALC:PEAK:MAX?"},
                        {"RV7361", ":CALC:PEAK:MAX?", ":CALC:PEAK:MIN?"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    Connect(c.model);
    snapshot_.Raise(MonitorRequest::peak);
    // Three cycles let peak hold take effect; the index taken afterwards makes sure that only
    // cycles run fully under peak hold are checked.
    WaitForCycles(3);
    const std::size_t from = Commands(*meter_).size();
    WaitForCycles(2);
    const std::vector<std::string> heard = HeardSince(from);
    EXPECT_GE(Count(heard, c.main), 1);
    EXPECT_GE(Count(heard, c.sub), 1);
    EXPECT_EQ(Count(heard, ":FETCCNTDISP?"), 0);
    EXPECT_EQ(Count(heard, ":CONF2?"), 0) << "no sub configuration while peak hold is on";
    // Each case disconnects and drops both controller and meter, so that the next model starts on
    // a fresh meter and controller.
    Disconnect();
    controller_.reset();
    meter_.reset();
  }
}

TEST_F(LiveMonitorTest, TwoPressesBeforeACycleSendOneCommand) {
  Connect("RV7361");
  const std::size_t from = Commands(*meter_).size();
  // Two requests raised before the next cycle merge: the meter hears ":SYST:SLOW 1" once, neither
  // twice nor toggled back.
  snapshot_.Raise(MonitorRequest::slow);
  snapshot_.Raise(MonitorRequest::slow);
  WaitForCycles(2);
  EXPECT_EQ(Count(HeardSince(from), ":SYST:SLOW 1"), 1);
}

TEST_F(LiveMonitorTest, ARangeChangeSendsOneConfigureAndNoReading) {
  Connect("RV7361");
  const std::size_t from = Commands(*meter_).size();
  // Selecting item 4 of the range list and passing the selection on must report a change for the
  // test to go on.
  controls_.SelectListItem(control::kRangeList, 4);
  ASSERT_TRUE(OnRangeListSelection(snapshot_, lists_, controls_.ListSelection(control::kRangeList)));
  WaitForCycles(2);
  const std::vector<std::string> heard = HeardSince(from);
  // rfind with position 0 is a prefix test: it matches ":CONF DCV,6" but not ":CONF?" or
  // ":CONF2?".
  const auto configure =
      std::find_if(heard.begin(), heard.end(), [](const std::string& c) { return c.rfind(":CONF ", 0) == 0; });
  ASSERT_NE(configure, heard.end());
  EXPECT_EQ(std::count_if(heard.begin(), heard.end(), [](const std::string& c) { return c.rfind(":CONF ", 0) == 0; }),
            1);
  // The cycle of the command ends with it: the next command starts a new cycle.
  ASSERT_NE(configure + 1, heard.end());
  EXPECT_EQ(*(configure + 1), ":STAT?");
}

TEST_F(LiveMonitorTest, RelTogglesTheRangeListAndStopsARecording) {
  Connect("RV7361");
  // Marks a recording as running, so that turning REL on must stop it.
  window_.recording = true;
  snapshot_.Raise(MonitorRequest::rel);
  // The request is done only when the meter's REL status reads back 1; a further cycle lets the
  // panel update the range list.
  ASSERT_TRUE(window_.PumpUntil([&] { return snapshot_.Data().status[kStatusRel].load() == 1; }, 5s));
  WaitForCycles(1);
  EXPECT_FALSE(controls_.IsEnabled(control::kRangeList));
  EXPECT_GE(window_.recordingStops.load(), 1);
  snapshot_.Raise(MonitorRequest::rel);
  ASSERT_TRUE(window_.PumpUntil([&] { return snapshot_.Data().status[kStatusRel].load() == 0; }, 5s));
  WaitForCycles(1);
  EXPECT_TRUE(controls_.IsEnabled(control::kRangeList));
}

TEST_F(LiveMonitorTest, ZeroAdjustmentOfTheRv7341WaitsForItsLongReply) {
  Connect("RV7341");
  // On the RV7341 the REL button reads "0 ADJ", and pressing it starts a zero adjustment.
  EXPECT_EQ(controls_.Text(control::kRelButton), u"0 ADJ");
  ASSERT_TRUE(controls_.IsEnabled(control::kPeakButton));
  snapshot_.Raise(MonitorRequest::rel);
  // During the adjustment the peak and filter buttons are disabled; their return, within 12 s,
  // marks the end.
  ASSERT_TRUE(window_.PumpUntil([&] { return !controls_.IsEnabled(control::kPeakButton); }, 3s));
  EXPECT_FALSE(controls_.IsEnabled(control::kFilterButton));
  // The meter takes longer than an ordinary reply may: no error follows.
  ASSERT_TRUE(window_.PumpUntil([&] { return controls_.IsEnabled(control::kPeakButton); }, 12s));
  WaitForCycles(2);
  // Exactly one ":SYST:ZEROADJ" was sent, no message was posted, the connection remains, and the
  // shared longReplyWait is back at 0.
  EXPECT_EQ(Count(Commands(*meter_), ":SYST:ZEROADJ"), 1);
  EXPECT_TRUE(window_.Received().empty());
  EXPECT_TRUE(controller_->Connected());
  EXPECT_EQ(longReplyWait.load(), 0);
  // Zero adjusted is the RV7341's REL: the range stays where it is.
  EXPECT_EQ(snapshot_.Data().status[kStatusRel].load(), 1);
  EXPECT_FALSE(controls_.IsEnabled(control::kRangeList));
}

TEST_F(LiveMonitorTest, TheFirstCycleAdoptsTheMeterSettingsOfTheRv736x) {
  StartMeter("RV7362");
  // The meter's own continuity, diode and dBm settings are changed before the controller connects.
  meter_->WithMeter([](VirtualMeter& meter) {
    meter.Answer(":SYST:CONDUCT 2");
    meter.Answer(":SYST:DIODE 5");
    meter.Answer(":SYST:DBM 15");
  });
  MakeController(false);
  controller_->OnMonitorButton();
  ASSERT_TRUE(window_.PumpUntil([&] { return controller_->Connected(); }, 5s));
  WaitForCycles(2);
  // The first cycles copy the meter's 2, 5 and 15 into the shared settings.
  EXPECT_EQ(settings_.continuity.load(), 2);
  EXPECT_EQ(settings_.diode.load(), 5);
  EXPECT_EQ(settings_.dbm.load(), 15);
  // The user's later choice is not overwritten by the meter's status.
  settings_.dbm = 3;
  WaitForCycles(2);
  EXPECT_EQ(settings_.dbm.load(), 3);
}

TEST_F(LiveMonitorTest, AMissingReplyEndsTheConnectionWithAMessage) {
  Connect("RV7361");
  // From now on the meter stays silent after ":CONF?"; the connection must end within 6 s.
  meter_->SetFault({LineFault::NoAnswer, ":CONF?"});
  ASSERT_TRUE(window_.PumpUntil([&] { return !controller_->Connected(); }, 6s));
  const auto received = window_.Received();
  ASSERT_FALSE(received.empty());
  // The last posted message is the communication error with parameter 1; then come a single
  // message box, the Monitor button labelled "Monitor" again and an emptied main value.
  EXPECT_EQ(received.back(), (std::pair<int, std::intptr_t>{app_message::kCommunicationError, 1}));
  EXPECT_EQ(window_.Boxes(),
            std::vector<std::u16string>{u"Communication Error. No response!\n\nThe monitor is stopped."});
  EXPECT_EQ(controls_.Text(control::kMonitorButton), u"Monitor");
  EXPECT_EQ(controls_.Text(control::kMainValue), u"");
}

TEST_F(LiveMonitorTest, AnOverlongReplyIsABufferOverAndTheConnectionGoesOn) {
  Connect("RV7361");
  // An overlong reply to the battery query gives a box, but the connection continues; SetFault({})
  // clears the fault before further cycles are awaited.
  meter_->SetFault({LineFault::OverlongLine, ":SYST:BATT?"});
  ASSERT_TRUE(window_.PumpUntil([&] { return !window_.Boxes().empty(); }, 5s));
  meter_->SetFault({});
  WaitForCycles(2);
  EXPECT_TRUE(controller_->Connected());
  EXPECT_EQ(window_.Boxes().front(), u"Communication Error. Buffer over.");
}

// A meter that misbehaves mid-stream: after a single glitch the panel shows
// the meter's real reading again, or the connection ends with the error;
// at no moment does it show something the meter did not measure.
struct HostileCase {
  // Shown as the case's name in test output and used as the test's suffix.
  const char* name;
  // The fault the meter is given after connecting.
  FaultRule rule;
  // True when one glitch must leave the connection running; false when it must end with the
  // communication error.
  bool staysConnected;
};

// Lets googletest print a case by its name rather than by its bytes.
void PrintTo(const HostileCase& c, std::ostream* out) { *out << c.name; }

class HostileMeterTest : public LiveMonitorTest, public testing::WithParamInterface<HostileCase> {};

TEST_P(HostileMeterTest, NeverShowsAWrongReading) {
  const HostileCase& c = GetParam();
  Connect("RV7361");
  // Matches text such as "1.5000" or "-0.0012", but not "15000" or an empty string.
  const std::regex reading(R"(-?\d\.\d{4})");  // the 6 V range's digits
  std::vector<std::string> shown;
  // Records the main value each time it changes, so the final loop checks every value shown, not
  // just the last. The narrowing copy from UTF-16 keeps each code unit, which is enough for
  // digits, signs and points.
  auto watch = [&] {
    const std::u16string value = controls_.Text(control::kMainValue);
    const std::string text(value.begin(), value.end());
    if (shown.empty() || shown.back() != text) shown.push_back(text);
  };
  meter_->SetFault(c.rule);
  if (c.staysConnected) {
    const long start = Count(Commands(*meter_), ":STAT?");
    // The comma operator runs watch before each check of the condition, so every pumped state is
    // sampled; four more cycles must begin within 10 s.
    window_.PumpUntil([&] { return watch(), Count(Commands(*meter_), ":STAT?") >= start + 4; }, 10s);
    EXPECT_TRUE(controller_->Connected());
    EXPECT_TRUE(window_.Boxes().empty()) << "one glitch is no error";
    const Publication latest = published_.Latest();
    EXPECT_EQ(latest.forRecording.text[_READING_TEXT::kMainFunction], u"DCV");
    // The meter's input is a quarter of the 6 V range, so about 15000 counts are expected, give or
    // take 500.
    EXPECT_NEAR(latest.main.count, 15000, 500) << "the input is a quarter of the 6 V range";
  } else {
    window_.PumpUntil([&] { return watch(), !controller_->Connected(); }, 10s);
    EXPECT_FALSE(controller_->Connected());
    ASSERT_FALSE(window_.Received().empty());
    EXPECT_EQ(window_.Received().back(), (std::pair<int, std::intptr_t>{app_message::kCommunicationError, 1}));
  }
  // Whatever was shown must be empty or a reading in the 6 V range's format, never a value the
  // meter did not measure.
  for (const std::string& value : shown) EXPECT_TRUE(value.empty() || std::regex_match(value, reading)) << value;
}

INSTANTIATE_TEST_SUITE_P(
    Glitches, HostileMeterTest,
    testing::Values(HostileCase{"StatusAnsweredTwiceOnce", {LineFault::AnswerTwice, ":STAT?", {}, 1}, true},
                    HostileCase{"GarbageOnce", {LineFault::Garbage, ":CONF?", {}, 1}, true},
                    HostileCase{"NulBytesOnce", {LineFault::NulBytes, ":FETCCNTDISP?", {}, 1}, true},
                    HostileCase{"TenKilobyteLineOnce", {LineFault::OverlongLine, ":FETCCNTDISP2?", {}, 1}, true},
                    HostileCase{"BatteryLevelOneCommandLate", {LineFault::LagOne, ":SYST:BATT?", {}, 1}, false},
                    HostileCase{"CommandErrorAlways", {LineFault::CommandError, "", {}, 0}, false}),
    [](const testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

TEST_F(LiveMonitorTest, APulledCableReconnectsByItselfWithAutomaticConnection) {
  StartMeter("RV7361");
  // The scan must report 0 for the pseudo-terminal meter before automatic connection is tried.
  ASSERT_EQ(ScanForMeter(), 0);
  MakeController(true);
  // With automatic connection on, the recheck connects without a button press.
  controller_->StartRecheck();
  ASSERT_TRUE(window_.PumpUntil([&] { return controller_->Connected(); }, 5s));
  WaitForCycles(1);

  // Hanging up and enumerating again acts like pulling the cable: the connection must drop within
  // 6 s and come back within 8 s after PlugIn.
  meter_->HangUp();
  EnumerateComPorts();  // the device change
  ASSERT_TRUE(window_.PumpUntil([&] { return !controller_->Connected(); }, 6s));
  meter_->PlugIn();
  EnumerateComPorts();
  ASSERT_TRUE(window_.PumpUntil([&] { return controller_->Connected(); }, 8s));
  WaitForCycles(2);
  EXPECT_TRUE(window_.Boxes().empty()) << "no message with automatic connection";
}

// A recording that loses its meter, with automatic connection: with the
// setting on, the run waits; the reconnection gives the meter the run's
// state back without ":FACT:INIT" (only what differs), and the first
// readings decide whether the run goes on or ends, named.  The cycle's own
// comparison with the readings before the gap stops nothing meanwhile.
struct AwayCase {
  // Shown as the case's name in test output and used as the test's suffix.
  const char* name;
  // The answer of the controller's continue-recording query.
  bool continueRecording;
  std::function<void(PtyMeter&)> whileAway;  // what happens to the meter
  const char* replacement;                   // another model that answers instead, or null
  std::vector<std::string> restore;          // sent after the opening commands
  std::u16string ended;                      // empty: the run goes on
};

void PrintTo(const AwayCase& c, std::ostream* out) { *out << c.name; }

class RunAcrossReconnectionTest : public LiveMonitorTest, public testing::WithParamInterface<AwayCase> {};

TEST_P(RunAcrossReconnectionTest, GoesOnOnlyWithTheSameMeterInTheSameState) {
  const AwayCase& c = GetParam();
  StartMeter("RV7361");
  ASSERT_EQ(ScanForMeter(), 0);
  // Automatic connection is on; the case decides whether a recording should wait for the meter.
  MakeController(true, c.continueRecording);
  controller_->StartRecheck();
  ASSERT_TRUE(window_.PumpUntil([&] { return controller_->Connected(); }, 5s));
  WaitForCycles(2);
  window_.recording = true;

  meter_->HangUp();
  EnumerateComPorts();
  ASSERT_TRUE(window_.PumpUntil([&] { return !controller_->Connected(); }, 6s));
  // With the setting on, the run is suspended once and waits; without it, it ends at the
  // disconnect.
  EXPECT_EQ(controller_->RunWaiting(), c.continueRecording);
  EXPECT_EQ(window_.suspensions, c.continueRecording ? 1 : 0);
  if (c.whileAway) c.whileAway(*meter_);
  // Traffic is read from here; a replacement meter has a new heard list of its own, so the start
  // is then 0.
  std::size_t from = Commands(*meter_).size();
  if (c.replacement) {
    meter_.reset();
    meter_ = std::make_unique<PtyMeter>(VirtualMeter({c.replacement, "S-1", "1.04"}), kPort);
    from = 0;
  } else {
    meter_->PlugIn();
  }
  EnumerateComPorts();
  ASSERT_TRUE(window_.PumpUntil([&] { return controller_->Connected(); }, 8s));
  ASSERT_TRUE(window_.PumpUntil([&] { return !controller_->RunWaiting(); }, 5s));
  WaitForCycles(2);

  const std::vector<std::string> heard = HeardSince(from);
  const bool goesOn = c.continueRecording && c.ended.empty();
  // A full reset with ":FACT:INIT" is expected when the run is not to continue or another model
  // answered; for example, "ItsKeysPressed" has continueRecording true and no replacement, so it
  // has no reset.
  const bool reset = !c.continueRecording || c.replacement != nullptr;
  EXPECT_EQ(Count(heard, ":FACT:INIT"), reset ? 1 : 0);
  const auto opened = std::find(heard.begin(), heard.end(), ":SYST:BLIT 0");
  ASSERT_NE(opened, heard.end());
  // Without a reset, ":SYST:BLIT 0" is followed by ":STAT?" and ":CONF?", and then only the
  // settings that differ, up to the next ":STAT?": in "ItsKeysPressed", ":CONF DCV,6" and
  // ":SYST:SLOW 0".
  if (!reset) {
    // The meter is asked what it is, then given back what differs.
    ASSERT_GE(heard.end() - opened, 3);
    EXPECT_EQ(*(opened + 1), ":STAT?");
    EXPECT_EQ(*(opened + 2), ":CONF?");
    const auto cycle = std::find(opened + 3, heard.end(), ":STAT?");
    EXPECT_EQ(std::vector<std::string>(opened + 3, cycle), c.restore);
  }
  // Only a run that goes on is resumed and still recording; the reason an ended run gives must
  // match the case's text.
  EXPECT_EQ(window_.resumptions, goesOn ? 1 : 0);
  EXPECT_EQ(window_.recording.load(), goesOn);
  EXPECT_EQ(window_.endedBecause, c.ended);
  // Nothing stops the recording through StopRecording; without the setting the run ends once, at
  // the disconnect.
  EXPECT_EQ(window_.recordingStops.load(), 0) << "the check decides, not the cycle's comparison";
  EXPECT_EQ(window_.recordingEndsAtDisconnect.load(), c.continueRecording ? 0 : 1);

  std::vector<std::u16string> told;
  for (const LoggedEvent& event : events_.Events()) told.push_back(event.text);
  std::vector<std::u16string> expected;
  // The event log must hold exactly these lines: a single ending without the setting, or the wait
  // followed by either the continuation or the ending with its reason.
  if (!c.continueRecording) {
    expected = {u"the recording ended: the meter does not answer"};
  } else {
    expected = {u"the meter does not answer; waiting for it",
                goesOn ? u"the meter answers again; the recording goes on" : u"the recording ended: " + c.ended};
  }
  EXPECT_EQ(told, expected);
  EXPECT_TRUE(window_.Boxes().empty()) << "nothing stops for the user";
}

INSTANTIATE_TEST_SUITE_P(Away, RunAcrossReconnectionTest,
                         testing::Values(AwayCase{"Unchanged", true, {}, nullptr, {}, u""},
                                         AwayCase{"ItsKeysPressed",
                                                  true,
                                                  [](PtyMeter& meter) {
                                                    // Changes made on the meter itself while it is away:
                                                    // auto range and SLOW set, which the reconnection
                                                    // must undo.
                                                    meter.WithMeter([](VirtualMeter& m) {
                                                      m.SetStatus(kStatusAutoRange, '1');
                                                      m.SetStatus(kStatusSlow, '1');
                                                    });
                                                  },
                                                  nullptr,
                                                  {":CONF DCV,6", ":SYST:SLOW 0"},
                                                  u""},
                                         AwayCase{"ItsDialTurned",
                                                  true,
                                                  [](PtyMeter& meter) {
                                                    // Moves the meter to ACV: the range is still
                                                    // restored with ":CONF DCV,6", but the run ends,
                                                    // with the new function named.
                                                    meter.WithMeter([](VirtualMeter& m) { m.TurnDial("ACV"); });
                                                  },
                                                  nullptr,
                                                  {":CONF DCV,6"},
                                                  u"the function is now ACV"},
                                         AwayCase{"AnotherModelWithTheSameSerialNumber",
                                                  true,
                                                  {},
                                                  "RV7321",
                                                  {},
                                                  u"another meter answered (RV7321, serial number S-1)"},
                                         AwayCase{"NotToBeContinued", false, {}, nullptr, {}, u""}),
                         [](const testing::TestParamInfo<AwayCase>& info) { return std::string(info.param.name); });

TEST_F(LiveMonitorTest, DisconnectAndExitSayGoToLocal) {
  // On the RV7325, disconnecting must leave ":SYST:GTL" as the last command, the REL button
  // disabled and the port closed.
  Connect("RV7325");
  Disconnect();
  EXPECT_EQ(Commands(*meter_).back(), ":SYST:GTL");
  EXPECT_FALSE(controls_.IsEnabled(control::kRelButton));
  EXPECT_FALSE(ComIsOpen());

  controller_->OnMonitorButton();
  ASSERT_TRUE(window_.PumpUntil([&] { return controller_->Connected(); }, 5s));
  WaitForCycles(1);
  // Exiting while connected must also end with ":SYST:GTL".
  controller_->Exit();
  ASSERT_TRUE(window_.PumpUntil([&] { return window_.ended.load(); }, 5s));
  EXPECT_EQ(Commands(*meter_).back(), ":SYST:GTL");
}

TEST_F(LiveMonitorTest, TheMemoryPauseKeepsThePortOpen) {
  Connect("RV7362");
  const std::size_t from = Commands(*meter_).size();
  // The memory download is started once without closing the port; the cycles then continue without
  // ":SYST:GTL" or any opening command.
  controller_->StartMemoryDownload();
  ASSERT_TRUE(window_.PumpUntil([&] { return window_.memoryDownloads.load() == 1; }, 5s));
  EXPECT_TRUE(ComIsOpen());
  WaitForCycles(2);
  const std::vector<std::string> heard = HeardSince(from);
  EXPECT_EQ(Count(heard, ":SYST:GTL"), 0);
  for (const std::string& opening : kOpening) EXPECT_EQ(Count(heard, opening), 0) << opening;
  EXPECT_TRUE(controller_->Connected());
}

}  // namespace
