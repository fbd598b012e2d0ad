/*
 * Turns the meter's configuration replies into snapshot indexes and list updates, and records the
 * user's list choices as requests. ApplyConfiguration picks the range set from the PEAK and FILTER
 * status and resolves the function and range tokens. It moves model-specific rows, writes the
 * function, range and auto flag into the data, and compares the result with the data's shown
 * fields. That comparison decides whether both lists are refilled, only the range list, or only
 * its selection. The selection handlers lock the snapshot, store the chosen position in ListState,
 * and raise modeRequest or rangeRequest only when the choice changed.
 */
#include "catalogue/configuration.h"

#include <algorithm>

#include "catalogue/catalogue.h"
#include "catalogue/model_traits.h"
#include "catalogue/named_rows.h"

namespace {

constexpr std::u16string_view kAutoName = u"Auto";

// Moves only the selection and records it as the range position. The change carries no items.
ListChange Select(int position, ListState& lists) {
  lists.rangePosition = position;
  ListChange change;
  change.selection = position;
  return change;
}

ListChange FillRangeList(Family family, int row, RangeSetKind set, int position, ListState& lists) {
  std::vector<std::u16string> items;
  const int count = RangeCount(family, row, set);
  items.reserve(count);
  // One item per name of the set. A row without PEAK ranges lists a single empty item under PEAK.
  for (int column = 0; column < count; ++column) items.emplace_back(RangeName(family, row, set, column));
  ListChange change = Select(position, lists);
  change.items = std::move(items);
  return change;
}

// RV732X: the mode list holds the row alone; RV734X/RV736X: its group.
ListChange FillModeList(int modelIndex, int row, ListState& lists) {
  const GroupView group = GroupOf(modelIndex, row);
  std::vector<std::u16string> items;
  items.reserve(group.size);
  for (int entry = 0; entry < group.size; ++entry) items.emplace_back(GroupEntryName(modelIndex, row, entry));
  // The mode position becomes the row's own place in its group, found by GroupOf.
  lists.modePosition = group.position;
  return {.items = std::move(items), .selection = group.position};
}

void MoveToModelRow(int modelIndex, std::string_view function, int& row, int& column) {
  const ModelRowMove* move = ModelSpecificRow(modelIndex, function);
  if (!move) return;
  // The column shift is applied to the column found in the earlier row's set, the one the reply's
  // token matched.
  row = move->row;
  // A column that would fall before the row's first is its first.
  column = move->firstColumn ? 0 : std::max(column + move->columnShift, 0);
}

}  // namespace

