// The commands that change the meter's configuration: ":CONF " from the
// mode and range lists, and the meter settings of the settings dialog.
#pragma once

#include <string>
#include <vector>

#include "catalogue/list_state.h"
#include "monitor/monitor_data.h"

// The meter settings chosen in the settings dialog.
struct MeterSettingChoices {
  int continuity = 0;  // 0-3
  int diode = 0;       // 0-6
  int dbm = 0;         // 0-19
  int passband = 0;    // 0: 100 Hz, 1: 500 Hz
};

// ":CONF <function>,<range>" for the request in `data` (modeRequest or
// rangeRequest set).
std::string ConfigurationCommand(int modelIndex, const _MONITOR_DATA& data, const ListState& lists);

// ":CONF <function>,<range>" that puts the meter on function `row` at range
// list position `position` (0 is "Auto" where the row has it), from the
// PEAK ranges when `peak`: a configuration the program saw before, given
// back.
std::string ConfigureCommand(int modelIndex, int row, bool peak, int position);

// The FILTER switch of the model; other families than RV736X name the
// passband choice (0: 100 Hz, 1: 500 Hz) with it.
const char* FilterCommand(int modelIndex, bool on, int passband);

// The setting commands to send, in order.  `endsCycle` tells the caller
// that the cycle ends after them (RV736X settings were sent).
struct SettingCommands {
  std::vector<std::string> commands;
  bool endsCycle = false;
};
SettingCommands MeterSettingCommands(int modelIndex, const _MONITOR_DATA& data, const MeterSettingChoices& choices);

// Name of a recorded setting value of an RV736X row: the continuity or
// diode threshold or the dBm impedance, in the current language; other
// rows, or a value outside its list, give the number.
std::u16string SettingText(int row, int choice);
