/*
 * Decides whether a recording run may resume after reconnecting. ConditionsOf() reduces a meter
 * identity and a decoded reading to RunConditions, DecodeMeterState() decodes status and
 * configuration replies into the _MONITOR_DATA the cycle uses, RestoreCommands() lists what to
 * send to bring the meter back to a run's conditions, and ChangeOf() compares two RunConditions
 * and names the first difference in the catalogue language. Only ChangeOf() produces text; the
 * others depend only on their inputs.
 */
#include "live/run_resumption.h"

#include "base/utf16.h"
#include "catalogue/catalogue.h"
#include "catalogue/configuration.h"
#include "catalogue/configuration_commands.h"
#include "catalogue/model_traits.h"
#include "link/commands.h"
#include "text/ui_text.h"
#include "window/headless_controls.h"

namespace {

// Any nonzero value at a status position counts as on.
bool On(const _MONITOR_DATA& data, int position) { return data.status[position] != 0; }

// The choice is built from two status digits: tens 3 and units 2 give 32.
std::int32_t DbmChoice(const _MONITOR_DATA& data) {
  return 10 * data.status[kStatusDbmTens] + data.status[kStatusDbmUnits];
}

// The command that gives the meter back the setting a record of the run's
// function carries, when the meter holds another; RV736X only.
std::optional<std::string> SettingCommand(const RunConditions& run, const _MONITOR_DATA& meter) {
  const ModelTraits& model = ModelTraitsOf(run.modelIndex);
  // Models without row settings never get a setting command.
  if (!model.rowSettings) return std::nullopt;
  // Each kind compares the meter's current value with the run's and gives a command only when they
  // differ; every other kind gives none.
  switch (SettingOf(model.family, run.function)) {
    case RowSetting::dbmImpedance:
      if (DbmChoice(meter) != run.settingValue) return command::Dbm(run.settingValue);
      break;
    case RowSetting::continuityThreshold:
      if (meter.status[kStatusContinuityThreshold] != run.settingValue) return command::Conduct(run.settingValue);
      break;
    case RowSetting::diodeThreshold:
      if (meter.status[kStatusDiodeThreshold] != run.settingValue) return command::Diode(run.settingValue);
      break;
    default:
      break;
  }
  return std::nullopt;
}

std::u16string Ended(TextId change, std::initializer_list<std::u16string_view> values = {}) {
  return WordWith(change, CatalogueLanguage(), values);
}

std::u16string SettingName(const RunConditions& now) {
  const ModelTraits& model = ModelTraitsOf(now.modelIndex);
  const RowSetting setting = SettingOf(model.family, now.function);
  if (setting == RowSetting::temperatureUnit) {
    // A temperature unit is named by its unit text, a current-loop mode on row-setting models by
    // its function name, anything else by SettingText().
    return std::u16string(Unit(model.family, now.function, RangeSetKind::normal, now.settingValue));
  }
  if (model.rowSettings && setting == RowSetting::currentLoopMode) return FunctionName(now.modelIndex, now.function);
  return SettingText(now.function, now.settingValue);
}

}  // namespace

RunConditions ConditionsOf(const MeterIdentity& meter, const _MONITOR_DATA& data, std::int32_t settingValue) {
  RunConditions c;
  c.modelIndex = meter.modelIndex;
  c.serialNumber = meter.serialNumber;
  // A configuration error or an undecoded function makes the conditions unconfigured, which
  // ChangeOf() reports before comparing anything else.
  c.configured = data.confError == 0 && data.functionIndex >= 0;
  c.function = data.functionIndex;
  c.autoRange = data.autoRange != 0;
  c.range = data.rangeIndex;
  c.peak = On(data, kStatusPeak);
  c.rel = On(data, kStatusRel);
  c.filter = On(data, kStatusFilter);
  c.slow = On(data, kStatusSlow);
  c.settingValue = settingValue;
  return c;
}

_MONITOR_DATA DecodeMeterState(int modelIndex, std::string_view status, std::string_view configuration) {
  _MONITOR_DATA data;
  // Set before parsing so that every early return leaves the configuration unread.
  data.functionIndex = -1;
  ParseStatus(status, data);
  // A "CMD ERR" reply or one without a comma leaves only the status decoded.
  if (command::IsCommandError(configuration)) return data;
  const std::size_t comma = configuration.find(',');
  if (comma == std::string_view::npos) return data;
  // The lists of the panel are the cycle's; what they would show is thrown away.
  ListState lists;
  // Split at the first comma: "ACV,6" gives "ACV" and "6".
  ApplyConfiguration(modelIndex, configuration.substr(0, comma), configuration.substr(comma + 1), data, lists);
  return data;
}

