#include "catalogue/reading_decode.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <span>
#include <string>

#include "base/text_helpers.h"
#include "base/utf16.h"
#include "catalogue/catalogue.h"
#include "catalogue/model_traits.h"
#include "catalogue/reading.h"
#include "link/commands.h"
#include "text/text_id.h"

namespace {

// No meter has a range number beyond this; a garbled one must not overflow
// the adjustments that follow.
constexpr int kRangeNumberLimit = 1000;

int RangeNumberOf(std::string_view text) {
  return std::clamp<std::int32_t>(IntegerOf(text), -kRangeNumberLimit, kRangeNumberLimit);
}

void Substitute(std::u16string& text, std::span<const TextRename> list) {
  for (const TextRename& s : list) ReplaceAll(text, s.from, s.to);
}

// Every model's CLAMP PEAK ranges reach three times their token.
constexpr TextRename kPeakEveryModel[] = {
    {u"CLAMP,500", u"CLAMP,1500"}, {u"CLAMP,200", u"CLAMP,600"}, {u"CLAMP,100", u"CLAMP,300"},
    {u"CLAMP,50", u"CLAMP,150"},   {u"CLAMP,20", u"CLAMP,60"},   {u"CLAMP,10", u"CLAMP,30"},
};

void SubstitutePeak(int modelIndex, std::u16string& text) {
  Substitute(text, ModelTraitsOf(modelIndex).peakRangeNames);
  Substitute(text, kPeakEveryModel);
}

// A measurement reply: display text, count, range number.  A field that
// reaches 31 characters without a comma, and the fields after it, read as
// "0", "0", "100"; so do missing fields.
std::array<std::string, 3> SplitMeasurement(std::string_view reply) {
  std::array<std::string, 3> fields = {"0", "0", "100"};
  std::size_t at = 0;
  for (std::string& field : fields) {
    if (at > reply.size()) break;
    const std::size_t comma = reply.find(',', at);
    const std::size_t end = comma == std::string_view::npos ? reply.size() : comma;
    if (end - at >= 31) break;
    field = std::string(reply.substr(at, end - at));
    at = end + 1;
    if (comma == std::string_view::npos) {
      at = reply.size() + 1;
    }
  }
  return fields;
}

bool StartsWithAuto(Family family, int row) { return RangeName(family, row, RangeSetKind::normal, 0) == u"Auto"; }

// Whether a reading's range column is one the meter measures in: not the
// "Auto" entry (where range number -1 lands), not before the row's first
// column, not past its units.
bool IsMeasuringRange(Family family, int row, int column) {
  const int units = static_cast<int>(RangeSetOf(family, row, RangeSetKind::normal).units.size());
  return column >= (StartsWithAuto(family, row) ? 1 : 0) && column < units;
}

// What a reading reply says.  Under peak hold it is one number; otherwise
// display text, count and range number.
struct ReadingFields {
  std::string shown;   // the text shown: the display text, later maybe the count
  std::string digits;  // the display text, whose digits place the decimal mark
  std::string countText;
  std::int32_t count = 0;
  int rangeNumber = 0;
};

ReadingFields ReadFields(std::string_view reply, bool peak) {
  if (peak) return {std::string(reply), std::string(reply), std::string(reply), IntegerOf(reply), 0};
  auto [display, countText, rangeText] = SplitMeasurement(reply);
  return {display, display, countText, IntegerOf(countText), RangeNumberOf(rangeText)};
}

DecodedValue NotFitting() {
  DecodedValue value;
  value.fits = false;
  return value;
}

// With REL off a reading of another range than the configured one shows
// nothing; one of the configured range shows its count.
void ShowCountOrBlank(ReadingFields& fields, bool sameRange) {
  if (sameRange) {
    fields.shown = fields.countText;
  } else {
    fields.shown = std::to_string(kBlankCount);
    fields.count = kBlankCount;
  }
}

int TemperatureColumn(const _MONITOR_DATA& data) { return data.status[kStatusTemperatureUnit] == 1 ? 1 : 0; }

// How far a display reaches on the range of its value, in counts below and
// above zero.
struct Reach {
  std::int64_t below = 0;
  std::int64_t above = 0;
};

// A range the catalogue gives no full scale has still only the display's
// digits: four on the RV732X and RV734X, five on the RV736X.
std::int64_t FullScaleOr(Family family, std::string_view fullScale) {
  if (!fullScale.empty()) return IntegerOf(fullScale);
  return ReadingRulesOf(family).displayLimit;
}

Reach Symmetric(std::int64_t count) { return {count, count}; }

// REL shows the difference of two readings of the range.
Reach Relative(const Reach& reach) { return Symmetric(reach.below + reach.above); }

std::int64_t LargestCount(Family family, int row) {
  std::int64_t largest = 0;
  for (const std::string_view count : RangeSetOf(family, row, RangeSetKind::normal).counts) {
    largest = std::max(largest, FullScaleOr(family, count));
  }
  return largest;
}

// The counts the main display shows on the range of its reading: up to the
// full scale of the range, the configured one or, under REL, the one the
// reading names.
Reach MainReach(int modelIndex, const _MONITOR_DATA& data) {
  const Family family = FamilyOf(modelIndex);
  const int row = data.functionIndex;
  const bool rel = data.status[kStatusRel] != 0;
  const int range = rel ? data.fetchRangeIndex : data.rangeIndex;
  Reach reach;
  if (RangeSetFor(modelIndex, data.status[kStatusPeak] != 0) == RangeSetKind::peak) {
    reach = Symmetric(FullScaleOr(family, FullScaleCount(family, row, RangeSetKind::peak, data.rangeIndex)));
  } else if (!RowOverPattern(family, row).empty()) {
    // A row that shows dashes when over lists the limits of what it shows.
    reach = Symmetric(LargestCount(family, row));
  } else if (IsTemperature(family, row)) {
    // The count list holds each unit's positive full scale and negative limit.
    const int column = range + 2 * TemperatureColumn(data);
    reach = {FullScaleOr(family, FullScaleCount(family, row, RangeSetKind::normal, column + 1)),
             FullScaleOr(family, FullScaleCount(family, row, RangeSetKind::normal, column))};
  } else {
    reach = Symmetric(FullScaleOr(family, FullScaleCount(family, row, RangeSetKind::normal, range)));
  }
  return rel ? Relative(reach) : reach;
}

// The frequency counter shows the display's digits, relative or not.
Reach SubReach(int modelIndex, const _MONITOR_DATA& data) {
  const Family family = FamilyOf(modelIndex);
  const int row = data.subFunctionIndex;
  if (SubIsFrequency(modelIndex, row)) return Symmetric(FullScaleOr(family, {}));
  const bool rel = data.status[kStatusRel] != 0;
  const RangeSetKind set = data.status[kStatusPeak] != 0 ? RangeSetKind::peak : RangeSetKind::normal;
  const int range = rel ? data.subFetchRangeIndex : data.subRangeIndex;
  const Reach reach = Symmetric(FullScaleOr(family, FullScaleCount(family, row, set, range)));
  return rel ? Relative(reach) : reach;
}

// Whether a field of a reading reply is one the display shows: a marker
// (`open`: OPEN is one), or a count within its reach.  A number past what
// an int holds reads as the int's limit, which is past every reach.
bool Shows(std::string_view field, const Reach& reach, bool open) {
  const std::int64_t count = IntegerOf(field);
  if (count == kOverCount || count == -kOverCount || count == kBlankCount || (open && count == kOpenCount)) {
    return true;
  }
  return count >= -reach.below && count <= reach.above;
}

// Both the display text and the count of a reading whose value is shown.
bool ReadingFits(const ReadingFields& fields, const Reach& reach, bool open) {
  return Shows(fields.digits, reach, open) && Shows(fields.countText, reach, open);
}

// The main reading as the panel shows it.  Its over and blank patterns are
// those of the configured range; under REL its decimals and unit are those
// of the range the reading names (the unit not on the RV734X), and an over
// count shows its digits.
Reading MainReading(int modelIndex, const ReadingFields& fields, std::int32_t count, const _MONITOR_DATA& data) {
  const Family family = FamilyOf(modelIndex);
  const int row = data.functionIndex;
  const bool rel = data.status[kStatusRel] != 0;
  const RangeSetKind set = RangeSetFor(modelIndex, data.status[kStatusPeak] != 0);
  const int temperatureUnit = IsTemperature(family, row) ? TemperatureColumn(data) : 0;
  const ReadingPlace place{modelIndex, row, set, data.rangeIndex, temperatureUnit, false};
  ReadingScale scale = ScaleOf(place);
  if (rel) {
    scale.decimals = Decimals(family, row, set, data.fetchRangeIndex);
    if (ReadingRulesOf(family).relMainUnitFromReading && set == RangeSetKind::normal) {
      scale.unit = Unit(family, row, set, data.fetchRangeIndex + temperatureUnit);
    }
  }
  ReadingState state = ReadingState::value;
  if (data.mainOver && !rel) {
    state = ReadingState::over;
  } else if (data.mainBlank) {
    state = ReadingState::blank;
  } else if (data.mainOpen) {
    state = ReadingState::open;
  }
  return ReadingOf(place, scale, {state, count, fields.shown, fields.digits});
}

// The sub reading as the panel shows it: its range is the configured one,
// under REL the decimals (and on the RV736X the unit) of the range the
// reading names; the frequency display shows its dashes when over even
// under REL.
Reading SubReading(int modelIndex, const ReadingFields& fields, std::int32_t count, const _MONITOR_DATA& data) {
  const Family family = FamilyOf(modelIndex);
  const int row = data.subFunctionIndex;
  const bool rel = data.status[kStatusRel] != 0;
  const RangeSetKind set = RangeSetFor(modelIndex, data.status[kStatusPeak] != 0);
  const ReadingPlace place{modelIndex, row, set, data.subRangeIndex, 0, true};
  ReadingScale scale = ScaleOf(place);
  if (rel) {
    const ReadingPlace fetched{modelIndex, row, set, data.subFetchRangeIndex, 0, true};
    scale.decimals = ScaleOf(fetched).decimals;
    const bool unitFromReading = ReadingRulesOf(family).relSubUnitFromReading && row != -1;
    if (unitFromReading && set == RangeSetKind::normal) scale.unit = ScaleOf(fetched).unit;
  }
  ReadingState state = ReadingState::value;
  if (data.subOver && (!rel || row == -1)) {
    state = ReadingState::over;
  } else if (data.subBlank) {
    state = ReadingState::blank;
  }
  return ReadingOf(place, scale, {state, count, fields.shown, fields.digits});
}

}  // namespace

