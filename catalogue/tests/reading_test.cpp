// Every function row of every model decoded without a window: each range
// of the normal, PEAK and FILTER sets, counts at zero, mid scale, both full
// scales and each marker.  The value as a number and its unit follow the
// catalogue; the text is the one the panel has always shown; a recorded
// count of the same reading reads the same.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "base/models.h"
#include "base/utf16.h"
#include "catalogue/catalogue.h"
#include "catalogue/reading.h"
#include "catalogue/reading_decode.h"
#include "catalogue/value_format.h"

namespace {

// The meter's range number of a column: it counts from the row's first real
// range; the RV736X DC+AC functions count as DCV does, their 6 V being 2.
int RangeNumberOf(Family family, int row, int column) {
  const bool autoFirst = RangeName(family, row, RangeSetKind::normal, 0) == u"Auto";
  const std::string_view token = FunctionToken(family, row);
  const bool fromDcv = family == Family::RV736X && (token == "ACDCV" || token == "SEPV");
  return column - (autoFirst ? 1 : 0) + (fromDcv ? 2 : 0);
}

// Base units per unit of the catalogue's unit texts.
double PrefixFactor(std::u16string_view unit) {
  if (unit.size() < 2 || unit.substr(0, 2) == u"dB") return 1;
  switch (unit.front()) {
    case u'n':
      return 1e-9;
    case u'u':
      return 1e-6;
    case u'm':
      return 1e-3;
    case u'k':
      return 1e3;
    case u'M':
      return 1e6;
    default:
      return 1;
  }
}

// A count as the display shows it: the mark before the last `decimals`
// digits, a zero before the mark.
std::u16string CountText(long long count, int decimals) {
  std::string digits = std::to_string(std::llabs(count));
  if (decimals > 0) {
    if (static_cast<int>(digits.size()) <= decimals) digits.insert(0, decimals + 1 - digits.size(), '0');
    digits.insert(digits.size() - decimals, ".");
  }
  return AsciiToUtf16((count < 0 ? "-" : "") + digits);
}

std::u16string WithMark(std::u16string pattern, int decimals) {
  if (decimals > 0) pattern.insert(pattern.size() - std::min<std::size_t>(decimals, pattern.size()), u".");
  return pattern;
}

// Rows whose over reading shows dashes: they have no full scale to show.
std::u16string DashRow(Family family, std::string_view token) {
  if (family == Family::RV734X && token == "DC_4_20mA") return u"----";
  if (family == Family::RV736X && (token == "dBm" || token == "DC_4_20mA")) return u"-----";
  if (family == Family::RV736X && token == "dBV") return u"----";
  return {};
}

std::u16string Dashes(Family family, std::size_t fullScaleDigits) {
  return family == Family::RV736X && fullScaleDigits != 4 ? u"-----" : u"----";
}

long long FullScale(std::string_view text) { return text.empty() ? 0 : std::stoll(std::string(text)); }

// One column of one row as the panel is configured for it.
struct Column {
  int model;
  int row;
  RangeSetKind set;  // normal, peak or filter: the set the range list shows
  int column;        // of that set
  int shownColumn;   // of the normal set (FILTER) or the PEAK set
  int temperatureUnit;
};

std::string Where(const Column& c) {
  return "model " + std::to_string(c.model) + " row " + std::to_string(c.row) + " set " +
         std::to_string(static_cast<int>(c.set)) + " column " + std::to_string(c.column) + " unit " +
         std::to_string(c.temperatureUnit);
}

class EveryRow {
 public:
  explicit EveryRow(const Column& c) : c_(c), family_(FamilyOf(c.model)) {
    peak_ = c.set == RangeSetKind::peak;
    const RangeSetKind data = peak_ ? RangeSetKind::peak : RangeSetKind::normal;
    temperature_ = !peak_ && IsTemperature(family_, c.row);
    const int cell = c.shownColumn + (temperature_ ? c.temperatureUnit : 0);
    unit_ = Unit(family_, c.row, data, cell);
    decimals_ = Decimals(family_, c.row, data, c.shownColumn);
    // TEMP lists each unit's positive full scale and negative limit.
    const int countCell = c.shownColumn + (temperature_ ? 2 * c.temperatureUnit : 0);
    above_ = FullScale(FullScaleCount(family_, c.row, data, countCell));
    below_ = temperature_ ? FullScale(FullScaleCount(family_, c.row, data, countCell + 1)) : above_;
    aboveText_ = std::u16string(AsciiToUtf16(FullScaleCount(family_, c.row, data, countCell)));
    belowText_ = temperature_ ? AsciiToUtf16(FullScaleCount(family_, c.row, data, countCell + 1)) : aboveText_;
    dashRow_ = peak_ ? std::u16string() : DashRow(family_, FunctionToken(family_, c.row));
  }

