/*
 * Edits a Settings value through a set of dialog controls, plus meter choices, port choice and the
 * program's own options. Open snapshots all of these before it fills the communication, meter,
 * record and save pages. While the dialog is open, OnClicked and OnSelection write each change
 * straight into the live values and keep radio pairs and dependent enables in step. OnOk reads
 * every number box and text box against the kNumberBoxes and kTextBoxes tables into a copy, fixes
 * or refuses a zero interval or a short record time, then commits the copy. OnCancel restores the
 * snapshot, so it relies on Open having run first.
 */
#include "settings/settings_dialog.h"

#include <algorithm>
#include <charconv>

#include "base/text_helpers.h"
#include "catalogue/catalogue.h"
#include "catalogue/catalogue_tables.h"
#include "catalogue/model_traits.h"
#include "settings/settings_controls.h"
#include "text/ui_text.h"

namespace {

using namespace settings_control;

// The record page's number boxes and their ranges.
struct NumberBox {
  int id;
  int low, high;
  // A pointer to a member of Settings: ShowRecordPage reads through it, and OnOk writes through it
  // into a working copy.
  std::int32_t Settings::*field;
};
// OnOk checks the boxes in this order and stops at the first refusal, so the focused box is the
// earliest bad one; the data count's upper bound is kMostRecords.
constexpr NumberBox kNumberBoxes[] = {
    {kIntervalHours, 0, 99, &Settings::intervalHours},     {kIntervalMinutes, 0, 99, &Settings::intervalMinutes},
    {kIntervalSeconds, 0, 99, &Settings::intervalSeconds}, {kDataCount, 1, kMostRecords, &Settings::dataCount},
    {kRecordHours, 0, 99, &Settings::recordHours},         {kRecordMinutes, 0, 99, &Settings::recordMinutes},
    {kRecordSeconds, 0, 99, &Settings::recordSeconds}};

// The save page's text boxes, their check boxes and their lengths.
struct TextBox {
  int id;
  int check;  // 0: none of its own
  int limit;
  std::u16string Settings::*field;
  // Null exactly where check is 0; code dereferences it only after testing check.
  std::int32_t Settings::*on;
};
// Limits count UTF-16 code units because TakeText compares string sizes; the date, temperature and
// humidity boxes rely on kDateOn and kTempHumidOn.
constexpr TextBox kTextBoxes[] = {{kCompany, kCompanyOn, 256, &Settings::companyText, &Settings::companyOn},
                                  {kTitle, kTitleOn, 256, &Settings::titleText, &Settings::titleOn},
                                  {kOperator, kOperatorOn, 256, &Settings::operatorText, &Settings::operatorOn},
                                  {kDate, 0, 64, &Settings::dateText, nullptr},
                                  {kTemperature, 0, 32, &Settings::temperatureText, nullptr},
                                  {kHumidity, 0, 32, &Settings::humidityText, nullptr},
                                  {kMemo, kMemoOn, 512, &Settings::memoText, &Settings::memoOn}};

// The number in a box as the system's integer check reads it: an optional
// sign and digits, blanks around them allowed.
std::optional<long long> IntegerIn(std::u16string_view text) {
  std::string ascii;
  for (const char16_t c : text) {
    // A non-ASCII unit, such as a full-width digit, rejects the whole text instead of being
    // narrowed.
    if (c > 0x7f) return std::nullopt;
    ascii += static_cast<char>(c);
  }
  const auto begin = ascii.find_first_not_of(" \t");
  const auto end = ascii.find_last_not_of(" \t");
  // Empty or all-blank text has no number; whenever begin is found, end is found too.
  if (begin == std::string::npos) return std::nullopt;
  std::size_t at = begin;
  // from_chars accepts a minus sign but not a plus, so a plus is skipped here; for example u"
  // +42\t" gives begin 1, end 3, at 2 and the value 42.
  if (ascii[at] == '+') ++at;
  long long value = 0;
  const char* last = ascii.data() + end + 1;
  const auto [stop, error] = std::from_chars(ascii.data() + at, last, value);
  // Every character up to the last non-blank must be consumed, so "1 2" fails, and a value too
  // large for long long also fails rather than counting as out of range.
  if (error != std::errc() || stop != last) return std::nullopt;
  return value;
}

// The system's standard texts of the checks; English where the interface is.
std::u16string NotAnInteger(Language language) { return std::u16string(Word(TextId::enterInteger, language)); }
std::u16string OutOfRange(Language language, int low, int high) {
  // Both bounds go into the message, for example 0 and 99 for the hour, minute and second boxes.
  return WordWith(TextId::enterIntegerBetween, language, {NumberText(low), NumberText(high)});
}
std::u16string TooLong(Language language, int limit) {
  return WordWith(TextId::enterNoMoreCharacters, language, {NumberText(limit)});
}

// What Cancel puts back: every value the pages edit.
template <typename Visit>
void ForEachEditedSetting(Visit visit) {
  // Two loops are needed because the integer members and the string members have different
  // member-pointer types and cannot share one initializer list; meter choices, own options and the
  // port choice are restored separately in OnCancel.
  for (auto member : {&Settings::autoConnect,
                      &Settings::baudIndex,
                      &Settings::intervalMode,
                      &Settings::totalMode,
                      &Settings::fastIntervalIndex,
                      &Settings::timeDisplayMode,
                      &Settings::intervalHours,
                      &Settings::intervalMinutes,
                      &Settings::intervalSeconds,
                      &Settings::dataCount,
                      &Settings::recordHours,
                      &Settings::recordMinutes,
                      &Settings::recordSeconds,
                      &Settings::companyOn,
                      &Settings::titleOn,
                      &Settings::operatorOn,
                      &Settings::dateOn,
                      &Settings::tempHumidOn,
                      &Settings::memoOn,
                      &Settings::dateMode,
                      &Settings::decimalSymbol,
                      &Settings::listSeparator}) {
    visit(member);
  }
  for (auto member : {&Settings::companyText, &Settings::titleText, &Settings::operatorText, &Settings::dateText,
                      &Settings::temperatureText, &Settings::humidityText, &Settings::memoText}) {
    visit(member);
  }
}

}  // namespace

