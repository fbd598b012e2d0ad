/*
 * Answers every catalogue question by indexing constant per-family tables. FamilyOf maps a model
 * to its family through its traits, and TablesOf picks that family's tables. Row and column
 * getters then read single cells; a bad row or index gives empty text, 0 or a one-entry empty set
 * instead of failing. Names are rebuilt on every call from two atomics, the interface language and
 * the 0-20 mA naming flag, so the setters need no lock. A model's traits decide whether it has
 * mode groups and which of the two group lists it reads.
 */
#include "catalogue/catalogue.h"

#include <algorithm>

#include "base/models.h"
#include "catalogue/model_traits.h"
#include "catalogue/named_rows.h"
#include "text/ui_text.h"

namespace {

// Atomic, so one thread can switch languages while others read names. A new language takes effect
// on the next read.
std::atomic<Language> language{Language::english};
std::atomic<bool> zeroTo20{false};

// Returns the cell by value, or `empty` for a negative index or one past the end. For example,
// decimals {1, 2} at index 2 give 0.
template <typename List>
auto CellOr(const List& list, int index, typename List::value_type empty) {
  return index >= 0 && index < static_cast<int>(list.size()) ? list[index] : empty;
}

// A bad row reads this single empty entry, so RangeCount of an invalid row is 1, not 0.
const RangeSet& EmptySet() {
  static const RangeSet empty = NoPeak();
  return empty;
}

// RowCount goes through TablesOf on each call, so the bound always matches the family's own row
// list.
bool ValidRow(Family family, int row) { return row >= 0 && row < RowCount(family); }

const RowDisplay& DisplayOf(Family family, int row) {
  // Static because the result is returned by reference. It is a default RowDisplay: no names,
  // setting none, not a voltage.
  static const RowDisplay none;
  return ValidRow(family, row) ? TablesOf(family).rows[row].display : none;
}

// The current-loop row is named by the meter's mode.
std::u16string Named(const NamePair& name, const RowDisplay& display) {
  // The alternate main name replaces both the long and the short name, in either language.
  if (zeroTo20 && display.setting == RowSetting::currentLoopMode) return std::u16string(display.mainNameAlternate);
  return std::u16string(language == Language::japanese ? name.japanese : name.english);
}

}  // namespace

Family FamilyOf(int modelIndex) { return ModelTraitsOf(modelIndex).family; }

const FamilyTables& TablesOf(Family family) {
  switch (family) {
    case Family::RV732X:
      return Rv732xTables();
    case Family::RV734X:
      return Rv734xTables();
    case Family::RV736X:
      return Rv736xTables();
  }
  // Reached only for a Family value outside the three enumerators; it then falls back to the
  // RV736X tables.
  return Rv736xTables();
}

int RowCount(Family family) { return static_cast<int>(TablesOf(family).rows.size()); }

const RangeSet& RangeSetOf(Family family, int row, RangeSetKind set) {
  // Checked before the row, so the FILTER set comes back for any family and any row, even an
  // invalid one.
  if (set == RangeSetKind::filter) return Rv736xFilterSet();
  if (!ValidRow(family, row)) return EmptySet();
  const FunctionRow& functionRow = TablesOf(family).rows[row];
  return set == RangeSetKind::peak ? functionRow.peak : functionRow.normal;
}

// For example, FILTER column 0 of "ACV" becomes normal column 5. Tokens other than the three
// listed keep their column.
int FilterColumnInNormalSet(std::string_view token, int column) {
  if (token == "ACV") return column + 5;
  if (token == "ACDCV" || token == "SEPV") return column + 3;
  return column;
}

const ModelRowMove* ModelSpecificRow(int modelIndex, std::string_view token) {
  // Searched linearly, and the first entry matching both model and token wins. For example, "DCA"
  // at column 3 on kRv7322 moves to column 1. "VDET" on kRv7321 always moves to the first column.
  static constexpr ModelRowMove kMoves[] = {
      {kRv7321, "VDET", rv732x::kVdetRv7321, 0, true}, {kRv7322, "DCV", rv732x::kDcvRv7322, -1, false},
      {kRv7322, "DCA", rv732x::kDcaRv7322, -2, false}, {kRv7322, "ACA", rv732x::kAcaRv7322, -1, false},
      {kRv7324, "DCV", rv732x::kDcvRv7324, 0, false},
  };
  for (const ModelRowMove& move : kMoves) {
    if (move.model == modelIndex && move.token == token) return &move;
  }
  return nullptr;
}

std::optional<int> FindFunction(Family family, std::string_view token) {
  const auto& rows = TablesOf(family).rows;
  // The search stops at the first match, so a token that a later row repeats always resolves to
  // the earlier row.
  for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
    if (rows[row].token == token) return row;
  }
  return std::nullopt;
}

std::optional<int> FindRange(Family family, int row, RangeSetKind set, std::string_view token) {
  const RangeSet& ranges = RangeSetOf(family, row, set);
  // Taking the shorter of the two lists keeps a token list that is shorter than the name list from
  // being read past its end.
  const int count = static_cast<int>(std::min(ranges.names.size(), ranges.tokens.size()));
  for (int column = 0; column < count; ++column) {
    if (ranges.tokens[column] == token) return column;
  }
  return std::nullopt;
}

std::optional<int> FindFrequencyRange(Family family, std::string_view token) {
  const auto& tokens = TablesOf(family).frequency.tokens;
  for (int i = 0; i < static_cast<int>(tokens.size()); ++i) {
    if (tokens[i] == token) return i;
  }
  return std::nullopt;
}

std::string_view FunctionToken(Family family, int row) {
  // An invalid row gives an empty token, so IsTemperature and IsResistance are false for it.
  return ValidRow(family, row) ? TablesOf(family).rows[row].token : std::string_view();
}

