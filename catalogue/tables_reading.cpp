#include "catalogue/catalogue_tables.h"

namespace {

const FamilyReadingRules& Rv732xRules() {
  static const FamilyReadingRules rules{.dashes = u"----",
                                        .sub = SubDisplay::frequencyOnly,
                                        .rows = {{.token = "AutoV", .namedByRangeNumber = true}},
                                        .relMainUnitFromReading = true};
  return rules;
}

const FamilyReadingRules& Rv734xRules() {
  static const FamilyReadingRules rules{.dashes = u"----",
                                        .sub = SubDisplay::rowInPeak,
                                        .rows = {{"DC_4_20mA", 0, u"----"}},
                                        .labelsShown = true,
                                        .mainPeakSuffix = u" PEAK min",
                                        .subPeakSuffix = u" PEAK max"};
  return rules;
}

// The RV736X numbers the DC+AC functions' ranges as those of DCV, from
// 60 mV: their first real range, 6 V, is number 2.  The dB and current-loop
// displays show dashes past what they measure, and their readings whatever
// range they name.  The two highest resistance ranges are two decades apart.
const FamilyReadingRules& Rv736xRules() {
  static const FamilyReadingRules rules{.dashes = u"-----",
                                        .sub = SubDisplay::row,
                                        .rows = {{"ACDCV", -2, u""},
                                                 {"SEPV", -2, u""},
                                                 {"dBm", 0, u"-----", true},
                                                 {"dBV", 0, u"----", true},
                                                 {"DC_4_20mA", 0, u"-----"}},
                                        .displayLimit = 99999,
                                        .relMainUnitFromReading = true,
                                        .relSubUnitFromReading = true,
                                        .labelsShown = true,
                                        .mainPeakSuffix = u" PEAK max",
                                        .subPeakSuffix = u" PEAK min",
                                        .resistanceDecadeSkipFrom = 7};
  return rules;
}

}  // namespace

const FamilyReadingRules& ReadingRulesOf(Family family) {
  switch (family) {
    case Family::RV732X:
      return Rv732xRules();
    case Family::RV734X:
      return Rv734xRules();
    case Family::RV736X:
      return Rv736xRules();
  }
  return Rv736xRules();
}
