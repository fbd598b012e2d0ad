/*
 * Renders a stored record into the texts of a live reading, and builds the other texts the record
 * pages show. RecordReading turns the main or sub fields of a record into a Reading;
 * StoredValueText and StoredUnit give its value and unit, and RenderRecord gathers them with the
 * time and label texts into a _READING_TEXT. RowOf then joins those texts into three list cells.
 * The statistics helpers and IntervalText build their lines from catalogue names and the settings.
 */
#include "recording/record_rendering.h"

#include <algorithm>
#include <string>

#include "base/text_helpers.h"
#include "catalogue/catalogue.h"
#include "catalogue/reading_decode.h"
#include "catalogue/value_format.h"
#include "recording/time_texts.h"
#include "text/text_id.h"

Reading RecordReading(const _RECORD_DATA& r, int modelIndex, bool sub) {
  const Family family = FamilyOf(modelIndex);
  const int function = sub ? r.subFunction : r.mainFunction;
  const int range = sub ? r.subRange : r.mainRange;
  // The count goes to StoredReading as its decimal digits, e.g. a count of -1234 as "-1234".
  const std::string count = std::to_string(sub ? r.subCount : r.mainCount);
  // Only a main reading with a non-negative function can be a temperature.
  const bool temperature = !sub && function >= 0 && IsTemperature(family, function);
  const int decimals = sub ? SubDecimals(modelIndex, function, range, r.peakOn != 0)
                           : MainDecimals(modelIndex, function, range, r.peakOn != 0);
  // Each display's text ignores the other display's blank bit.
  const int flags = r.flags & ~(sub ? record_flag::kMainBlank : record_flag::kSubBlank);
  // A temperature takes its TEMP unit setting as the selector; every other reading takes its PEAK
  // state.
  const int selector = temperature ? r.settingValue : r.peakOn;
  return StoredReading({modelIndex, count, decimals, u".", function, range, selector, flags, sub});
}

std::u16string StoredValueText(const _RECORD_DATA& r, int modelIndex, bool sub, std::u16string_view mark) {
  return ReadingText(RecordReading(r, modelIndex, sub), mark);
}

std::u16string StoredUnit(const _RECORD_DATA& r, int modelIndex, bool sub) {
  const Family family = FamilyOf(modelIndex);
  const RangeSetKind set = RangeSetFor(modelIndex, r.peakOn != 0);
  if (sub) {
    if (SubIsFrequency(modelIndex, r.subFunction)) return std::u16string(FrequencyUnit(family, r.subRange));
    return std::u16string(Unit(family, r.subFunction, set, r.subRange));
  }
  if (set == RangeSetKind::peak) return std::u16string(Unit(family, r.mainFunction, set, r.mainRange));
  // A temperature main reading with settingValue 1 takes its unit from the next range entry. For
  // example, mainRange 0 looks up range 1. The peak range set always uses the range as stored.
  const int f = IsTemperature(family, r.mainFunction) && r.settingValue == 1 ? 1 : 0;
  return std::u16string(Unit(family, r.mainFunction, set, r.mainRange + f));
}

namespace {

// The current-loop row is named by the record's own setting, not by the
// mode the meter happens to be in now.
std::u16string MainLabel(const _RECORD_DATA& r, int modelIndex) {
  const Family family = FamilyOf(modelIndex);
  const std::u16string_view shown = MainDisplayName(family, r.mainFunction, r.settingValue);
  // The short name is used when the display name for this function and setting is empty.
  return shown.empty() ? ShortName(family, r.mainFunction) : std::u16string(shown);
}

std::u16string SubLabel(const _RECORD_DATA& r, int modelIndex) {
  // A record without a sub reading gets this label, and RenderRecord leaves its sub value and unit
  // empty.
  if (!r.hasSub) return std::u16string(kNoSubDisplay);
  if (SubIsFrequency(modelIndex, r.subFunction)) return UiWord(TextId::frequencyShort);
  const Family family = FamilyOf(modelIndex);
  const std::u16string_view shown = SubDisplayName(family, r.subFunction);
  return shown.empty() ? ShortName(family, r.subFunction) : std::u16string(shown);
}

std::u16string Cell(std::u16string text) {
  // The length counts UTF-16 code units, so a 40-unit text keeps its first 31.
  if (text.size() > 31) text.resize(31);
  return text;
}

}  // namespace

