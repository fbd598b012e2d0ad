// The meter's configuration replies applied to the snapshot, what the two
// lists of the monitor panel must show then, and the user's choices in
// those lists.
#pragma once

#include <string_view>

#include "catalogue/list_state.h"
#include "monitor/monitor_data.h"
#include "monitor/monitor_snapshot.h"

// The ":CONF?" reply, split at its first comma, read with the status the
// cycle parsed into data.status.  An unknown function or range changes
// nothing; the lists change only when what they show changed.
PanelLists ApplyConfiguration(int modelIndex, std::string_view function, std::string_view range, _MONITOR_DATA& data,
                              ListState& lists);

// The ":CONF2?" reply, split at its first comma, read with data.status.
void ApplySubConfiguration(int modelIndex, std::string_view function, std::string_view range, _MONITOR_DATA& data);

// The user chose entry `chosen` of the mode list.
void OnModeListSelection(int modelIndex, MonitorSnapshot& snapshot, ListState& lists, int chosen);

// The user chose entry `chosen` of the range list.  True when the choice
// differs from the last one: the caller then stops a running recording
// (after this returns, outside the monitor lock).
bool OnRangeListSelection(MonitorSnapshot& snapshot, ListState& lists, int chosen);
