/*
 * Builds, starts and tears down the main window, and handles what reaches it from the core. The
 * constructor fills the service callbacks and then creates the connection controller, the panel
 * and its pages, the record list, the journal, the recording engine and the settings dialog, in an
 * order set by which object takes which. StartUp then reads the settings and puts the controls in
 * their disconnected state. Core messages go first to the controller, then to the engine, and only
 * the ones both leave reach the window. The exit flow runs from reject through the controller's
 * Exit to EndDialog, and the destructor serves the worker threads until they end.
 */
#include "shell/qt/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMessageBox>
#include <QUrl>

#include "base/utf16.h"
#include "base/version.h"
#include "catalogue/catalogue.h"
#include "catalogue/model_traits.h"
#include "excel/excel_controls.h"
#include "link/com_list.h"
#include "link/identification.h"
#include "link/port_names.h"
#include "live/monitor_panel.h"
#include "persistence/file_exception.h"
#include "persistence/settings_folder.h"
#include "recording/record_controls.h"
#include "recording/record_info_page.h"
#include "shell/qt/check_window.h"
#include "shell/qt/excel_dialog.h"
#include "shell/qt/fonts.h"
#include "shell/qt/graph_page.h"
#include "shell/qt/gui_thread.h"
#include "shell/qt/memory_dialog.h"
#include "shell/qt/qt_text.h"
#include "shell/qt/record_pages.h"
#include "shell/qt/settings_dialog.h"
#include "shell/runtime_files.h"
#include "text/text_id.h"
#include "text/ui_text.h"

namespace {

// Passed to Dlu, and the pixel rectangle it returns sizes the menu bar, the panel and the window.
constexpr int kDialogWidth = 463;
constexpr int kDialogHeight = 371;

}  // namespace

CQM8000Dlg::CQM8000Dlg() {
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  // 9 points at the 120 % scale the meters' users mostly run: the panel's
  // pixel-placed icon strip then fits inside its frame.
  dialogFont_ = PanelFont("MS UI Gothic", 14);
  setFont(dialogFont_);
  panel_ = new QWidget(this);
  // These lambdas read controller_ only when they are called, so they can be set before
  // controller_ exists.
  services_.onTimer = [this](int id) { controller_->OnTimer(id); };
  services_.onMessage = [this](int n, std::intptr_t parameter) { OnMessage(n, parameter); };
  services_.boxTitle = [] { return QStringLiteral("Quorvia for RV7300s"); };
  // The lambdas read settings_ and ownSettings_ at each call, so changes made in the settings
  // dialog take effect without building the controller again.
  controller_ = std::make_unique<ConnectionController>(
      ConnectionEnvironment{controls_, services_, services_, services_, *this, snapshot_, lists_, meterSettings_,
                            published_, [this] { return settings_.autoConnect != 0; }, [] { return ScanForMeter(); },
                            [this] { return ownSettings_.continueAfterReconnection; }, &events_, &painter_});
  // Must come before list_ and engine_, which dereference listPage_, infoPage_ and graphPage_, and
  // BuildPanel creates those.
  BuildPanel();
  list_ = std::make_unique<RecordListPage>(listPage_->PageControls(), listPage_->Rows(), services_, store_, settings_);
  listPage_->Bind(*list_);
  // Decided before the journal, whose file lies in this folder, and before StartUp reads the
  // settings files from it.
  settingsFolder_ = DecideSettingsFolder();
  // engine_ is made only below, so the meter lambda must not be called before then.
  journal_ =
      std::make_unique<RecordingJournal>(settingsFolder_ / kJournalFileName, RecordingParts{settings_, store_, graph_},
                                         [this] { return engine_->RecordingMeter(); });
  // A full disk must not go unnoticed while the user is away: the status
  // line says at once how many records the journal holds.
  journal_->OnFailure([this] { events_.Report(JournalFailureMessage(journal_->Status(), CatalogueLanguage())); });
  // excel_ stays null until the spreadsheet window is first shown, so the lambda checks it before
  // asking about the interval.
  engine_ = std::make_unique<RecordingEngine>(
      RecordingEnvironment{controls_, infoPage_->PageControls(), *list_, graph_, *graphPage_, services_, services_,
                           *this, store_, published_, snapshot_, settings_, IntervalClocks::System(),
                           [this] { return excel_ && excel_->Core().IntervalRunning(); }, this});
  settingsDialog_ = std::make_unique<CDlgInit>(this, services_, settings_, meterSettings_, ownSettings_);
  BuildMenus();
  // The dialog's client area lies below the menu bar, as a window menu does.
  const QRect size = Dlu(0, 0, kDialogWidth, kDialogHeight);
  const int menuHeight = menuBar_->sizeHint().height();
  menuBar_->setGeometry(0, 0, size.width(), menuHeight);
  panel_->setGeometry(0, menuHeight, size.width(), size.height());
  // Returns the line's height plus a bottom margin, so the window's fixed height leaves room below
  // the label.
  const int eventLineHeight = BuildEventLine(menuHeight + size.height(), size.width());
  setFixedSize(size.width(), size.height() + menuHeight + eventLineHeight);
  // Runs last, when every member it touches exists.
  StartUp();
}