void SettingsDialog::Relabel(Language language) {
  language_ = language;
  auto word = [language](TextId text) { return Word(text, language); };
  const std::pair<int, TextId> texts[] = {{kAutoConnect, TextId::automaticConnection},
                                          {kMeterGroup, TextId::meterChoice},
                                          {kPortLabel, TextId::comPortLabel},
                                          {kSpeedLabel, TextId::baudRateLabel},
                                          {kContinuityLabel, TextId::continuityThresholdLabel},
                                          {kDiodeLabel, TextId::diodeThresholdLabel},
                                          {kDbmLabel, TextId::dbmImpedanceLabel},
                                          {kPassbandLabel, TextId::filterPassbandLabel},
                                          {kIntervalGroup, TextId::timeInterval},
                                          {kNormal, TextId::normalInterval},
                                          {kFast, TextId::fastInterval},
                                          {kTotalGroup, TextId::totalGroup},
                                          {kDataCountTotal, TextId::bufferSizeLabel},
                                          {kRecordTimeTotal, TextId::recordTimeLabel},
                                          {kTimeDisplayLabel, TextId::timeDisplayModeLabel},
                                          {kCompanyOn, TextId::companyOn},
                                          {kTitleOn, TextId::titleOn},
                                          {kOperatorOn, TextId::operatorOn},
                                          {kDateOn, TextId::dateOn},
                                          {kDateAuto, TextId::dateAuto},
                                          {kDateText, TextId::dateText},
                                          {kTempHumidOn, TextId::tempHumidOn},
                                          {kMemoOn, TextId::memoOn},
                                          {kCsvGroup, TextId::csvSaveSetting},
                                          {kDecimalGroup, TextId::decimalSymbol},
                                          {kSeparatorGroup, TextId::listSeparator},
                                          {kDecimalPeriod, TextId::periodChoice},
                                          {kDecimalComma, TextId::commaChoice},
                                          {kSeparatorComma, TextId::commaChoice},
                                          {kSeparatorSemicolon, TextId::semicolonChoice},
                                          {kCancel, TextId::cancel}};
  for (const auto& [id, text] : texts) controls_.SetText(id, word(text));
  controls_.SetText(kContinueAfterReconnection, Word(TextId::continueAfterReconnection, language));
  controls_.SetText(kRv736xGroup, u"RV7361, RV7362");
  controls_.SetText(kOtherModelsGroup, u"RV7321, RV7322, RV7323, RV7324, RV7325, RV7326, RV7341");
  // Keeps the literal label below in step with the data count's upper bound, so changing
  // kMostRecords stops the build until the label is updated.
  static_assert(kMostRecords == 1048576, "the data count's label tells its range");
  controls_.SetText(kDataCountLabel, u"(1-1048576)");
  for (const int id : {kIntervalHoursLabel, kRecordHoursLabel}) controls_.SetText(id, u"h");
  for (const int id : {kIntervalMinutesLabel, kRecordMinutesLabel}) controls_.SetText(id, u"m");
  for (const int id : {kIntervalSecondsLabel, kRecordSecondsLabel}) controls_.SetText(id, u"s");
  // The time display list is rebuilt in the new language, so the selected index is read first and
  // selected again afterwards.
  const int timeDisplay = controls_.ListSelection(kTimeDisplayList);
  controls_.ClearList(kTimeDisplayList);
  controls_.AddListItem(kTimeDisplayList, word(TextId::realTimeClock));
  controls_.AddListItem(kTimeDisplayList, word(TextId::relativeTime));
  controls_.SelectListItem(kTimeDisplayList, timeDisplay);
}

