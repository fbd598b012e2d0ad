// Recording from the virtual meter in the main window: the list, the
// statistics, the graph, the recording file and the CSV export.
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTimer>
#include <fstream>

#include "recording/file/journal.h"
#include "recording/record_controls.h"
#include "shell/qt/graph_page.h"
#include "shell/qt/record_pages.h"
#include "shell/qt/tests/window_fixture.h"

namespace {

using namespace record_control;
using RecordingWindowTest = WindowFixture;

QPushButton* Button(CQM8000Dlg& window, int id) { return static_cast<QPushButton*>(window.PanelControls().Widget(id)); }

// Start, pressed again until the run starts: the meter's first replies
// may leave the configuration unread for a cycle, and a user would press
// it again.
bool StartRecording(CQM8000Dlg& window) {
  return PumpUntil(
      [&] {
        if (!window.Recording().IsRecording()) Button(window, kStart)->click();
        return window.Recording().IsRecording();
      },
      std::chrono::seconds(10));
}

int RedPixels(const QImage& image) {
  int red = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) red += image.pixel(x, y) == qRgb(255, 0, 0);
  }
  return red;
}

TEST_F(RecordingWindowTest, ARunIsListedDrawnSavedOpenedAndExported) {
  window_ = std::make_unique<CQM8000Dlg>();
  window_->Services().answer = [](std::u16string_view, MessageButtons) { return MessageAnswer::yes; };
  window_->show();
  ASSERT_TRUE(PumpUntil([&] { return Text(control::kMainValue).contains('.'); }, std::chrono::seconds(8)));
  CQM8000Dlg& window = *window_;
  QtControls& page = window.ListPage().PageControls();
  QtRecordRows& rows = window.ListPage().Rows();
  EXPECT_TRUE(Button(window, kStart)->isEnabled());
  EXPECT_FALSE(Button(window, kSave)->isEnabled());

  // A run of a few one-second records.  Start is refused while the
  // meter's configuration reply has failed, which a loaded machine's slow
  // replies can cause now and then: the user would press it again.
  ASSERT_TRUE(StartRecording(window));
  EXPECT_FALSE(Button(window, kStart)->isEnabled());
  ASSERT_TRUE(PumpUntil([&] { return window.Store().Size() >= 4; }, std::chrono::seconds(10)));
  Button(window, kStop)->click();
  const std::size_t records = window.Store().Size();
  EXPECT_EQ(static_cast<std::size_t>(rows.Count()), records);
  EXPECT_TRUE(Button(window, kStart)->isEnabled());
  EXPECT_TRUE(Button(window, kSave)->isEnabled());
  EXPECT_EQ(page.Text(kPageLabel), u"1/1");
  const std::u16string maxLine = page.Text(kMainMax);
  EXPECT_NE(maxLine.find(u"    DCV "), std::u16string::npos) << std::string(maxLine.begin(), maxLine.end());
  EXPECT_FALSE(page.Text(kMainMin).empty());
  EXPECT_FALSE(window.PanelControls().Text(kStartTime).empty());
  EXPECT_FALSE(window.PanelControls().Text(kStopTime).empty());
  const QString lastTime = rows.data(rows.index(rows.Count() - 1, 0), Qt::DisplayRole).toString();
  EXPECT_EQ(lastTime.size(), 19) << lastTime.toStdString();
  Shoot("recording-list-en.png");

  // The graph shows the run in red.
  auto* tabs = static_cast<QTabBar*>(window.PanelControls().Widget(1025));
  tabs->setCurrentIndex(1);
  EXPECT_TRUE(window.GraphView().isVisible());
  EXPECT_TRUE(Button(window, kGraphCopy)->isVisible());
  EXPECT_FALSE(Button(window, kManual)->isVisible());
  PumpUntil([] { return false; }, std::chrono::milliseconds(200));
  EXPECT_GT(RedPixels(window.GraphView().grab().toImage()), 20);
  Shoot("recording-graph-en.png");
  tabs->setCurrentIndex(0);

  // Saved, cleared, opened again.
  const QString file = QString::fromStdString((folder_.Path() / "run").string());
  window.fileAnswer = [&](bool, const QString&) { return file; };
  Button(window, kSave)->click();
  EXPECT_EQ(window.windowTitle(), "Quorvia for RV7300s  Ver2.11 - [run.vdmm]");
  EXPECT_TRUE(window.Recording().saved);
  window.clearAnswer = [] { return ClearChoice::all; };
  Button(window, kClear)->click();
  EXPECT_EQ(rows.Count(), 0);
  EXPECT_EQ(window.windowTitle(), "Quorvia for RV7300s  Ver2.11");
  window.fileAnswer = [&](bool, const QString&) { return file + ".vdmm"; };
  window.OnOpen();
  EXPECT_EQ(window.Store().Size(), records);
  EXPECT_EQ(static_cast<std::size_t>(rows.Count()), records);
  EXPECT_EQ(rows.data(rows.index(rows.Count() - 1, 0), Qt::DisplayRole).toString(), lastTime);
  EXPECT_EQ(page.Text(kMainMax), maxLine);
  EXPECT_EQ(window.windowTitle(), "Quorvia for RV7300s  Ver2.11 - [run.vdmm]");

  // A damaged file leaves the recording on screen as it was.
  QFile damaged(file + "-damaged.vdmm");
  ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
  damaged.write(QByteArray("\xff\xfe\xff\x13Q\0u\0", 8));
  damaged.close();
  std::vector<std::u16string> boxes;
  window.Services().answer = [&](std::u16string_view text, MessageButtons) {
    boxes.emplace_back(text);
    return MessageAnswer::ok;
  };
  window.fileAnswer = [&](bool, const QString&) { return file + "-damaged.vdmm"; };
  window.OnOpen();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(window.Store().Size(), records);
  EXPECT_EQ(static_cast<std::size_t>(rows.Count()), records);

  // The CSV: header, titles and a line per record.
  window.fileAnswer = [&](bool, const QString&) { return file + ".csv"; };
  window.OnExportCsv();
  QFile csv(file + ".csv");
  ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
  const QList<QByteArray> lines = csv.readAll().split('\n');
  ASSERT_GT(lines.size(), static_cast<qsizetype>(records));
  EXPECT_TRUE(lines[lines.size() - 2].startsWith(QByteArray::number(static_cast<int>(records)) + ","));

  window.Services().answer = [](std::u16string_view, MessageButtons) { return MessageAnswer::yes; };
  window.reject();
  ASSERT_TRUE(PumpUntil([&] { return window.result() == QDialog::Accepted; }, std::chrono::seconds(5)));
}

