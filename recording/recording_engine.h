// The recording engine: Start, Stop, Manual and Clear, the interval
// thread's ticks and the manual samples turned into records, the run's
// statistics, the stop conditions, the saved state and the unsaved mark in
// the window title.  Runs on the window's thread; only IsRecording may be
// asked from another.
#pragma once

#include <atomic>
#include <functional>
#include <string>

#include "base/version.h"
#include "link/identification.h"
#include "live/published_reading.h"
#include "monitor/monitor_snapshot.h"
#include "persistence/settings.h"
#include "recording/graph.h"
#include "recording/interval_thread.h"
#include "recording/record_list_page.h"
#include "recording/record_store.h"
#include "window/controls.h"
#include "window/window.h"

// What the engine asks of the graph page: draw the empty graph after a
// reset of its scales, or the whole run again.
class GraphPage {
 public:
  virtual ~GraphPage() = default;
  virtual void ResetGraph() = 0;
  virtual void RedrawGraph() = 0;
};

enum class ClearChoice { cancel, all, newest };

// What the engine asks of the main window itself.
class RecordingWindow {
 public:
  virtual ~RecordingWindow() = default;
  virtual void SetTitle(std::u16string_view title) = 0;
  virtual void Focus(int controlId) = 0;
  // The modal clear dialog.
  virtual ClearChoice AskClear() = 0;
};

// Whoever keeps the records that are not saved safe beyond the program's
// memory (the journal): told after each change of a recording that is not
// saved, when everything is saved or cleared, and when the user let records
// that were not saved go (a confirmed All Clear).
class UnsavedRecords {
 public:
  virtual ~UnsavedRecords() = default;
  virtual void Changed() = 0;
  virtual void AllSaved() = 0;
  // The window keeps the run it was told of as the last discarded one; a
  // keeper without such a place lets it go as saved records go.
  virtual void Discarded() { AllSaved(); }
};

struct RecordingEnvironment {
  Controls& window;  // the record panel's buttons and time fields
  Controls& info;    // the record information page
  RecordListPage& list;
  Graph& graph;
  GraphPage& graphPage;
  AppMessages& messages;
  MessageBoxes& boxes;
  RecordingWindow& shell;
  RecordStore& store;
  const PublishedReading& published;
  const MonitorSnapshot& snapshot;
  const Settings& settings;
  IntervalClocks clocks = IntervalClocks::System();
  std::function<bool()> spreadsheetCapturing = [] { return false; };
  UnsavedRecords* unsaved = nullptr;
};

class RecordingEngine {
 public:
  explicit RecordingEngine(RecordingEnvironment environment);

  // The record panel's buttons.
  void OnStart();
  void OnStop() { StopRecording(); }
  void OnManual();
  void OnClear();
  // The interval thread's tick, on the window's thread.
  void OnIntervalTick(const IntervalTick& tick);
  // The application messages kManualSample and kShowPage;
  // true when it was one of them.
  bool OnMessage(int n, std::intptr_t parameter);

  void StopRecording();
  void ClearRecords(ClearChoice choice);
  void ClearAllAndReset();
  void ResetRecordingDisplay();

  // From the live monitor.
  [[nodiscard]] bool IsRecording() const { return recording_; }
  void StopRecordInterval() { interval_.Stop(); }
  [[nodiscard]] bool IntervalEnded() const { return interval_.Ended(); }
  // Monitoring began with a meter of this model: an empty recording not
  // tied to a file is now of that meter.
  void MonitoringBegins(int modelIndex);
  // The monitor disconnected: a run ends at its last tick; the buttons
  // follow the records.
  void EndRecordingAtDisconnect();
  void RefreshAfterDisconnect();
  // The connection was lost during a run and is looked for again: the run
  // waits for its meter, taking no records, with Stop at hand.
  void SuspendRecording();
  // The meter answers again in the run's state: the run goes on, its
  // counts and statistics with it; its next record follows a gap.
  void ResumeRecording();
  // The meter answered again, but the run cannot go on: it ends as Stop
  // ends it, with the meter there to start another.
  void EndWaitingRecording() {
    waiting_ = false;
    StopRecording();
  }
  [[nodiscard]] bool WaitingForMeter() const { return waiting_; }

  // The meter the recording's records were taken with, as its file and its
  // journal name it: the connected one when it is that meter (or the
  // recording is empty and new), else the one the recording holds.
  [[nodiscard]] MeterIdentity RecordingMeter() const;

  // The recording was written to, or read from, the file `name`: the title
  // shows it, and the recording is saved and tied to it.
  void TieToFile(std::u16string_view name);
  // A recording was read from a file into the store and the graph: the
  // pages, the paging, the statistics and the buttons show it.
  void ShowOpenedRecording();

  // Told of the publication each new record was taken from.
  std::function<void(const Publication&)> onRecordTaken;

  // The recording file: a saved recording, or one tied to a file whose name
  // the title shows.
  bool saved = true;
  bool tiedToFile = false;
  std::u16string fileName;

 private:
  void OnManualSample();
  bool SerialNumberAccepted();
  void AdoptMeter(int modelIndex);  // the connected meter, of this model
  void MarkGapsByTime();
  void ShowLastPage(bool enablePaging);
  void CountRow(bool enablePaging);
  [[nodiscard]] _READING_TEXT RowText(const Publication& reading, const _RECORD_DATA& record) const;
  void AddRowForCurrentReading(const _READING_TEXT& text, const Publication& reading);
  void UpdateStatistics(const Publication& reading, const std::u16string& timeText, bool sub);
  void RecomputeRunStatistics();
  void RebuildRunGraph();
  bool ClearAllConfirmed();
  void MarkUnsaved(bool firstOfRun);
  void TellJournal() const;
  void ShowDataCount();
  void ClearTail();
  [[nodiscard]] bool StopConditionReached() const;

  RecordingEnvironment env_;
  IntervalThread interval_;
  std::atomic<bool> recording_{false};
  // The run that a manual sample ended, while only manual samples follow
  // it: clearing them brings the run (and its graph) back.
  std::int32_t endedRunCount_ = 0;
  std::int32_t endedRunLast_ = 0;  // the run's last record number
  bool waiting_ = false;           // the run waits for its meter
  bool gapPending_ = false;        // the run went on: its next record follows a gap
};
