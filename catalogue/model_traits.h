// What sets one model apart from the others, as data: the family whose
// tables it reads with, the buttons and settings the meter has, and how the
// window pictures it.  Code outside the catalogue asks these instead of
// comparing model indexes or families.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "catalogue/catalogue_tables.h"
#include "link/commands.h"

// Which of its family's mode-group tables a model uses.
enum class ModeGroups { none, family, rv7362 };

struct ModelTraits {
  Family family = Family::RV736X;  // tables and status layout
  bool peakRanges = false;         // PEAK puts the lists on the row's PEAK range set
  bool subRows = false;            // the sub display shows a row's reading, not only the frequency
  bool peakMinOnMain = false;      // under PEAK the main display holds the minimum, the sub the maximum
  bool peakButton = false;
  bool clearButton = false;
  bool slowButton = false;
  bool slowStatus = false;    // the status carries SLOW, which its icon shows
  bool filterRanges = false;  // FILTER puts the lists on the FILTER range set
  // The mode list asks for a row (CLAMP at its memory, ACV at the range it
  // had), not for a group entry at the range the lists show.
  bool modeListPicksRow = false;
  // REL is the meter's zero adjustment: switching it on adjusts (several
  // seconds), and the meter takes it back with an "OK?".
  bool relZeroAdjusts = false;
  std::u16string_view relLabel = u"REL";
  const char* relOffCommand = command::kRelOff;
  bool filterPassband = false;  // FILTER on takes a passband (100 Hz, 500 Hz)
  // The settings dialog sets the continuity and diode thresholds and the
  // dBm impedance (else the FILTER passband).
  bool thresholdSettings = false;
  // The meter reports the setting of its dBm, continuity, diode and
  // current-loop rows: records keep it, a resumed run gives it back.
  bool rowSettings = false;
  bool memory = false;             // keeps readings the command line downloads
  bool memoryMenu = false;         // the window offers the memory download (as for its family)
  bool pictures = false;           // a picture set in a folder of the model's name
  bool nameInTitle = false;        // the diagram's title names the function
  std::string_view idlePicture{};  // suffix of the pictures shown while no meter is connected
  int graphTop = 6000;             // the graph's first top count
  // The graph counts resistance ranges as decades, the two highest two
  // decades above the next lower one.
  bool graphResistanceDecades = false;
  bool graphFollowsFirstRecord = false;  // repainting takes the run's functions from its first record
  ModeGroups modeGroups = ModeGroups::none;
  bool csvNamesPeakMax = false;  // the recording CSV names a PEAK main value "... PEAK max"
  // Range names of its configuration reply the panel shows otherwise: always,
  // and under PEAK (where the meter names some ranges by their normal token;
  // earlier entries protect later ones).
  std::span<const TextRename> rangeNames{};
  std::span<const TextRename> peakRangeNames{};
  std::string_view anyRangeRow{};  // a row of its own whose reading shows whatever range it names
};

// kNoModel, and any index past it, reads as an RV736X that is none of the
// two meters: the family's tables, status, settings page and memory menu,
// not the meters' buttons, row settings, memory or pictures.  A negative
// index reads as RV732X tables without a model.
const ModelTraits& ModelTraitsOf(int modelIndex);

// The row's long name on the model, in the current language.
std::u16string FunctionName(int modelIndex, int row);