// The clear dialog has a Cancel button that clears nothing.
TEST(ClearDialog, CancelClearsNothing) {
  for (const Language language : {Language::english, Language::japanese}) {
    QTimer::singleShot(0, [&] {
      QWidget* dialog = QApplication::activeModalWidget();
      ASSERT_NE(dialog, nullptr);
      QStringList texts;
      QPushButton* cancel = nullptr;
      for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        texts << button->text();
        if (button->text() ==
            (language == Language::japanese ? QStringLiteral("キャンセル") : QStringLiteral("Cancel")))
          cancel = button;
      }
      if (!cancel) {
        ADD_FAILURE() << "no Cancel among " << texts.join(", ").toStdString();
        static_cast<QDialog*>(dialog)->reject();
        return;
      }
      cancel->click();
    });
    EXPECT_EQ(AskClear(nullptr, language), ClearChoice::cancel);
  }
}

// Exit with a run that is not saved: "Save data?" offers Cancel, which
// goes back to the window with the run untouched, as a Save As that wrote
// nothing does; No ends the program and keeps the run's journal, in place
// of the one kept before, for the command line's recover.
TEST_F(RecordingWindowTest, AnUnsavedRunAtExitIsSavedKeptForRecoveryOrLeftAsItWas) {
  window_ = std::make_unique<CQM8000Dlg>();
  window_->show();
  ASSERT_TRUE(PumpUntil([&] { return Text(control::kMainValue).contains('.'); }, std::chrono::seconds(8)));
  CQM8000Dlg& window = *window_;
  ASSERT_TRUE(StartRecording(window));
  ASSERT_TRUE(PumpUntil([&] { return window.Store().Size() >= 2; }, std::chrono::seconds(10)));
  Button(window, kStop)->click();
  const std::size_t records = window.Store().Size();
  const std::filesystem::path journal = settingsFolder_ / kJournalFileName;
  const std::filesystem::path kept = settingsFolder_ / kDiscardedJournalFileName;
  ASSERT_TRUE(PumpUntil([&] { return std::filesystem::exists(journal); }, std::chrono::seconds(3)));
  {
    std::ofstream before(kept);
    before << "the run discarded before";
  }

  std::vector<MessageButtons> asked;
  MessageAnswer saveAnswer = MessageAnswer::cancel;
  window.Services().answer = [&](std::u16string_view text, MessageButtons buttons) {
    asked.push_back(buttons);
    return text == u"Save data?" ? saveAnswer : MessageAnswer::yes;
  };
  window.fileAnswer = [](bool, const QString&) { return QString(); };  // Save As cancelled
  for (const MessageAnswer answer : {MessageAnswer::cancel, MessageAnswer::yes}) {
    saveAnswer = answer;
    asked.clear();
    window.reject();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1], MessageButtons::yesNoCancel);
    EXPECT_TRUE(window.isVisible());
    EXPECT_NE(window.result(), QDialog::Accepted);
    EXPECT_EQ(window.Store().Size(), records);
    EXPECT_FALSE(window.Recording().saved);
    EXPECT_TRUE(std::filesystem::exists(journal));
    EXPECT_TRUE(Button(window, kStart)->isEnabled()) << "the window goes on";
  }

  saveAnswer = MessageAnswer::no;
  window.reject();
  ASSERT_TRUE(PumpUntil([&] { return window.result() == QDialog::Accepted; }, std::chrono::seconds(5)));
  EXPECT_FALSE(std::filesystem::exists(journal));
  ASSERT_TRUE(std::filesystem::exists(kept));
  EXPECT_EQ(ReadJournal(kept).recording.store.Size(), records);
}

