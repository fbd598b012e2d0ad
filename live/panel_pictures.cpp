#include "live/panel_pictures.h"

#include "catalogue/catalogue.h"
#include "catalogue/model_traits.h"
#include "link/identification.h"
#include "text/text_id.h"

namespace {

const std::string kCommon = "Pictures/common/";

std::string OnOff(const char* name, bool on) { return kCommon + "st_" + name + (on ? "_on.bmp" : "_off.bmp"); }

// A sub display over range counts where the sub display measures: under
// PEAK, or beside a row whose sub display has a name of its own.
bool IsOver(int model, const _MONITOR_DATA& data) {
  if (data.mainOver) return true;
  const ModelTraits& traits = ModelTraitsOf(model);
  if (!traits.subRows || !data.subOver) return false;
  return data.status[kStatusPeak] != 0 || !SubDisplayName(traits.family, data.functionIndex).empty();
}

std::string Battery(const PanelState& state, const _MONITOR_DATA& data) {
  if (!state.connected) return kCommon + "st_batt3_off.bmp";
  const int level = data.battery;
  if (level >= 1 && level <= 3) return kCommon + "st_batt" + std::to_string(level) + ".bmp";
  return kCommon + (state.blinkB ? "st_batt3_off.bmp" : "st_batt0.bmp");  // an empty battery blinks
}

}  // namespace

std::vector<StatusIcon> StatusIcons(const PanelState& s, const _MONITOR_DATA& d) {
  const bool on = s.connected;
  return {
      {0, OnOff("over", on && IsOver(s.modelIndex, d) && !s.blinkB)},
      {72, OnOff("rel", on && d.status[kStatusRel] != 0)},
      {114, OnOff("filter", on && d.status[kStatusFilter] != 0)},
      {181, OnOff("slow", on && ModelTraitsOf(s.modelIndex).slowStatus && d.status[kStatusSlow] != 0)},
      {240, OnOff("buzz", on && d.status[kStatusBuzzer] != 0)},
      {280, OnOff("aps", on && d.status[kStatusAutoPowerSave] != 0)},
      {324, Battery(s, d)},
  };
}

std::string DiagramPicture(const PanelState& s, const _MONITOR_DATA& d) {
  if (s.connected) {
    if (d.confError) return kCommon + "white.bmp";
    const ModelTraits& model = ModelTraitsOf(s.modelIndex);
    if (d.status[kStatusLeadWarning] != 0) {
      const char* kind = MeasuresVoltage(model.family, d.functionIndex) ? "hv_" : "hc_";
      return kCommon + kind + (s.blinkB ? "a" : "b") + ".bmp";
    }
    if (!model.pictures) return kCommon + "white.bmp";
    // Each model's pictures sit in a folder of its name and begin with it.
    const std::string name(kModelNames[s.modelIndex]);
    return "Pictures/" + name + "/" + name + std::string(FunctionToken(model.family, d.functionIndex)) + ".bmp";
  }
  if (s.comListEmpty) return kCommon + (s.blinkA ? "cf_a" : "cf_b") + ".bmp";
  return kCommon + (s.blinkA ? "uu_a" : "uu_b") + std::string(ModelTraitsOf(s.modelIndex).idlePicture) + ".bmp";
}

std::u16string DiagramTitle(const PanelState& s, const _MONITOR_DATA& d) {
  if (!s.connected) return UiWord(TextId::uutUnconnected);
  std::u16string title = UiWord(TextId::configuration);
  if (!d.confError && ModelTraitsOf(s.modelIndex).nameInTitle) {
    title += u" (" + FunctionName(s.modelIndex, d.functionIndex) + u")";
  }
  return title;
}
