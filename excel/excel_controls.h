// Control ids of the spreadsheet window and its opening question, and the
// messages of the take-in.
#pragma once

#include "window/app_messages.h"

namespace excel_control {
inline constexpr int kOpen = 1017;
inline constexpr int kByReturn = 1018;
inline constexpr int kByInterval = 1019;
inline constexpr int kUseRecordSetting = 1168;
inline constexpr int kIntervalList = 1020;
inline constexpr int kIntervalLabel = 1022;
inline constexpr int kStartStop = 1094;
inline constexpr int kClose = 1;
// The opening question.
inline constexpr int kNewOrRunning = 1023;
inline constexpr int kChosenFile = 1024;
}  // namespace excel_control
