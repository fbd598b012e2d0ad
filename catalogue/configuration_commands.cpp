/*
 * Builds the text commands that change the meter: ":CONF" from the list positions or from a saved
 * configuration, the FILTER switch, and the threshold and passband settings. It also names the
 * recorded setting values. ConfigurationCommand takes the function token from the mode group entry
 * at the mode position. On models whose mode list picks a row, it resolves a pending mode request
 * to a starting range. The other functions choose their command from the model's traits alone.
 */
#include "catalogue/configuration_commands.h"

#include "base/text_helpers.h"
#include "catalogue/catalogue.h"
#include "catalogue/model_traits.h"
#include "catalogue/named_rows.h"
#include "link/commands.h"
#include "text/text_id.h"

namespace {

std::string GroupToken(int modelIndex, int row, int entry) {
  const GroupView group = GroupOf(modelIndex, row);
  // Without a group, or with an entry outside it, the row's own token is used.
  if (!group.entries || entry < 0 || entry >= group.size) return std::string(FunctionToken(FamilyOf(modelIndex), row));
  return std::string((*group.entries)[entry].token);
}

}  // namespace

std::string ConfigurationCommand(int modelIndex, const _MONITOR_DATA& data, const ListState& lists) {
  const Family family = FamilyOf(modelIndex);
  const int f = data.functionIndex;
  const int m = lists.modePosition;
  const int r = lists.rangePosition;
  const bool peak = data.status[kStatusPeak] != 0;
  const RangeSetKind set = RangeSetFor(modelIndex, peak);

  if (!ModelTraitsOf(modelIndex).modeListPicksRow) {
    // The range token is read from the current row at the range list position, even while a mode
    // request is pending.
    return command::Configure(GroupToken(modelIndex, f, m), RangeToken(family, f, set, r));
  }
  int row = f;
  int column = r;
  if (data.modeRequest) {
    row = lists.requestedFunction;  // an RV736X row
    if (row == rv736x::kClamp) {
      // The clamp row starts at the range the meter's clamp memory status names. ACV starts at the
      // remembered range if one was saved (-1 means none). Other rows start at column 0.
      column = data.status[kStatusClampMemory];
    } else if (row == rv736x::kAcv && lists.rememberedAcvRange != -1) {
      column = lists.rememberedAcvRange;
    } else {
      column = 0;
    }
  } else if (data.status[kStatusFilter] != 0 && !peak) {
    // A FILTER-set position; under PEAK the list shows the PEAK set.
    column = FilterColumnInNormalSet(FunctionToken(family, f), r);
  }
  return command::Configure(GroupToken(modelIndex, f, m), RangeToken(family, row, set, column));
}

std::string ConfigureCommand(int modelIndex, int row, bool peak, int position) {
  const Family family = FamilyOf(modelIndex);
  return command::Configure(FunctionToken(family, row),
                            RangeToken(family, row, RangeSetFor(modelIndex, peak), position));
}

const char* FilterCommand(int modelIndex, bool on, int passband) {
  // Models without the passband choice send plain on/off. With it, 0 selects 100 Hz and any other
  // value 500 Hz.
  if (!ModelTraitsOf(modelIndex).filterPassband) return on ? command::kFilterOn : command::kFilterOff;
  if (!on) return command::kFilterOff100;
  return passband == 0 ? command::kFilterOn100 : command::kFilterOn500;
}

SettingCommands MeterSettingCommands(int modelIndex, const _MONITOR_DATA& data, const MeterSettingChoices& choices) {
  SettingCommands result;
  if (ModelTraitsOf(modelIndex).thresholdSettings) {
    if (data.conductRequest) result.commands.push_back(command::Conduct(choices.continuity));
    if (data.diodeRequest) result.commands.push_back(command::Diode(choices.diode));
    if (data.dbmRequest) result.commands.push_back(command::Dbm(choices.dbm));
    // Only the threshold path can end the cycle, and only when at least one of its commands was
    // queued.
    result.endsCycle = !result.commands.empty();
  } else if (data.passbandRequest && data.status[kStatusFilter] != 0) {
    result.commands.emplace_back(choices.passband == 0 ? command::kFilterOn100 : command::kFilterOn500);
  }
  return result;
}

std::u16string SettingText(int row, int choice) {
  auto pick = [&](const std::vector<std::u16string_view>& list) -> std::u16string_view {
    return choice >= 0 && choice < static_cast<int>(list.size()) ? list[choice] : std::u16string_view();
  };
  std::u16string_view value;
  // The row is always looked up in the RV736X tables, whatever model recorded it.
  switch (SettingOf(Family::RV736X, row)) {
    case RowSetting::continuityThreshold:
      if (!(value = pick(ContinuityThresholds())).empty()) {
        return UiWord(TextId::threshold) + std::u16string(value) + UiWord(TextId::ohm);
      }
      break;
    case RowSetting::diodeThreshold:
      if (!(value = pick(DiodeThresholds())).empty()) return UiWord(TextId::threshold) + std::u16string(value);
      break;
    case RowSetting::dbmImpedance:
      if (!(value = pick(DbmImpedances())).empty()) {
        return UiWord(TextId::standardImpedance) + std::u16string(value) + UiWord(TextId::ohm);
      }
      break;
    default:
      break;
  }
  // Reached for rows without a threshold or impedance setting, and for a choice outside its list,
  // which then shows as its number.
  return NumberText(choice);
}
