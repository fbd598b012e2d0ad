// The catalogue's constant data: the families' function rows with their
// range sets, the frequency sub ranges, the mode groups and the meter-setting
// value lists.  One table file per family, laid out like the design tables.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// A text of the program in both interface languages (same text twice where
// the languages do not differ).
struct NamePair {
  std::u16string_view japanese;
  std::u16string_view english;
};

// One range set of a function row, cells in column order.  The unit and
// count lists may be longer than the name list; decimals past the list are 0.
struct RangeSet {
  std::vector<std::u16string_view> names;  // the range count is names.size()
  std::vector<std::string_view> tokens;    // as in the meter's replies and commands
  std::vector<std::u16string_view> units;
  std::vector<std::string_view> counts;  // full-scale counts, digit strings
  std::vector<int> decimals;
};

// A row without PEAK ranges still holds one empty entry, never an empty
// set, so that its PEAK range count is 1 in every family.
inline RangeSet NoPeak() { return {{u""}, {""}, {u""}, {""}, {0}}; }

// The meter setting a row's records keep beside the reading.
enum class RowSetting { none, dbmImpedance, continuityThreshold, diodeThreshold, currentLoopMode, temperatureUnit };

// How the panel, the list and the files name a row's displays, and what
// else the row carries.
struct RowDisplay {
  std::u16string_view mainName{};           // the main display's name where it is not the row's ("DCV" beside SEPV)
  std::u16string_view mainNameAlternate{};  // ... while the row's setting is not 0 (the 0-20 mA current loop)
  std::u16string_view subName{};            // a sub display that measures, not counts the frequency
  RowSetting setting = RowSetting::none;
  bool voltage = false;  // measures a voltage: a lead warning shows the voltage picture
};

struct FunctionRow {
  std::string_view token;
  NamePair longName;
  NamePair shortName;
  RangeSet normal;
  RangeSet peak;  // RV734X and RV736X; a single empty entry where none is listed
  RowDisplay display{};
};

struct GroupEntry {
  std::string_view token;
  NamePair name;  // as shown in the mode list
};

// Mode group of a row: at most four entries, in mode-list order.
using ModeGroup = std::vector<GroupEntry>;

struct FrequencySubRanges {
  std::vector<std::u16string_view> names;
  std::vector<std::string_view> tokens;
  std::vector<std::u16string_view> units;
  std::vector<int> decimals;
};

struct FamilyTables {
  std::vector<FunctionRow> rows;
  FrequencySubRanges frequency;
  // Groups per row; RV732X has none (its mode list holds the row alone).
  std::vector<ModeGroup> groups;        // RV734X, and RV7361 for RV736X
  std::vector<ModeGroup> groupsRv7362;  // RV736X only
};

enum class Family { RV732X, RV734X, RV736X };

const FamilyTables& Rv732xTables();
const FamilyTables& Rv734xTables();
const FamilyTables& Rv736xTables();

// The FILTER range set of the RV736X, the same for every function.
const RangeSet& Rv736xFilterSet();

// Meter-setting value lists: the choice number is the index.
const std::vector<std::u16string_view>& ContinuityThresholds();  // ohms
const std::vector<std::u16string_view>& DiodeThresholds();       // with their unit
const std::vector<std::u16string_view>& DbmImpedances();         // ohms

// What a family's readings need beyond the range sets: how the meter
// numbers a row's ranges in its replies, and what a display shows where a
// range's full scale does not stand for "over".
// A range name the meter's configuration reply spells otherwise than the
// panel shows it.
struct TextRename {
  std::u16string_view from, to;
};

struct RowReadingRule {
  std::string_view token;
  // Added to the range number, past the one column of "Auto" every row
  // that starts with it adds.
  int rangeNumberShift = 0;
  // Shown (with the range's decimal mark) for an over or blank reading
  // instead of the range's full scale; empty for none.
  std::u16string_view overPattern{};
  // Its reading is shown whatever range it names (the range list does not
  // follow it); `namedByRangeNumber`: the range number says AC (not 0) or DC.
  bool countedInAnyRange = false;
  bool namedByRangeNumber = false;
};

// What the sub display shows besides the frequency: nothing, a function
// row only under PEAK (outside it, dashes when over and ranges numbered by
// column), or a function row as the main display does.
enum class SubDisplay { frequencyOnly, rowInPeak, row };

struct FamilyReadingRules {
  std::u16string_view dashes;  // a display's dashes: the frequency display over, a blank value
  SubDisplay sub = SubDisplay::frequencyOnly;
  std::vector<RowReadingRule> rows;  // the rows that differ from the rule above
  std::int64_t displayLimit = 9999;  // the largest count the display's digits show
  // Under REL a value shows the unit of the range its reading names, not the
  // configured one's (the main display; the sub display's rows).
  bool relMainUnitFromReading = false;
  bool relSubUnitFromReading = false;
  // The labels above the two displays, with what PEAK adds to each (the
  // sub label's after two spaces); no labels where `labelsShown` is false.
  bool labelsShown = false;
  std::u16string_view mainPeakSuffix{}, subPeakSuffix{};
  // The RES ranges from this column up count one decade more (0: none).
  int resistanceDecadeSkipFrom = 0;
};

const FamilyReadingRules& ReadingRulesOf(Family family);