std::vector<std::string> RestoreCommands(const RunConditions& run, const _MONITOR_DATA& meter, int passband) {
  std::vector<std::string> commands;
  if (run.rel) return commands;
  const int model = run.modelIndex;
  // The meter's REL is switched off first, before anything else is sent.
  if (On(meter, kStatusRel)) commands.emplace_back(ModelTraitsOf(model).relOffCommand);
  if (On(meter, kStatusPeak) != run.peak) commands.emplace_back(run.peak ? command::kPeakOn : command::kPeakOff);
  // An auto-ranging meter matches only a run in auto range, and a manual meter only a manual run
  // on the same column: meter manual column 2 against a run on column 2 matches, against an auto
  // run it does not.
  const bool sameRange = meter.autoRange != 0 ? run.autoRange : !run.autoRange && meter.rangeIndex == run.range;
  if (meter.functionIndex != run.function || !sameRange) {
    // One configure sets function, PEAK and range together, with column 0 when the run ranges
    // automatically.
    commands.push_back(ConfigureCommand(model, run.function, run.peak, run.autoRange ? 0 : run.range));
  }
  if (On(meter, kStatusFilter) != run.filter) commands.emplace_back(FilterCommand(model, run.filter, passband));
  if (On(meter, kStatusSlow) != run.slow) commands.emplace_back(run.slow ? command::kSlowOn : command::kSlowOff);
  // The filter, SLOW and meter-setting commands follow the configure, each only when it differs.
  if (const std::optional<std::string> setting = SettingCommand(run, meter)) commands.push_back(*setting);
  return commands;
}

std::optional<std::u16string> ChangeOf(const RunConditions& run, const RunConditions& now) {
  // The message names the new meter by model, or "?" when unknown, and serial number.
  if (now.modelIndex != run.modelIndex || now.serialNumber != run.serialNumber) {
    return Ended(TextId::anotherMeter, {Utf8ToUtf16(ModelNameOr(now.modelIndex, "?")), Utf8ToUtf16(now.serialNumber)});
  }
  if (!now.configured) return Ended(TextId::configurationUnread);
  const Family family = ModelTraitsOf(now.modelIndex).family;
  if (now.function != run.function) return Ended(TextId::functionNow, {FunctionName(now.modelIndex, now.function)});
  // Yields the on or off message for a flag that differs between run and now.
  auto mode = [&](bool RunConditions::*on, std::u16string_view name) -> std::optional<std::u16string> {
    if (now.*on == run.*on) return std::nullopt;
    return Ended(now.*on ? TextId::modeNowOn : TextId::modeNowOff, {name});
  };
  // PEAK first: its ranges are another set, whose columns do not compare.
  if (auto peak = mode(&RunConditions::peak, UiWord(TextId::peakButton))) return peak;
  // A change between auto and manual, or of manual column, counts; the name comes from the range
  // set that now's PEAK selects, column 0 under auto range.
  if (now.autoRange != run.autoRange || (!now.autoRange && now.range != run.range)) {
    const RangeSetKind set = RangeSetFor(now.modelIndex, now.peak);
    return Ended(TextId::rangeNow, {RangeName(family, now.function, set, now.autoRange ? 0 : now.range)});
  }
  const std::pair<bool RunConditions::*, std::u16string> modes[] = {
      {&RunConditions::rel, std::u16string(ModelTraitsOf(now.modelIndex).relLabel)},
      {&RunConditions::filter, UiWord(TextId::filterButton)},
      {&RunConditions::slow, u"SLOW"}};
  // REL, FILTER and SLOW are checked in that order, and only the first change is reported.
  for (const auto& [on, name] : modes) {
    if (auto changed = mode(on, name)) return changed;
  }
  // The row setting is compared last; equal conditions on every check give no change.
  if (now.settingValue != run.settingValue) return Ended(TextId::settingNow, {SettingName(now)});
  return std::nullopt;
}
