/*
 * Drives the spreadsheet window. Attach gets a program from the environment's factory and enables
 * the controls that fit the take-in mode. Clicks change the settings and start or stop the
 * interval thread. Each take-in writes one eleven-cell row from the active cell, then moves to the
 * next row. Both kinds of take-in go round the main window: OnReturnKey posts kReturnTakeIn and
 * OnMessage turns each tick into kIntervalTakeIn, after which TakeInNow or TakeInAtNotedTime
 * writes. A periodic check detaches when the program closes.
 */
#include "excel/excel_paste.h"

#include "base/text_helpers.h"
#include "excel/excel_controls.h"
#include "text/ui_text.h"

namespace {

using namespace excel_control;

// Holds `flag` while a call runs, however the call returns.
class Holding {
 public:
  // Used as a re-entrancy guard: WriteRow and OnCheckTimer return at once while their flag is set,
  // and the destructor clears it on every return path.
  explicit Holding(bool& flag) : flag_(flag) { flag_ = true; }
  ~Holding() { flag_ = false; }
  Holding(const Holding&) = delete;
  Holding& operator=(const Holding&) = delete;

 private:
  bool& flag_;
};

}  // namespace

// thread_ can use env_'s window and clocks because env_ is declared before it and so is already
// moved in; the lambda has the thread ask Wait() at each tick.
ExcelPaste::ExcelPaste(ExcelPasteEnvironment environment)
    : env_(std::move(environment)), thread_(env_.window, env_.clocks, [this] { return Wait(); }) {}

void ExcelPaste::Create(Language language) {
  Relabel(language);
  const Settings& s = env_.settings;
  // There are thirteen intervals (indexes 0 to 12), so a stored index outside them is clamped.
  env_.controls.SelectListItem(kIntervalList, std::clamp(s.excelIntervalIndex, 0, 12));
  // Mode 1 is the Return take-in; any other stored value shows the interval radio checked.
  env_.controls.SetCheck(kByReturn, s.excelTakeInMode == 1);
  env_.controls.SetCheck(kByInterval, s.excelTakeInMode != 1);
  env_.controls.SetCheck(kUseRecordSetting, s.excelUseRecordSetting != 0);
  SetDetachedControls();
}

void ExcelPaste::Relabel(Language language) {
  language_ = language;
  const std::pair<int, TextId> texts[] = {{kOpen, TextId::excelOpen},
                                          {kByReturn, TextId::byReturnKey},
                                          {kByInterval, TextId::byTimeInterval},
                                          {kUseRecordSetting, TextId::useRecordSetting},
                                          {kIntervalLabel, TextId::intervalShort},
                                          {kClose, TextId::close}};
  for (const auto& [id, text] : texts) env_.controls.SetText(id, Word(text, language));
  env_.controls.SetText(kStartStop, Word(intervalRunning_ ? TextId::takeInStop : TextId::takeInStart, language));
  // The selection is read before the list is cleared and restored after the refill, so a language
  // change keeps the chosen interval.
  const int selected = env_.controls.ListSelection(kIntervalList);
  env_.controls.ClearList(kIntervalList);
  for (const int seconds : kTakeInIntervals) {
    // Intervals of a minute or more show in whole minutes: 120 gives "2" with the minute suffix,
    // and 3600 gives "60".
    const bool minutes = seconds >= 60;
    const TextId unit = minutes ? TextId::minuteSuffix : TextId::secondSuffix;
    env_.controls.AddListItem(kIntervalList,
                              NumberText(minutes ? seconds / 60 : seconds) + std::u16string(Word(unit, language)));
  }
  env_.controls.SelectListItem(kIntervalList, selected);
}

void ExcelPaste::SetDetachedControls() {
  for (const int id : {kByReturn, kByInterval, kUseRecordSetting, kIntervalList, kIntervalLabel, kStartStop}) {
    env_.controls.Enable(id, false);
  }
  env_.controls.Enable(kOpen, true);
}

