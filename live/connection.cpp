/*
 * Drives the meter connection from the window's timers: the Monitor button, an exit or a
 * communication error starts a timer, and each timer handler polls until the acquisition thread
 * has ended before it touches the port. Connecting identifies the meter, checks its firmware,
 * opens the port with its setup commands and starts an AcquisitionThread that shares the
 * controller's snapshot, lists, settings and lastCurrentLoop_. A recording that loses its meter
 * under automatic connection is kept in waitingRun_; on reconnection its conditions are sent back
 * instead of a factory init, and kRunCheck compares the first readings to resume or end it. Port
 * refusals found by the re-check scans are kept in refusal_ under refusalMutex_ and reported once.
 */
#include "live/connection.h"

#include <algorithm>
#include <cstdio>

#include "base/text_helpers.h"
#include "base/utf16.h"
#include "catalogue/catalogue.h"
#include "catalogue/model_traits.h"
#include "link/com_port.h"
#include "link/commands.h"
#include "link/identification.h"
#include "live/monitor_panel.h"
#include "live/port_refusal_hint.h"
#include "text/text_id.h"
#include "text/ui_text.h"

namespace {

// Each query's reply is read into this many bytes.
constexpr std::size_t kReplySize = 32;

// A command counts as sent only when ComQuery returns COM_OK; the reply itself is thrown away.
bool Send(const char* command) {
  char reply[kReplySize];
  return ComQuery(command, reply, sizeof reply) == COM_OK;
}

std::u16string FirmwareMessage() { return Filled(UiWord(TextId::firmwareNotSupported), kOldestSupportedVersion); }

}  // namespace

ConnectionController::ConnectionController(ConnectionEnvironment environment)
    : env_(std::move(environment)),
      recheck_([this] { return RecheckScan(); },
               [this] {
                 // With automatic connection OnConnectTimer skips the check window, so this 1 is
                 // what makes the next connect attempt succeed.
                 checkResult_ = 1;
                 env_.timers.Start(timer::kConnect);
               }) {}

ConnectionController::~ConnectionController() {
  // Both threads are only asked to end; nothing here waits for the acquisition thread.
  recheck_.Stop();
  if (acquisition_) acquisition_->RequestStop();
}

void ConnectionController::OnMonitorButton() {
  // Re-enabled at the end of the connect or disconnect flow, so the button cannot start a second
  // flow meanwhile.
  env_.controls.Enable(control::kMonitorButton, false);
  if (connected_) {
    StopAcquisition();
    env_.timers.Start(timer::kDisconnect);
  } else {
    env_.timers.Start(timer::kConnect);
  }
}

void ConnectionController::StopAcquisition() {
  if (acquisition_) acquisition_->RequestStop();
}

