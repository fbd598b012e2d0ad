/*
 * The message loop of a window that has none: messages and work sent from other threads wait in
 * sent_, and their sender blocks, until PumpUntil() on the thread that built the object handles
 * them; from that thread they run at once. Timers are a set of ids that PumpUntil() ticks every
 * 100 ms while no message waits. Posted messages are only recorded, while box texts and handled
 * messages are recorded after their handlers run, keeping the newest 10000 of each, under the one
 * mutex that also guards the queue and its counters.
 */
#include "live/headless_window.h"

namespace {

// A long run with a flaky meter handles messages without end; the history
// is for looking back a little, so only the newest are kept.
constexpr std::size_t kKeptHistory = 10000;

// Callers hold mutex_; once the deque holds kKeptHistory items the oldest is dropped first, so the
// size never exceeds 10000.
template <typename Item>
void Keep(std::deque<Item>& history, Item item) {
  if (history.size() == kKeptHistory) history.pop_front();
  history.push_back(std::move(item));
}

}  // namespace

// Work is run and not recorded; a message reaches onMessage before the lock is taken, so the
// handler may Post, Ask or Start without locking mutex_ twice.
void HeadlessWindow::Handle(const Sent& sent) {
  if (sent.work) {
    sent.work();
    return;
  }
  if (onMessage) onMessage(sent.n, sent.parameter);
  std::lock_guard lock(mutex_);
  Keep(received_, {sent.n, sent.parameter});
}

void HeadlessWindow::Enqueue(Sent sent) {
  std::unique_lock lock(mutex_);
  // Tickets number items in queue order and PumpUntil() handles them in that order, raising
  // handledCount_ by one each time, so handledCount_ reaching the ticket means this item is done:
  // senders holding tickets 1 and 2 wake after the first and second handling.
  const long ticket = ++sentCount_;
  sent_.push_back(std::move(sent));
  // One condition variable wakes both the pump and every waiting sender, hence notify_all.
  wake_.notify_all();
  wake_.wait(lock, [&] { return handledCount_ >= ticket; });
}

// As a window sending to itself, the window's own thread is handled at once.
void HeadlessWindow::Send(int n, std::intptr_t parameter) {
  // Queuing from the window thread would block forever, since only that thread pumps.
  if (std::this_thread::get_id() == windowThread_) {
    Handle({n, parameter, {}});
  } else {
    Enqueue({n, parameter, {}});
  }
}

void HeadlessWindow::Call(const std::function<void()>& work) {
  if (std::this_thread::get_id() == windowThread_) {
    work();
  } else {
    // Work travels with n and parameter 0; Handle() runs it and skips recording.
    Enqueue({0, 0, work});
  }
}

void HeadlessWindow::Post(int n, std::intptr_t parameter) {
  std::lock_guard lock(mutex_);
  Keep(posted_, {n, parameter});
}

MessageAnswer HeadlessWindow::Ask(std::u16string_view text, MessageIcon icon, MessageButtons buttons) {
  if (onBox) onBox(text, icon);
  std::lock_guard lock(mutex_);
  Keep(boxes_, std::u16string(text));
  // A notice with only an OK button gets ok whatever `answer` holds.
  return buttons == MessageButtons::ok ? MessageAnswer::ok : answer;
}

void HeadlessWindow::Start(int id) {
  std::lock_guard lock(mutex_);
  timers_.insert(id);
}

void HeadlessWindow::Kill(int id) {
  std::lock_guard lock(mutex_);
  timers_.erase(id);
}

bool HeadlessWindow::TimerRunning(int id) const {
  std::lock_guard lock(mutex_);
  return timers_.contains(id);
}

bool HeadlessWindow::PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  using Clock = std::chrono::steady_clock;
  const auto end = Clock::now() + limit;
  auto nextTick = Clock::now() + std::chrono::milliseconds(100);
  while (!done()) {
    if (Clock::now() >= end) return false;
    std::unique_lock lock(mutex_);
    // Sleeps until a message is queued, the next tick is due or the limit passes, whichever comes
    // first.
    wake_.wait_until(lock, std::min(nextTick, end), [&] { return !sent_.empty(); });
    if (!sent_.empty()) {
      const Sent sent = std::move(sent_.front());
      sent_.pop_front();
      // The lock is released while handling, so other threads can queue and the handler can use
      // the locking members.
      lock.unlock();
      Handle(sent);
      lock.lock();
      ++handledCount_;
      wake_.notify_all();
      // Queued messages go before ticks, and `done` is checked again after each one.
      continue;
    }
    if (Clock::now() < nextTick) continue;
    // The schedule advances from its own last tick, not from now, so a pass that came late is
    // caught up one tick per loop.
    nextTick += std::chrono::milliseconds(100);
    // A copy, because onTimer may start or kill timers; TimerRunning() skips an id that an earlier
    // callback in this tick killed.
    const std::set<int> running = timers_;
    lock.unlock();
    for (const int id : running) {
      if (onTimer && TimerRunning(id)) onTimer(id);
    }
  }
  return true;
}

std::vector<std::u16string> HeadlessWindow::Boxes() const {
  std::lock_guard lock(mutex_);
  return {boxes_.begin(), boxes_.end()};
}

std::vector<std::pair<int, std::intptr_t>> HeadlessWindow::Received() const {
  std::lock_guard lock(mutex_);
  return {received_.begin(), received_.end()};
}

std::vector<std::pair<int, std::intptr_t>> HeadlessWindow::Posted() const {
  std::lock_guard lock(mutex_);
  return {posted_.begin(), posted_.end()};
}
