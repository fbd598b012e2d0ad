// The main window's file commands: the recording file (Open, Save, Save As)
// and the CSV export.
#include <QFileDialog>
#include <QFileInfo>

#include "base/text_helpers.h"
#include "base/utf16.h"
#include "link/identification.h"
#include "persistence/exception.h"
#include "persistence/file_exception.h"
#include "recording/csv_export.h"
#include "recording/file/recording_file.h"
#include "shell/qt/main_window.h"
#include "shell/qt/qt_text.h"
#include "text/ui_text.h"

namespace {

// "vdmm file (*.vdmm)|*.vdmm||" as a Qt filter: the shown part.
QString QtFilter(std::u16string_view filter) { return Q(filter.substr(0, filter.find(u'|'))); }

std::filesystem::path PathOf(const QString& file) { return std::filesystem::path(file.toStdString()); }

}  // namespace

QString CQM8000Dlg::ChooseFile(bool save, TextId filterText, const QString& extension) {
  const QString filter = QtFilter(Word(filterText, LanguageOf(settings_)));
  QString file;
  if (fileAnswer) {
    file = fileAnswer(save, filter);
  } else if (save) {
    file = QFileDialog::getSaveFileName(this, QString(), QStringLiteral("*.") + extension, filter);
  } else {
    file = QFileDialog::getOpenFileName(this, QString(), QString(), filter);
  }
  if (save && !file.isEmpty() && QFileInfo(file).suffix().isEmpty()) file += QStringLiteral(".") + extension;
  return file;
}

// Runs a file operation; a file or archive error is shown, and false returned.
bool CQM8000Dlg::ReportingFileErrors(const std::function<void()>& operation) {
  try {
    operation();
    return true;
  } catch (const CException& error) {
    services_.Show(error.Message(LanguageOf(settings_)), MessageIcon::error);
  }
  return false;
}

// A recording nobody saved is offered once more, as at exit.  Cancel, or a
// Save As that wrote nothing, goes back to the window with the run as it
// was.
MessageAnswer CQM8000Dlg::OfferToSave() {
  if (engine_->saved) return MessageAnswer::yes;
  const MessageAnswer answer = services_.Ask(Word(TextId::saveDataQuestion, LanguageOf(settings_)),
                                             MessageIcon::information, MessageButtons::yesNoCancel);
  if (answer != MessageAnswer::yes) return answer;
  OnSaveAs();
  return engine_->saved ? MessageAnswer::yes : MessageAnswer::cancel;
}

void CQM8000Dlg::OnOpen() {
  const MessageAnswer kept = OfferToSave();
  if (kept == MessageAnswer::cancel) return;
  const QString file = ChooseFile(false, TextId::vdmmFileFilter, QStringLiteral("vdmm"));
  if (file.isEmpty()) return;
  // Read whole into a recording of its own: a damaged file leaves the one
  // on screen as it was.
  auto read = std::make_unique<::Recording>();
  RecordingCheck check = RecordingCheck::ok;
  if (!ReportingFileErrors([&] { check = ReadRecordingFile(PathOf(file), *read); })) return;
  if (check != RecordingCheck::ok) {
    services_.Show(RecordingCheckMessage(check, LanguageOf(settings_)), MessageIcon::error);
    return;
  }
  // The run on screen goes only now that another takes its place.
  if (kept == MessageAnswer::no) KeepDiscardedRun();
  AdoptRecording(*read);
  filePath_ = file;
  engine_->TieToFile(QFileInfo(file).fileName().toStdU16String());
  engine_->ShowOpenedRecording();
}

// A recording read whole replaces the one shown; the graph keeps its tab.
void CQM8000Dlg::AdoptRecording(::Recording& read) {
  AdoptRecordingSettings(settings_, read.settings);
  store_ = std::move(read.store);
  const int tab = graph_.tabIndex;
  graph_ = read.graph;
  graph_.tabIndex = tab;
}

void CQM8000Dlg::OnSave() {
  if (engine_->saved) return;
  if (engine_->tiedToFile) {
    WriteRecording(filePath_);
  } else {
    OnSaveAs();
  }
}

void CQM8000Dlg::OnSaveAs() {
  const QString file = ChooseFile(true, TextId::vdmmFileFilter, QStringLiteral("vdmm"));
  if (!file.isEmpty()) WriteRecording(file);
}

// The recording carries the identity of the meter its records were taken
// with.  A failed write says so and leaves the recording unsaved.
void CQM8000Dlg::WriteRecording(const QString& file) {
  const MeterIdentity meter = engine_->RecordingMeter();
  store_.recordFirmware = Utf8ToUtf16(meter.firmwareVersion);
  store_.recordSerial = Utf8ToUtf16(meter.serialNumber);
  if (!ReportingFileErrors([&] { WriteRecordingFile(PathOf(file), {settings_, store_, graph_}, meter.modelIndex); })) {
    return;
  }
  filePath_ = file;
  engine_->TieToFile(QFileInfo(file).fileName().toStdU16String());
}

void CQM8000Dlg::OnExportCsv() {
  const QString file = ChooseFile(true, TextId::csvFileFilter, QStringLiteral("csv"));
  if (file.isEmpty()) return;
  const MeterIdentity meter = engine_->RecordingMeter();
  const CsvIdentity identity =
      engine_->tiedToFile
          ? CsvIdentity{store_.recordModel, store_.recordSerial, store_.recordFirmware}
          : CsvIdentity{meter.modelIndex, Utf8ToUtf16(meter.serialNumber), Utf8ToUtf16(meter.firmwareVersion)};
  try {
    const CsvLosses losses = ExportRecordingCsv(PathOf(file), store_, identity, settings_);
    if (!losses.texts.empty()) services_.Show(CsvLossesMessage(losses, LanguageOf(settings_)), MessageIcon::warning);
  } catch (const CFileException& error) {
    if (error.cause() == CFileException::Cause::fileNotFound || error.cause() == CFileException::Cause::accessDenied) {
      services_.Show(
          Filled(Word(TextId::cannotOpen, LanguageOf(settings_)), QFileInfo(file).fileName().toStdU16String()),
          MessageIcon::error);
    } else {
      services_.Show(error.Message(LanguageOf(settings_)), MessageIcon::error);
    }
  }
}
