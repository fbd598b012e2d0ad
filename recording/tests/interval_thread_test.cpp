/*
 * Drives IntervalThread with clocks the test sets by hand, and checks when it ticks. FakeClocks
 * hands the thread a seconds clock, a milliseconds clock and a date clock. Each tick is handled on
 * the window's thread and collected in ticks_, but only while the test pumps the HeadlessWindow.
 * The checks are that normal mode counts whole seconds from the previous tick, fast mode counts
 * tenths of a second from the millisecond clock, and an interval of zero behaves as one second.
 * The last test checks how TimeTexts formats real and relative times.
 */
#include <atomic>

#include <gtest/gtest.h>

#include "live/headless_window.h"
#include "recording/interval_thread.h"
#include "recording/time_texts.h"

using namespace std::chrono_literals;

namespace {

// Clocks the test moves by hand.
struct FakeClocks {
  // Both clocks are atomic because the interval thread reads them while the test body writes them.
  std::atomic<std::time_t> seconds{1000};
  std::atomic<std::int64_t> milliseconds{50000};
  // The lambdas capture this, so clocks_ must outlive thread_. Declaring clocks_ before thread_ in
  // the fixture ensures that.
  IntervalClocks Clocks() {
    return {[this] { return seconds.load(); }, [this] { return milliseconds.load(); },
            [this] { return CDateTime(static_cast<double>(seconds) / 86400.0, CDateTime::valid); }};
  }
};

class IntervalThreadTest : public testing::Test {
 protected:
  void OnTick(const IntervalTick& tick) {
    // ASSERT returns from this void handler, so a tick handled on the wrong thread is not
    // collected.
    ASSERT_EQ(std::this_thread::get_id(), windowThread_) << "handled on the window's thread";
    ticks_.push_back(tick);
    // A stopAfter_ of 0 never stops. Otherwise Stop is called from inside the handler, once the
    // count is reached.
    if (stopAfter_ && static_cast<int>(ticks_.size()) == stopAfter_) thread_.Stop();
  }
  // Lets the thread look at the clock for a while.
  void Settle() {
    // The predicate never holds, so this always pumps for the whole 100 ms.
    window_.PumpUntil([] { return false; }, 100ms);
  }
  // Waits for the n-th tick (a loaded machine may be slow to turn), then
  // makes sure no further one follows.
  std::size_t TicksAfterWaitingFor(std::size_t n) {
    // Waits up to 5 s for n ticks, then settles. A result above n means an extra tick came.
    window_.PumpUntil([&] { return ticks_.size() >= n; }, 5s);
    Settle();
    return ticks_.size();
  }

  FakeClocks clocks_;
  HeadlessWindow window_;
  const std::thread::id windowThread_ = std::this_thread::get_id();
  // Declared after window_ and clocks_, because it is constructed from both.
  IntervalThread thread_{window_, [this](const IntervalTick& tick) { OnTick(tick); }, clocks_.Clocks()};
  std::vector<IntervalTick> ticks_;
  int stopAfter_ = 0;
};

TEST_F(IntervalThreadTest, NormalModeTicksOnTheSecondsOfTheWallClock) {
  thread_.Start(0, 3, 0);
  Settle();
  EXPECT_TRUE(ticks_.empty()) << "nothing before the clock's second changes";
  clocks_.seconds = 1001;
  ASSERT_EQ(TicksAfterWaitingFor(1), 1u);
  EXPECT_TRUE(ticks_[0].firstOfRun);
  // 1003 is only 2 s after the tick at 1001, so the 3 s interval is not yet over.
  clocks_.seconds = 1003;
  Settle();
  EXPECT_EQ(ticks_.size(), 1u) << "3 s from the previous tick, not from Start";
  clocks_.seconds = 1004;
  ASSERT_EQ(TicksAfterWaitingFor(2), 2u);
  EXPECT_FALSE(ticks_[1].firstOfRun);
  // The ticks came at 1004 and 1001 seconds, 3 s apart.
  EXPECT_EQ(RelativeTimeText(ticks_[1].time, ticks_[0].time), u"00:00:03");
}

TEST_F(IntervalThreadTest, ARunThatGoesOnAfterWaitingForItsMeterDoesNotStartAgain) {
  thread_.Start(0, 3, 0, true);
  Settle();
  clocks_.seconds = 1001;
  ASSERT_EQ(TicksAfterWaitingFor(1), 1u);
  EXPECT_FALSE(ticks_[0].firstOfRun) << "its start time and count stay the run's";
}

TEST_F(IntervalThreadTest, FastModeTicksInTenthsOfASecond) {
  // In fast mode the third argument 2 gives (2 + 1) tenths of a second.
  thread_.Start(1, 1, 2);  // every 300 ms
  Settle();                // the thread has read the clock at Start
  clocks_.milliseconds += 99;
  Settle();
  EXPECT_TRUE(ticks_.empty());
  // The first fast tick comes 100 ms after Start. Later ones follow every 300 ms from the previous
  // tick.
  clocks_.milliseconds += 1;  // 100 ms after Start
  ASSERT_EQ(TicksAfterWaitingFor(1), 1u);
  clocks_.milliseconds += 299;
  Settle();
  EXPECT_EQ(ticks_.size(), 1u);
  clocks_.milliseconds += 1;
  EXPECT_EQ(TicksAfterWaitingFor(2), 2u);
}

TEST_F(IntervalThreadTest, StopFromTheTickHandlerEndsTheRun) {
  stopAfter_ = 1;
  thread_.Start(0, 1, 0);
  Settle();
  clocks_.seconds = 1001;
  ASSERT_EQ(TicksAfterWaitingFor(1), 1u);
  clocks_.seconds = 1002;
  Settle();
  EXPECT_EQ(ticks_.size(), 1u);
  EXPECT_FALSE(thread_.Running());
}

// With a zero interval, moving the clock one second gives exactly one tick, not one tick per clock
// read.
TEST_F(IntervalThreadTest, AnIntervalOfZeroIsOneSecond) {
  thread_.Start(0, 0, 0);
  Settle();
  clocks_.seconds = 1001;
  EXPECT_EQ(TicksAfterWaitingFor(1), 1u) << "no tick storm";
}

TEST(TimeTexts, RealAndRelative) {
  const CDateTime start = CDateTime::FromCalendar({2021, 6, 15, 9, 36, 54});
  EXPECT_EQ(RealTimeText(start), u"2021/06/15,09:36:54");
  EXPECT_EQ(RealTimeText(CDateTime(0, CDateTime::null)), u"");
  const CDateTime later = CDateTime::FromCalendar({2021, 6, 19, 10, 37, 55});
  // Four days and 1 h 1 min 1 s make 97 h 01 min 01 s.
  EXPECT_EQ(RelativeTimeText(later, start), u"97:01:01") << "hours go past two digits";
  EXPECT_EQ(RelativeTimeText(start, start), u"00:00:00");
}

}  // namespace