  void Check() const {
    SCOPED_TRACE(Where(c_));
    // The voltage detector alone has no unit: it shows no value.
    EXPECT_EQ(ScaleOfUnit(unit_).base.empty(), unit_.empty()) << "a unit the reading does not know";
    for (const long long count : {0LL, above_ / 2, above_, -below_, -below_ / 3}) CheckValue(count);
    CheckText(kOverCount, WithMark(dashRow_.empty() ? aboveText_ : dashRow_, decimals_));
    CheckText(-kOverCount, WithMark(dashRow_.empty() ? u"-" + belowText_ : dashRow_, decimals_));
    const std::u16string pattern = dashRow_.empty() ? aboveText_ : dashRow_;
    CheckText(kBlankCount, WithMark(Dashes(family_, pattern.size()), decimals_));
    CheckText(kOpenCount, u"OPEN");
  }

 private:
  [[nodiscard]] DecodedValue Decode(long long count) const {
    _MONITOR_DATA data;
    data.functionIndex = c_.row;
    data.rangeIndex = c_.shownColumn;
    data.status[kStatusPeak] = peak_ ? 1 : 0;
    data.status[kStatusTemperatureUnit] = c_.temperatureUnit;
    DisplayNames names = NamesAndLabels(c_.model, data);
    const std::string number = std::to_string(count);
    const int rangeNumber = RangeNumberOf(family_, c_.row, c_.shownColumn);
    const std::string reply = peak_ ? number : number + "," + number + "," + std::to_string(rangeNumber);
    return DecodeMainReading(c_.model, reply, data, names);
  }

  // The reading as a record keeps it, read back.
  [[nodiscard]] std::u16string Recorded(long long count) const {
    const std::string text = std::to_string(count);
    const int selector = temperature_ ? c_.temperatureUnit : (peak_ ? 1 : 0);
    return FormatStoredValue({c_.model, text, decimals_, u".", c_.row, c_.shownColumn, selector, 0, false});
  }

  void CheckValue(long long count) const {
    SCOPED_TRACE(count);
    const DecodedValue decoded = Decode(count);
    ASSERT_TRUE(decoded.fits);
    const Reading& r = decoded.reading;
    EXPECT_EQ(r.state, ReadingState::value);
    EXPECT_EQ(r.unit, unit_);
    EXPECT_EQ(r.decimals, decimals_);
    EXPECT_EQ(r.count, count);
    const double expected = static_cast<double>(count) / std::pow(10.0, decimals_) * PrefixFactor(unit_);
    EXPECT_NEAR(r.value, expected, std::abs(expected) * 1e-12);
    EXPECT_EQ(r.decimalText, CountText(count, decimals_));
    EXPECT_EQ(decoded.text, CountText(count, decimals_));
    EXPECT_EQ(Recorded(count), decoded.text);
  }

  void CheckText(std::int32_t count, const std::u16string& text) const {
    SCOPED_TRACE(count);
    const DecodedValue decoded = Decode(count);
    ASSERT_TRUE(decoded.fits);
    EXPECT_EQ(decoded.reading.state, StateOfCount(count));
    EXPECT_EQ(decoded.reading.value, 0.0);
    EXPECT_EQ(decoded.text, text);
    EXPECT_EQ(Recorded(count), text);
  }