std::u16string TimeText(const CDateTime& time, const RenderContext& context) {
  // Any mode other than 1 gives the real time.
  return context.timeDisplayMode == 1 ? RelativeTimeText(time, context.firstRecordTime) : RealTimeText(time);
}

_READING_TEXT RenderRecord(const _RECORD_DATA& r, const RenderContext& context) {
  _READING_TEXT text;
  text.text[_READING_TEXT::kTimeStamp] = TimeText(CDateTime(r.timeDate, CDateTime::Status(r.timeStatus)), context);
  text.text[_READING_TEXT::kMainValue] = StoredValueText(r, context.modelIndex, false, u".");
  text.text[_READING_TEXT::kMainUnit] = StoredUnit(r, context.modelIndex, false);
  text.text[_READING_TEXT::kMainFunction] = MainLabel(r, context.modelIndex);
  if (r.hasSub) {
    text.text[_READING_TEXT::kSubValue] = StoredValueText(r, context.modelIndex, true, u".");
    text.text[_READING_TEXT::kSubUnit] = StoredUnit(r, context.modelIndex, true);
  }
  text.text[_READING_TEXT::kSubFunction] = SubLabel(r, context.modelIndex);
  text.value[_READING_TEXT::kSubPresent] = r.hasSub ? 1 : 0;
  return text;
}

RowTexts RowOf(const _READING_TEXT& t) {
  using T = _READING_TEXT;
  // Parts are joined by single spaces, so a record without a sub reading gets a sub cell of its
  // label followed by two spaces.
  return {Cell(t.text[T::kTimeStamp]),
          Cell(t.text[T::kMainFunction] + u" " + t.text[T::kMainValue] + u" " + t.text[T::kMainUnit]),
          Cell(t.text[T::kSubFunction] + u" " + t.text[T::kSubValue] + u" " + t.text[T::kSubUnit])};
}

std::u16string StatisticsLabel(int modelIndex, int function, bool sub) {
  if (sub && SubIsFrequency(modelIndex, function)) return UiWord(TextId::frequency);
  return LongName(FamilyOf(modelIndex), function);
}

std::u16string StatisticsLine(std::u16string_view timeText, std::u16string_view label, std::u16string_view valueText) {
  // An empty value gives an empty line, not a line with only the time and label.
  if (valueText.empty()) return {};
  std::u16string line(timeText);
  line += u"    ";
  line += label;
  line += u" ";
  line += valueText;
  return line;
}

std::u16string IntervalText(const Settings& s) {
  std::u16string text;
  if (s.intervalMode == 1) {
    // The fast interval: (fastIntervalIndex + 1) tenths of a second, at least one.
    const std::int64_t tenths = std::max<std::int64_t>(1, std::int64_t{s.fastIntervalIndex} + 1);
    AppendNumber(text, tenths / 10);
    text += u'.';
    AppendNumber(text, tenths % 10);
    return text + u's';
  }
  const std::pair<std::int32_t, char16_t> parts[] = {
      {s.intervalHours, u'h'}, {s.intervalMinutes, u'm'}, {s.intervalSeconds, u's'}};
  // Zero parts are skipped, so 1 h, 0 min and 30 s give "1h 30s".
  for (const auto& [value, unit] : parts) {
    if (value == 0) continue;
    if (!text.empty()) text += u' ';
    AppendNumber(text, value);
    text += unit;
  }
  return text.empty() ? u"0s" : text;
}
