/*
 * Stamps each report with its local time and a running number under one lock, keeping only the
 * newest kKept, so a reader passing its last seen number gets just newer events.
 */
#include "window/event_log.h"

#include "base/text_helpers.h"

void EventLog::Report(std::u16string_view text) {
  LoggedEvent event;
  // When the time has no calendar form, the event keeps an empty time.
  if (const auto time = now_().ToCalendar()) event.time = ClockText(time->hour, time->minute, time->second);
  event.text = text;
  {
    std::lock_guard hold(mutex_);
    event.number = ++reported_;
    events_.push_back(std::move(event));
    if (events_.size() > kKept) events_.pop_front();
  }
  // Called after the lock is released, so the callback can read Events without deadlocking.
  if (changed_) changed_();
}

std::vector<LoggedEvent> EventLog::Events(std::uint64_t after) const {
  std::lock_guard hold(mutex_);
  std::vector<LoggedEvent> events;
  for (const LoggedEvent& event : events_) {
    if (event.number > after) events.push_back(event);
  }
  return events;
}