void ConnectionController::OnConnectTimer() {
  env_.timers.Kill(timer::kConnect);
  // Without automatic connection the check window decides; with it, checkResult_ keeps the value
  // set by the re-check thread's callback.
  if (!env_.autoConnect()) checkResult_ = env_.hooks.RunCheckWindow() ? 1 : 0;
  connected_ = checkResult_ == 1;
  env_.lists.ResetForConnection();
  // -1 tells the new thread's cycles that no current-loop mode has been seen since this connect.
  lastCurrentLoop_ = -1;
  if (waitingRun_ && !env_.hooks.IsRecording()) waitingRun_.reset();  // the user stopped it meanwhile

  const MeterIdentity meter = CurrentIdentity();
  modelIndex_ = meter.modelIndex;
  if (connected_) {
    env_.hooks.SelectSpeed(meter.currentSpeed);
    // An unsupported firmware is treated like a failed check and falls into the not-connected
    // branch below.
    if (!FirmwareSupported(meter.modelIndex, meter.firmwareVersion)) {
      env_.boxes.Show(FirmwareMessage(), MessageIcon::information);
      connected_ = false;
    }
  }
  if (!connected_) {
    env_.controls.SetText(control::kMonitorButton, UiWord(TextId::monitorButton));
    // With automatic connection the scans start again after any failed attempt.
    if (env_.autoConnect()) recheck_.Start();
    env_.controls.Enable(control::kMonitorButton, true);
    return;
  }
  // Another model or serial number ends the waiting run, with ChangeOf's text telling what
  // differs.
  if (waitingRun_ && (meter.modelIndex != waitingRun_->modelIndex || meter.serialNumber != waitingRun_->serialNumber)) {
    EndWaitingRun(*ChangeOf(*waitingRun_, {.modelIndex = meter.modelIndex, .serialNumber = meter.serialNumber}));
  }
  env_.controls.SetText(control::kMonitorButton, UiWord(TextId::stopMonitorButton));
  // A waiting run's meter is given back the run's state: ":FACT:INIT" would
  // end its modes and put it on another function.
  const bool resuming = waitingRun_.has_value();
  // The && chain stops at the first failure: port, factory init unless resuming, local lockout,
  // backlight off.
  bool opened = ComOpen(meter.currentPort) && (resuming || Send(command::kFactoryInit)) &&
                Send(command::kLocalLockout) && Send(command::kBacklightOff);
  if (opened && resuming) opened = RestoreRun(*waitingRun_);
  if (!opened) {
    FinishDisconnect();  // silently back to not connected
    return;
  }
  if (resuming) {
    checkingRun_ = true;
    // OnRunCheckTimer waits until two more readings have been published after this count.
    restoredAt_ = env_.published.Latest().cycle;
    env_.timers.Start(timer::kRunCheck);
  }
  // The context holds references to this controller's members; without a window painter the texts
  // go straight to the controls through directPainter_.
  acquisition_ = std::make_unique<AcquisitionThread>(AcquisitionContext{
      modelIndex_, env_.snapshot, env_.lists, env_.settings, env_.controls, env_.messages, cycleRecording_,
      env_.published, lastCurrentLoop_, env_.painter ? *env_.painter : directPainter_});
  acquisition_->Start();
  ShowIdentity(meter.modelIndex);
  SetMeterButtons(modelIndex_, true);
  // Not during a run that goes on: the download would pause its readings.
  env_.messages.Post(app_message::kMemoryMenu, env_.hooks.IsRecording() ? 1 : 0);
  env_.hooks.MeterSettingsAvailable(true);
  env_.controls.Enable(control::kMonitorButton, true);
}

void ConnectionController::ShowIdentity(int modelIndex) {
  const MeterIdentity meter = CurrentIdentity();
  const std::string_view name = ModelNameOr(modelIndex, {});
  env_.controls.SetText(control::kModelName, Utf8ToUtf16(name));
  env_.controls.SetText(control::kSerialNumber, Utf8ToUtf16(meter.serialNumber));
  char port[16];
  // Width 2 pads a one-digit port: port 3 gives "COM 3".
  std::snprintf(port, sizeof port, "COM%2d", meter.currentPort);
  env_.controls.SetText(control::kPortText, Utf8ToUtf16(port));
  env_.controls.SetText(control::kFirmwareVersion, Utf8ToUtf16(meter.firmwareVersion));
  env_.hooks.MeterIdentified(modelIndex);
}

void ConnectionController::SetMeterButtons(int modelIndex, bool enabled) {
  for (const int id : {control::kRelButton, control::kFilterButton}) env_.controls.Enable(id, enabled);
  // A run that waited for its meter is still on: no second one, no manual sample.
  for (const int id : {record_control::kStart, record_control::kManual}) {
    env_.controls.Enable(id, enabled && !env_.hooks.IsRecording());
  }
  // Stop is only ever disabled here; enabling it is left to the recording side.
  if (!enabled) env_.controls.Enable(record_control::kStop, false);
  const ModelTraits& model = ModelTraitsOf(modelIndex);
  const std::pair<int, bool> buttons[] = {{control::kPeakButton, model.peakButton},
                                          {control::kClearButton, model.clearButton},
                                          {control::kSlowButton, model.slowButton}};
  // Buttons the model lacks are left as they are, neither enabled nor disabled.
  for (const auto& [id, has] : buttons) {
    if (has) env_.controls.Enable(id, enabled);
  }
  if (enabled) env_.controls.SetText(control::kRelButton, model.relLabel);
}

void ConnectionController::OnDisconnectTimer() {
  // Polled at each tick until the thread has left its loop; only then may this thread use the
  // port.
  if (!AcquisitionEnded()) return;
  env_.timers.Kill(timer::kDisconnect);
  // The meter is handed back to local control before the port closes; a failure is ignored.
  Send(command::kGoToLocal);
  FinishDisconnect();
}

