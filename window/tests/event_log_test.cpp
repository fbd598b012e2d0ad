// The event log keeps the latest events with the time each was reported,
// and a reader that follows it by number sees each event once, also when
// older ones have dropped out.
#include <gtest/gtest.h>

#include "window/event_log.h"

TEST(EventLogTest, KeepsTheLatestWithTheirTimeAndFollowsByNumber) {
  int second = 0;
  int changes = 0;
  EventLog log([&] { return CDateTime::FromCalendar({2026, 5, 4, 12, 3, second}); }, [&] { ++changes; });
  second = 41;
  log.Report(u"the meter does not answer; waiting for it");
  second = 44;
  log.Report(u"the meter answers again; the recording goes on");
  std::vector<LoggedEvent> events = log.Events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].Line(), u"12:03:41 the meter does not answer; waiting for it");
  EXPECT_EQ(events[1].Line(), u"12:03:44 the meter answers again; the recording goes on");
  EXPECT_EQ(changes, 2);

  const std::uint64_t seen = events.back().number;
  for (std::size_t i = 0; i < EventLog::kKept + 5; ++i) log.Report(u"event " + std::u16string(1, u'a' + i % 26));
  events = log.Events();
  ASSERT_EQ(events.size(), EventLog::kKept) << "only the latest are kept";
  EXPECT_EQ(events.back().number, seen + EventLog::kKept + 5);
  EXPECT_EQ(log.Events(seen).size(), EventLog::kKept) << "the older ones dropped out unseen";
  EXPECT_TRUE(log.Events(events.back().number).empty());
}
