/*
 * Writes one cycle's PanelTexts into the controls: each text, list or enabled state that is set
 * replaces what its control holds, and each unset one leaves that control as it was.
 */
#include "live/panel_texts.h"

namespace {

void PaintText(Controls& controls, int id, const std::optional<std::u16string>& text) {
  if (text) controls.SetText(id, *text);
}

void PaintList(Controls& controls, int id, const ListChange& change) {
  if (change.items) {
    // A new item set clears the list first so items do not pile up; the selection follows so that
    // it indexes the new items.
    controls.ClearList(id);
    for (const std::u16string& item : *change.items) controls.AddListItem(id, item);
  }
  if (change.selection) controls.SelectListItem(id, *change.selection);
}

}  // namespace

void PaintPanel(const PanelTexts& texts, Controls& controls) {
  PaintText(controls, control::kMainLabel, texts.mainLabel);
  PaintText(controls, control::kMainValue, texts.mainValue);
  PaintText(controls, control::kMainUnit, texts.mainUnit);
  PaintText(controls, control::kMainConfig, texts.mainConfig);
  PaintText(controls, control::kSubLabel, texts.subLabel);
  PaintText(controls, control::kSubValue, texts.subValue);
  PaintText(controls, control::kSubUnit, texts.subUnit);
  PaintText(controls, control::kSubConfig, texts.subConfig);
  PaintList(controls, control::kModeList, texts.lists.mode);
  PaintList(controls, control::kRangeList, texts.lists.range);
  if (texts.rangeListEnabled) controls.Enable(control::kRangeList, *texts.rangeListEnabled);
}