  Column c_;
  Family family_;
  bool peak_ = false;
  bool temperature_ = false;
  std::u16string unit_;
  int decimals_ = 0;
  long long above_ = 0, below_ = 0;
  std::u16string aboveText_, belowText_;
  std::u16string dashRow_;
};

// Whether a column is one the meter measures in: not "Auto", and for PEAK
// one the catalogue gives a full scale.
bool Measures(Family family, int row, RangeSetKind set, int column) {
  if (RangeName(family, row, set, column) == u"Auto") return false;
  return set != RangeSetKind::peak || !FullScaleCount(family, row, set, column).empty();
}

TEST(EveryFunctionRow, DecodesToItsValueUnitAndText) {
  SetCatalogueLanguage(Language::english);
  int columns = 0;
  for (int model = 0; model < kModelCount; ++model) {
    const Family family = FamilyOf(model);
    for (int row = 0; row < RowCount(family); ++row) {
      const int units = IsTemperature(family, row) ? 2 : 1;
      for (int unit = 0; unit < units; ++unit) {
        for (int column = 0; column < RangeCount(family, row, RangeSetKind::normal); ++column) {
          if (!Measures(family, row, RangeSetKind::normal, column)) continue;
          EveryRow({model, row, RangeSetKind::normal, column, column, unit}).Check();
          ++columns;
        }
      }
      if (family == Family::RV732X) continue;  // no PEAK
      for (int column = 0; column < RangeCount(family, row, RangeSetKind::peak); ++column) {
        if (!Measures(family, row, RangeSetKind::peak, column)) continue;
        EveryRow({model, row, RangeSetKind::peak, column, column, 0}).Check();
        ++columns;
      }
      if (family != Family::RV736X) continue;  // no FILTER
      const std::string_view token = FunctionToken(family, row);
      for (int column = 0; column < RangeCount(family, row, RangeSetKind::filter); ++column) {
        // A FILTER range is the normal range of the same token, where the row has one.
        const int normal = FilterColumnInNormalSet(token, column);
        if (RangeToken(family, row, RangeSetKind::normal, normal) !=
            RangeToken(family, row, RangeSetKind::filter, column)) {
          continue;
        }
        EveryRow({model, row, RangeSetKind::filter, column, normal, 0}).Check();
        ++columns;
      }
    }
  }
  EXPECT_GT(columns, 500) << "the loops reached the tables";
}

TEST(EveryFunctionRow, FrequencySubDisplay) {
  for (int model = 0; model < kModelCount; ++model) {
    const Family family = FamilyOf(model);
    for (int column = 0; column < static_cast<int>(TablesOf(family).frequency.units.size()); ++column) {
      SCOPED_TRACE(testing::Message() << "model " << model << " column " << column);
      _MONITOR_DATA data;
      data.subFunctionIndex = -1;
      data.subRangeIndex = column;
      const int decimals = FrequencyDecimals(family, column);
      const std::u16string unit(FrequencyUnit(family, column));
      const std::string reply = "1234,1234," + std::to_string(column);
      const DecodedValue value = DecodeSubReading(model, reply, data);
      EXPECT_EQ(value.reading.unit, unit);
      EXPECT_EQ(value.reading.baseUnit, u"Hz");
      EXPECT_NEAR(value.reading.value, 1234 / std::pow(10.0, decimals) * PrefixFactor(unit), 1e-9);
      EXPECT_EQ(value.text, CountText(1234, decimals));
      const std::u16string dashes = family == Family::RV736X ? u"-----" : u"----";
      EXPECT_EQ(DecodeSubReading(model, "1000000,1000000," + std::to_string(column), data).text,
                WithMark(dashes, decimals));
    }
  }
}

TEST(ReadingValue, InTheBaseUnit) {
  struct Case {
    std::u16string_view unit;
    std::int32_t count;
    int decimals;
    double value;
    std::u16string_view base;
  };
  const Case cases[] = {
      {u"mV", 1234, 3, 0.001234, u"V"}, {u"kΩ", -5, 2, -50, u"Ω"},      {u"MΩ", 60000, 3, 60e6, u"Ω"},
      {u"uA", 6000, 1, 600e-6, u"A"},   {u"nF", 1000, 3, 1e-9, u"F"},   {u"µA", 1, 0, 1e-6, u"A"},
      {u"℃", -400, 1, -40, u"℃"},       {u"ºF", 14720, 1, 1472, u"ºF"}, {u"dBm", -1234, 2, -12.34, u"dBm"},
      {u"%", 2500, 2, 25, u"%"},        {u"kHz", 9999, 3, 9999, u"Hz"}, {u"nS", 600, 1, 60e-9, u"S"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(std::u16string(c.unit)));
    const Reading r = ReadingOf({}, {c.decimals, c.unit}, {ReadingState::value, c.count, "0", "0"});
    EXPECT_NEAR(r.value, c.value, std::abs(c.value) * 1e-12);
    EXPECT_EQ(r.baseUnit, c.base);
  }
  EXPECT_TRUE(ScaleOfUnit(u"Auto").base.empty()) << "not a unit";
  EXPECT_TRUE(ScaleOfUnit(u"").base.empty());
}

TEST(ReadingValue, MarkersHoldNoValue) {
  EXPECT_TRUE(IsMarker(kOverCount));
  EXPECT_TRUE(IsMarker(-kOverCount));
  EXPECT_TRUE(IsMarker(kBlankCount));
  EXPECT_TRUE(IsMarker(kOpenCount));
  EXPECT_FALSE(IsMarker(-kOpenCount));
  EXPECT_FALSE(IsMarker(kOverCount - 1));
  const Reading over = MakeReading({kRv7361, 4, RangeSetKind::normal, 3, 0, false}, -kOverCount);
  EXPECT_EQ(over.state, ReadingState::over);
  EXPECT_TRUE(over.decimalText.empty());
  EXPECT_EQ(ReadingText(over, u","), u"-6,0000");
  EXPECT_EQ(StateOfText("02000000"), ReadingState::value) << "only the marker's own spelling";
}

}  // namespace
