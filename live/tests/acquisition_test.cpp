// One acquisition step at a time against the virtual meter on a
// pseudo-terminal: what the cycle publishes and shows when the meter's
// replies give no reading, or one that cannot be.
#include <algorithm>

#include <gtest/gtest.h>

#include "catalogue/catalogue.h"
#include "catalogue/value_format.h"
#include "link/com_list.h"
#include "link/com_port.h"
#include "link/commands.h"
#include "link/tests/temp_port_folder.h"
#include "live/acquisition.h"
#include "live/tests/fake_window.h"
#include "sim/pty_meter.h"
#include "window/headless_controls.h"

namespace {

constexpr int kPort = 202;
// A quarter of the 6 V range of the RV7361, where the meter starts.
constexpr int kStartCount = 15000;

class AcquisitionTest : public testing::Test {
 protected:
  void SetUp() override {
    SetCatalogueLanguage(Language::english);
    ComSetLine(19200);
    ASSERT_TRUE(ComOpen(kPort));
  }
  void TearDown() override { ComClose(); }

  void Step() { AcquisitionStep(context_, copy_); }
  long Heard(const std::string& command, std::size_t from = 0) const {
    const std::vector<HeardCommand> heard = meter_.Heard();
    return std::count_if(heard.begin() + static_cast<long>(std::min(from, heard.size())), heard.end(),
                         [&](const HeardCommand& h) { return h.command == command; });
  }
  std::size_t HeardSoFar() const { return meter_.Heard().size(); }
  void Meter(const std::function<void(VirtualMeter&)>& change) { meter_.WithMeter(change); }
  std::vector<std::pair<int, std::intptr_t>> Messages() const { return window_.Received(); }

