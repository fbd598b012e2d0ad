// The models' differences as data: each model's record and each row's
// display facts, against what the window, the files and the commands
// showed and sent for them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/models.h"
#include "catalogue/catalogue.h"
#include "catalogue/model_traits.h"
#include "catalogue/named_rows.h"
#include "link/commands.h"

namespace {

// One model's expected record, compared field by field with ModelTraitsOf and FamilyOf.
struct TraitsCase {
  int model;
  Family family;
  // Flags in this order: P PEAK ranges, s sub rows, m PEAK min on main,
  // K PEAK button, C CLEAR button, L SLOW button, l SLOW status, f FILTER
  // ranges, r mode list picks a row, Z REL zero adjusts, F FILTER passband,
  // T threshold settings, R row settings, M memory, W memory menu,
  // I pictures, N name in title, D graph resistance decades, G graph
  // follows the first record, X the CSV names PEAK max; '-' where the model
  // has not.
  std::string_view flags;
  std::u16string_view relLabel;
  std::string_view relOff;
  std::string_view idlePicture;
  int graphTop;
  ModeGroups groups;
};

// The REL-off command expected on every model except the RV7341, whose REL adjusts zero and
// expects "OK?".
constexpr std::string_view kRel = ":SYST:REL 0";

// Besides the named models, the list pins -1, kRv734x, kNoModel and kNoModel + 1. Here -1 gets
// RV732X traits, and both kNoModel values get RV736X traits with a reduced flag set.
const TraitsCase kCases[] = {
    {-1, Family::RV732X, "----------F-----N---", u"REL", kRel, "_RV732X", 6000, ModeGroups::none},
    {kRv7321, Family::RV732X, "----------F----IN---", u"REL", kRel, "_RV732X", 6000, ModeGroups::none},
    {kRv7322, Family::RV732X, "----------F----IN---", u"REL", kRel, "_RV732X", 6000, ModeGroups::none},
    {kRv7323, Family::RV732X, "----------F----IN---", u"REL", kRel, "_RV732X", 6000, ModeGroups::none},
    {kRv7324, Family::RV732X, "----------F----IN---", u"REL", kRel, "_RV732X", 6000, ModeGroups::none},
    {kRv7325, Family::RV732X, "----------F----IN---", u"REL", kRel, "_RV732X", 6000, ModeGroups::none},
    {kRv7326, Family::RV732X, "----------F----IN---", u"REL", kRel, "_RV732X", 6000, ModeGroups::none},
    {kRv7341, Family::RV734X, "PsmK-----ZF----IN---", u"0 ADJ", "OK?", "_RV732X", 6000, ModeGroups::family},
    {kRv734x, Family::RV734X, "Ps--------F---------", u"REL", kRel, "_RV732X", 6000, ModeGroups::family},
    {kRv7361, Family::RV736X, "Ps-KCLlfr--TRMWINDGX", u"REL", kRel, "_RV736X", 60000, ModeGroups::family},
    {kRv7362, Family::RV736X, "Ps-KCLlfr--TRMWINDGX", u"REL", kRel, "_RV736X", 60000, ModeGroups::rv7362},
    {kNoModel, Family::RV736X, "Ps----lfr-FT--W-N--X", u"REL", kRel, "_RV736X", 60000, ModeGroups::family},
    {kNoModel + 1, Family::RV736X, "Ps----lfr-FT--W-N--X", u"REL", kRel, "_RV736X", 60000, ModeGroups::family},
};

// Renders the traits in the letter form of kCases, so a mismatch shows as one differing character.
// For example, the RV7341 has 'm' and 'Z' where the RV7361 has '-'. The array order must match the
// flags comment.
std::string FlagsOf(const ModelTraits& t) {
  const std::pair<char, bool> flags[] = {{'P', t.peakRanges},
                                         {'s', t.subRows},
                                         {'m', t.peakMinOnMain},
                                         {'K', t.peakButton},
                                         {'C', t.clearButton},
                                         {'L', t.slowButton},
                                         {'l', t.slowStatus},
                                         {'f', t.filterRanges},
                                         {'r', t.modeListPicksRow},
                                         {'Z', t.relZeroAdjusts},
                                         {'F', t.filterPassband},
                                         {'T', t.thresholdSettings},
                                         {'R', t.rowSettings},
                                         {'M', t.memory},
                                         {'W', t.memoryMenu},
                                         {'I', t.pictures},
                                         {'N', t.nameInTitle},
                                         {'D', t.graphResistanceDecades},
                                         {'G', t.graphFollowsFirstRecord},
                                         {'X', t.csvNamesPeakMax}};
  std::string text;
  // A set flag contributes its letter and a clear one contributes '-'.
  for (const auto& [letter, on] : flags) text += on ? letter : '-';
  return text;
}

TEST(ModelTraits, EveryModelAsTheWindowAndTheCommandsTreatedIt) {
  for (const TraitsCase& c : kCases) {
    SCOPED_TRACE(c.model);
    const ModelTraits& t = ModelTraitsOf(c.model);
    EXPECT_EQ(t.family, c.family);
    // FamilyOf must agree with the family stored in the record, including for the out-of-table
    // model numbers.
    EXPECT_EQ(FamilyOf(c.model), c.family);
    EXPECT_EQ(FlagsOf(t), c.flags);
    EXPECT_EQ(t.relLabel, c.relLabel);
    EXPECT_EQ(std::string_view(t.relOffCommand), c.relOff);
    EXPECT_EQ(t.idlePicture, c.idlePicture);
    EXPECT_EQ(t.graphTop, c.graphTop);
    EXPECT_EQ(t.modeGroups, c.groups);
  }
}

TEST(ModelTraits, TheModelDecidesTheRangeSetAndTheSubDisplay) {
  // PEAK ranges are chosen only when asked for and the model has them: the RV7321 stays normal
  // even with true.
  EXPECT_EQ(RangeSetFor(kRv7321, true), RangeSetKind::normal);
  EXPECT_EQ(RangeSetFor(kRv7341, true), RangeSetKind::peak);
  EXPECT_EQ(RangeSetFor(kNoModel, true), RangeSetKind::peak);
  EXPECT_EQ(RangeSetFor(kRv7361, false), RangeSetKind::normal);
  // On the RV732X every sub row counts as frequency. On the RV736X only row -1 does, and on the
  // RV734X row 3 does not.
  EXPECT_TRUE(SubIsFrequency(kRv7326, 3));  // the RV732X sub display only counts the frequency
  EXPECT_TRUE(SubIsFrequency(kRv7361, -1));
  EXPECT_FALSE(SubIsFrequency(kRv7361, 0));
  EXPECT_FALSE(SubIsFrequency(kRv734x, 3));
}

// The rows that measure a voltage, by token, as the lead-warning picture
// chose them.
bool VoltageToken(Family family, std::string_view token) {
  const std::vector<std::string_view> tokens =
      family == Family::RV732X   ? std::vector<std::string_view>{"ACV", "DCV", "DCmV", "AutoV"}
      : family == Family::RV734X ? std::vector<std::string_view>{"ACV", "DCV", "DCHV", "ACDCV", "AutoV", "LoZV"}
                                 : std::vector<std::string_view>{"ACV", "dBm", "dBV", "DCV", "ACDCV", "SEPV"};
  return std::find(tokens.begin(), tokens.end(), token) != tokens.end();
}

// TEMP carries a unit setting in every family. The other settings exist only on the RV736X.
RowSetting SettingByToken(Family family, std::string_view token) {
  if (token == "TEMP") return RowSetting::temperatureUnit;
  if (family != Family::RV736X) return RowSetting::none;
  if (token == "dBm") return RowSetting::dbmImpedance;
  if (token == "CONT") return RowSetting::continuityThreshold;
  if (token == "DIODE") return RowSetting::diodeThreshold;
  if (token == "DC_4_20mA") return RowSetting::currentLoopMode;
  return RowSetting::none;
}

TEST(RowDisplay, EveryRowOfEveryFamily) {
  for (const Family family : {Family::RV732X, Family::RV734X, Family::RV736X}) {
    // The loop runs from -1 to RowCount inclusive, so the frequency row and the row one past the
    // table are checked against whatever token FunctionToken gives them.
    for (int row = -1; row <= RowCount(family); ++row) {
      const std::string_view token = FunctionToken(family, row);
      SCOPED_TRACE(std::to_string(row) + " " + std::string(token));
      const bool sepv = family == Family::RV736X && token == "SEPV";
      const bool loop = family == Family::RV736X && token == "DC_4_20mA";
      EXPECT_EQ(MeasuresVoltage(family, row), VoltageToken(family, token));
      EXPECT_EQ(SettingOf(family, row), SettingByToken(family, token));
      // Only SEPV has a sub display name, ACV, and it shows DCV on the main display whichever mode
      // is given.
      EXPECT_EQ(SubDisplayName(family, row), sepv ? u"ACV" : u"");
      // The current-loop row names its main display by the third argument: 0 gives 4-20 mA and 1
      // gives 0-20 mA.
      EXPECT_EQ(MainDisplayName(family, row, 0), sepv ? u"DCV" : loop ? u"DC 4-20mA" : u"");
      EXPECT_EQ(MainDisplayName(family, row, 1), sepv ? u"DCV" : loop ? u"DC 0-20mA" : u"");
    }
  }
}

TEST(NamedRows, NameTheirTokens) {
  const std::pair<int, std::string_view> rv736xRows[] = {
      {rv736x::kAcv, "ACV"},     {rv736x::kDbm, "dBm"},   {rv736x::kDbv, "dBV"},
      {rv736x::kClamp, "CLAMP"}, {rv736x::kDcv, "DCV"},   {rv736x::kAcdcv, "ACDCV"},
      {rv736x::kSepv, "SEPV"},   {rv736x::kCont, "CONT"}, {rv736x::kDiode, "DIODE"},
      {rv736x::kRes, "RES"},     {rv736x::kTemp, "TEMP"}, {rv736x::kCap, "CAP"},
      {rv736x::kNs, "nS"},       {rv736x::kDcua, "DCuA"}, {rv736x::kAcua, "ACuA"},
      {rv736x::kDcma, "DCmA"},   {rv736x::kAcma, "ACmA"}, {rv736x::kCurrentLoop, "DC_4_20mA"},
      {rv736x::kDca, "DCA"},     {rv736x::kAca, "ACA"}};
  for (const auto& [row, token] : rv736xRows) EXPECT_EQ(FunctionToken(Family::RV736X, row), token) << row;
  // The RV736X constants must name every row, so their count equals RowCount.
  EXPECT_EQ(std::size(rv736xRows), static_cast<std::size_t>(RowCount(Family::RV736X)));
  // RV732X constants exist only for model-specific rows, and two of them name DCV on different
  // rows.
  const std::pair<int, std::string_view> rv732xRows[] = {{rv732x::kDcvRv7324, "DCV"},
                                                         {rv732x::kDcaRv7322, "DCA"},
                                                         {rv732x::kAcaRv7322, "ACA"},
                                                         {rv732x::kVdetRv7321, "VDET"},
                                                         {rv732x::kDcvRv7322, "DCV"}};
  for (const auto& [row, token] : rv732xRows) EXPECT_EQ(FunctionToken(Family::RV732X, row), token) << row;
}

}  // namespace
