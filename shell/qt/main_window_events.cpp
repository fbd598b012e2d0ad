// The main window's status line and the program's own settings file.  The
// line shows the latest event with its time; the ones before it are in its
// tool tip, so a user who was away learns what happened while the run
// went on (or ended) without a box stopping it.
#include <QLabel>
#include <QStringList>

#include "persistence/file_exception.h"
#include "shell/qt/main_window.h"
#include "shell/qt/qt_text.h"

namespace {

constexpr int kMargin = 4;

}  // namespace

int CQM8000Dlg::BuildEventLine(int top, int width) {
  eventLine_ = new QLabel(this);
  eventLine_->setFrameShape(QFrame::StyledPanel);
  eventLine_->setFrameShadow(QFrame::Sunken);
  eventLine_->setTextFormat(Qt::PlainText);
  eventLine_->setAccessibleName(QStringLiteral("events"));
  const int height = eventLine_->fontMetrics().height() + 2 * kMargin;
  eventLine_->setGeometry(kMargin, top, width - 2 * kMargin, height);
  return height + kMargin;
}

void CQM8000Dlg::ShowEvents() {
  const std::vector<LoggedEvent> events = events_.Events();
  if (events.empty()) return;
  QStringList lines;
  for (const LoggedEvent& event : events) lines << Q(event.Line());
  eventLine_->setText(lines.back());
  eventLine_->setToolTip(lines.join(QLatin1Char('\n')));
}

// Written when the settings dialog changed it; the settings file keeps its
// own layout and time of writing.
void CQM8000Dlg::WriteOwnSettings() {
  try {
    ::WriteOwnSettings(settingsFolder_ / kOwnSettingsFileName, ownSettings_);
  } catch (const CFileException& error) {
    services_.Show(error.Message(LanguageOf(settings_)), MessageIcon::error);
  }
}
