#include "catalogue/reading.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/utf16.h"
#include "catalogue/value_format.h"

namespace {

// Stands for the decimal mark while a value's text is built: no text of
// the meter's or of a record holds it.
constexpr std::u16string_view kMarkPlace = u"\uFFFF";

bool ShowsFrequency(const ReadingPlace& p) {
  return p.function == -1 || (p.sub && ReadingRulesOf(FamilyOf(p.modelIndex)).sub == SubDisplay::frequencyOnly);
}

// The text an over reading shows: the full scale of its range, signed like
// the value, or the dashes of a display that has none to show.  A sub
// display shows its range's full scale only where it shows function rows
// at all; the main display's rows may list dashes of their own, and TEMP
// the limits of each unit.
std::u16string OverPattern(const Reading& r) {
  const ReadingPlace& p = r.place;
  const Family family = FamilyOf(p.modelIndex);
  const FamilyReadingRules& rules = ReadingRulesOf(family);
  const std::string_view sign = r.negative ? "-" : "";
  // Under PEAK the RV734X sub display shows its row's PEAK range, even where
  // the row is the frequency, which has none.
  if (p.set == RangeSetKind::peak && (p.function != -1 || rules.sub == SubDisplay::rowInPeak)) {
    return SignedPattern(FullScaleCount(family, p.function, p.set, p.range), sign);
  }
  if (ShowsFrequency(p)) return std::u16string(rules.dashes);
  if (p.sub) {
    if (rules.sub != SubDisplay::row) return std::u16string(rules.dashes);
    return SignedPattern(FullScaleCount(family, p.function, p.set, p.range), sign);
  }
  if (const std::u16string_view dashes = RowOverPattern(family, p.function); !dashes.empty()) {
    return std::u16string(dashes);
  }
  int column = p.range;
  if (IsTemperature(family, p.function)) {
    // The count list holds Celsius +/- then Fahrenheit +/-.
    const bool below = r.state == ReadingState::over && r.count == -kOverCount;
    column += (below ? 1 : 0) + 2 * p.temperatureUnit;
  }
  return SignedPattern(FullScaleCount(family, p.function, p.set, column), sign);
}

// A blank display shows four dashes where its full scale has four digits;
// else the main display shows the family's display width, the sub display
// five.
std::u16string BlankDashes(const Reading& r) {
  const std::u16string pattern = OverPattern(r);
  if (pattern.size() == 4) return u"----";
  return r.place.sub ? u"-----" : std::u16string(ReadingRulesOf(FamilyOf(r.place.modelIndex)).dashes);
}

std::u16string WithMarkInPattern(const std::u16string& text, int decimals, std::u16string_view mark) {
  return decimals == 0 ? text : InsertMarkInPattern(text, decimals, mark);
}

}  // namespace

bool IsMarker(std::int64_t count) {
  return count == kOverCount || count == -kOverCount || count == kBlankCount || count == kOpenCount;
}

ReadingState StateOfCount(std::int64_t count) {
  if (count == kOverCount || count == -kOverCount) return ReadingState::over;
  if (count == kBlankCount) return ReadingState::blank;
  if (count == kOpenCount) return ReadingState::open;
  return ReadingState::value;
}

ReadingState StateOfText(std::string_view count) {
  for (const std::int32_t marker : {kOverCount, -kOverCount, kBlankCount, kOpenCount}) {
    if (count == std::to_string(marker)) return StateOfCount(marker);
  }
  return ReadingState::value;
}

const RowReadingRule* RuleOf(Family family, int row) {
  const std::string_view token = FunctionToken(family, row);
  const std::vector<RowReadingRule>& rules = ReadingRulesOf(family).rows;
  const auto found =
      std::find_if(rules.begin(), rules.end(), [&](const RowReadingRule& r) { return r.token == token; });
  return found == rules.end() ? nullptr : &*found;
}

