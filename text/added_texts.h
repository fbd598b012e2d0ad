// Texts the program gained after the table of ui_text.h.  Each has a name
// of its own rather than a number, so the table's numbers stay as they are.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

enum class AddedText {
  isFolder,             // %1: a path
  notRegularFile,       // %1: a path
  othersLink,           // %1: a path
  noMemoryToRead,       // %1: a path
  csvUnwritable,        // %1: the code page, %2: the texts, one a line
  csvUnwritableMore,    // after the texts, when there were more than are listed
  journalRecover,       // %1: the number of records, %2: when the last was taken
  journalKeptAside,     // %1: the file the journal was kept in
  journalDropped,       // %1: the number of records lost to damage
  portDenied,           // %1: the device, %2: its port number
  portBusyBy,           // %1: the device, %2: its port number, %3: the program holding it
  portBusy,             // %1: the device, %2: its port number
  clearUnsavedRecords,  // %1: the number of records
  // A recording across a lost connection.
  continueAfterReconnection,  // the record page's check box
  meterSilentWaiting,         // the run waits for the meter
  meterSilent,                // why a run ended
  recordingGoesOn,            // after a reconnection
  recordingEnded,             // %1: why
  anotherMeter,               // %1: the model, %2: its serial number
  functionNow,                // %1: the function
  rangeNow,                   // %1: the range
  modeNowOn,                  // %1: the mode (PEAK, REL, FILTER, SLOW)
  modeNowOff,                 // %1: the mode
  settingNow,                 // %1: the setting the records carry
  configurationUnread,
  fileExists,         // %1: a path
  journalUnwritable,  // %1: why (a file error's message), %2: the number of records the journal holds
};

// `text` in `language` (0 Japanese, anything else English).
std::u16string_view Word(AddedText text, int language);
// `text` in `language` with "%1", "%2"... replaced by `values` in order.
std::u16string WordWith(AddedText text, int language, std::initializer_list<std::u16string_view> values);