// Records of the journal at `file`; -1 while it cannot be read whole.
long JournalRecords(const std::filesystem::path& file) {
  try {
    return static_cast<long>(ReadJournal(file).recording.store.Size());
  } catch (const std::exception&) {
    return -1;
  }
}

// Every other way of letting unsaved records go behaves as the exit does.
// File > Open's "Save data?": Cancel, or Yes with a Save As that wrote
// nothing, goes back without opening; No with no file chosen loses
// nothing; No and a file opened keep the run's journal as the last
// discarded run.  A confirmed All Clear keeps it too; and should that name
// be unusable, the journal is moved aside, not left where the next run's
// journal goes.
TEST_F(RecordingWindowTest, UnsavedRecordsLetGoAtOpenOrAllClearAreKeptForRecovery) {
  window_ = std::make_unique<CQM8000Dlg>();
  window_->show();
  ASSERT_TRUE(PumpUntil([&] { return Text(control::kMainValue).contains('.'); }, std::chrono::seconds(8)));
  CQM8000Dlg& window = *window_;
  auto recordRun = [&](std::size_t atLeast) {  // records in all
    ASSERT_TRUE(StartRecording(window));
    ASSERT_TRUE(PumpUntil([&] { return window.Store().Size() >= atLeast; }, std::chrono::seconds(10)));
    Button(window, kStop)->click();
  };
  const std::filesystem::path journal = settingsFolder_ / kJournalFileName;
  const std::filesystem::path kept = settingsFolder_ / kDiscardedJournalFileName;
  const QString other = QString::fromStdString((folder_.Path() / "other.vdmm").string());

  // A saved file to open, then an unsaved run appended to it.
  window.Services().answer = [](std::u16string_view, MessageButtons) { return MessageAnswer::yes; };
  recordRun(2);
  const std::size_t inFile = window.Store().Size();
  window.fileAnswer = [&](bool, const QString&) { return other; };
  window.OnSaveAs();
  ASSERT_TRUE(window.Recording().saved);
  recordRun(inFile + 2);
  const std::size_t records = window.Store().Size();
  ASSERT_TRUE(
      PumpUntil([&] { return JournalRecords(journal) == static_cast<long>(records); }, std::chrono::seconds(3)));

  std::vector<MessageButtons> asked;
  MessageAnswer saveAnswer = MessageAnswer::cancel;
  window.Services().answer = [&](std::u16string_view text, MessageButtons buttons) {
    if (text == u"Save data?") asked.push_back(buttons);
    return text == u"Save data?" ? saveAnswer : MessageAnswer::yes;
  };
  std::vector<bool> dialogs;  // saving?
  QString chosen;
  window.fileAnswer = [&](bool save, const QString&) {
    dialogs.push_back(save);
    return chosen;
  };
  const struct {
    const char* what;
    MessageAnswer answer;
    std::vector<bool> dialogs;
  } stays[] = {{"Cancel", MessageAnswer::cancel, {}},
               {"Yes, Save As cancelled", MessageAnswer::yes, {true}},
               {"No, no file chosen", MessageAnswer::no, {false}}};
  for (const auto& c : stays) {
    SCOPED_TRACE(c.what);
    saveAnswer = c.answer;
    asked.clear();
    dialogs.clear();
    window.OnOpen();
    EXPECT_EQ(asked, std::vector<MessageButtons>{MessageButtons::yesNoCancel});
    EXPECT_EQ(dialogs, c.dialogs);
    EXPECT_EQ(window.Store().Size(), records);
    EXPECT_FALSE(window.Recording().saved);
    EXPECT_EQ(JournalRecords(journal), static_cast<long>(records));
    EXPECT_FALSE(std::filesystem::exists(kept));
  }
  saveAnswer = MessageAnswer::no;
  chosen = other;
  window.OnOpen();
  EXPECT_EQ(window.Store().Size(), inFile);
  EXPECT_TRUE(window.Recording().saved);
  EXPECT_FALSE(std::filesystem::exists(journal));
  EXPECT_EQ(JournalRecords(kept), static_cast<long>(records));

  // A confirmed All Clear, in place of the run kept before (a longer one).
  window.clearAnswer = [] { return ClearChoice::all; };
  recordRun(records + 2);
  const std::size_t cleared = window.Store().Size();
  Button(window, kClear)->click();
  EXPECT_EQ(window.Store().Size(), 0u);
  EXPECT_FALSE(std::filesystem::exists(journal));
  EXPECT_EQ(JournalRecords(kept), static_cast<long>(cleared));

  // The kept name taken by a folder.
  std::filesystem::remove(kept);
  std::filesystem::create_directory(kept);
  recordRun(2);
  const std::size_t aside = window.Store().Size();
  Button(window, kClear)->click();
  EXPECT_FALSE(std::filesystem::exists(journal));
  std::vector<std::filesystem::path> asides;
  for (const auto& entry : std::filesystem::directory_iterator(settingsFolder_)) {
    if (entry.path().filename().string().starts_with("recording-")) asides.push_back(entry.path());
  }
  ASSERT_EQ(asides.size(), 1u);
  EXPECT_EQ(JournalRecords(asides[0]), static_cast<long>(aside));
  recordRun(2);
  EXPECT_TRUE(PumpUntil([&] { return JournalRecords(journal) == static_cast<long>(window.Store().Size()); },
                        std::chrono::seconds(3)))
      << "the next run has a journal of its own";
  window.Services().answer = [](std::u16string_view text, MessageButtons) {
    return text == u"Save data?" ? MessageAnswer::no : MessageAnswer::yes;
  };
  window.reject();
  ASSERT_TRUE(PumpUntil([&] { return window.result() == QDialog::Accepted; }, std::chrono::seconds(5)));
}

