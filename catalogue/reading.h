// A reading as the meter means it: where it was taken (function, range
// set, range), its count and decimals, its unit, whether it is a value or a
// marker, and the value as a number in the unit's base unit.  Live replies,
// recorded counts and downloaded memories all become one of these, and one
// formatter makes every text shown or written from it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "catalogue/catalogue.h"

// Marker counts in readings and records.
inline constexpr std::int32_t kOverCount = 1000000;   // and -1000000
inline constexpr std::int32_t kBlankCount = 2000000;  // nothing to show
inline constexpr std::int32_t kOpenCount = 3000000;   // open input (main value)

// Whether a count is one of the markers above rather than a measurement.
bool IsMarker(std::int64_t count);

enum class ReadingState { value, over, blank, open };

// Where a reading was taken.  `function` -1 is the frequency sub display;
// `temperatureUnit` (0 Celsius, 1 Fahrenheit) picks the TEMP row's column.
struct ReadingPlace {
  int modelIndex = 0;
  int function = 0;
  RangeSetKind set = RangeSetKind::normal;
  int range = 0;
  int temperatureUnit = 0;
  bool sub = false;
};

struct Reading {
  ReadingPlace place;  // its range gives the full scale an over reading shows
  std::int32_t count = 0;
  int decimals = 0;
  std::u16string unit;  // the catalogue's unit text ("mV", "kΩ", "℃")
  ReadingState state = ReadingState::value;
  bool negative = false;  // an over reading below the range
  // The value in the unit's base unit (1.234 mV -> 0.001234 V); 0 for a marker.
  double value = 0;
  std::u16string_view baseUnit;  // "V", "Ω", "℃"... (static text); empty for a unit not known
  // The reading's digits with "." before the decimals ("-0.012"); empty for a marker.
  std::u16string decimalText;
  std::size_t markAt = std::u16string::npos;  // where decimalText holds its "."
};

// The decimals and unit of a place's range (the frequency display's for
// function -1, and for every sub reading of a family whose sub display
// shows only the frequency).
struct ReadingScale {
  int decimals = 0;
  std::u16string_view unit;
};
ReadingScale ScaleOf(const ReadingPlace& place);

// What a display shows: its state, the count it stands for, and its text:
// `text` the characters shown, `digits` the text whose digits place the
// decimal mark (the meter's display text; for a stored count the same).
struct ShownReading {
  ReadingState state = ReadingState::value;
  std::int32_t count = 0;
  std::string_view text;
  std::string_view digits;
};
Reading ReadingOf(const ReadingPlace& place, const ReadingScale& scale, const ShownReading& shown);

// The state a marker count stands for; a count's text is a marker only
// when it spells one exactly.
ReadingState StateOfCount(std::int64_t count);
ReadingState StateOfText(std::string_view count);

// The reading of `count` taken at `place`, in its range's decimals and unit.
Reading MakeReading(const ReadingPlace& place, std::int32_t count);

// The reading as the user sees it, with `mark` as the decimal mark: the
// value's digits, the full scale of the range (or the row's dashes) when
// over, the display's dashes when blank, "OPEN".
std::u16string ReadingText(const Reading& reading, std::u16string_view mark = u".");

// The column of a function row that a reply's range number names: the
// meter counts from the row's first real range, "Auto" being column 0.
// The row's own reading rule, or null where the family's rule holds.
const RowReadingRule* RuleOf(Family family, int row);
int ColumnOfRangeNumber(Family family, int row, int rangeNumber);

// The dashes a row's main display shows past its range in place of a full
// scale; empty for a row that shows its range's full scale.
std::u16string_view RowOverPattern(Family family, int row);

// How many base units one unit of `unit` is (0.001 for "mV", 1000 for "kΩ"),
// and the base unit it scales; {1, ""} for a text that is no known unit.
struct UnitScale {
  double factor = 1;
  std::u16string_view base;
};
UnitScale ScaleOfUnit(std::u16string_view unit);