PanelLists ApplyConfiguration(int modelIndex, std::string_view function, std::string_view range, _MONITOR_DATA& data,
                              ListState& lists) {
  const ModelTraits& traits = ModelTraitsOf(modelIndex);
  const Family family = traits.family;
  // Each flag counts only on a model with those ranges. PEAK takes precedence over FILTER in
  // choosing the set.
  const bool peak = traits.peakRanges && data.status[kStatusPeak] != 0;
  const bool filter = traits.filterRanges && data.status[kStatusFilter] != 0;
  const RangeSetKind set = peak ? RangeSetKind::peak : filter ? RangeSetKind::filter : RangeSetKind::normal;

  const auto foundRow = FindFunction(family, function);
  if (!foundRow) return {};
  int row = *foundRow;
  // The range is looked up in the row FindFunction found, before MoveToModelRow changes row and
  // column.
  const auto foundColumn = FindRange(family, row, set, range);
  if (!foundColumn) return {};
  int column = *foundColumn;
  MoveToModelRow(modelIndex, function, row, column);

  data.functionIndex = row;
  data.rangeIndex = column;
  // The meter keeps its auto-range flag in peak hold, where it holds one
  // range and the PEAK (and FILTER) ranges have no "Auto" entry: the list
  // then names the range itself.
  const bool autoRange = data.status[kStatusAutoRange] != 0 && RangeName(family, row, set, 0) == kAutoName;
  // Under auto range, the list selects its "Auto" entry at position 0 instead of the held range's
  // column.
  const int position = autoRange ? 0 : column;
  data.autoRange = autoRange ? 1 : 0;
  // Saved outside PEAK only, so ConfigurationCommand never reuses a PEAK column as a normal-set
  // range when the mode list returns to ACV.
  if (traits.modeListPicksRow && row == rv736x::kAcv && !peak) lists.rememberedAcvRange = position;

  const int peakState = peak ? 1 : 0;
  const int filterState = data.status[kStatusFilter] != 0 ? 1 : 0;
  PanelLists shown;
  // The checks run in order: function change, then PEAK toggle, then FILTER toggle, then range
  // position. When reached, exchange reads and clears the relabel flag in one step.
  if (row != data.shownFunction || data.modeRequest || lists.relabel.exchange(false)) {
    if (traits.modeGroups == ModeGroups::none) {
      shown.mode.items = std::vector<std::u16string>{LongName(family, row)};
      shown.mode.selection = 0;
      lists.modePosition = 0;
    } else {
      shown.mode = FillModeList(modelIndex, row, lists);
    }
    shown.range = FillRangeList(family, row, set, position, lists);
    data.shownFunction = row;
  } else if (traits.peakRanges && peakState != data.shownPeak) {
    shown.range = FillRangeList(family, row, set, position, lists);
  } else if (traits.filterRanges && filterState != data.shownFilter) {
    shown.range = FillRangeList(family, row, filter ? RangeSetKind::filter : RangeSetKind::normal, position, lists);
  } else if (position != data.shownRange) {
    shown.range = Select(position, lists);
  }
  // The shown range and PEAK/FILTER states are updated only when a range change was produced, so
  // an unchanged reply is compared against the same values next time.
  if (shown.range.selection) {
    data.shownRange = position;
    if (traits.peakRanges) {
      data.shownPeak = peakState;
      data.shownFilter = filterState;
    }
  }
  // Only a column of the FILTER set needs translating; under PEAK the
  // column is the PEAK set's own.
  if (set == RangeSetKind::filter) data.rangeIndex = FilterColumnInNormalSet(function, column);
  return shown;
}

void ApplySubConfiguration(int modelIndex, std::string_view function, std::string_view range, _MONITOR_DATA& data) {
  const ModelTraits& traits = ModelTraitsOf(modelIndex);
  const Family family = traits.family;
  // A frequency reply sets sub function -1. An unknown frequency range leaves both sub indexes as
  // they were.
  if (function == "FREQ") {
    if (const auto column = FindFrequencyRange(family, range)) {
      data.subFunctionIndex = -1;
      data.subRangeIndex = *column;
    }
    return;
  }
  if (!traits.subRows) return;
  const auto row = FindFunction(family, function);
  if (!row) return;
  // Unlike the main display, the PEAK status is used here without checking the model's peakRanges
  // trait.
  const RangeSetKind set = data.status[kStatusPeak] != 0 ? RangeSetKind::peak : RangeSetKind::normal;
  if (const auto column = FindRange(family, *row, set, range)) {
    data.subFunctionIndex = *row;
    data.subRangeIndex = *column;
  }
}

void OnModeListSelection(int modelIndex, MonitorSnapshot& snapshot, ListState& lists, int chosen) {
  // The snapshot is locked for the whole update, so the cycle never sees the position and the
  // requested function half changed.
  std::lock_guard hold(snapshot);
  _MONITOR_DATA& data = snapshot.Data();
  const int old = lists.modePosition;
  lists.requestedFunction = data.functionIndex.load();
  lists.modePosition = chosen;
  if (chosen == old) return;
  data.modeRequest = 1;
  // Group members are contiguous rows in group order.
  const int requested = lists.requestedFunction + chosen - old;
  lists.requestedFunction = requested < 0 || requested >= RowCount(FamilyOf(modelIndex)) ? 0 : requested;
}

bool OnRangeListSelection(MonitorSnapshot& snapshot, ListState& lists, int chosen) {
  std::lock_guard hold(snapshot);
  const int old = lists.rangePosition;
  lists.rangePosition = chosen;
  // Choosing the same entry again raises no request and returns false.
  if (chosen == old) return false;
  snapshot.Data().rangeRequest = 1;
  return true;
}
