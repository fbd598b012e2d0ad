// The monitoring connection, driven by the main window's 100 ms timers:
// connect, disconnect, the pause for a memory download, exit, and the
// reaction to communication errors.  Nothing here blocks the window: the
// timers poll until the acquisition thread has ended.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "base/models.h"
#include "link/port_refusal.h"
#include "link/recheck_thread.h"
#include "live/acquisition.h"
#include "live/run_resumption.h"
#include "window/app_messages.h"
#include "window/event_log.h"

namespace timer {
// After a reconnection that gave a waiting run's state back to the meter:
// waits for the meter's first readings, which decide whether the run goes on.
inline constexpr int kRunCheck = 8;
}  // namespace timer

struct ConnectionEnvironment {
  Controls& controls;
  AppMessages& messages;
  MessageBoxes& boxes;
  WindowTimers& timers;
  ConnectionHooks& hooks;
  MonitorSnapshot& snapshot;
  ListState& lists;
  SharedMeterSettings& settings;
  PublishedReading& published;
  std::function<bool()> autoConnect;  // the setting, as it stands now
  std::function<int()> scan;          // ScanForMeter in the program
  // A recording that loses its meter waits for it to answer again (with
  // automatic connection): the setting, as it stands now.
  std::function<bool()> continueRecording = [] { return false; };
  EventReport* events = nullptr;  // told what became of a recording that lost its meter
  // Paints each cycle's panel texts; none: straight into `controls`, which
  // any thread may then use.
  PanelPainter* painter = nullptr;
};

class ConnectionController {
 public:
  explicit ConnectionController(ConnectionEnvironment environment);
  ~ConnectionController();

  // The Monitor button (control::kMonitorButton).
  void OnMonitorButton();
  // Timer entry points.
  void OnConnectTimer();
  void OnDisconnectTimer();
  void OnMemoryPauseTimer();
  void OnExitTimer();
  // Option menu: download the meter's memory while connected.
  void StartMemoryDownload();
  // The program is closing.
  void Exit();
  // The window goes without the exit flow: the threads are asked to end
  // (AcquisitionEnded() tells when they have), the meter is not let go.
  void Abandon();
  // app_message::kCommunicationError and kBufferOver from the acquisition thread.
  void OnCommunicationError(std::intptr_t parameter);
  void OnBufferOver();
  // The window's dispatch: a tick of timer `id`, and application message n
  // (true when it was one of the connection's).
  void OnTimer(int id);
  bool OnMessage(int n, std::intptr_t parameter);

  // The re-check thread (automatic connection).
  void StartRecheck() { recheck_.Start(); }
  void StopRecheck() { recheck_.Stop(); }
  bool RecheckRunning() const { return recheck_.IsRunning(); }

  bool Connected() const { return connected_; }
  bool AcquisitionEnded() const { return !acquisition_ || acquisition_->Ended(); }
  // A recording run waits for its meter, or for the first readings after
  // the reconnection.
  bool RunWaiting() const { return waitingRun_.has_value(); }

 private:
  // The acquisition's view of the recording: while the first readings
  // after a reconnection are checked, the check decides whether the run
  // goes on, not the cycle's own comparison with the readings before the gap.
  class CycleRecording : public RecordingHooks {
   public:
    explicit CycleRecording(ConnectionController& owner) : owner_(owner) {}
    [[nodiscard]] bool IsRecording() const override { return owner_.env_.hooks.IsRecording(); }
    void StopRecording() override {
      if (!owner_.checkingRun_) owner_.env_.hooks.StopRecording();
    }

   private:
    ConnectionController& owner_;
  };

  void StopAcquisition();
  void WaitForMeter();
  bool RestoreRun(const RunConditions& run);
  void OnRunCheckTimer();
  void EndWaitingRun(const std::u16string& why);
  RunConditions ConditionsNow() const;
  void Report(std::u16string_view text) const;
  void FinishDisconnect();  // disconnect steps 2-9
  void ShowIdentity(int modelIndex);
  void SetMeterButtons(int modelIndex, bool enabled);
  int RecheckScan();
  void ShowRefusal();

  ConnectionEnvironment env_;
  DirectPanelPainter directPainter_{env_.controls};
  std::atomic<bool> connected_{false};
  std::atomic<int> checkResult_{0};
  std::atomic<int> lastCurrentLoop_{-1};
  int modelIndex_ = kDefaultModel;
  std::optional<RunConditions> waitingRun_;  // of the recording run that waits for its meter
  std::atomic<bool> checkingRun_{false};     // its first readings after the reconnection are awaited
  std::uint64_t restoredAt_ = 0;             // the publication count when its state was given back
  CycleRecording cycleRecording_{*this};
  std::unique_ptr<AcquisitionThread> acquisition_;
  std::mutex refusalMutex_;
  std::optional<RefusedPort> refusal_;  // the refused port the user was last told of
  RecheckThread recheck_;
};