CQM8000Dlg::~CQM8000Dlg() {
  // Stopped first, so RefreshMonitorPanel does not run during the processEvents calls below.
  clock_.stop();
  WriteSettings();
  // Without the exit flow (a test that ends early) the worker threads may
  // still be waiting for a call on this thread: serve them until they end,
  // then join them.  The controller goes first, since its threads ask the
  // recording engine.
  controller_->Abandon();
  engine_->StopRecordInterval();
  QElapsedTimer waited;
  waited.start();
  // Waits at most 10 seconds in 10 ms slices; if the threads are still running after that,
  // teardown goes on anyway.
  while ((!controller_->AcquisitionEnded() || !engine_->IntervalEnded()) && waited.elapsed() < 10000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  controller_.reset();
}

void CQM8000Dlg::OnMessage(int n, std::intptr_t parameter) {
  // A message either handler claims stops here; a number that none of the cases below matches is
  // ignored.
  if (controller_->OnMessage(n, parameter) || engine_->OnMessage(n, parameter)) return;
  if (n == app_message::kMemoryMenu) {
    // Only the RV736X keeps readings in its memory.
    if (ModelTraitsOf(CurrentIdentity().modelIndex).memoryMenu) memoryAction_->setEnabled(parameter == 0);
  } else if (n == app_message::kIntervalTakeIn) {
    if (excel_) excel_->Core().TakeInAtNotedTime();
  } else if (n == app_message::kReturnTakeIn) {
    if (excel_) excel_->Core().TakeInNow();
  } else if (n == app_message::kFocusMonitorButton) {
    controls_.Focus(control::kMonitorButton);
  } else if (n == app_message::kSaveMenu) {
    // Bit 0 clear enables Save, Save As and CSV; Open follows only when kAlsoOpen is set. For
    // example, 1 without kAlsoOpen disables the three Save items and leaves Open as it was.
    saveEnabled_ = (parameter & 1) == 0;
    if (parameter & app_message::kAlsoOpen) openEnabled_ = saveEnabled_;
    ApplyFileMenuState();
  }
}

// Open, Save, Save As and Save as CSV follow the recording.
void CQM8000Dlg::ApplyFileMenuState() {
  openAction_->setEnabled(openEnabled_);
  // The flags are kept in members so the menu state can be applied again from them.
  for (QAction* action : {saveAction_, saveAsAction_, csvAction_}) action->setEnabled(saveEnabled_);
}

void CQM8000Dlg::StartUp() {
  setWindowTitle(Q(kProgramTitle));
  CancelScan();
  // Ports are listed before the settings are read, because firstComPort below comes from this
  // list, or is kNoComPort when it is empty.
  EnumerateComPorts();
  settingsRead_ = ReadSettingsFile(settingsFolder_ / kSettingsFileName, settings_);
  ownSettings_ = ReadOwnSettings(settingsFolder_ / kOwnSettingsFileName);
  const std::vector<_COM_LIST> ports = ComList();
  StartupContext context;
  context.settingsFolder = settingsFolder_;
  context.programFolder = RuntimeFolder();
  context.firstComPort = ports.empty() ? kNoComPort : ports.front().port;
  const QRect own = frameGeometry();
  // QRect's right() and bottom() are inclusive, hence the +1: left 100 with width 400 gives
  // right() 499, stored as 500.
  context.ownWindowRect = {own.left(), own.top(), own.right() + 1, own.bottom() + 1};
  // today is set only when the calendar conversion succeeds; otherwise the context keeps its
  // default.
  if (const auto today = CDateTime::Now().ToCalendar()) context.today = *today;
  ApplyStartupSettings(settings_, settingsRead_, context);
  const ArchiveRect place = StartupWindowRect(settings_, settingsRead_.settingsLoaded, context.ownWindowRect);
  move(place.left, place.top);
  // Any language value outside 0 and 1 falls back to 0.
  if (settings_.language < 0 || settings_.language > 1) settings_.language = 0;
  SetCurrentPort(settings_.comPort);
  SetCurrentSpeed(settings_.baudRate);
  SetModelIndex(settings_.ModelIndex);

  ClearMonitorPanel(controls_, snapshot_);
  // These meter buttons stay disabled until a connection enables them.
  for (const int id : {control::kPeakButton, control::kClearButton, control::kRelButton, control::kFilterButton,
                       control::kSlowButton}) {
    controls_.Enable(id, false);
  }
  controls_.SetText(control::kRelButton, u"REL");
  controls_.SetText(control::kSlowButton, u"SLOW");
  // The Monitor button is shown only when auto-connect is off.
  controls_.Show(control::kMonitorButton, settings_.autoConnect == 0);
  using namespace record_control;
  list_->EnablePaging(false);
  list_->RefreshPageLabel();
  for (const int id : {kStart, kStop, kManual, kSave, kClear, kGraphCopy}) controls_.Enable(id, false);
  controls_.Show(kGraphCopy, false);
  // Computed again in ApplySettings, so the graph follows the interval chosen in the settings
  // dialog.
  graph_.baseInterval = static_cast<std::int32_t>(RecordingIntervalSeconds(settings_));
  ShowSaveSettings(infoPage_->PageControls(), settings_);
  engine_->ResetRecordingDisplay();
  infoPage_->PageControls().SetText(kDataCount, u"0");
  ApplyLanguage();

  connect(&clock_, &QTimer::timeout, this, &CQM8000Dlg::RefreshMonitorPanel);
  clock_.start(100);
  deviceSettle_.setSingleShot(true);
  deviceSettle_.setInterval(200);  // a plug-in touches /dev several times
  // Each change restarts the single-shot 200 ms timer, so a burst of changes yields one
  // OnDeviceChange, 200 ms after the last of them.
  connect(&devices_, &QFileSystemWatcher::directoryChanged, &deviceSettle_, qOverload<>(&QTimer::start));
  connect(&deviceSettle_, &QTimer::timeout, this, &CQM8000Dlg::OnDeviceChange);
  WatchDevices();
  if (settings_.autoConnect) controller_->StartRecheck();
  QTimer::singleShot(0, this, &CQM8000Dlg::OfferRecovery);  // once the window shows
}

// A port appeared or vanished: a running scan gives up, the list is rebuilt.
void CQM8000Dlg::OnDeviceChange() {
  CancelScan();
  EnumerateComPorts();
  WatchDevices();
  // The dialog's port list is refilled only while the dialog is open.
  if (settingsDialog_->Core().isOpen) settingsDialog_->Core().RefillPorts(ComList());
}

void CQM8000Dlg::ShowSpreadsheetWindow() {
  // Created at the first request only, so the application-wide key filter is installed once.
  if (!excel_) {
    excel_ = std::make_unique<CDlgExcel>(
        this, services_, services_, settings_, published_, [this] { return controller_->Connected(); },
        [this] { return engine_->IsRecording(); }, LanguageOf(settings_));
    qApp->installEventFilter(this);
  }
  // An already visible window is neither moved nor raised.
  if (excel_->isVisible()) return;
  const QPoint origin = mapToGlobal(QPoint(0, 0));
  // Placed 362 pixels below the main window's top-left corner, in screen coordinates.
  excel_->move(origin.x(), origin.y() + 362);
  excel_->show();
  excel_->raise();
}

// The acquisition has paused; the port stays open for the download.
void CQM8000Dlg::RunMemoryDownload() {
  CDlgMemData dialog(this, settings_, LanguageOf(settings_));
  dialog.SetTemperatureUnit(snapshot_.Data().status[kStatusTemperatureUnit]);
  dialog.exec();
}

void CQM8000Dlg::StopSpreadsheetTakeIn() {
  OnGuiThread([&] {
    if (excel_) excel_->Core().StopTakeIn();
  });
}

bool CQM8000Dlg::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && excel_) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    auto* widget = qobject_cast<QWidget*>(watched);
    const QWidget* window = widget ? widget->window() : nullptr;
    // Only Return or Enter typed in a widget of this window or of the spreadsheet window is taken,
    // and only when OnReturnKey returns true; every other key goes on to the default handling.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && (window == this || window == excel_.get()) &&
        excel_->Core().OnReturnKey()) {
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void CQM8000Dlg::MeterSettingsAvailable(bool available) {
  OnGuiThread([&] {
    if (settingsDialog_->Core().isOpen) settingsDialog_->Core().MeterAvailable(available, CurrentIdentity().modelIndex);
  });
}

void CQM8000Dlg::OpenSettings() {
  // A snapshot of the ports, the connection, the model and the recording state, taken before the
  // dialog opens.
  SettingsOpening opening{
      ComList(), controller_->Connected(), CurrentIdentity().modelIndex, engine_->IsRecording(), {}};
  if (const auto today = CDateTime::Now().ToCalendar()) opening.today = *today;
  // Copies kept so that ApplySettings and the own-settings write can see what OK changed.
  const Settings before = settings_;
  const MeterSettingChoices meterBefore = meterSettings_.Choices();
  const OwnSettings ownBefore = ownSettings_;
  // Reset so that a test hook that closes the dialog without pressing OK counts as Cancel.
  settingsDialog_->setResult(QDialog::Rejected);
  settingsDialog_->Prepare(opening, LanguageOf(settings_));
  if (settingsAnswer) {
    settingsDialog_->show();
    settingsAnswer(*settingsDialog_);
    settingsDialog_->hide();
  } else {
    settingsDialog_->exec();
  }
  if (settingsDialog_->result() == QDialog::Accepted) {
    ApplySettings(before, meterBefore);
    // The own settings file is written only when its values changed.
    if (ownSettings_ != ownBefore) WriteOwnSettings();
  }
}

// What OK changes beyond the settings themselves, in this order.
void CQM8000Dlg::ApplySettings(const Settings& before, const MeterSettingChoices& meterBefore) {
  // No chosen port leaves the port alone. A different port while connected first stops the
  // interval and the take-in, then disconnects, and only after that is the new port stored.
  if (const std::optional<int> port = settingsDialog_->Core().ChosenPort()) {
    if (controller_->Connected() && *port != settings_.comPort) {
      engine_->StopRecordInterval();
      StopSpreadsheetTakeIn();
      controller_->OnMonitorButton();  // stop and disconnect, as the Monitor button does
    }
    settings_.comPort = *port;
    SetCurrentPort(*port);
  }
  if (settings_.autoConnect) {
    controls_.Show(control::kMonitorButton, false);
    // Recheck starts only when there is no connection and none is already running.
    if (!controller_->Connected() && !controller_->RecheckRunning()) controller_->StartRecheck();
  } else {
    controls_.Show(control::kMonitorButton, true);
    controller_->StopRecheck();
  }
  // baudIndex 0 gives 9600, and any other index gives 19200.
  settings_.baudRate = settings_.baudIndex == 0 ? 9600 : 19200;
  const MeterSettingChoices meter = meterSettings_.Choices();
  const std::pair<bool, MonitorRequest> changes[] = {
      {meter.passband != meterBefore.passband, MonitorRequest::passband},
      {meter.continuity != meterBefore.continuity, MonitorRequest::conduct},
      {meter.diode != meterBefore.diode, MonitorRequest::diode},
      {meter.dbm != meterBefore.dbm, MonitorRequest::dbm}};
  // Only the meter choices that differ from their value before the dialog raise their monitor
  // request.
  for (const auto& [changed, request] : changes) {
    if (changed) snapshot_.Raise(request);
  }
  ShowSaveSettings(infoPage_->PageControls(), settings_);
  graph_.baseInterval = static_cast<std::int32_t>(RecordingIntervalSeconds(settings_));
  // The list is redrawn only when the time display mode changed and there are records to show.
  if (settings_.timeDisplayMode != before.timeDisplayMode && store_.recordCount() > 0) {
    list_->ShowPage(list_->paging.currentPage);
    list_->RefreshStatisticsLines();
  }
  WriteSettings();
}

// Watches /dev and the virtual port folder; called again after each change,
// since a folder that was removed and made anew drops out of the watch.
void CQM8000Dlg::WatchDevices() {
  std::error_code ignored;  // without the folder only real adapters are watched
  std::filesystem::create_directories(VirtualPortFolder(), ignored);
  // A folder is added only if it exists and is not watched yet, so calling this again after each
  // change adds no duplicates.
  for (const QString& folder : {QStringLiteral("/dev"), QString::fromStdString(VirtualPortFolder().string())}) {
    if (!devices_.directories().contains(folder) && QFileInfo(folder).isDir()) devices_.addPath(folder);
  }
}

void CQM8000Dlg::SelectSpeed(int speed) { settings_.baudRate = speed; }

void CQM8000Dlg::MeterIdentified(int modelIndex) {
  // Stored at once on the calling thread; the engine learns of the model through OnGuiThread.
  settings_.ModelIndex = modelIndex;
  OnGuiThread([&] { engine_->MonitoringBegins(modelIndex); });
}

void CQM8000Dlg::StopRecording() {
  OnGuiThread([&] { engine_->StopRecording(); });
}

void CQM8000Dlg::EndRecordingAtDisconnect() { engine_->EndRecordingAtDisconnect(); }

void CQM8000Dlg::RefreshAfterDisconnect() { engine_->RefreshAfterDisconnect(); }

void CQM8000Dlg::SetTitle(std::u16string_view title) { setWindowTitle(Q(title)); }

void CQM8000Dlg::Focus(int controlId) {
  if (QWidget* widget = controls_.Widget(controlId)) widget->setFocus();
}

ClearChoice CQM8000Dlg::AskClear() {
  // A test hook, when set, answers instead of the clear dialog.
  if (clearAnswer) return clearAnswer();
  return ::AskClear(this, LanguageOf(settings_));
}

bool CQM8000Dlg::RunCheckWindow() {
  CDlgUsbCheck check(this, LanguageOf(settings_));
  check.exec();
  return check.Found();
}

void CQM8000Dlg::OpenManual() {
  // The manual's name is the fixed stem plus the language's suffix word, looked for in the Manuals
  // folder under the runtime folder.
  const std::string name = "RV7300s_UsersManual" + Utf16ToUtf8(Word(TextId::manualFileSuffix, LanguageOf(settings_)));
  const QString path = QString::fromStdString((RuntimeFolder() / "Manuals" / name).string());
  // A missing file and a failed open both show the same message.
  if (!QFile::exists(path) || !QDesktopServices::openUrl(QUrl::fromLocalFile(path))) {
    services_.Show(Word(TextId::noPdfReader, LanguageOf(settings_)), MessageIcon::information);
  }
}

void CQM8000Dlg::reject() {
  // Once the exit flow has begun, further Esc presses or close requests do nothing.
  if (exiting_) return;
  if (IsRecording() || (excel_ && excel_->Core().IntervalRunning())) {
    services_.Show(Word(TextId::stopRecordBeforeExit, LanguageOf(settings_)), MessageIcon::warning);
    return;
  }
  if (services_.Ask(Word(TextId::exitQuestion, LanguageOf(settings_)), MessageIcon::information,
                    MessageButtons::yesNo) != MessageAnswer::yes) {
    return;
  }
  // Yes means the records were saved or there were none, and the journal is discarded; No keeps
  // the run aside as the discarded journal.
  const MessageAnswer kept = OfferToSave();
  if (kept == MessageAnswer::cancel) return;
  exiting_ = true;
  // The clock, the interval and the take-in stop before the journal is handled, so no new record
  // arrives meanwhile.
  clock_.stop();
  engine_->StopRecordInterval();
  StopSpreadsheetTakeIn();
  if (kept == MessageAnswer::no) {
    KeepDiscardedRun();
  } else {
    journal_->Discard();
  }
  // Hidden now; the dialog itself ends later, when the controller calls EndDialog.
  hide();
  controller_->Exit();  // lets the meter go, then ends the dialog
}

void CQM8000Dlg::closeEvent(QCloseEvent* event) {
  event->ignore();  // the exit flow closes the window when the meter is let go
  reject();
}

void CQM8000Dlg::EndDialog() {
  controller_->StopRecheck();
  // Ends the dialog's exec with Accepted once recheck has stopped.
  done(QDialog::Accepted);
}

// At destruction, and when the settings dialog's OK or the Language menu
// changed them, so that a crash loses none of them: not while minimised,
// not without the folder.
void CQM8000Dlg::WriteSettings() {
  if (isMinimized()) return;
  // A hidden window is not used as the parent of the error boxes.
  QWidget* parent = isVisible() ? this : nullptr;
  if (!std::filesystem::is_directory(settingsFolder_)) {
    QMessageBox::critical(parent, QString(), Q(Word(TextId::systemError, LanguageOf(settings_))));
    return;
  }
  // The frame's rectangle: move() at the next start places the frame.
  const QRect frame = frameGeometry();
  settings_.windowRect = {frame.left(), frame.top(), frame.right() + 1, frame.bottom() + 1};
  // The port, speed and model written come from the current meter identity, not from settings_;
  // speed 9600 gives baudIndex 0, and any other speed gives 1.
  const MeterIdentity meter = CurrentIdentity();
  settings_.comPort = meter.currentPort;
  settings_.baudRate = meter.currentSpeed;
  settings_.baudIndex = meter.currentSpeed == 9600 ? 0 : 1;
  settings_.ModelIndex = meter.modelIndex;
  try {
    WriteSettingsFile(settingsFolder_ / kSettingsFileName, settings_);
  } catch (const CFileException& error) {
    QMessageBox::critical(parent, QString(), Q(error.Message(LanguageOf(settings_))));
  }
}