void SettingsDialog::Open(const SettingsOpening& opening) {
  isOpen = true;
  // These snapshots, taken before any page is filled, are what OnCancel restores, and saved_ also
  // gives PutBack its values at opening.
  saved_ = settings_;
  savedMeter_ = meter_.Choices();
  savedOwn_ = own_;
  // Kept for the automatic date mode, which OnClicked applies later without asking for today's
  // date again.
  today_ = DateText(opening.today.year, opening.today.month, opening.today.day);

  // Communication.
  controls_.SetCheck(kAutoConnect, settings_.autoConnect != 0);
  FillPorts(opening.ports);
  // The port cannot be changed while a recording runs.
  controls_.Enable(kPortList, !opening.recording);
  controls_.ClearList(kSpeedList);
  controls_.AddListItem(kSpeedList, u" 9600bps");
  controls_.AddListItem(kSpeedList, u" 19200bps");
  // The stored speed is shown clamped to the two entries, but the list and its label are disabled.
  controls_.SelectListItem(kSpeedList, std::clamp(settings_.baudIndex, 0, 1));
  controls_.Enable(kSpeedList, false);
  controls_.Enable(kSpeedLabel, false);
  // Must follow FillPorts, which picks portChoice_ from settings_.comPort.
  savedPortChoice_ = portChoice_;

  // Meter.
  const std::pair<int, const std::vector<std::u16string_view>*> lists[] = {
      {kContinuityList, &ContinuityThresholds()}, {kDiodeList, &DiodeThresholds()}, {kDbmList, &DbmImpedances()}};
  for (const auto& [id, values] : lists) {
    controls_.ClearList(id);
    // Every list except the diode list gets an ohm sign after each value.
    const bool ohms = id != kDiodeList;
    for (const std::u16string_view value : *values) {
      controls_.AddListItem(id, u" " + std::u16string(value) + (ohms ? u"Ω" : u""));
    }
  }
  controls_.ClearList(kPassbandList);
  controls_.AddListItem(kPassbandList, u" 100Hz");
  controls_.AddListItem(kPassbandList, u" 500Hz");
  controls_.SelectListItem(kContinuityList, meter_.continuity);
  controls_.SelectListItem(kDiodeList, meter_.diode);
  controls_.SelectListItem(kDbmList, meter_.dbm);
  controls_.SelectListItem(kPassbandList, meter_.passband);
  MeterAvailable(opening.connected, opening.modelIndex);

  ShowRecordPage(opening.recording);
  ShowSavePage(opening.today);
}

void SettingsDialog::FillPorts(const std::vector<_COM_LIST>& ports) {
  // portChoice_ starts at the first entry, or -1 for an empty list, then moves to the entry
  // matching settings_.comPort; if the same port appears twice, the later entry wins.
  ports_ = ports;
  controls_.ClearList(kPortList);
  for (const _COM_LIST& entry : ports_) controls_.AddListItem(kPortList, u" COM" + NumberText(entry.port));
  portChoice_ = ports_.empty() ? -1 : 0;
  for (int i = 0; i < static_cast<int>(ports_.size()); ++i) {
    if (ports_[i].port == settings_.comPort) portChoice_ = i;
  }
  controls_.SelectListItem(kPortList, portChoice_);
}