bool IsTemperature(Family family, int row) { return FunctionToken(family, row) == "TEMP"; }

bool IsResistance(Family family, int row) { return FunctionToken(family, row) == "RES"; }

int RangeCount(Family family, int row, RangeSetKind set) {
  return static_cast<int>(RangeSetOf(family, row, set).names.size());
}

std::u16string_view RangeName(Family family, int row, RangeSetKind set, int column) {
  return CellOr(RangeSetOf(family, row, set).names, column, u"");
}

std::string_view RangeToken(Family family, int row, RangeSetKind set, int column) {
  return CellOr(RangeSetOf(family, row, set).tokens, column, "");
}

std::u16string_view Unit(Family family, int row, RangeSetKind set, int index) {
  return CellOr(RangeSetOf(family, row, set).units, index, u"");
}

std::string_view FullScaleCount(Family family, int row, RangeSetKind set, int index) {
  return CellOr(RangeSetOf(family, row, set).counts, index, "");
}

int Decimals(Family family, int row, RangeSetKind set, int index) {
  return CellOr(RangeSetOf(family, row, set).decimals, index, 0);
}

std::u16string_view FrequencyUnit(Family family, int index) {
  return CellOr(TablesOf(family).frequency.units, index, u"");
}

int FrequencyDecimals(Family family, int index) { return CellOr(TablesOf(family).frequency.decimals, index, 0); }

RangeSetKind RangeSetFor(int modelIndex, bool peak) {
  // A peak request on a model without PEAK ranges falls back to the normal set. The FILTER set is
  // never chosen here.
  return peak && ModelTraitsOf(modelIndex).peakRanges ? RangeSetKind::peak : RangeSetKind::normal;
}

// Any sub function other than -1 still counts the frequency on a model without sub rows.
bool SubIsFrequency(int modelIndex, int subFunction) { return subFunction == -1 || !ModelTraitsOf(modelIndex).subRows; }

int MainDecimals(int modelIndex, int function, int range, bool peak) {
  // The set comes from RangeSetFor. Under FILTER, ApplyConfiguration has already turned rangeIndex
  // into a normal-set column, so the normal decimals fit it.
  return Decimals(FamilyOf(modelIndex), function, RangeSetFor(modelIndex, peak), range);
}

int SubDecimals(int modelIndex, int subFunction, int range, bool peak) {
  // For the frequency, `range` indexes the frequency sub ranges, not a row's range set.
  if (SubIsFrequency(modelIndex, subFunction)) return FrequencyDecimals(FamilyOf(modelIndex), range);
  return MainDecimals(modelIndex, subFunction, range, peak);
}

GroupView GroupOf(int modelIndex, int row) {
  const ModelTraits& model = ModelTraitsOf(modelIndex);
  const FamilyTables& tables = TablesOf(model.family);
  const auto& groups = model.modeGroups == ModeGroups::rv7362 ? tables.groupsRv7362 : tables.groups;
  // With no groups, or a row past the list, the default view is returned: no entries, size 1,
  // position 0. Groups are indexed by row, one per row.
  if (model.modeGroups == ModeGroups::none || row < 0 || row >= static_cast<int>(groups.size())) return {};
  const ModeGroup& group = groups[row];
  int position = 0;
  // Position is the last entry carrying the row's token, or 0 if none does.
  for (int i = 0; i < static_cast<int>(group.size()); ++i) {
    if (group[i].token == tables.rows[row].token) position = i;
  }
  // Points into the static tables, so the view stays valid for the life of the program.
  return {&group, static_cast<int>(group.size()), position};
}

std::u16string GroupEntryName(int modelIndex, int row, int entry) {
  const Family family = FamilyOf(modelIndex);
  const GroupView group = GroupOf(modelIndex, row);
  // Without a group, every entry number gives the row's long name. With a group, an entry outside
  // it gives empty text.
  if (!group.entries) return LongName(family, row);
  if (entry < 0 || entry >= group.size) return {};
  const GroupEntry& named = (*group.entries)[entry];
  // The entry's display is found through its token. An unknown token gives row -1 and the default
  // display, so that entry never takes the alternate current-loop name.
  return Named(named.name, DisplayOf(family, FindFunction(family, named.token).value_or(-1)));
}

void SetCatalogueLanguage(Language value) { language = value; }
Language CatalogueLanguage() { return language; }
void SetZeroTo20mANaming(bool value) { zeroTo20 = value; }

std::u16string LongName(Family family, int row) {
  return ValidRow(family, row) ? Named(TablesOf(family).rows[row].longName, DisplayOf(family, row)) : std::u16string();
}

std::u16string ShortName(Family family, int row) {
  return ValidRow(family, row) ? Named(TablesOf(family).rows[row].shortName, DisplayOf(family, row)) : std::u16string();
}

RowSetting SettingOf(Family family, int row) { return DisplayOf(family, row).setting; }

std::u16string_view MainDisplayName(Family family, int row, int setting) {
  const RowDisplay& display = DisplayOf(family, row);
  // The alternate name applies only to current-loop rows. Every other row returns mainName, which
  // may be empty.
  return setting != 0 && display.setting == RowSetting::currentLoopMode ? display.mainNameAlternate : display.mainName;
}

std::u16string_view SubDisplayName(Family family, int row) { return DisplayOf(family, row).subName; }

bool MeasuresVoltage(Family family, int row) { return DisplayOf(family, row).voltage; }

std::u16string UiWord(TextId text) { return std::u16string(Word(text, language)); }

// Unlike the row names, this ignores the 0-20 mA naming flag.
std::u16string InLanguage(const NamePair& name) {
  return std::u16string(language == Language::japanese ? name.japanese : name.english);
}