// A run must not mix ranges: choosing another one in the range list ends
// it, and the meter is still asked for the new range.
TEST_F(RecordingWindowTest, ChoosingAnotherRangeStopsTheRun) {
  window_ = std::make_unique<CQM8000Dlg>();
  window_->Services().answer = [](std::u16string_view, MessageButtons) { return MessageAnswer::yes; };
  window_->show();
  CQM8000Dlg& window = *window_;
  auto* ranges = static_cast<QComboBox*>(window.PanelControls().Widget(control::kRangeList));
  ASSERT_TRUE(PumpUntil([&] { return ranges->count() > 2; }, std::chrono::seconds(8)));
  ASSERT_TRUE(StartRecording(window));
  const int other = ranges->currentIndex() == 1 ? 2 : 1;
  ranges->setCurrentIndex(other);
  emit ranges->activated(other);
  EXPECT_FALSE(window.Recording().IsRecording());
  EXPECT_TRUE(Button(window, kStart)->isEnabled());
  const auto rangeCommands = [&] {
    long count = 0;
    for (const HeardCommand& heard : meter_.Heard()) count += heard.command.starts_with(":CONF ");
    return count;
  };
  EXPECT_TRUE(PumpUntil([&] { return rangeCommands() == 1; }, std::chrono::seconds(5)))
      << "the meter is asked for the new range once";
}

// A journal that cannot be made (a folder holds its name) is told at once on
// the status line, with what it holds; the run goes on in memory.
TEST_F(RecordingWindowTest, AJournalThatCannotBeWrittenIsToldOnTheStatusLine) {
  window_ = std::make_unique<CQM8000Dlg>();
  window_->show();
  ASSERT_TRUE(PumpUntil([&] { return Text(control::kMainValue).contains('.'); }, std::chrono::seconds(8)));
  std::filesystem::create_directories(settingsFolder_ / kJournalFileName);  // after the start's look for a left one
  CQM8000Dlg& window = *window_;
  ASSERT_TRUE(StartRecording(window));
  const QLabel* line = nullptr;
  for (QLabel* label : window.findChildren<QLabel*>()) {
    if (label->accessibleName() == QStringLiteral("events")) line = label;
  }
  ASSERT_NE(line, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return line->text().contains(QStringLiteral("The journal cannot be written")); },
                        std::chrono::seconds(5)))
      << line->text().toStdString();
  EXPECT_TRUE(line->text().contains(QStringLiteral("It holds 0 records"))) << line->text().toStdString();
  ASSERT_TRUE(PumpUntil([&] { return window.Store().Size() >= 2; }, std::chrono::seconds(10)))
      << "the run goes on in memory";
  Button(window, kStop)->click();
  Shoot("journal-unwritable.png");
}

}  // namespace
