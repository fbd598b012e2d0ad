/*
 * Gives the 55 fields indexes in stored order, so whole-record copies go through one loop. Indexes
 * 0 to 30 resolve through a table of member pointers and 31 to 54 through the status array. A
 * reply is parsed into a standalone MeterStatus before anything is written to a record.
 */
#include "monitor/monitor_data.h"

namespace {

using D = _MONITOR_DATA;
// The fields before `status`, in stored order.
constexpr MonitorField D::*kScalarFields[] = {
    &D::modeRequest,    &D::rangeRequest,       &D::autoRange,     &D::subPresent,
    &D::confError,      &D::mainOver,           &D::subOver,       &D::mainBlank,
    &D::subBlank,       &D::mainOpen,           &D::peakRequest,   &D::clearRequest,
    &D::relRequest,     &D::filterRequest,      &D::slowRequest,   &D::passbandRequest,
    &D::conductRequest, &D::diodeRequest,       &D::dbmRequest,    &D::adoptSettings,
    &D::functionIndex,  &D::subFunctionIndex,   &D::rangeIndex,    &D::fetchRangeIndex,
    &D::subRangeIndex,  &D::subFetchRangeIndex, &D::shownFunction, &D::shownRange,
    &D::shownPeak,      &D::shownFilter,        &D::battery,
};
constexpr int kScalarCount = static_cast<int>(std::size(kScalarFields));
static_assert(kScalarCount + D::kStatusCount == kMonitorFieldCount);

}  // namespace

MonitorField& _MONITOR_DATA::Field(int index) {
  // The index must be 0 to 54, and nothing here checks it; e.g. 30 gives battery and 54 gives
  // status[54 - 31].
  return index < kScalarCount ? this->*kScalarFields[index] : status[index - kScalarCount];
}

const MonitorField& _MONITOR_DATA::Field(int index) const {
  return index < kScalarCount ? this->*kScalarFields[index] : status[index - kScalarCount];
}

_MONITOR_DATA& _MONITOR_DATA::operator=(const _MONITOR_DATA& other) {
  for (int i = 0; i < kMonitorFieldCount; ++i) {
    // Fields are copied one at a time, so the copy is consistent as a whole only under the monitor
    // lock, which also orders it, making relaxed loads and stores enough.
    Field(i).store(other.Field(i).load(std::memory_order_relaxed), std::memory_order_relaxed);
  }
  return *this;
}

MeterStatus ParseStatus(std::string_view reply) {
  MeterStatus status{};
  for (int i = 0; i < _MONITOR_DATA::kStatusCount; ++i) {
    // A missing character reads as '0', which gives 0 at either kind of position; characters past
    // the 24th are never looked at.
    const char c = i < static_cast<int>(reply.size()) ? reply[i] : '0';
    const bool digit = c >= '0' && c <= '9';
    // At a digit position '7' gives 7 and 'x' gives 0; at a flag position 'x' gives 1 and only '0'
    // gives 0.
    status[i] = status_layout::IsDigitPosition(i) ? (digit ? c - '0' : 0) : (c == '0' ? 0 : 1);
  }
  return status;
}

void StoreStatus(const MeterStatus& status, _MONITOR_DATA& data) {
  for (int i = 0; i < _MONITOR_DATA::kStatusCount; ++i) data.status[i] = status[i];
}

void ParseStatus(std::string_view reply, _MONITOR_DATA& data) { StoreStatus(ParseStatus(reply), data); }