void ConnectionController::FinishDisconnect() {
  ComClose();
  connected_ = false;
  ClearMonitorPanel(env_.controls, env_.snapshot);
  env_.snapshot.Data().shownRange = -1;
  env_.snapshot.Data().functionIndex = 0;
  env_.controls.SetText(control::kMonitorButton, UiWord(TextId::monitorButton));
  env_.hooks.StopSpreadsheetTakeIn();
  SetMeterButtons(modelIndex_, false);
  // A run waiting for its meter is suspended rather than ended; any other recording ends here.
  if (waitingRun_ && env_.hooks.IsRecording()) {
    env_.hooks.SuspendRecording();
  } else {
    waitingRun_.reset();
    if (env_.hooks.IsRecording()) env_.hooks.EndRecordingAtDisconnect();
    env_.hooks.RefreshAfterDisconnect();
  }
  env_.controls.Enable(control::kMonitorButton, true);
  env_.messages.Post(app_message::kMemoryMenu, 1);
  // Scanning resumes so the meter can be found again without the user.
  if (env_.autoConnect()) recheck_.Start();
  env_.hooks.MeterSettingsAvailable(false);
}

void ConnectionController::StartMemoryDownload() {
  StopAcquisition();
  // The download runs from the timer once the thread no longer uses the port.
  env_.timers.Start(timer::kMemoryPause);
}

void ConnectionController::OnMemoryPauseTimer() {
  if (!AcquisitionEnded()) return;
  env_.timers.Kill(timer::kMemoryPause);
  for (const int id : {control::kMainValue, control::kSubValue, control::kMainUnit, control::kSubUnit}) {
    env_.controls.SetText(id, u"");
  }
  env_.hooks.RunMemoryDownload();
  acquisition_->Start();  // the port stayed open; a new thread adopts the settings again
}

void ConnectionController::Exit() {
  recheck_.Stop();
  // With no connection there is no thread or port to release, so the dialog ends at once.
  if (!connected_) {
    env_.hooks.EndDialog();
    return;
  }
  StopAcquisition();
  env_.timers.Start(timer::kExit);
}

void ConnectionController::Abandon() {
  // Unlike Exit, no timer is started and no go-to-local command is sent.
  recheck_.Stop();
  StopAcquisition();
}

void ConnectionController::OnExitTimer() {
  if (!AcquisitionEnded()) return;
  env_.timers.Kill(timer::kExit);
  Send(command::kGoToLocal);
  ComClose();
  connected_ = false;
  env_.hooks.EndDialog();
}

void ConnectionController::OnCommunicationError(std::intptr_t parameter) {
  env_.hooks.StopRecordInterval();
  env_.hooks.StopSpreadsheetTakeIn();
  if (connected_) {
    // Called before the disconnect is started, while the snapshot still holds the last full
    // reading.
    WaitForMeter();
    env_.controls.Enable(control::kMonitorButton, false);
    StopAcquisition();
    env_.timers.Start(timer::kDisconnect);
  }
  if (!env_.autoConnect()) {
    // Parameter 0 means the send failed, any other value that the meter gave no answer; no box is
    // shown with automatic connection.
    env_.boxes.Show(UiWord(parameter == 0 ? TextId::cannotSend : TextId::noResponse), MessageIcon::error);
  }
}

// A run that loses its meter waits for it when the meter is looked for
// again by itself; the conditions are taken before the disconnect clears
// the panel, from the last cycle that read the meter whole (the failing
// one is blocked in its message until this returns).  A run that was
// already waiting keeps the conditions it had.
void ConnectionController::WaitForMeter() {
  // An error during the run check cancels the check; the waiting run itself is kept below.
  checkingRun_ = false;
  if (waitingRun_ || !env_.hooks.IsRecording()) return;
  // Only with both automatic connection and the continue setting does the run wait; otherwise it
  // is reported as ended.
  if (env_.autoConnect() && env_.continueRecording()) {
    waitingRun_ = ConditionsNow();
    Report(UiWord(TextId::meterSilentWaiting));
  } else {
    Report(WordWith(TextId::recordingEnded, CatalogueLanguage(), {UiWord(TextId::meterSilent)}));
  }
}

RunConditions ConnectionController::ConditionsNow() const {
  _MONITOR_DATA data;
  {
    // The acquisition thread writes the snapshot, so it is copied under its lock and decoded
    // outside it.
    std::lock_guard hold(env_.snapshot);
    data = env_.snapshot.Data();
  }
  return ConditionsOf(CurrentIdentity(), data, env_.published.Latest().recordTemplate.settingValue);
}

