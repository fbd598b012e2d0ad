// Every application message of the program: message n is the first
// application message value + n.  They are declared here together so that
// no two of them share a number, even those for different receivers (the
// main window, the spreadsheet window, the memory dialog): a message posted
// to the wrong window then cannot pass for another.
#pragma once

#include "window/distinct_ids.h"

namespace app_message {
inline constexpr int kFirst = 0x8000;
inline constexpr int Value(int n) { return kFirst + n; }

// To the main window.
inline constexpr int kSpreadsheetClosed = 1;  // from the spreadsheet window: it was closed
inline constexpr int kIntervalTick = 4;       // from the interval thread; parameter: the IntervalTick
inline constexpr int kManualSample = 5;
inline constexpr int kIntervalTakeIn = 7;       // from the spreadsheet window: a row at the noted time
inline constexpr int kReturnTakeIn = 8;         // from the Return handlers: a row now
inline constexpr int kMemoryMenu = 9;           // parameter 1 greys the item, 0 enables it
inline constexpr int kSaveMenu = 10;            // likewise for the save items, and
inline constexpr int kAlsoOpen = 2;             // added to its parameter: for Open as well (not a message)
inline constexpr int kFocusMonitorButton = 11;  // from the spreadsheet window
inline constexpr int kCommunicationError = 12;  // parameter 0: not sent, 1: no usable reply
inline constexpr int kBufferOver = 14;
inline constexpr int kShowPage = 22;  // parameter: the page
// The re-check found the meter's port there but refused (no right to it, or
// held by another program): the window tells the user the fix.
inline constexpr int kPortRefused = 30;

// To the spreadsheet window.
inline constexpr int kFollowMainWindow = 2;  // from the window itself
inline constexpr int kIntervalElapsed = 6;   // from the take-in thread
}  // namespace app_message

// To the memory download dialog, from the download's threads.
namespace memory_message {
inline constexpr int kStart = 15;         // parameter: how many memories are present
inline constexpr int kProgress = 16;      // parameter: how many have been fetched
inline constexpr int kRingFill = 17;      // parameter: the ring's fill count
inline constexpr int kReaderEnd = 18;     // parameter: 1 when every fetch succeeded
inline constexpr int kWriterEnd = 19;     // the download is over; Outcome() tells how
inline constexpr int kFileError = 20;     // the file cannot be created; nothing was fetched
inline constexpr int kNothingSaved = 21;  // the memory is empty; no file was written
}  // namespace memory_message

namespace app_message {
inline constexpr int kAll[] = {kSpreadsheetClosed,
                               kIntervalTick,
                               kManualSample,
                               kIntervalTakeIn,
                               kReturnTakeIn,
                               kMemoryMenu,
                               kSaveMenu,
                               kFocusMonitorButton,
                               kCommunicationError,
                               kBufferOver,
                               kShowPage,
                               kPortRefused,
                               kFollowMainWindow,
                               kIntervalElapsed,
                               memory_message::kStart,
                               memory_message::kProgress,
                               memory_message::kRingFill,
                               memory_message::kReaderEnd,
                               memory_message::kWriterEnd,
                               memory_message::kFileError,
                               memory_message::kNothingSaved};
static_assert(AllDistinct(kAll), "two application messages share a number");
}  // namespace app_message