void SettingsDialog::RefillPorts(const std::vector<_COM_LIST>& ports) {
  // The chosen port stays chosen when it is still there.
  const std::optional<int> chosen = ChosenPort();
  const std::int32_t comPort = settings_.comPort;
  if (chosen) settings_.comPort = *chosen;
  FillPorts(ports);
  settings_.comPort = comPort;
}

void SettingsDialog::MeterAvailable(bool connected, int modelIndex) {
  // When the dialog is disconnected, both groups are disabled; when connected, exactly one of the
  // two groups is enabled, decided by the model's traits.
  const bool thresholds = connected && ModelTraitsOf(modelIndex).thresholdSettings;
  for (const int id : {kContinuityLabel, kDiodeLabel, kDbmLabel, kContinuityList, kDiodeList, kDbmList}) {
    controls_.Enable(id, thresholds);
  }
  for (const int id : {kPassbandLabel, kPassbandList}) controls_.Enable(id, connected && !thresholds);
}

std::optional<int> SettingsDialog::ChosenPort() const {
  // Returns the port number, not the list index, and nullopt when nothing is chosen or the index
  // is beyond the current list.
  if (portChoice_ < 0 || portChoice_ >= static_cast<int>(ports_.size())) return std::nullopt;
  return ports_[portChoice_].port;
}

void SettingsDialog::EnableIntervalEdits(bool normal) {
  for (const int id : {kIntervalHours, kIntervalMinutes, kIntervalSeconds, kIntervalHoursLabel, kIntervalMinutesLabel,
                       kIntervalSecondsLabel}) {
    controls_.Enable(id, normal);
  }
  controls_.Enable(kFastList, !normal);
}

// Exactly one total is editable: the data count with its label, or the three record-time boxes
// with their labels.
void SettingsDialog::EnableTotalEdits(bool dataCount) {
  controls_.Enable(kDataCount, dataCount);
  controls_.Enable(kDataCountLabel, dataCount);
  for (const int id :
       {kRecordHours, kRecordMinutes, kRecordSeconds, kRecordHoursLabel, kRecordMinutesLabel, kRecordSecondsLabel}) {
    controls_.Enable(id, !dataCount);
  }
}

void SettingsDialog::ShowRecordPage(bool recording) {
  const Settings& s = settings_;
  // Stored values are shown even when they are out of range; only OnOk checks the ranges.
  for (const NumberBox& box : kNumberBoxes) controls_.SetText(box.id, NumberText(s.*box.field));
  controls_.ClearList(kFastList);
  // Nine entries, 0.1 to 0.9 seconds, at indexes 0 to 8, which matches the clamp below; the unit
  // word is always the Japanese one.
  for (int tenth = 1; tenth <= 9; ++tenth) {
    controls_.AddListItem(kFastList,
                          u" 0." + NumberText(tenth) + std::u16string(Word(TextId::secondUnit, Language::japanese)));
  }
  controls_.SelectListItem(kFastList, std::clamp(s.fastIntervalIndex, 0, 8));
  controls_.SelectListItem(kTimeDisplayList, std::clamp(s.timeDisplayMode, 0, 1));
  // Any intervalMode other than 1 counts as normal, just as any totalMode other than 1 counts as
  // data count.
  controls_.SetCheck(kFast, s.intervalMode == 1);
  controls_.SetCheck(kNormal, s.intervalMode != 1);
  EnableIntervalEdits(s.intervalMode != 1);
  controls_.SetCheck(kRecordTimeTotal, s.totalMode == 1);
  controls_.SetCheck(kDataCountTotal, s.totalMode != 1);
  EnableTotalEdits(s.totalMode != 1);
  // Also while recording: the running recording goes by it when it loses its meter.
  controls_.SetCheck(kContinueAfterReconnection, own_.continueAfterReconnection);
  // These calls come after the enables above, so while recording they override them.
  if (recording) {
    for (const int id :
         {kNormal, kIntervalHours, kIntervalMinutes, kIntervalSeconds, kFast, kFastList, kDataCountTotal, kDataCount,
          kRecordTimeTotal, kRecordHours, kRecordMinutes, kRecordSeconds, kTimeDisplayList}) {
      controls_.Enable(id, false);
    }
  }
  // The fast interval is reached only through a file that holds it.
  controls_.Enable(kFast, false);
  controls_.Enable(kFastList, false);
  controls_.Show(kFast, false);
  controls_.Show(kFastList, false);
}

