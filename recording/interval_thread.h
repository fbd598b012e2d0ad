// The recording's interval thread: polls every millisecond and, once per
// recording interval, hands the interval tick to its handler on the
// window's thread and waits for it to be handled.
#pragma once

#include <atomic>
#include <cstdint>
#include <ctime>
#include <functional>

#include "base/thread_runs.h"
#include "persistence/date_time.h"
#include "window/window.h"

// What a tick tells the handler; valid while the handler runs.
struct IntervalTick {
  CDateTime time;   // lastTickTime: local date-time, whole seconds
  bool firstOfRun;  // the run starts: runStartTime = time, runCount = 0
  const std::atomic<bool>* runFlag = nullptr;
  // Sent before its run was stopped, handled after: not to be recorded.
  [[nodiscard]] bool Stale() const { return runFlag != nullptr && !*runFlag; }
};

struct IntervalClocks {
  std::function<std::time_t()> wallSeconds;    // calendar time, whole seconds
  std::function<std::int64_t()> milliseconds;  // the process clock
  std::function<CDateTime()> now;              // local date-time
  static IntervalClocks System();
};

class IntervalThread {
 public:
  using TickHandler = std::function<void(const IntervalTick&)>;
  // `onTick` runs on the window's thread (through `window`).
  IntervalThread(AppMessages& window, TickHandler onTick, IntervalClocks clocks = IntervalClocks::System())
      : window_(window), onTick_(std::move(onTick)), clocks_(std::move(clocks)) {}
  IntervalThread(const IntervalThread&) = delete;
  IntervalThread& operator=(const IntervalThread&) = delete;

  // Normal mode (0): every `intervalSeconds` of the wall clock's seconds, the
  // first at the next change of its second.  Fast mode (1): every
  // (fastIntervalIndex + 1) tenths of a second, the first 100 ms after Start.
  // The first tick starts the run unless the run goes on (`resumed`: it
  // waited for its meter).
  void Start(int intervalMode, std::int64_t intervalSeconds, int fastIntervalIndex, bool resumed = false);
  // Clears the run flag; the thread ends at its next turn.  Safe to call
  // from the tick's handler.
  void Stop() { runs_.Stop(); }
  [[nodiscard]] bool Running() const { return runs_.Running(); }
  // Every run's thread has left its loop.
  [[nodiscard]] bool Ended() const { return runs_.Ended(); }

 private:
  using Run = ThreadRuns::Run;
  void Loop(Run& run, int mode, std::int64_t threshold, bool resumed);
  void Tick(const Run& run, bool first);

  AppMessages& window_;
  TickHandler onTick_;
  IntervalClocks clocks_;
  ThreadRuns runs_;
};
