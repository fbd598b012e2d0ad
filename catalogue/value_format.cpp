/*
 * Turns counts stored in records into readings and text, and compares counts across ranges of one
 * function. StoredReading builds the reading's place from the record with its range clamped, sets
 * the state from the count text and the flag word, and passes both to ReadingOf. FormatStoredValue
 * renders that reading with the record's mark. CountInRange counts decade steps between two ranges
 * through RangeDecade.
 */
#include "catalogue/value_format.h"

#include <algorithm>

#include "base/utf16.h"
#include "catalogue/catalogue.h"
#include "catalogue/reading_decode.h"

namespace {
// Ranges of stored records are checked against this before any arithmetic:
// a damaged file must not overflow it.
constexpr int kRangeLimit = 1000;
}  // namespace

bool IsNegative(std::string_view digits) { return !digits.empty() && digits.front() == '-'; }

std::u16string SignedPattern(std::string_view count, std::string_view value) {
  std::u16string pattern = AsciiToUtf16(count);
  if (IsNegative(value)) pattern.insert(pattern.begin(), u'-');
  return pattern;
}

// With more decimals than characters the position clamps to zero and the mark leads with no zero
// before it: "60" with 3 decimals gives ".60".
std::u16string InsertMarkInPattern(std::u16string_view text, int decimals, std::u16string_view mark) {
  std::u16string result(text);
  const int at = static_cast<int>(result.size()) - decimals;
  result.insert(static_cast<std::size_t>(std::max(at, 0)), mark);
  return result;
}

// For -12 with 3 decimals: sign 1, two digits, padding 2 puts "00" after the minus ("-0012"), then
// the mark goes at 1 + 4 - 3 = 2, giving "-0.012".
std::u16string InsertMarkInNumber(std::u16string_view text, std::string_view digits, int decimals,
                                  std::u16string_view mark) {
  std::u16string result(text);
  const int sign = IsNegative(digits) ? 1 : 0;
  int count = static_cast<int>(digits.size()) - sign;
  const int padding = decimals + 1 - count;
  if (padding >= 1) {
    result.insert(std::min<std::size_t>(sign, result.size()), static_cast<std::size_t>(padding), u'0');
    count += padding;
  }
  const int at = std::clamp(sign + count - decimals, 0, static_cast<int>(result.size()));
  result.insert(static_cast<std::size_t>(at), mark);
  return result;
}

Reading StoredReading(const StoredValue& v) {
  const Family family = FamilyOf(v.modelIndex);
  const bool temperature = v.function >= 0 && IsTemperature(family, v.function);
  // TEMP functions always read the normal set and take the selector as the unit; other functions
  // take it as the PEAK state. Function -1 skips the temperature lookup.
  ReadingPlace place{v.modelIndex,
                     v.function,
                     temperature ? RangeSetKind::normal : RangeSetFor(v.modelIndex, v.selector != 0),
                     std::clamp(v.range, -1, kRangeLimit),
                     temperature && v.selector != 0 ? 1 : 0,
                     v.sub};
  // The marker bits speak for a count that REL made a difference.
  const int overBit = v.sub ? record_flag::kSubOver : record_flag::kMainOver;
  const int blankBit = v.sub ? record_flag::kSubBlank : record_flag::kMainBlank;
  const bool rel = (v.flags & record_flag::kRel) != 0;
  const ReadingState counted = StateOfText(v.count);
  ReadingState state = ReadingState::value;
  // Over is tested first, and its flag counts only with REL set; the blank flag counts without
  // REL, and OPEN tests the main flag even for a sub reading.
  if (counted == ReadingState::over || (rel && (v.flags & overBit))) {
    state = ReadingState::over;
  } else if (counted == ReadingState::blank || (v.flags & blankBit)) {
    state = ReadingState::blank;
  } else if (counted == ReadingState::open || (v.flags & record_flag::kMainOpen)) {
    state = ReadingState::open;
  }
  return ReadingOf(place, {v.decimals, ScaleOf(place).unit}, {state, IntegerOf(v.count), v.count, v.count});
}

std::u16string FormatStoredValue(const StoredValue& v) { return ReadingText(StoredReading(v), v.mark); }

int RangeDecade(int modelIndex, int function, int range) {
  const Family family = FamilyOf(modelIndex);
  // The clamp keeps the subtraction in CountInRange from overflowing; with skipFrom 7 a resistance
  // range 7 counts as 8.
  range = std::clamp(range, -kRangeLimit, kRangeLimit);
  const int skipFrom = ReadingRulesOf(family).resistanceDecadeSkipFrom;
  const bool longResistance = skipFrom > 0 && IsResistance(family, function) && range >= skipFrom;
  return longResistance ? range + 1 : range;
}

std::int64_t CountInRange(int modelIndex, int function, std::int64_t count, int from, int to) {
  const int steps = RangeDecade(modelIndex, function, to) - RangeDecade(modelIndex, function, from);
  // A negative step count skips the loop, so a higher range is never converted down: 12345 from
  // range 2 to 4 gives 123.
  for (int i = 0; i < steps; ++i) count /= 10;  // truncates toward zero
  return count;
}
