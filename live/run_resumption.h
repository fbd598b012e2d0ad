// What a recording run needs of the meter to go on after the connection
// was lost and came back: the same meter (model and serial number) in the
// same state (function, range, PEAK, REL, FILTER and SLOW, and the meter
// setting the records carry).  The reconnection gives the meter back the
// run's state instead of resetting it, and the run goes on only when the
// meter's first readings then show that state; otherwise it ends, with a
// message that names the change.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/models.h"
#include "link/identification.h"
#include "monitor/monitor_data.h"

struct RunConditions {
  int modelIndex = kNoModel;
  std::string serialNumber;
  bool configured = true;  // the meter's configuration reply was understood
  int function = 0;        // main function row
  bool autoRange = false;
  int range = 0;  // range column: of the PEAK ranges under PEAK, of the normal ones otherwise
  bool peak = false, rel = false, filter = false, slow = false;
  std::int32_t settingValue = 0;  // what the records carry beside the function

  bool operator==(const RunConditions&) const = default;
};

// The conditions the monitor snapshot and the record template show.
RunConditions ConditionsOf(const MeterIdentity& meter, const _MONITOR_DATA& data, std::int32_t settingValue);

// The meter's state as its ":STAT?" and ":CONF?" replies tell it, decoded as
// the acquisition cycle decodes them; a configuration that is not
// understood leaves functionIndex at -1.
_MONITOR_DATA DecodeMeterState(int modelIndex, std::string_view status, std::string_view configuration);

// The commands that bring `meter` back to the run's conditions, in the
// order to send them; only what differs is sent, since a ":CONF" ends REL
// and starts the peak values afresh.  REL is never switched on again: a
// new zero would make the later readings relative to another reference
// than the earlier ones, so a run in REL takes the meter as it finds it.
// `passband` is the settings' filter passband choice (other families than
// RV736X).
std::vector<std::string> RestoreCommands(const RunConditions& run, const _MONITOR_DATA& meter, int passband);

// The first change from the run's conditions to `now`, as the end of the
// run names it in the interface language; none when the run may go on.
std::optional<std::u16string> ChangeOf(const RunConditions& run, const RunConditions& now);