void SettingsDialog::ShowSavePage(const CalendarTime& today) {
  Settings& s = settings_;
  for (const TextBox& box : kTextBoxes) {
    controls_.LimitText(box.id, box.limit);
    controls_.SetText(box.id, s.*box.field);
    // Boxes with their own check box are enabled only while it is on; the others are enabled
    // further down.
    if (box.check) {
      controls_.SetCheck(box.check, s.*box.on != 0);
      controls_.Enable(box.id, s.*box.on != 0);
    }
  }
  controls_.SetCheck(kDateOn, s.dateOn != 0);
  controls_.SetCheck(kTempHumidOn, s.tempHumidOn != 0);
  if (s.dateMode == 1) {
    controls_.SetCheck(kDateText, true);
    controls_.SetCheck(kDateAuto, false);
    controls_.Enable(kDate, true);
  } else {
    controls_.SetCheck(kDateAuto, true);
    controls_.SetCheck(kDateText, false);
    // Automatic mode overwrites the stored date text with today's date in settings_; OnCancel
    // still restores the earlier text, because saved_ was taken before this.
    s.dateText = DateText(today.year, today.month, today.day);
    controls_.SetText(kDate, s.dateText);
    controls_.Enable(kDate, false);
  }
  // With dates off, the radios and the box are all disabled; with dates on, kDate keeps the enable
  // that dateMode gave it above.
  if (!s.dateOn) {
    for (const int id : {kDateAuto, kDateText, kDate}) controls_.Enable(id, false);
  } else {
    controls_.Enable(kDateAuto, true);
    controls_.Enable(kDateText, true);
  }
  controls_.Enable(kTemperature, s.tempHumidOn != 0);
  controls_.Enable(kHumidity, s.tempHumidOn != 0);
  const bool comma = s.decimalSymbol == 1;
  controls_.SetCheck(comma ? kDecimalComma : kDecimalPeriod, true);
  controls_.SetCheck(comma ? kDecimalPeriod : kDecimalComma, false);
  // A comma decimal symbol forces the semicolon separator: decimalSymbol 1 with listSeparator 0
  // becomes listSeparator 1 in settings_.
  if (s.listSeparator == 1 || comma) s.listSeparator = 1;
  const bool semicolon = s.listSeparator == 1;
  controls_.SetCheck(semicolon ? kSeparatorSemicolon : kSeparatorComma, true);
  controls_.SetCheck(semicolon ? kSeparatorComma : kSeparatorSemicolon, false);
}

// A box whose number is out of its range goes back to its value at opening
// when it is disabled, so that a box the user cannot reach never fails OK.
void SettingsDialog::PutBack(int id, int low, int high, int openingValue) {
  const std::optional<long long> value = IntegerIn(controls_.Text(id));
  // Unparsable text is treated like an out-of-range value, while a valid number is left as typed.
  if (!value || *value < low || *value > high) controls_.SetText(id, NumberText(openingValue));
}

