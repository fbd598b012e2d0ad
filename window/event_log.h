// What the user should learn of without being stopped: the meter went
// silent, a recording goes on after a reconnection or ended, a file could
// not be written.  No box waits for an answer, since the user may be away;
// the window keeps the latest events with their time on its status line,
// the command line writes them out.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "persistence/date_time.h"

// Any part of the core tells of an event through this, from any thread;
// `text` is in the interface language.
class EventReport {
 public:
  virtual ~EventReport() = default;
  virtual void Report(std::u16string_view text) = 0;
};

struct LoggedEvent {
  std::uint64_t number = 0;  // counts the events since the log was made, from 1
  std::u16string time;       // "12:03:41", the local time it was reported
  std::u16string text;
  // "12:03:41 the meter does not answer; waiting for it"
  [[nodiscard]] std::u16string Line() const { return time + u" " + text; }
};

// Keeps the latest events with the time each was reported.
class EventLog : public EventReport {
 public:
  static constexpr std::size_t kKept = 50;

  // `now` gives the local time of a report; `changed` is called after each
  // one, on the reporting thread.
  explicit EventLog(
      std::function<CDateTime()> now = [] { return CDateTime::Now(); }, std::function<void()> changed = {})
      : now_(std::move(now)), changed_(std::move(changed)) {}

  void Report(std::u16string_view text) override;
  // The kept events, oldest first; with `after`, only those numbered above it.
  std::vector<LoggedEvent> Events(std::uint64_t after = 0) const;

 private:
  const std::function<CDateTime()> now_;
  const std::function<void()> changed_;
  mutable std::mutex mutex_;
  std::deque<LoggedEvent> events_;
  std::uint64_t reported_ = 0;
};