// Attached and not running: what the take-in mode offers.
void ExcelPaste::SetIdleControls() {
  // Only mode 0 is the interval take-in. The interval list and its label are usable only when the
  // record setting is off, because Wait then uses the recording interval instead.
  const bool interval = env_.settings.excelTakeInMode == 0;
  const bool ownList = interval && env_.settings.excelUseRecordSetting == 0;
  env_.controls.Enable(kByReturn, true);
  env_.controls.Enable(kByInterval, true);
  env_.controls.Enable(kUseRecordSetting, interval);
  env_.controls.Enable(kIntervalList, ownList);
  env_.controls.Enable(kIntervalLabel, ownList);
  env_.controls.Enable(kStartStop, interval);
}

void ExcelPaste::Attach(const std::u16string& file) {
  // Open stays disabled while a program is attached; only a failed attach or Detach enables it
  // again.
  env_.controls.Enable(kOpen, false);
  std::unique_ptr<SpreadsheetProgram> program = env_.program ? env_.program() : nullptr;
  // An empty file name asks Start to use a running document. A null factory and a refused Start
  // both end in the not-found message.
  if (!program || !program->Start(file.empty(), file)) {
    env_.boxes.Show(Word(TextId::excelNotFound, language_), MessageIcon::information);
    SetDetachedControls();
    env_.controls.Focus(kOpen);
    return;
  }
  program_ = std::move(program);
  version_ = program_->Version();
  SetIdleControls();
  env_.controls.Focus(env_.settings.excelTakeInMode == 1 ? kByReturn : kStartStop);
}

void ExcelPaste::OnClicked(int id) {
  Settings& s = env_.settings;
  switch (id) {
    case kByReturn:
    case kByInterval:
      // Both radios are set here so that exactly one of them shows checked.
      s.excelTakeInMode = id == kByReturn ? 1 : 0;
      env_.controls.SetCheck(kByReturn, id == kByReturn);
      env_.controls.SetCheck(kByInterval, id == kByInterval);
      SetIdleControls();
      break;
    case kUseRecordSetting:
      s.excelUseRecordSetting = env_.controls.Checked(kUseRecordSetting) ? 1 : 0;
      env_.controls.Enable(kIntervalList, s.excelUseRecordSetting == 0);
      env_.controls.Enable(kIntervalLabel, s.excelUseRecordSetting == 0);
      break;
    case kStartStop:
      // Both starting and stopping are refused while no meter is connected.
      if (RefuseWithoutMeter()) return;
      if (!intervalRunning_) {
        for (const int control : {kByReturn, kByInterval, kUseRecordSetting, kIntervalList}) {
          env_.controls.Enable(control, false);
        }
        intervalRunning_ = true;
        // The box and the list are read again at start so that the thread's first Wait sees what
        // the window shows; a negative selection keeps the stored index.
        s.excelUseRecordSetting = env_.controls.Checked(kUseRecordSetting) ? 1 : 0;
        const int selected = env_.controls.ListSelection(kIntervalList);
        if (selected >= 0) s.excelIntervalIndex = selected;
        env_.controls.SetText(kStartStop, Word(TextId::takeInStop, language_));
        thread_.Start();
      } else {
        StopInterval(false);
      }
      // The main window learns the new running state (1 or 0) only when no recording is under way.
      if (!env_.recording()) env_.mainWindow.Post(app_message::kMemoryMenu, intervalRunning_ ? 1 : 0);
      break;
    default:
      break;
  }
}

void ExcelPaste::OnSelection(int id) {
  if (id != kIntervalList) return;
  const int selected = env_.controls.ListSelection(kIntervalList);
  if (selected >= 0) env_.settings.excelIntervalIndex = selected;
}

