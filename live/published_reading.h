// What one acquisition cycle publishes for the recording engine and the
// spreadsheet link.  Published and read whole: a reader never sees half of
// one cycle and half of another.
#pragma once

#include <cstdint>
#include <mutex>

#include "catalogue/value_format.h"
#include "monitor/reading_text.h"
#include "monitor/record_data.h"

// Why a publication holds no reading of the meter.
enum class NoReading {
  none,                // it holds the meter's reading
  notYet,              // no cycle has published since the program started
  meterRefused,        // the meter answered "CMD ERR" to the reading query
  configurationError,  // the meter answered "CMD ERR" to ":CONF?"
  bufferOver,          // a reply was longer than any the meter gives
  noUsableReply,       // no reply, or none that fits its command: the connection ends
};

struct Publication {
  std::uint64_t cycle = 0;  // counts the publications since the program started
  // Without a reading the template carries the count of nothing to show
  // (kBlankCount) on each display: a record taken from it has no value.
  NoReading noReading = NoReading::notYet;
  _READING_TEXT forRecording;    // short function names
  _READING_TEXT forSpreadsheet;  // long function names, as in the labels
  ValueRecord main;
  ValueRecord sub;
  _RECORD_DATA recordTemplate{.mainCount = kBlankCount};

  [[nodiscard]] bool HoldsReading() const { return noReading == NoReading::none; }
};

class PublishedReading {
 public:
  void Publish(Publication publication) {
    std::lock_guard hold(mutex_);
    latest_ = std::move(publication);
  }
  Publication Latest() const {
    std::lock_guard hold(mutex_);
    return latest_;
  }

 private:
  mutable std::mutex mutex_;
  Publication latest_;
};
