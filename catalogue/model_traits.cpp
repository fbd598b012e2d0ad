#include "catalogue/model_traits.h"

#include <iterator>

#include "base/models.h"
#include "catalogue/catalogue.h"
#include "link/commands.h"

namespace {

// The meters name some PEAK ranges by their normal token; the panel shows
// what the range really reaches.
constexpr TextRename kPeakRv7341[] = {
    {u"ACDCV,1000", u"ACDCV,1500"}, {u"ACDCV,6", u"ACDCV,12"},      {u"DCV,600m", u"DCV,1200m"},
    {u"DCV,600", u"DCV,1000"},      {u"DCV,6", u"DCV,12"},          {u"ACV,1000", u"ACV,1500"},
    {u"ACV,6", u"ACV,12"},          {u"CA,600m", u"CA,1200m"},      {u"ACDCA,10", u"ACDCA,15"},
    {u"ACDCA,6", u"ACDCA,12"},      {u"DCA,6", u"DCA,10"},          {u"ACA,10", u"ACA,15"},
    {u"ACA,6", u"ACA,12"},          {u"CLAMP,1000", u"CLAMP,1500"},
};
constexpr TextRename kPeakRv736x[] = {
    {u"ACV,600", u"ACV,1500"},      {u"ACV,60", u"ACV,180"},     {u"ACV,6", u"ACV,18"},
    {u"DCACV,600", u"DCACV,1500"},  {u"DCACV,60", u"DCACV,180"}, {u"DCACV,6", u"DCACV,18"},
    {u"CuA,6000u", u"CuA,12000u"},  {u"CuA,600u", u"CuA,1200u"}, {u"CmA,600m", u"CmA,1200m"},
    {u"CmA,60m", u"CmA,120m"},      {u"CA,10", u"CA,15"},        {u"CA,6", u"CA,12"},
    {u"CLAMP,1000", u"CLAMP,3000"},
};
// The RV7324's 1000 V range reaches 1500 V; the voltage detector's two
// ranges are its sensitivities.
constexpr TextRename kRangesRv7324[] = {{u"DCV,1000", u"DCV,1500"}, {u"VDET,0", u"VDET,Lo"}, {u"VDET,1", u"VDET,Hi"}};
constexpr TextRename kRangesRv7325[] = {{u"VDET,0", u"VDET,Lo"}, {u"VDET,1", u"VDET,Hi"}};

constexpr ModelTraits Rv732x(std::span<const TextRename> rangeNames = {}) {
  ModelTraits t;
  t.family = Family::RV732X;
  t.filterPassband = true;
  t.pictures = true;
  t.nameInTitle = true;
  t.idlePicture = "_RV732X";
  t.rangeNames = rangeNames;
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
  t.peakRangeNames = kPeakRv7341;
  t.anyRangeRow = "LoZV";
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
  t.peakRangeNames = kPeakRv736x;
  t.modeGroups = groups;
  return t;
}

// By model index.
constexpr ModelTraits kTraits[] = {
    Rv732x(),                    // kRv7321
    Rv732x(),                    // kRv7322
    Rv732x(),                    // kRv7323
    Rv732x(kRangesRv7324),       // kRv7324
    Rv732x(kRangesRv7325),       // kRv7325
    Rv732x(kRangesRv7325),       // kRv7326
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