std::int32_t IntegerOf(std::string_view text) {
  const std::string copy(text);
  const long long value = std::strtoll(copy.c_str(), nullptr, 10);
  return static_cast<std::int32_t>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

std::u16string MainConfigurationText(int modelIndex, std::string_view reply, bool zeroTo20Seen, bool peak) {
  if (command::IsCommandError(reply)) return u"<Error>";
  std::u16string text = AsciiToUtf16(reply);
  constexpr TextRename kDiodeRanges[] = {
      {u"DIODE,2", u"DIODE,1.8"}, {u"DIODE,4", u"DIODE,3.6"}, {u"DIODE,1500", u"DIODE,1.5"}};
  Substitute(text, kDiodeRanges);
  Substitute(text, ModelTraitsOf(modelIndex).rangeNames);
  if (zeroTo20Seen) ReplaceAll(text, u"DC_4_20mA", u"DC_0_20mA");
  if (peak) SubstitutePeak(modelIndex, text);
  return text;
}

std::u16string SubConfigurationText(int modelIndex, std::string_view reply, bool peak) {
  if (command::IsCommandError(reply)) return std::u16string(kNoSubDisplay);
  std::u16string text = AsciiToUtf16(reply);
  if (peak) SubstitutePeak(modelIndex, text);
  return text;
}

DisplayNames NamesAndLabels(int modelIndex, const _MONITOR_DATA& data) {
  const Family family = FamilyOf(modelIndex);
  const int row = data.functionIndex;
  const int subRow = data.subFunctionIndex;
  const bool peak = data.status[kStatusPeak] != 0;
  DisplayNames names{LongName(family, row), ShortName(family, row), {}, {}, {}, {}};
  const std::u16string mainLabel = UiWord(TextId::mainLabel);
  const std::u16string subLabel = UiWord(TextId::subLabel);

  // What PEAK adds to the sub display's name.
  std::u16string_view subPeakSuffix;
  if (const FamilyReadingRules& rules = ReadingRulesOf(family); rules.labelsShown) {
    names.mainLabel = mainLabel;
    names.subLabel = subLabel;
    if (const std::u16string_view beside = SubDisplayName(family, row); !beside.empty()) {
      const std::u16string shown(MainDisplayName(family, row, 0));
      names.mainLong = names.mainShort = shown;
      names.mainLabel = mainLabel + u" " + shown;
      names.subLabel = subLabel + u"  " + std::u16string(beside);
    } else if (peak) {
      names.mainLong += rules.mainPeakSuffix;
      names.mainLabel = mainLabel + std::u16string(rules.mainPeakSuffix);
      names.subLabel = subLabel + u" " + std::u16string(rules.subPeakSuffix);
    }
    if (peak) subPeakSuffix = rules.subPeakSuffix;
  }

  if (!data.subPresent) {
    names.subLong = names.subShort = std::u16string(kNoSubDisplay);
  } else if (SubIsFrequency(modelIndex, subRow)) {
    names.subShort = UiWord(TextId::frequencyShort);
    names.subLong = UiWord(TextId::frequency);
  } else if (const std::u16string_view beside = SubDisplayName(family, subRow); !beside.empty()) {
    names.subLong = names.subShort = std::u16string(beside);
  } else {
    names.subShort = ShortName(family, subRow);
    names.subLong = LongName(family, row) + std::u16string(subPeakSuffix);
  }
  return names;
}

namespace {

// The model's own row whose reading shows whatever range it names.
bool IsAnyRangeRowOf(int modelIndex, std::string_view token) {
  const std::string_view own = ModelTraitsOf(modelIndex).anyRangeRow;
  return !own.empty() && token == own;
}

}  // namespace

DecodedValue DecodeMainReading(int modelIndex, std::string_view reply, _MONITOR_DATA& data, DisplayNames& names) {
  if (command::IsCommandError(reply)) return {false, std::u16string(kReadingError), {}, 0, true, {}};
  const Family family = FamilyOf(modelIndex);
  const int row = data.functionIndex;
  const std::string_view token = FunctionToken(family, row);
  const bool rel = data.status[kStatusRel] != 0;
  const bool peak = data.status[kStatusPeak] != 0;

  ReadingFields fields = ReadFields(reply, peak);
  if (!peak) {
    int rangeNumber = fields.rangeNumber;
    const RowReadingRule* rule = RuleOf(family, row);
    if (rule && rule->namedByRangeNumber) {
      // The meter picks AC or DC itself; its range number tells which.
      const std::u16string_view kind = rangeNumber != 0 ? u"Auto ACV" : u"Auto DCV";
      names.mainLong = names.mainShort = std::u16string(kind);
      names.mainLabel = UiWord(TextId::mainLabel) + u" " + std::u16string(kind);
      rangeNumber = 0;
    }
    const int fetched = ColumnOfRangeNumber(family, row, rangeNumber);
    data.fetchRangeIndex = fetched;
    // A reading placed in no range has no unit or decimals to show it with.
    const bool placed = IsMeasuringRange(family, row, fetched);
    const bool used = rel ? placed
                          : (placed && data.rangeIndex == fetched) || (rule && rule->countedInAnyRange) ||
                                IsAnyRangeRowOf(modelIndex, token);
    if (used && !ReadingFits(fields, MainReach(modelIndex, data), true)) return NotFitting();
    if (!rel || !placed) ShowCountOrBlank(fields, used);
  } else if (!ReadingFits(fields, MainReach(modelIndex, data), true)) {
    return NotFitting();
  }
  std::int32_t& count = fields.count;
  data.mainOver = (count == kOverCount || count == -kOverCount) ? 1 : 0;
  data.mainBlank = count == kBlankCount ? 1 : 0;
  data.mainOpen = count == kOpenCount ? 1 : 0;
  if (rel && !data.mainBlank) count = IntegerOf(fields.shown);

  const Reading reading = MainReading(modelIndex, fields, count, data);
  return {true, ReadingText(reading), reading.unit, count, true, reading};
}

DecodedValue DecodeSubReading(int modelIndex, std::string_view reply, _MONITOR_DATA& data) {
  if (command::IsCommandError(reply)) {
    data.subPresent = 0;
    return {};
  }
  const Family family = FamilyOf(modelIndex);
  const int row = data.subFunctionIndex;
  const bool rel = data.status[kStatusRel] != 0;
  const bool peak = data.status[kStatusPeak] != 0;

  ReadingFields fields = ReadFields(reply, peak);
  bool used = true;
  if (!peak) {
    const bool numbered = row != -1 && ReadingRulesOf(family).sub == SubDisplay::row;
    data.subFetchRangeIndex = numbered ? ColumnOfRangeNumber(family, row, fields.rangeNumber) : fields.rangeNumber;
    used = rel || data.subRangeIndex == data.subFetchRangeIndex;
  }
  if (used && !ReadingFits(fields, SubReach(modelIndex, data), false)) return NotFitting();
  if (!peak && !rel) ShowCountOrBlank(fields, used);
  std::int32_t& count = fields.count;
  data.subOver = (count == kOverCount || count == -kOverCount) ? 1 : 0;
  data.subBlank = count == kBlankCount ? 1 : 0;
  if (rel && !data.subBlank) count = IntegerOf(fields.shown);
  data.subPresent = 1;

  const Reading reading = SubReading(modelIndex, fields, count, data);
  return {true, ReadingText(reading), reading.unit, count, true, reading};
}

std::u16string ConfigurationErrorText(int modelIndex, _MONITOR_DATA& data) {
  data.confError = 1;
  return std::u16string(ReadingRulesOf(FamilyOf(modelIndex)).dashes);
}
