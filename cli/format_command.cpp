/*
 * Implements the format command, which prints one stored value as FormatStoredValue renders it. It
 * reads options that each take a value and three switches, then resolves the model, the function
 * row and the range column by number or by name and checks each against the catalogue. Bad or
 * missing input returns the usage error code and prints nothing on standard output. Success prints
 * one line and returns 0.
 */
#include "cli/format_command.h"

#include <algorithm>
#include <iostream>
#include <optional>

#include "base/decimal.h"
#include "base/utf16.h"
#include "catalogue/catalogue.h"
#include "catalogue/model_traits.h"
#include "catalogue/value_format.h"
#include "cli/help_command.h"
#include "link/identification.h"

namespace {

int Usage(const std::string& problem) { return UsageError("format", problem); }

// A decimal is taken as a model index and must lie in 0..kModelCount-1. An out-of-range decimal
// yields nothing and falls through to no name lookup.
std::optional<int> Model(const std::string& text) {
  if (const auto index = ParseDecimal(text)) {
    if (*index >= 0 && *index < kModelCount) return index;
    return std::nullopt;
  }
  const int index = ModelIndexOfName(text);
  return index == kNoModel ? std::nullopt : std::optional<int>(index);
}

// Columns a record can hold: the ranges, and the extra unit and count cells
// that readings under REL reach.
int ColumnCount(Family family, int row, bool peak) {
  // Row -1 is the frequency sub value, whose columns are the frequency table's names.
  if (row == -1) return static_cast<int>(TablesOf(family).frequency.names.size());
  const RangeSet& set = RangeSetOf(family, row, peak ? RangeSetKind::peak : RangeSetKind::normal);
  // The longest of the four lists decides, so a column that has only a unit, count or decimals
  // entry is still accepted.
  return static_cast<int>(std::max({set.names.size(), set.units.size(), set.counts.size(), set.decimals.size()}));
}

}  // namespace

int FormatCommand(const std::vector<std::string>& args) {
  std::optional<std::string> model;
  std::optional<std::string> function;
  std::optional<std::string> range;
  std::optional<std::string> count;
  bool peak = false;
  bool fahrenheit = false;
  bool sub = false;
  int flags = 0;
  std::u16string mark = u".";
  // Switches take no value. Any other flag consumes the next argument, so a flag given last is an
  // error, and a repeated flag keeps its last value.
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    if (flag == "--peak") {
      peak = true;
      continue;
    }
    if (flag == "--fahrenheit") {
      fahrenheit = true;
      continue;
    }
    if (flag == "--sub") {
      sub = true;
      continue;
    }
    if (i + 1 >= args.size()) return Usage(flag + " needs a value");
    const std::string& value = args[++i];
    if (flag == "--model") {
      model = value;
    } else if (flag == "--function") {
      function = value;
    } else if (flag == "--range") {
      range = value;
    } else if (flag == "--count") {
      count = value;
    } else if (flag == "--flags") {
      const auto parsed = ParseDecimal(value);
      // Only 0..63 passes, so flags fit in six bits.
      if (!parsed || *parsed < 0 || *parsed > 63) return Usage("--flags takes a number from 0 to 63");
      flags = *parsed;
    } else if (flag == "--mark") {
      if (value != "." && value != ",") return Usage("--mark takes . or ,");
      mark = Utf8ToUtf16(value);
    } else {
      return Usage("unknown option " + flag);
    }
  }
  if (!model || !function || !range || !count) return Usage("--model, --function, --range and --count are needed");

  const auto modelIndex = Model(*model);
  if (!modelIndex) return Usage("no model " + *model);
  const Family family = ModelTraitsOf(*modelIndex).family;
  std::optional<int> row = ParseDecimal(*function);
  // -1 is refused here only when written as a number without --sub.
  if (row && *row == -1 && !sub) return Usage("function -1 (frequency) is a sub value: add --sub");
  if (!row) row = FindFunction(family, *function);
  // Valid rows run from -1 (frequency) to RowCount(family)-1.
  if (!row || *row < -1 || *row >= RowCount(family)) return Usage("no function " + *function);
  // PEAK range names apply only to models that have them, but --peak still picks the decimals and
  // the seventh field below.
  const bool usePeak = peak && ModelTraitsOf(*modelIndex).peakRanges;
  std::optional<int> column = ParseDecimal(*range);
  // A range name is looked up in the row's normal or PEAK set, and for row -1 among the frequency
  // ranges.
  if (!column && *row >= 0) {
    column = FindRange(family, *row, usePeak ? RangeSetKind::peak : RangeSetKind::normal, *range);
  }
  if (!column && *row == -1) column = FindFrequencyRange(family, *range);
  if (!column || *column < 0 || *column >= ColumnCount(family, *row, usePeak)) return Usage("no range " + *range);
  // The count is only checked here; the text itself goes into the value unchanged.
  if (!ParseDecimal(*count)) return Usage("--count takes a whole number");

  const bool temperature = *row >= 0 && IsTemperature(family, *row);
  const int decimals =
      sub ? SubDecimals(*modelIndex, *row, *column, peak) : MainDecimals(*modelIndex, *row, *column, peak);
  // The seventh field carries Fahrenheit for temperature rows and PEAK for other rows. For
  // example, a temperature row with only --peak gets 0, and a non-temperature row with --peak gets
  // 1.
  const StoredValue value{
      *modelIndex, *count, decimals, mark, *row, *column, temperature ? (fahrenheit ? 1 : 0) : (peak ? 1 : 0),
      flags,       sub};
  std::cout << Utf16ToUtf8(FormatStoredValue(value)) << '\n';
  return 0;
}