// The interval take-in ends: the controls of the idle state again.
void ExcelPaste::StopInterval(bool writeError) {
  // After a write error the record-setting box stays disabled, as Start left it, and the interval
  // list is enabled even when the record setting is on.
  env_.controls.Enable(kByReturn, true);
  env_.controls.Enable(kByInterval, true);
  if (!writeError) env_.controls.Enable(kUseRecordSetting, true);
  env_.controls.Enable(kIntervalList, writeError || env_.settings.excelUseRecordSetting == 0);
  intervalRunning_ = false;
  env_.controls.SetText(kStartStop, Word(TextId::takeInStart, language_));
  // Stop only asks the thread to end at its next turn, so an elapsed message may still arrive;
  // TakeInAtNotedTime checks intervalRunning_ for that case.
  thread_.Stop();
}

void ExcelPaste::StopTakeIn() {
  if (!intervalRunning_) return;
  StopInterval(false);
  if (!env_.recording()) env_.mainWindow.Post(app_message::kMemoryMenu, 0);
}

bool ExcelPaste::RefuseWithoutMeter() {
  if (env_.meterConnected()) return false;
  env_.boxes.Show(Word(TextId::excelMonitorStopped, language_), MessageIcon::information);
  env_.mainWindow.Post(app_message::kFocusMonitorButton, 0);
  return true;
}

bool ExcelPaste::OnReturnKey() {
  // Returning false lets Return act in the window itself. True means the key was taken, even when
  // the meter check refused it.
  if (!program_ || env_.settings.excelTakeInMode != 1) return false;
  if (!RefuseWithoutMeter()) env_.mainWindow.Post(app_message::kReturnTakeIn, 0);
  return true;
}

std::int64_t ExcelPaste::Wait() const {
  const Settings& s = env_.settings;
  // This runs on the interval thread, through thread_'s lambda, after each tick; for example,
  // index 3 gives 10 s.
  if (s.excelUseRecordSetting) return RecordingIntervalSeconds(s);
  return kTakeInIntervals[std::clamp(s.excelIntervalIndex, 0, 12)];
}

bool ExcelPaste::OnMessage(int n, std::intptr_t /*parameter*/) {
  if (n != app_message::kIntervalElapsed) return false;
  // runCount_ restarts at the thread's first tick of a run, so the record-setting end test counts
  // only this run's rows.
  if (thread_.NotedFirst()) runCount_ = 0;
  env_.mainWindow.Post(app_message::kIntervalTakeIn, 0);
  return true;
}

void ExcelPaste::TakeInNow() { WriteRow(env_.clocks.now()); }

void ExcelPaste::TakeInAtNotedTime() {
  if (!intervalRunning_) return;  // on its way when the take-in stopped
  WriteRow(thread_.NotedTime());
  const Settings& s = env_.settings;
  // WriteRow can end the run through a write error, so the running state is checked again.
  if (!intervalRunning_ || !s.excelUseRecordSetting) return;
  const std::int64_t recordTime =
      std::int64_t{s.recordHours} * 3600 + std::int64_t{s.recordMinutes} * 60 + s.recordSeconds;
  // In total mode 1 the run ends once the time spanned by the rows reaches the record time: with a
  // 1 s interval and 10 s, the 11th row gives 1 × 10 ≥ 10. Otherwise it ends after dataCount rows.
  const bool done =
      s.totalMode == 1 ? RecordingIntervalSeconds(s) * (runCount_ - 1) >= recordTime : runCount_ >= s.dataCount;
  if (done) StopTakeIn();
}