// The meter's state is read first: only what differs from the run's is sent.
bool ConnectionController::RestoreRun(const RunConditions& run) {
  char status[kReplySize];
  char configuration[kReplySize];
  // Both the status and the main configuration are needed to decode the meter's state.
  if (ComQuery(command::kStatus, status, sizeof status) != COM_OK ||
      ComQuery(command::kMainConfig, configuration, sizeof configuration) != COM_OK) {
    return false;
  }
  const _MONITOR_DATA meter = DecodeMeterState(run.modelIndex, status, configuration);
  const std::vector<std::string> commands = RestoreCommands(run, meter, env_.settings.passband);
  // all_of stops at the first failed send; an empty list, a meter already in the run's state,
  // counts as restored.
  return std::ranges::all_of(commands, [](const std::string& command) { return Send(command.c_str()); });
}

// The snapshot holds the first cycle's decoding once a second cycle has
// published: the first readings after the reconnection are compared then.
void ConnectionController::OnRunCheckTimer() {
  if (!checkingRun_ || !waitingRun_) {
    env_.timers.Kill(timer::kRunCheck);
    return;
  }
  // With restoredAt_ 40, ticks return until cycle 42 has been published.
  if (env_.published.Latest().cycle < restoredAt_ + 2) return;
  env_.timers.Kill(timer::kRunCheck);
  checkingRun_ = false;
  const RunConditions run = *waitingRun_;
  // The user stopped the recording meanwhile: the waiting run is dropped without a report.
  if (!env_.hooks.IsRecording()) {
    waitingRun_.reset();
    return;
  }
  // ChangeOf gives a text only when the conditions differ; no text means the run goes on.
  if (const std::optional<std::u16string> change = ChangeOf(run, ConditionsNow())) {
    EndWaitingRun(*change);
    return;
  }
  waitingRun_.reset();
  env_.hooks.ResumeRecording();
  Report(UiWord(TextId::recordingGoesOn));
}

void ConnectionController::EndWaitingRun(const std::u16string& why) {
  waitingRun_.reset();
  checkingRun_ = false;
  env_.hooks.EndWaitingRecording(why);
  Report(WordWith(TextId::recordingEnded, CatalogueLanguage(), {why}));
}

void ConnectionController::Report(std::u16string_view text) const {
  // Reports are optional; without an event report they are dropped.
  if (env_.events) env_.events->Report(text);
}

// A refused port is told of once, not at every scan, until the scans find
// something else: the user has time to read and to mend it.
int ConnectionController::RecheckScan() {
  const int found = env_.scan();
  // A scan that found nothing clears the refusal, so the same port is reported again after such a
  // scan.
  const std::optional<RefusedPort> refused = found == 0 ? std::nullopt : LastRefusedPort();
  std::lock_guard lock(refusalMutex_);
  if (refused == refusal_) return found;
  refusal_ = refused;
  // Only a new refusal posts the message; the window thread then shows it through ShowRefusal.
  if (refused) env_.messages.Post(app_message::kPortRefused, 0);
  return found;
}

void ConnectionController::ShowRefusal() {
  // Copied under the lock so the message box is shown without holding it.
  std::optional<RefusedPort> refused;
  {
    std::lock_guard lock(refusalMutex_);
    refused = refusal_;
  }
  if (refused) env_.boxes.Show(PortRefusalHint(*refused, CatalogueLanguage()), MessageIcon::warning);
}

void ConnectionController::OnBufferOver() { env_.boxes.Show(UiWord(TextId::bufferOver), MessageIcon::error); }

void ConnectionController::OnTimer(int id) {
  // Ids that are not the connection's timers are ignored.
  switch (id) {
    case timer::kConnect:
      OnConnectTimer();
      break;
    case timer::kDisconnect:
      OnDisconnectTimer();
      break;
    case timer::kMemoryPause:
      OnMemoryPauseTimer();
      break;
    case timer::kExit:
      OnExitTimer();
      break;
    case timer::kRunCheck:
      OnRunCheckTimer();
      break;
  }
}

bool ConnectionController::OnMessage(int n, std::intptr_t parameter) {
  if (n == app_message::kCommunicationError) {
    OnCommunicationError(parameter);
  } else if (n == app_message::kBufferOver) {
    OnBufferOver();
  } else if (n == app_message::kPortRefused) {
    ShowRefusal();
  } else {
    // Returning false lets the window handle the message itself.
    return false;
  }
  return true;
}
