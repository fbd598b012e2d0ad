#include "catalogue/model_traits.h"

#include <iterator>

#include "base/models.h"
#include "catalogue/catalogue.h"
#include "link/commands.h"

namespace {

constexpr ModelTraits Rv732x() {
  ModelTraits t;
  t.family = Family::RV732X;
  t.filterPassband = true;
  t.pictures = true;
  t.nameInTitle = true;
  t.idlePicture = "_RV732X";
  return t;
}

// The family's entry, which stands for a meter of the family in general.
constexpr ModelTraits Rv734x() {
  ModelTraits t;
  t.family = Family::RV734X;
  t.peakRanges = true;
  t.subRows = true;
  t.filterPassband = true;
  t.idlePicture = "_RV732X";
  t.modeGroups = ModeGroups::family;
  return t;
}

constexpr ModelTraits Rv7341() {
  ModelTraits t = Rv734x();
  t.peakMinOnMain = true;
  t.peakButton = true;
  t.relZeroAdjusts = true;
  t.relLabel = u"0 ADJ";
  t.relOffCommand = command::kOkQuery;
  t.pictures = true;
  t.nameInTitle = true;
  return t;
}

// RV736X tables without a meter of the family: no buttons, no pictures.
constexpr ModelTraits NoModel() {
  ModelTraits t;
  t.family = Family::RV736X;
  t.peakRanges = true;
  t.subRows = true;
  t.slowStatus = true;
  t.filterRanges = true;
  t.modeListPicksRow = true;
  t.filterPassband = true;
  t.thresholdSettings = true;
  t.memoryMenu = true;
  t.nameInTitle = true;
  t.idlePicture = "_RV736X";
  t.graphTop = 60000;
  t.csvNamesPeakMax = true;
  t.modeGroups = ModeGroups::family;
  return t;
}

constexpr ModelTraits Rv736x(ModeGroups groups) {
  ModelTraits t = NoModel();
  t.peakButton = true;
  t.clearButton = true;
  t.slowButton = true;
  t.filterPassband = false;
  t.rowSettings = true;
  t.memory = true;
  t.pictures = true;
  t.graphResistanceDecades = true;
  t.graphFollowsFirstRecord = true;
  t.modeGroups = groups;
  return t;
}

// By model index.
constexpr ModelTraits kTraits[] = {
    Rv732x(),                    // kRv7321
    Rv732x(),                    // kRv7322
    Rv732x(),                    // kRv7323
    Rv732x(),                    // kRv7324
    Rv732x(),                    // kRv7325
    Rv732x(),                    // kRv7326
    Rv7341(),                    // kRv7341
    Rv734x(),                    // kRv734x
    Rv736x(ModeGroups::family),  // kRv7361
    Rv736x(ModeGroups::rv7362),  // kRv7362
    NoModel(),                   // kNoModel
};
static_assert(std::size(kTraits) == kNoModel + 1);

// A negative index (a damaged file's) reads as RV732X tables without a model.
constexpr ModelTraits kBelowCatalogue = [] {
  ModelTraits t = Rv732x();
  t.pictures = false;
  return t;
}();

}  // namespace

const ModelTraits& ModelTraitsOf(int modelIndex) {
  if (modelIndex < 0) return kBelowCatalogue;
  return kTraits[modelIndex < kNoModel ? modelIndex : kNoModel];
}

std::u16string FunctionName(int modelIndex, int row) { return LongName(ModelTraitsOf(modelIndex).family, row); }