void SettingsDialog::OnClicked(int id) {
  // Each click writes into settings_ or own_ at once; OnCancel undoes these writes from the
  // snapshots taken at Open.
  Settings& s = settings_;
  auto radios = [&](int on, int off) {
    controls_.SetCheck(on, true);
    controls_.SetCheck(off, false);
  };
  switch (id) {
    case kAutoConnect:
      s.autoConnect = controls_.Checked(kAutoConnect) ? 1 : 0;
      break;
    case kContinueAfterReconnection:
      own_.continueAfterReconnection = controls_.Checked(kContinueAfterReconnection);
      break;
    case kNormal:
    case kFast:
      s.intervalMode = id == kFast ? 1 : 0;
      radios(id, id == kFast ? kNormal : kFast);
      EnableIntervalEdits(s.intervalMode == 0);
      break;
    case kDataCountTotal:
      s.totalMode = 0;
      radios(kDataCountTotal, kRecordTimeTotal);
      EnableTotalEdits(true);
      // The record-time boxes are now disabled, so any bad value in them goes back to its opening
      // value; OnOk checks every number box, and without this a box the user cannot edit would
      // fail OK.
      PutBack(kRecordHours, 0, 99, saved_.recordHours);
      PutBack(kRecordMinutes, 0, 99, saved_.recordMinutes);
      PutBack(kRecordSeconds, 0, 99, saved_.recordSeconds);
      break;
    case kRecordTimeTotal:
      s.totalMode = 1;
      radios(kRecordTimeTotal, kDataCountTotal);
      EnableTotalEdits(false);
      // The data count box is now disabled; PutBack resets it in the same way.
      PutBack(kDataCount, 1, kMostRecords, saved_.dataCount);
      break;
    case kCompanyOn:
    case kTitleOn:
    case kOperatorOn:
    case kMemoOn:
      // Finds the text box that belongs to the clicked check box; only the four cases above reach
      // this loop.
      for (const TextBox& box : kTextBoxes) {
        if (box.check != id) continue;
        s.*box.on = controls_.Checked(id) ? 1 : 0;
        controls_.Enable(box.id, s.*box.on != 0);
      }
      break;
    case kDateOn:
      s.dateOn = controls_.Checked(kDateOn) ? 1 : 0;
      controls_.Enable(kDateAuto, s.dateOn != 0);
      controls_.Enable(kDateText, s.dateOn != 0);
      // The date box is editable only while dates are on and the typed-date mode is chosen.
      controls_.Enable(kDate, s.dateOn != 0 && s.dateMode == 1);
      break;
    case kTempHumidOn:
      s.tempHumidOn = controls_.Checked(kTempHumidOn) ? 1 : 0;
      controls_.Enable(kTemperature, s.tempHumidOn != 0);
      controls_.Enable(kHumidity, s.tempHumidOn != 0);
      break;
    case kDateAuto:
      s.dateMode = 0;
      radios(kDateAuto, kDateText);
      // Switching to automatic mode replaces any typed date with the date taken at Open.
      s.dateText = today_;
      controls_.SetText(kDate, s.dateText);
      controls_.Enable(kDate, false);
      break;
    case kDateText:
      s.dateMode = 1;
      radios(kDateText, kDateAuto);
      controls_.Enable(kDate, true);
      break;
    // The comma is never both the decimal symbol and the separator.
    case kDecimalPeriod:
      s.decimalSymbol = 0;
      radios(kDecimalPeriod, kDecimalComma);
      break;
    case kDecimalComma:
      s.decimalSymbol = 1;
      radios(kDecimalComma, kDecimalPeriod);
      // Choosing the comma as decimal symbol moves the separator to the semicolon if it was the
      // comma.
      if (s.listSeparator == 0) {
        s.listSeparator = 1;
        radios(kSeparatorSemicolon, kSeparatorComma);
      }
      break;
    case kSeparatorComma:
      s.listSeparator = 0;
      radios(kSeparatorComma, kSeparatorSemicolon);
      // Choosing the comma as separator moves the decimal symbol back to the period if it was the
      // comma.
      if (s.decimalSymbol == 1) {
        s.decimalSymbol = 0;
        radios(kDecimalPeriod, kDecimalComma);
      }
      break;
    case kSeparatorSemicolon:
      s.listSeparator = 1;
      radios(kSeparatorSemicolon, kSeparatorComma);
      break;
    default:
      break;
  }
}

void SettingsDialog::OnSelection(int id) {
  const int selected = controls_.ListSelection(id);
  // A negative selection, meaning none, is ignored, so no field ever stores -1 from here.
  if (selected < 0) return;
  switch (id) {
    case kPortList:
      portChoice_ = selected;
      break;
    case kSpeedList:
      settings_.baudIndex = selected;
      break;
    case kContinuityList:
      meter_.continuity = selected;
      break;
    case kDiodeList:
      meter_.diode = selected;
      break;
    case kDbmList:
      meter_.dbm = selected;
      break;
    case kPassbandList:
      meter_.passband = selected;
      break;
    default:
      break;
  }
}