  TempPortFolder folder_;
  PtyMeter meter_{VirtualMeter({"RV7361", "S-1", "1.04"}), kPort};
  HeadlessControls controls_;
  FakeWindow window_;
  MonitorSnapshot snapshot_;
  ListState lists_;
  SharedMeterSettings settings_;
  PublishedReading published_;
  std::atomic<int> lastLoop_{-1};
  DirectPanelPainter painter_{controls_};
  AcquisitionContext context_{kRv7361, snapshot_, lists_,     settings_, controls_,
                              window_, window_,   published_, lastLoop_, painter_};
  _MONITOR_DATA copy_;
};

// The window paints the panel: the cycle sets none of its controls itself
// and asks for one paint, with every text it decoded, as it publishes.
TEST_F(AcquisitionTest, ACyclePaintsThePanelOnceAsItPublishes) {
  struct Painter : PanelPainter {
    explicit Painter(const PublishedReading& published) : published(published) {}
    void Paint(const PanelTexts& texts) override {
      painted.push_back(texts);
      publishedBefore.push_back(published.Latest().cycle);
    }
    const PublishedReading& published;
    std::vector<PanelTexts> painted;
    std::vector<std::uint64_t> publishedBefore;  // the publication count at each paint
  } painter(published_);
  HeadlessControls untouched;
  AcquisitionContext context{kRv7361, snapshot_, lists_,     settings_, untouched,
                             window_, window_,   published_, lastLoop_, painter};
  Meter([](VirtualMeter& m) { m.Answer(":CONF ACV,6"); });
  AcquisitionStep(context, copy_);
  AcquisitionStep(context, copy_);

  EXPECT_TRUE(untouched.texts.empty());
  EXPECT_TRUE(untouched.lists.empty());
  ASSERT_EQ(painter.painted.size(), 2u);
  EXPECT_EQ(painter.publishedBefore, (std::vector<std::uint64_t>{0, 1})) << "painted with its own publication";
  const PanelTexts& first = painter.painted[0];
  const Publication latest = published_.Latest();
  ASSERT_TRUE(latest.HoldsReading());
  EXPECT_EQ(first.mainUnit, u"V");
  EXPECT_TRUE(first.mainConfig && !first.mainConfig->empty());
  EXPECT_EQ(first.subUnit, u"Hz");
  EXPECT_EQ(first.lists.mode.items, (std::vector<std::u16string>{u"ACV", u"dBm", u"dBV", u"Clamp"}));
  EXPECT_EQ(first.lists.mode.selection, 0);
  EXPECT_TRUE(first.lists.range.items && first.lists.range.selection);
  const PanelTexts& second = painter.painted[1];
  EXPECT_EQ(second.mainValue, latest.forRecording.text[_READING_TEXT::kMainValue]);
  EXPECT_EQ(second.subValue, latest.forRecording.text[_READING_TEXT::kSubValue]);
  EXPECT_FALSE(second.lists.mode.items || second.lists.range.items || second.lists.range.selection)
      << "the lists stay as they are";
}

// "CMD ERR" to the reading query: the meter shows nothing this time.  A
// record taken now holds the count of nothing to show on both displays,
// never the 0 of a reading that was not decoded.
TEST_F(AcquisitionTest, AReadingTheMeterRefusesIsNothingToShow) {
  for (const bool withSub : {false, true}) {
    SCOPED_TRACE(withSub ? "ACV with its frequency" : "DCV");
    Meter([&](VirtualMeter& m) { m.Answer(withSub ? ":CONF ACV,6" : ":CONF DCV,6"); });
    meter_.SetFault({});
    Step();
    ASSERT_TRUE(published_.Latest().HoldsReading());
    ASSERT_EQ(published_.Latest().recordTemplate.hasSub, withSub ? 1 : 0);

    meter_.SetFault({LineFault::CommandError, command::kMainReading});
    Step();
    const Publication latest = published_.Latest();
    EXPECT_EQ(latest.noReading, NoReading::meterRefused);
    EXPECT_EQ(latest.recordTemplate.mainCount, kBlankCount);
    EXPECT_EQ(latest.recordTemplate.hasSub, withSub ? 1 : 0);
    if (withSub) {
      EXPECT_EQ(latest.recordTemplate.subCount, kBlankCount) << "the sub reading was not decoded either";
    }
    EXPECT_EQ(latest.forRecording.text[_READING_TEXT::kMainValue], u"");
    EXPECT_EQ(controls_.Text(control::kMainValue), u"Error");
    EXPECT_EQ(controls_.Text(control::kSubValue), u"") << "the sub display's last value is gone too";
    EXPECT_TRUE(Messages().empty()) << "a refusal is no communication error";
  }
}

// A cycle whose exchange failed publishes no value of the cycle before: an
// over reading under REL does not stay over, nor becomes 0.
TEST_F(AcquisitionTest, AFailedCycleKeepsNothingOfTheLastReading) {
  Meter([](VirtualMeter& m) {
    ASSERT_TRUE(m.SetStatus(kStatusRel, '1'));
    m.SetInput(1.5);
  });
  Step();
  using namespace record_flag;
  ASSERT_EQ(published_.Latest().recordTemplate.flags, kRel + kMainOver);

  meter_.SetFault({LineFault::OverlongLine, command::kStatus});
  Step();
  const Publication latest = published_.Latest();
  EXPECT_EQ(Messages(), (std::vector<std::pair<int, std::intptr_t>>{{app_message::kBufferOver, 0}}));
  EXPECT_EQ(latest.noReading, NoReading::bufferOver);
  EXPECT_EQ(latest.recordTemplate.mainCount, kBlankCount);
  EXPECT_EQ(latest.recordTemplate.flags, kRel + kMainBlank);
  EXPECT_EQ(latest.forRecording.value[_READING_TEXT::kMainOver], 0);
  EXPECT_EQ(controls_.Text(control::kMainValue), u"") << "the panel shows no value either";

  meter_.SetFault({});
  Step();
  EXPECT_TRUE(published_.Latest().HoldsReading());
}

// The status positions of flags hold 0 or 1.  Another digit there is no
// status: the query would be chosen as if PEAK were off and its reply read
// as if it were on.
TEST_F(AcquisitionTest, AStatusFlagOfAnotherDigitIsNoUsableReply) {
  Meter([](VirtualMeter& m) { m.FaultStatus(kStatusPeak, '2'); });
  Step();
  EXPECT_EQ(Heard(command::kStatus), 2) << "asked once more";
  EXPECT_EQ(Heard(command::kMainReading) + Heard(command::kPeakMax) + Heard(command::kPeakMin), 0);
  EXPECT_EQ(Messages(), (std::vector<std::pair<int, std::intptr_t>>{{app_message::kCommunicationError, 1}}));
  const Publication latest = published_.Latest();
  EXPECT_EQ(latest.noReading, NoReading::noUsableReply);
  EXPECT_EQ(latest.recordTemplate.mainCount, kBlankCount);
  EXPECT_EQ(latest.recordTemplate.peakOn, 0);
}

// A count past the range's full scale is no reading: the cycle asks its
// queries again, and takes the new reading when it fits; when it does not
// either, the cycle ends in the communication error, showing nothing.
TEST_F(AcquisitionTest, ACountPastTheFullScaleIsAskedAgainThenAnError) {
  struct Case {
    const char* what;
    int times;  // replies with the count past full scale
    bool fails;
  };
  for (const Case& c : {Case{"once", 1, false}, Case{"again", 0, true}}) {
    SCOPED_TRACE(c.what);
    const std::size_t from = HeardSoFar();
    const auto messages = Messages().size();
    Meter([&](VirtualMeter& m) { m.FaultCount("70000", c.times); });  // 7.0000 V on the 6 V range
    Step();
    Meter([](VirtualMeter& m) { m.ClearFaults(); });
    EXPECT_EQ(Heard(command::kStatus, from), 2);
    EXPECT_EQ(Heard(command::kMainReading, from), 2);
    EXPECT_EQ(Heard(command::kSubConfig, from), 2) << "all six queries are asked again";
    const Publication latest = published_.Latest();
    EXPECT_NE(controls_.Text(control::kMainValue), u"7.0000");
    if (c.fails) {
      ASSERT_EQ(Messages().size(), messages + 1);
      EXPECT_EQ(Messages().back(), (std::pair<int, std::intptr_t>{app_message::kCommunicationError, 1}));
      EXPECT_EQ(latest.noReading, NoReading::noUsableReply);
      EXPECT_EQ(latest.recordTemplate.mainCount, kBlankCount);
      EXPECT_EQ(latest.forRecording.text[_READING_TEXT::kMainValue], u"");
    } else {
      EXPECT_EQ(Messages().size(), messages) << "one glitch is no error";
      EXPECT_TRUE(latest.HoldsReading());
      EXPECT_NEAR(latest.recordTemplate.mainCount, kStartCount, 500);
    }
  }
}

}  // namespace