void ExcelPaste::WriteRow(const CDateTime& takeInTime) {
  if (writing_ || !program_) return;
  const Holding holding(writing_);

  const SheetPresence presence = program_->Check();
  // While a cell is being edited, or the document is gone, nothing is written and no message is
  // shown.
  if (presence != SheetPresence::present) return;
  const SheetCell cell = program_->ActiveCell();
  const SheetCell limits = program_->Limits();
  // A write error lasts only while the active cell stays where it happened; once the user moves,
  // writing resumes.
  if (writeError_ && !(cell == errorCell_)) writeError_ = false;
  // Limits() gives the last column a row may start in, and the last row. With 16384 columns the
  // limit is 16374, so a row starting there ends on column 16384; a row at 16375 is refused before
  // any cell is written.
  if (cell.column > limits.column || cell.row > limits.row || writeError_) {
    if (intervalRunning_) StopInterval(true);
    env_.boxes.Show(Word(TextId::excelWriteError, language_), MessageIcon::error);
    writeError_ = true;
    errorCell_ = cell;
    return;
  }

  // This is a copy, so setting the timestamp changes nothing shared.
  _READING_TEXT text = env_.published.Latest().forSpreadsheet;
  const CalendarTime t = takeInTime.ToCalendar().value_or(CalendarTime{});
  const std::u16string date = DateText(t.year, t.month, t.day);
  const std::u16string time = ClockText(t.hour, t.minute, t.second);
  text.text[_READING_TEXT::kTimeStamp] = date + u"," + time;
  // Counters rise only for rows actually written. rowCounter_ is never reset here, so rows are
  // numbered across runs.
  ++rowCounter_;
  ++runCount_;
  using T = _READING_TEXT;
  // OVER wins over OPEN when both flags are set.
  const std::u16string mainMark = text.value[T::kMainOver] ? u"OVER" : text.value[T::kMainOpen] ? u"OPEN" : u"";
  // An empty width leaves the counter's column as it is; the date gets 10, the time 8.38 and the
  // other nine cells 8.
  const std::pair<std::u16string, std::u16string_view> cells[] = {{NumberText(rowCounter_), u""},
                                                                  {date, u"10"},
                                                                  {time, u"8.38"},
                                                                  {text.text[T::kMainFunction], u"8"},
                                                                  {text.text[T::kMainValue], u"8"},
                                                                  {text.text[T::kMainUnit], u"8"},
                                                                  {mainMark, u"8"},
                                                                  {text.text[T::kSubFunction], u"8"},
                                                                  {text.text[T::kSubValue], u"8"},
                                                                  {text.text[T::kSubUnit], u"8"},
                                                                  {text.value[T::kSubOver] ? u"OVER" : u"", u"8"}};
  SheetCell at = cell;
  for (std::size_t i = 0; i < std::size(cells); ++i) {
    program_->WriteActiveCell(cells[i].first, cells[i].second);
    // The cell moves right after every cell but the last, so the eleventh cell stays active.
    if (i + 1 < std::size(cells)) program_->Activate(at = {at.column + 1, at.row});
  }
  // On the last row there is no row to move to, so the error is armed instead and the next take-in
  // at this cell is refused.
  if (cell.row == limits.row) {
    writeError_ = true;
  } else {
    program_->Activate({cell.column, cell.row + 1});
  }
  // After a last-row write, errorCell_ is the eleventh cell, where the active cell stayed.
  if (writeError_) errorCell_ = program_->ActiveCell();
}

void ExcelPaste::OnCheckTimer(bool focusHere) {
  if (checking_ || !program_) return;
  const Holding holding(checking_);
  bool gone;
  // With the focus here, Check also records whether a cell is being edited; otherwise only the
  // presence of any program window is checked.
  if (focusHere) {
    const SheetPresence presence = program_->Check();
    editing_ = presence == SheetPresence::editing;
    gone = presence == SheetPresence::gone;
  } else {
    gone = !program_->AnyWindow();
  }
  if (gone) Detach();
}

// The spreadsheet program was closed: let go of it and say so.
void ExcelPaste::Detach() {
  // A kIntervalTakeIn still on its way returns early afterwards, because intervalRunning_ is
  // cleared and program_ is null.
  thread_.Stop();
  program_->Release();
  program_.reset();
  SetDetachedControls();
  env_.controls.Focus(kOpen);
  runCount_ = 0;
  env_.boxes.Show(Word(TextId::excelClosed, language_), MessageIcon::information);
  intervalRunning_ = false;
  env_.controls.SetText(kStartStop, Word(TextId::takeInStart, language_));
  if (!env_.recording()) env_.mainWindow.Post(app_message::kMemoryMenu, 0);
}

// This only tells the main window; nothing here detaches or stops the take-in.
void ExcelPaste::OnClose() { env_.mainWindow.Post(app_message::kSpreadsheetClosed, 0); }
