// The main window's controls as the core sees them: by their numeric id.
// The shell implements this over its widgets; tests use a fake.  Calls may
// come from the acquisition thread; the shell runs them on the window's
// thread and returns when they are done.  The dialogs and record pages are
// windows of their own, each with its own Controls: their ids
// (settings_control, memory_control, excel_control, record_control's pages)
// may repeat the main window's by design.
#pragma once

#include <string>
#include <string_view>

#include "window/distinct_ids.h"

namespace control {
inline constexpr int kMainLabel = 1002;  // "Main:" and its suffixes
inline constexpr int kMainValue = 1004;
inline constexpr int kSubValue = 1005;
inline constexpr int kMonitorButton = 1006;
inline constexpr int kSubLabel = 1007;
inline constexpr int kModelName = 1008;
inline constexpr int kFirmwareVersion = 1009;
inline constexpr int kMainConfig = 1010;  // configuration text of the main display
inline constexpr int kSubConfig = 1011;
inline constexpr int kModeList = 1012;
inline constexpr int kRangeList = 1013;
inline constexpr int kMainUnit = 1015;
inline constexpr int kSubUnit = 1016;
inline constexpr int kPeakButton = 1098;
inline constexpr int kClearButton = 1099;
inline constexpr int kFilterButton = 1100;
inline constexpr int kRelButton = 1101;
inline constexpr int kPortText = 1121;
inline constexpr int kSerialNumber = 1122;
inline constexpr int kSlowButton = 1152;
}  // namespace control

// The record panel of the main window.
namespace record_control {
inline constexpr int kStart = 1029;
inline constexpr int kStop = 1031;
inline constexpr int kManual = 1032;
inline constexpr int kGraphCopy = 1034;
inline constexpr int kSave = 1036;
inline constexpr int kClear = 1038;
inline constexpr int kExcel = 1095;
inline constexpr int kStartTime = 1081;
inline constexpr int kStopTime = 1082;
inline constexpr int kStartLabel = 1143;
inline constexpr int kStopLabel = 1144;
}  // namespace record_control

namespace control {
// Every id of the main window: one control, one id.
inline constexpr int kMainWindow[] = {kMainLabel,
                                      kMainValue,
                                      kSubValue,
                                      kMonitorButton,
                                      kSubLabel,
                                      kModelName,
                                      kFirmwareVersion,
                                      kMainConfig,
                                      kSubConfig,
                                      kModeList,
                                      kRangeList,
                                      kMainUnit,
                                      kSubUnit,
                                      kPeakButton,
                                      kClearButton,
                                      kFilterButton,
                                      kRelButton,
                                      kPortText,
                                      kSerialNumber,
                                      kSlowButton,
                                      record_control::kStart,
                                      record_control::kStop,
                                      record_control::kManual,
                                      record_control::kGraphCopy,
                                      record_control::kSave,
                                      record_control::kClear,
                                      record_control::kExcel,
                                      record_control::kStartTime,
                                      record_control::kStopTime,
                                      record_control::kStartLabel,
                                      record_control::kStopLabel};
static_assert(AllDistinct(kMainWindow), "two controls of the main window share an id");
}  // namespace control

class Controls {
 public:
  virtual ~Controls() = default;
  virtual void SetText(int id, std::u16string_view text) = 0;
  [[nodiscard]] virtual std::u16string Text(int id) const = 0;
  virtual void Enable(int id, bool enabled) = 0;
  virtual void Show(int id, bool shown) = 0;
  // Drop-down lists.
  virtual void ClearList(int id) = 0;
  virtual void AddListItem(int id, std::u16string_view text) = 0;
  virtual void SelectListItem(int id, int index) = 0;
  [[nodiscard]] virtual int ListSelection(int id) const = 0;
  // Check boxes and radio buttons.
  virtual void SetCheck(int id, bool checked) = 0;
  [[nodiscard]] virtual bool Checked(int id) const = 0;
  // The keyboard focus, with an edit's text selected.
  virtual void Focus(int id) = 0;
  // Edits: no more than `characters` can be typed.
  virtual void LimitText(int id, int characters) = 0;
};
