// What one acquisition cycle changes on the monitor panel: its texts and
// lists, computed while the cycle decodes and painted in one go, on the
// window's thread, when the cycle publishes its reading.
#pragma once

#include <optional>
#include <string>

#include "catalogue/list_state.h"
#include "window/controls.h"

struct PanelTexts {
  // A text the cycle set; none: the control keeps the text it has.
  std::optional<std::u16string> mainLabel, mainValue, mainUnit, mainConfig;
  std::optional<std::u16string> subLabel, subValue, subUnit, subConfig;
  PanelLists lists;
  std::optional<bool> rangeListEnabled;  // off while REL holds the range
};

// Puts the texts into the panel's controls: the one place that does.
void PaintPanel(const PanelTexts& texts, Controls& controls);

// The window's side: paints a cycle's texts where its controls live.
class PanelPainter {
 public:
  virtual ~PanelPainter() = default;
  virtual void Paint(const PanelTexts& texts) = 0;
};

// For controls any thread may use (HeadlessControls): paints at once.
class DirectPanelPainter : public PanelPainter {
 public:
  explicit DirectPanelPainter(Controls& controls) : controls_(controls) {}
  void Paint(const PanelTexts& texts) override { PaintPanel(texts, controls_); }

 private:
  Controls& controls_;
};