int ColumnOfRangeNumber(Family family, int row, int rangeNumber) {
  const bool startsWithAuto = RangeName(family, row, RangeSetKind::normal, 0) == u"Auto";
  const RowReadingRule* rule = RuleOf(family, row);
  return rangeNumber + (startsWithAuto ? 1 : 0) + (rule ? rule->rangeNumberShift : 0);
}

ReadingScale ScaleOf(const ReadingPlace& p) {
  const Family family = FamilyOf(p.modelIndex);
  if (ShowsFrequency(p)) return {FrequencyDecimals(family, p.range), FrequencyUnit(family, p.range)};
  const bool temperature = p.set == RangeSetKind::normal && IsTemperature(family, p.function);
  return {Decimals(family, p.function, p.set, p.range),
          Unit(family, p.function, p.set, p.range + (temperature ? p.temperatureUnit : 0))};
}

Reading ReadingOf(const ReadingPlace& place, const ReadingScale& scale, const ShownReading& shown) {
  Reading r;
  r.place = place;
  r.count = shown.count;
  r.decimals = scale.decimals;
  r.unit = std::u16string(scale.unit);
  r.state = shown.state;
  r.negative = IsNegative(shown.digits);
  const UnitScale unit = ScaleOfUnit(scale.unit);
  r.baseUnit = unit.base;
  if (r.state != ReadingState::value) return r;
  r.value = static_cast<double>(r.count) / std::pow(10.0, r.decimals) * unit.factor;
  r.decimalText = AsciiToUtf16(shown.text);
  if (r.decimals != 0) {
    r.decimalText = InsertMarkInNumber(r.decimalText, shown.digits, r.decimals, kMarkPlace);
    r.markAt = r.decimalText.find(kMarkPlace);
    r.decimalText.replace(r.markAt, kMarkPlace.size(), u".");
  }
  return r;
}

Reading MakeReading(const ReadingPlace& place, std::int32_t count) {
  const std::string text = std::to_string(count);
  return ReadingOf(place, ScaleOf(place), {StateOfCount(count), count, text, text});
}

std::u16string ReadingText(const Reading& r, std::u16string_view mark) {
  switch (r.state) {
    case ReadingState::over:
      return WithMarkInPattern(OverPattern(r), r.decimals, mark);
    case ReadingState::blank:
      return WithMarkInPattern(BlankDashes(r), r.decimals, mark);
    case ReadingState::open:
      return u"OPEN";
    case ReadingState::value:
      break;
  }
  std::u16string text = r.decimalText;
  if (r.markAt != std::u16string::npos) text.replace(r.markAt, 1, mark);
  return text;
}

std::u16string_view RowOverPattern(Family family, int row) {
  const RowReadingRule* rule = RuleOf(family, row);
  return rule ? rule->overPattern : std::u16string_view();
}

UnitScale ScaleOfUnit(std::u16string_view unit) {
  static constexpr std::array<std::u16string_view, 11> kBaseUnits = {u"V", u"A",  u"Ω",   u"Hz",  u"F", u"S",
                                                                     u"℃", u"ºF", u"dBm", u"dBV", u"%"};
  struct Prefix {
    char16_t letter;
    double factor;
  };
  static constexpr std::array<Prefix, 6> kPrefixes = {
      {{u'n', 1e-9}, {u'u', 1e-6}, {u'µ', 1e-6}, {u'm', 1e-3}, {u'k', 1e3}, {u'M', 1e6}}};
  // The base unit as the list holds it, so that the reading never points
  // into the caller's text.
  const auto base = [&](std::u16string_view text) {
    const auto* const found = std::find(kBaseUnits.begin(), kBaseUnits.end(), text);
    return found == kBaseUnits.end() ? std::u16string_view() : *found;
  };
  if (const std::u16string_view whole = base(unit); !whole.empty()) return {1, whole};
  const std::u16string_view rest = unit.size() < 2 ? std::u16string_view() : base(unit.substr(1));
  if (rest.empty()) return {};
  for (const Prefix& prefix : kPrefixes) {
    if (unit.front() == prefix.letter) return {prefix.factor, rest};
  }
  return {};
}
