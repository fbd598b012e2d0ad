// The recording journal's cost.  Goals: at the fast interval (10 records a
// second), each record written as it is taken and synced once a second,
// the journal takes below 0.2 % of a core (under 2 ms of processor time
// per second of recording), measured on a store of nearly a full run
// (1,048,576 records) so that nothing scales with the run's length; a
// 1,048,576-record journal is recovered in under 1 s, written in one block
// (as after a recovery) or a block a record (as a run writes it).
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <thread>

#include "recording/file/journal.h"

namespace {

constexpr int kRecords = 1048576;
constexpr int kFastRecordsPerSecond = 10;
constexpr auto kFastInterval = std::chrono::milliseconds(100);

std::filesystem::path Folder() {
  static const auto folder = [] {
    auto path = std::filesystem::temp_directory_path() / ("rv7300s-bench-journal-" + std::to_string(getpid()));
    return path;
  }();
  std::filesystem::create_directories(folder);
  return folder;
}

MeterIdentity Meter() { return {201, 19200, 8, "23120815", "1.04"}; }

_RECORD_DATA Record(int i) {
  _RECORD_DATA record;
  record.mainFunction = 4;
  record.mainRange = 3;
  record.mainCount = static_cast<std::int32_t>(static_cast<std::int64_t>(i) * 7919 % 60000) - 30000;
  record.timeDate = 46366.5 + i / 86400.0;
  return record;
}

double ProcessorSeconds(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// One second of the fast interval as a run spends it: a record every
// 100 ms, each reported and written by the journal's thread as it comes,
// and the journal's own sync once a second.  The processor time of the
// whole process (the journal's thread included) in that second, less that
// of the same second without a journal (the appending and the sleeping,
// measured in turn with it), is the journal's share of a core.
void BM_OneSecondOfFastRecording(benchmark::State& state) {
  Settings settings;
  RecordStore store;
  Graph graph;
  // Nearly a full run, leaving room for the records of the measured
  // seconds: the store's growth (a copy of it all) is not the journal's.
  constexpr int kRoomForTheMeasured = 1000;
  for (int i = 0; i < kRecords - kRoomForTheMeasured; ++i) store.Append(Record(i));
  const auto file = Folder() / "fast.journal";
  std::filesystem::remove(file);
  RecordingJournal journal(file, {settings, store, graph}, Meter);
  journal.Changed();
  journal.Flush();  // the first block holds the whole store, once
  int next = static_cast<int>(store.Size());
  auto second = [&](bool journaled) {
    const auto start = std::chrono::steady_clock::now();
    const double before = ProcessorSeconds(CLOCK_PROCESS_CPUTIME_ID);
    double reporting = 0;
    for (int i = 0; i < kFastRecordsPerSecond; ++i) {
      store.Append(Record(next++));
      if (journaled) {
        const double reported = ProcessorSeconds(CLOCK_THREAD_CPUTIME_ID);
        journal.Changed();
        reporting += ProcessorSeconds(CLOCK_THREAD_CPUTIME_ID) - reported;
      } else {
        store.RemoveLast();
        --next;
      }
      std::this_thread::sleep_until(start + (i + 1) * kFastInterval);
    }
    return std::pair(ProcessorSeconds(CLOCK_PROCESS_CPUTIME_ID) - before, reporting);
  };
  double with = 0;
  double without = 0;
  double reporting = 0;
  for ([[maybe_unused]] auto _ : state) {
    const auto [spent, reported] = second(true);
    state.SetIterationTime(spent);
    with += spent;
    reporting += reported;
    without += second(false).first;
  }
  const auto seconds = static_cast<double>(state.iterations());
  state.counters["journal_percent_of_a_core"] = 100.0 * (with - without) / seconds;
  state.counters["loop_alone_percent"] = 100.0 * without / seconds;
  // Of the journal's, on the recording's own thread (the report of each record).
  state.counters["recording_thread_percent"] = 100.0 * reporting / seconds;
  state.counters["journal_failed"] = journal.Failed() ? 1 : 0;
  journal.Discard();
}
BENCHMARK(BM_OneSecondOfFastRecording)->UseManualTime()->Iterations(20)->Unit(benchmark::kMicrosecond);

// A full run's journal: in one block, or a block a record (each record
// waited for until the journal's thread has written it, as at the fast
// interval it would be).
void BM_RecoverAFullJournal(benchmark::State& state) {
  const bool blockARecord = state.range(0) != 0;
  const auto file = Folder() / "full.journal";
  {
    Settings settings;
    RecordStore store;
    Graph graph;
    std::filesystem::remove(file);
    RecordingJournal journal(file, {settings, store, graph}, Meter);
    journal.Begin();
    for (int i = 0; i < kRecords; ++i) {
      store.Append(Record(i));
      if (!blockARecord) continue;
      journal.Changed();
      while (journal.Status().records < i + 1) std::this_thread::yield();
    }
    journal.Changed();
    journal.Flush();
  }  // left as a crash leaves it
  state.counters["file_MiB"] = static_cast<double>(std::filesystem::file_size(file)) / (1 << 20);
  for ([[maybe_unused]] auto _ : state) {
    const RecoveredJournal recovered = ReadJournal(file);
    if (recovered.recording.store.Size() != static_cast<std::size_t>(kRecords)) state.SkipWithError("records lost");
  }
  std::filesystem::remove(file);
}
BENCHMARK(BM_RecoverAFullJournal)->Arg(0)->Arg(1)->ArgName("block_a_record")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
