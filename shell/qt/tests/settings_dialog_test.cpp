// The settings dialog: its pages, its checks on OK, Cancel, and what the
// main window does with the result.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include "base/models.h"
#include "live/headless_window.h"
#include "settings/settings_controls.h"
#include "shell/qt/settings_dialog.h"
#include "shell/qt/tests/window_fixture.h"

namespace {

using namespace settings_control;

// The dialog is declared last, so it is built after, and destroyed before, the HeadlessWindow and
// the settings objects it is given. Every Open reuses this one dialog.
class SettingsDialogTest : public testing::Test {
 protected:
  // Prepare runs before show, so the pages are filled from the opening's ports, model and flags
  // before the window appears.
  void Open(SettingsOpening opening, Language language = Language::english) {
    dialog_.Prepare(opening, language);
    dialog_.show();
    QApplication::processEvents();  // the window's own first focus comes before the test's actions
  }
  // Offers two ports, COM3 under 3 and COM7 under 7, with the meter of the given model and no
  // recording. Tests flip the two flags through the .connected and .recording fields.
  SettingsOpening Connected(int model) {
    return {{{u"USB Serial (COM3)", 3}, {u"USB Serial (COM7)", 7}}, true, model, false, {2026, 12, 10, 9, 0, 0}};
  }
  // Each of these casts is unchecked, so an id must name a widget of that kind.
  QWidget* At(int id) { return dialog_.DialogControls().Widget(id); }
  QLineEdit* Edit(int id) { return static_cast<QLineEdit*>(At(id)); }
  QAbstractButton* Button(int id) { return static_cast<QAbstractButton*>(At(id)); }
  QComboBox* List(int id) { return static_cast<QComboBox*>(At(id)); }
  // setText sends no key events, so nothing checks the text while it is typed. The checks happen
  // only at accept.
  void Type(int id, const QString& text) { Edit(id)->setText(text); }
  // setCurrentIndex alone does not emit activated, which Qt raises only for user choices. Emitting
  // it by hand makes the dialog react as if the user had chosen the item.
  void Choose(int id, int index) {
    List(id)->setCurrentIndex(index);
    emit List(id)->activated(index);
  }
  // The first three arguments are box ids and the last three are the values written into them, in
  // hours, minutes, seconds order.
  void SetClock(int hours, int minutes, int seconds, int h, int m, int s) {
    for (const auto& [id, value] : {std::pair{hours, h}, std::pair{minutes, m}, std::pair{seconds, s}}) {
      Type(id, QString::number(value));
    }
  }
  // Gives an empty string when no box has been shown yet, so a test can compare it without
  // checking the count first.
  std::u16string LastBox() const {
    const auto boxes = boxes_.Boxes();
    return boxes.empty() ? std::u16string() : boxes.back();
  }
  int CurrentPage() { return static_cast<QTabBar*>(At(kTabs))->currentIndex(); }