void SettingsDialog::Refuse(int page, int id, std::u16string_view message) {
  // The dialog shows the page that holds the bad box before it warns and moves the focus there.
  shownPage = page;
  boxes_.Show(message, MessageIcon::warning);
  controls_.Focus(id);
}

bool SettingsDialog::TakeNumber(int id, int low, int high, std::int32_t& into) {
  // Text such as "abc" gets the integer message and "150" in an hour box gets the 0 to 99 message;
  // into is written only when both checks pass.
  const std::optional<long long> value = IntegerIn(controls_.Text(id));
  if (!value) {
    Refuse(kRecordPage, id, NotAnInteger(language_));
    return false;
  }
  if (*value < low || *value > high) {
    Refuse(kRecordPage, id, OutOfRange(language_, low, high));
    return false;
  }
  into = static_cast<std::int32_t>(*value);
  return true;
}

bool SettingsDialog::TakeText(int id, int limit, std::u16string& into) {
  std::u16string text = controls_.Text(id);
  // Length is counted in UTF-16 units, so a character outside the basic plane counts as two.
  if (static_cast<int>(text.size()) > limit) {
    Refuse(kSavePage, id, TooLong(language_, limit));
    return false;
  }
  into = std::move(text);
  return true;
}

bool SettingsDialog::OnOk() {
  Settings& s = settings_;
  // The record page; each box is checked before any value is taken.
  Settings taken = s;
  for (const NumberBox& box : kNumberBoxes) {
    // On the first bad box the working copy is dropped and settings_ stays as it was.
    if (!TakeNumber(box.id, box.low, box.high, taken.*box.field)) return false;
  }
  const int timeDisplay = controls_.ListSelection(kTimeDisplayList);
  if (timeDisplay >= 0) taken.timeDisplayMode = timeDisplay;
  const int fast = controls_.ListSelection(kFastList);
  if (fast >= 0) taken.fastIntervalIndex = fast;

  const std::int64_t interval = RecordingIntervalSeconds(taken);
  // A zero interval is refused in normal mode, after the numbers read so far have been committed
  // to settings_; in fast mode the interval seconds become 1 instead.
  if (interval == 0) {
    if (taken.intervalMode == 0) {
      s = taken;
      Refuse(kRecordPage, kIntervalSeconds, Word(TextId::intervalTooShort, language_));
      return false;
    }
    taken.intervalSeconds = 1;
  }
  const std::int64_t recordTime =
      std::int64_t{taken.recordHours} * 3600 + std::int64_t{taken.recordMinutes} * 60 + taken.recordSeconds;
  // The interval is recomputed here because it may have been raised to 1 second above. For
  // example, a record time of 0:0:5 with an interval of 0:0:10 gives 5 < 10: in record-time mode
  // this is refused, and in data-count mode the record time becomes the interval's hours, minutes
  // and seconds.
  if (recordTime < RecordingIntervalSeconds(taken)) {
    if (taken.totalMode == 1) {
      s = taken;
      shownPage = kRecordPage;
      boxes_.Show(Word(TextId::recordTimeTooShort, language_), MessageIcon::warning);
      return false;
    }
    taken.recordHours = taken.intervalHours;
    taken.recordMinutes = taken.intervalMinutes;
    taken.recordSeconds = taken.intervalSeconds;
  }

  // Text boxes are checked last, so a number error is reported before any text error; every text
  // box is read, whether it is enabled or not.
  for (const TextBox& box : kTextBoxes) {
    if (!TakeText(box.id, box.limit, taken.*box.field)) return false;
  }
  s = taken;
  isOpen = false;
  return true;
}

void SettingsDialog::OnCancel() {
  // Only the members listed in ForEachEditedSetting go back, so any other field of settings_ keeps
  // its current value.
  ForEachEditedSetting([&](auto member) { settings_.*member = saved_.*member; });
  meter_.continuity = savedMeter_.continuity;
  meter_.diode = savedMeter_.diode;
  meter_.dbm = savedMeter_.dbm;
  meter_.passband = savedMeter_.passband;
  // The own options and the port choice are restored whole, while the meter's four choices above
  // are copied one by one.
  own_ = savedOwn_;
  portChoice_ = savedPortChoice_;
  isOpen = false;
}
