#include "catalogue/catalogue_tables.h"

namespace {

const FamilyReadingRules& Rv732xRules() {
  static const FamilyReadingRules rules{u"----", SubDisplay::frequencyOnly, {}};
  return rules;
}

const FamilyReadingRules& Rv734xRules() {
  static const FamilyReadingRules rules{u"----", SubDisplay::rowInPeak, {{"DC_4_20mA", 0, u"----"}}};
  return rules;
}

// The RV736X numbers the DC+AC functions' ranges as those of DCV, from
// 60 mV: their first real range, 6 V, is number 2.  The dB and current-loop
// displays show dashes past what they measure.
const FamilyReadingRules& Rv736xRules() {
  static const FamilyReadingRules rules{
      u"-----",
      SubDisplay::row,
      {{"ACDCV", -2, u""}, {"SEPV", -2, u""}, {"dBm", 0, u"-----"}, {"dBV", 0, u"----"}, {"DC_4_20mA", 0, u"-----"}}};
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