  HeadlessWindow boxes_;
  Settings settings_;
  SharedMeterSettings meter_;
  OwnSettings own_;
  CDlgInit dialog_{nullptr, boxes_, settings_, meter_, own_};
};

TEST_F(SettingsDialogTest, AnIntervalOfZeroIsRefusedWithTheSecondsBoxInFocus) {
  settings_.comPort = 7;
  // With comPort 7, the list shows the COM7 entry, whose text starts with a blank. A zero interval
  // is then refused on OK.
  Open(Connected(kRv7361));
  EXPECT_EQ(List(kPortList)->currentText(), " COM7") << "the stored port is chosen";
  SetClock(kIntervalHours, kIntervalMinutes, kIntervalSeconds, 0, 0, 0);
  dialog_.accept();
  EXPECT_EQ(LastBox(), u"Please enter more than or equal to 1 sec.");
  EXPECT_NE(dialog_.result(), QDialog::Accepted);
  EXPECT_EQ(CurrentPage(), kRecordPage);
  EXPECT_EQ(dialog_.focusWidget(), At(kIntervalSeconds));
  EXPECT_EQ(Edit(kIntervalSeconds)->selectedText(), "0");
}

// Interval 0:01:00 against record time 0:00:30 takes two paths. Under a data-count total the
// record time is silently raised to 0:01:00. Under a record-time total a message is shown instead.
TEST_F(SettingsDialogTest, TheRecordTimeAgainstTheInterval) {
  Open(Connected(kRv7361));
  // A data-count total: a record time shorter than the interval becomes the interval.
  SetClock(kIntervalHours, kIntervalMinutes, kIntervalSeconds, 0, 1, 0);
  SetClock(kRecordHours, kRecordMinutes, kRecordSeconds, 0, 0, 30);
  dialog_.accept();
  EXPECT_EQ(dialog_.result(), QDialog::Accepted);
  EXPECT_TRUE(boxes_.Boxes().empty());
  EXPECT_EQ(std::tie(settings_.recordHours, settings_.recordMinutes, settings_.recordSeconds),
            std::make_tuple(0, 1, 0));

  // A record-time total: the message instead.  The data count box, out of
  // reach now, goes back to its value at opening when it is not a count.
  Open(Connected(kRv7361));
  // 2000000 is above the 1048576 limit, so switching to the record-time total puts the box back to
  // its opening value.
  Type(kDataCount, "2000000");
  Button(kRecordTimeTotal)->click();
  EXPECT_EQ(Edit(kDataCount)->text(), QString::number(settings_.dataCount));
  EXPECT_EQ(settings_.totalMode, 1);
  EXPECT_FALSE(Edit(kDataCount)->isEnabled());
  SetClock(kRecordHours, kRecordMinutes, kRecordSeconds, 0, 0, 30);
  // The earlier accept left the result Accepted, and Open does not reset it. Without this line,
  // the refusal below could not be told from the earlier success.
  dialog_.setResult(QDialog::Rejected);
  dialog_.accept();
  EXPECT_EQ(LastBox(), u"Please set the record time longer than the time interval.");
  EXPECT_NE(dialog_.result(), QDialog::Accepted);
  // Equal is long enough.
  SetClock(kRecordHours, kRecordMinutes, kRecordSeconds, 0, 1, 0);
  dialog_.accept();
  EXPECT_EQ(dialog_.result(), QDialog::Accepted);
}

// The message language follows the Language given to Open, and the focus goes to the refused box
// each time. The accepted ranges are 0 to 99 for minutes and 1 to 1048576 for the data count. An
// empty box gets the plain integer message.
TEST_F(SettingsDialogTest, NumbersAreCheckedWithTheSystemsMessages) {
  const struct {
    int id;
    QString typed;
    std::u16string message;
    Language language;
  } cases[] = {{kIntervalHours, "abc", u"Enter an integer.", Language::english},
               {kIntervalMinutes, "100", u"Enter an integer between 0 and 99.", Language::english},
               {kDataCount, "0", u"Enter an integer between 1 and 1048576.", Language::english},
               {kDataCount, "1048577", u"1 から 1048576 までの整数を入力してください。", Language::japanese},
               {kIntervalSeconds, "", u"整数を入力してください。", Language::japanese}};
  for (const auto& c : cases) {
    Open(Connected(kRv7361), c.language);
    Type(c.id, c.typed);
    dialog_.accept();
    EXPECT_EQ(LastBox(), c.message) << c.typed.toStdString();
    EXPECT_EQ(dialog_.focusWidget(), At(c.id));
    // Rejecting before the next Open keeps one case's typed value out of the next.
    dialog_.reject();
  }
  // A data count within its range, with blanks around it, passes.
  Open(Connected(kRv7361));
  // Surrounding blanks are stripped, so " 250 " is stored as 250.
  Type(kDataCount, " 250 ");
  dialog_.accept();
  EXPECT_EQ(settings_.dataCount, 250);
}

TEST_F(SettingsDialogTest, TheCommaIsNeverBothTheDecimalSymbolAndTheSeparator) {
  Open(Connected(kRv7361));
  // Each radio writes settings_ at once. A comma decimal moves the separator to semicolon, giving
  // (1, 1). A comma separator moves the decimal back to period, giving (0, 0).
  Button(kDecimalComma)->click();
  EXPECT_TRUE(Button(kSeparatorSemicolon)->isChecked());
  EXPECT_FALSE(Button(kSeparatorComma)->isChecked());
  EXPECT_EQ(std::tie(settings_.decimalSymbol, settings_.listSeparator), std::make_tuple(1, 1));
  Button(kSeparatorComma)->click();
  EXPECT_TRUE(Button(kDecimalPeriod)->isChecked());
  EXPECT_FALSE(Button(kDecimalComma)->isChecked());
  EXPECT_EQ(std::tie(settings_.decimalSymbol, settings_.listSeparator), std::make_tuple(0, 0));
}

TEST_F(SettingsDialogTest, WhatCanBeChangedFollowsTheMeterAndTheRecording) {
  // Collects isEnabled for each id in order, so a whole group is compared in one EXPECT.
  auto enabled = [&](std::initializer_list<int> ids) {
    std::vector<bool> states;
    for (const int id : ids) states.push_back(At(id)->isEnabled());
    return states;
  };
  const std::initializer_list<int> rv736x = {kContinuityList, kDiodeList, kDbmList};
  SettingsOpening none = Connected(kRv7361);
  none.connected = false;
  Open(none);
  // The continuity, diode and dBm lists need a connected kRv7361. The passband list needs a
  // kRv7341.
  EXPECT_EQ(enabled(rv736x), std::vector<bool>(3, false));
  EXPECT_FALSE(At(kPassbandList)->isEnabled());
  Open(Connected(kRv7361));
  EXPECT_EQ(enabled(rv736x), std::vector<bool>(3, true));
  EXPECT_FALSE(At(kPassbandList)->isEnabled());
  Open(Connected(kRv7341));
  EXPECT_EQ(enabled(rv736x), std::vector<bool>(3, false));
  EXPECT_TRUE(At(kPassbandList)->isEnabled());
  // MeterAvailable(false, 6) simulates the meter going away while the dialog is open; the passband
  // list must then turn off.
  dialog_.Core().MeterAvailable(false, 6);
  EXPECT_FALSE(At(kPassbandList)->isEnabled()) << "a disconnect while open";

  SettingsOpening recording = Connected(kRv7361);
  recording.recording = true;
  // During a recording, the port list and every record page control are disabled. kFast stays
  // hidden in every opening.
  Open(recording);
  const auto record =
      enabled({kPortList, kNormal, kIntervalHours, kIntervalMinutes, kIntervalSeconds, kDataCountTotal, kDataCount,
               kRecordTimeTotal, kRecordHours, kRecordMinutes, kRecordSeconds, kTimeDisplayList});
  EXPECT_EQ(record, std::vector<bool>(record.size(), false));
  EXPECT_FALSE(At(kFast)->isVisible()) << "the fast interval is never offered";
}

// The program's own setting on the record page: on by default, named in
// both languages, at hand also during a recording (the running one goes by
// it when it loses its meter), and taken by OK.
TEST_F(SettingsDialogTest, TheRecordingGoesOnAfterAReconnectionUnlessUnchecked) {
  SettingsOpening recording = Connected(kRv7361);
  recording.recording = true;
  // The Japanese label is checked first. The English one is checked after a reject and a second
  // Open.
  Open(recording, Language::japanese);
  EXPECT_EQ(Button(kContinueAfterReconnection)->text(), QStringLiteral("再接続後も記録を続ける"));
  dialog_.reject();
  Open(recording);
  EXPECT_EQ(Button(kContinueAfterReconnection)->text(), "Continue the recording after reconnection");
  EXPECT_TRUE(Button(kContinueAfterReconnection)->isChecked());
  EXPECT_TRUE(Button(kContinueAfterReconnection)->isEnabled());
  // Unchecking and pressing OK writes false into own_. The next Open shows the box unchecked,
  // since it opens from own_.
  Button(kContinueAfterReconnection)->click();
  dialog_.accept();
  ASSERT_EQ(dialog_.result(), QDialog::Accepted);
  EXPECT_FALSE(own_.continueAfterReconnection);
  Open(Connected(kRv7361));
  EXPECT_FALSE(Button(kContinueAfterReconnection)->isChecked());
}

TEST_F(SettingsDialogTest, CancelPutsEveryPageBack) {
  settings_.comPort = 3;
  settings_.memoText = u"before";
  const Settings before = settings_;
  const MeterSettingChoices meterBefore = meter_.Choices();
  Open(Connected(kRv7361));
  // A change on every page, including the port (index 1 is COM7) and the meter lists.
  Button(kAutoConnect)->click();
  Choose(kPortList, 1);
  Choose(kContinuityList, 2);
  Choose(kDbmList, 15);
  Button(kRecordTimeTotal)->click();
  SetClock(kIntervalHours, kIntervalMinutes, kIntervalSeconds, 1, 2, 3);
  Choose(kTimeDisplayList, 1);
  for (const int id : {kCompanyOn, kTitleOn, kOperatorOn, kDateOn, kTempHumidOn, kMemoOn}) Button(id)->click();
  Button(kDateText)->click();
  Button(kDecimalComma)->click();
  Type(kMemo, "after");
  Button(kContinueAfterReconnection)->click();
  ASSERT_NE(settings_, before) << "the radios and check boxes change the settings at once";
  ASSERT_FALSE(own_.continueAfterReconnection);
  // Reject must restore settings_, own_ and the meter choices, and leave ChosenPort at the stored
  // 3.
  dialog_.reject();
  EXPECT_EQ(settings_, before);
  EXPECT_TRUE(own_.continueAfterReconnection);
  EXPECT_EQ(meter_.Choices().continuity, meterBefore.continuity);
  EXPECT_EQ(meter_.Choices().dbm, meterBefore.dbm);
  EXPECT_EQ(dialog_.Core().ChosenPort(), 3);
  // Opened again, the pages show the values as they were.
  Open(Connected(kRv7361));
  EXPECT_FALSE(Button(kRecordTimeTotal)->isChecked());
  EXPECT_EQ(Edit(kMemo)->text(), "before");
  EXPECT_EQ(List(kContinuityList)->currentIndex(), meterBefore.continuity);
}

TEST_F(SettingsDialogTest, Screenshots) {
  const char* folder = std::getenv("RV7300S_SCREENSHOTS");
  // Without RV7300S_SCREENSHOTS the test is skipped, not failed.
  if (!folder) GTEST_SKIP() << "RV7300S_SCREENSHOTS names the folder for the pictures";
  const char* pages[] = {"communication", "meter", "record", "save"};
  for (const Language language : {Language::english, Language::japanese}) {
    Open(Connected(kRv7361), language);
    for (int page = 0; page < 4; ++page) {
      dialog_.ShowPage(page);
      // Processing events lets the newly shown page be laid out and drawn before grab takes the
      // picture.
      QApplication::processEvents();
      const QString name =
          QString("%1/settings-%2-%3.png").arg(folder, pages[page], language == Language::japanese ? "ja" : "en");
      EXPECT_TRUE(dialog_.grab().save(name));
    }
    dialog_.reject();
  }
}

// The main window applies OK: meter settings reach the meter, the port
// choice and automatic connection take effect.
using SettingsWindowTest = WindowFixture;

TEST_F(SettingsWindowTest, MeterSettingsChangedInTheDialogReachTheMeter) {
  window_ = std::make_unique<CQM8000Dlg>();
  window_->Services().answer = [](std::u16string_view, MessageButtons) { return MessageAnswer::yes; };
  window_->show();
  ASSERT_TRUE(PumpUntil([&] { return Text(control::kMainValue).contains('.'); }, std::chrono::seconds(8)));
  // The hook stands in for the user in the dialog the window opens. An ASSERT inside choose leaves
  // only that lambda, so a disabled list does not end the test.
  window_->settingsAnswer = [](CDlgInit& dialog) {
    auto choose = [&](int id, int index) {
      auto* list = static_cast<QComboBox*>(dialog.DialogControls().Widget(id));
      ASSERT_TRUE(list->isEnabled());
      list->setCurrentIndex(index);
      emit list->activated(index);
    };
    choose(kContinuityList, 2);
    choose(kDiodeList, 4);
    choose(kDbmList, 3);
    // The click turns automatic connection off; it is on at a first start. The window should then
    // show the Monitor button.
    static_cast<QCheckBox*>(dialog.DialogControls().Widget(kAutoConnect))->click();
    dialog.accept();
  };
  window_->OpenSettings();
  // Only the dBm command is waited for. The continuity and diode commands are then expected to
  // have been heard once each.
  ASSERT_TRUE(PumpUntil([&] { return Heard(meter_, ":SYST:DBM 3") == 1; }, std::chrono::seconds(3)));
  EXPECT_EQ(Heard(meter_, ":SYST:CONDUCT 2"), 1);
  EXPECT_EQ(Heard(meter_, ":SYST:DIODE 4"), 1);
  EXPECT_EQ(window_->CurrentSettings().autoConnect, 0);
  EXPECT_TRUE(window_->PanelControls().Widget(control::kMonitorButton)->isVisible());
  // Written at once, not only at a clean exit: a crash from here on keeps it.
  Settings written;
  ASSERT_TRUE(ReadSettingsFile(settingsFolder_ / kSettingsFileName, written).settingsLoaded);
  EXPECT_EQ(written.autoConnect, 0);

  // Cancel sends nothing.
  const auto heard = meter_.Heard().size();
  window_->settingsAnswer = [](CDlgInit& dialog) {
    auto* list = static_cast<QComboBox*>(dialog.DialogControls().Widget(kDbmList));
    list->setCurrentIndex(0);
    emit list->activated(0);
    dialog.reject();
  };
  window_->OpenSettings();
  // There is no event to wait for, so a fixed 500 ms gives any wrongly sent command time to
  // arrive.
  PumpUntil([] { return false; }, std::chrono::milliseconds(500));
  for (std::size_t i = heard; i < meter_.Heard().size(); ++i) {
    EXPECT_NE(meter_.Heard()[i].command.rfind(":SYST:DBM", 0), 0u);
  }
  // The exit question is answered yes by the hook set at the start, so the window closes as
  // Accepted.
  window_->reject();
  ASSERT_TRUE(PumpUntil([&] { return window_->result() == QDialog::Accepted; }, std::chrono::seconds(5)));
}

}  // namespace
