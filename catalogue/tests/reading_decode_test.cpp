// Reading and configuration replies as the monitor panel shows them.
#include <gtest/gtest.h>

#include "base/models.h"
#include "catalogue/catalogue.h"
#include "catalogue/configuration.h"
#include "catalogue/reading_decode.h"

namespace {

class ReadingTest : public testing::Test {
 protected:
  // The loops call SetUp for each case, so every case starts from a fresh snapshot in English.
  void SetUp() override {
    SetCatalogueLanguage(Language::english);
    data_ = _MONITOR_DATA();
  }
  // Main display in `function` at `range`, as the configuration left it.
  void In(int function, int range) {
    data_.functionIndex = function;
    data_.rangeIndex = range;
  }
  DecodedValue Main(int model, std::string_view reply) {
    // Labels are computed before decoding and handed to DecodeMainReading. Tests read names_
    // afterward, as the AutoV case does when the reading picks AC or DC.
    names_ = NamesAndLabels(model, data_);
    return DecodeMainReading(model, reply, data_, names_);
  }
  _MONITOR_DATA data_;
  DisplayNames names_;
};

// A reply is display value, count and range number, with "Auto" rows counting from column 1. For
// example, 1234 on the RV7321's 6 V range (range number 0, column 1) shows as 1.234. Over
// (1000000) shows the full scale, 6.000. Blank (2000000) shows dashes, four decimals wide on the
// RV736X and three on the RV732X.
TEST_F(ReadingTest, MainValuesAndUnits) {
  struct Case {
    const char* what;
    int model, function, range;
    std::string reply;
    std::u16string text, unit;
    int count;
  };
  // Range numbers are columns; "Auto" rows count from column 1.
  const Case cases[] = {
      {"ACV 6 V", kRv7321, 0, 1, "1234,1234,0", u"1.234", u"V", 1234},
      {"ACV 6 V negative", kRv7321, 0, 1, "-5,-5,0", u"-0.005", u"V", -5},
      {"ACV 6 V over", kRv7321, 0, 1, "1000000,1000000,0", u"6.000", u"V", 1000000},
      {"ACV 6 V negative over", kRv7321, 0, 1, "-1000000,-1000000,0", u"-6.000", u"V", -1000000},
      {"ACV 1000 V over", kRv7321, 0, 4, "1000000,1000000,3", u"1000", u"V", 1000000},
      {"RV736X DCV 6 V blank", kRv7361, 4, 3, "2000000,2000000,2", u"-.----", u"V", 2000000},
      {"RV732X DCV 6 V blank", kRv7321, 1, 2, "2000000,2000000,1", u"-.---", u"V", 2000000},
      {"open input", kRv7361, 9, 1, "3000000,3000000,0", u"OPEN", u"Ω", 3000000},
      {"another range than configured: blank", kRv7361, 4, 3, "123,123,4", u"-.----", u"V", 2000000},
      {"dBm shows its count whatever the range", kRv7361, 1, 0, "-1234,-1234,5", u"-12.34", u"dBm", -1234},
      {"RV7341 LoZV likewise", kRv7341, 5, 0, "2345,2345,3", u"234.5", u"V", 2345},
      {"RV734X current loop over", kRv7341, 17, 0, "1000000,1000000,0", u"----", u"%", 1000000},
      {"field of 31 characters: blank", kRv7321, 0, 1, std::string(31, '9'), u"-.---", u"V", 2000000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    In(c.function, c.range);
    const DecodedValue value = Main(c.model, c.reply);
    EXPECT_TRUE(value.shown);
    EXPECT_EQ(value.text, c.text);
    EXPECT_EQ(value.unit, c.unit);
    EXPECT_EQ(value.count, c.count);
  }
}

TEST_F(ReadingTest, GarbledFieldsReadAsZero) {
  // A garbled count reads as 0. A garbled range number reads as 0, which lands on column 1 past
  // Auto, so the count 7 is kept.
  In(0, 1);
  EXPECT_EQ(Main(kRv7321, "5,zz,0").count, 0);
  EXPECT_EQ(Main(kRv7321, "5,7,zz").count, 7) << "range number zz reads as 0, column 1 after Auto";
  // Huge range numbers are no range at all, and never overflow.
  In(5, 2);
  // Range numbers beyond an int are clamped rather than overflowed, and name no range, so both
  // read as blank.
  EXPECT_EQ(Main(kRv7361, "1,1,99999999999").count, 2000000);
  EXPECT_EQ(Main(kRv7361, "1,1,-99999999999").count, 2000000);
  EXPECT_EQ(IntegerOf("-42x"), -42);
  // IntegerOf takes the leading integer of the text and clamps at INT32_MAX.
  EXPECT_EQ(IntegerOf("99999999999"), INT32_MAX);
}

TEST_F(ReadingTest, TemperatureFullScales) {
  struct Case {
    int model, function;
    bool fahrenheit;
    const char* reply;
    std::u16string text, unit;
  };
  // Over shows the range's limit: 400.0 and -40.0 °C on the RV7321, and 1472.0 °F on the RV7361.
  // 235 counts read 23.5 °C.
  const Case cases[] = {
      {kRv7321, 8, false, "1000000,1000000,0", u"400.0", u"℃"},
      {kRv7321, 8, false, "-1000000,-1000000,0", u"-40.0", u"℃"},
      {kRv7361, 10, true, "1000000,1000000,0", u"1472.0", u"ºF"},
      {kRv7361, 10, false, "235,235,0", u"23.5", u"℃"},
  };
  for (const Case& c : cases) {
    SetUp();
    In(c.function, 0);
    // The status entry at kStatusTemperatureUnit picks Fahrenheit when 1.
    data_.status[kStatusTemperatureUnit] = c.fahrenheit ? 1 : 0;
    const DecodedValue value = Main(c.model, c.reply);
    EXPECT_EQ(value.text, c.text) << c.reply;
    EXPECT_EQ(value.unit, c.unit) << c.reply;
  }
}

TEST_F(ReadingTest, RangeNumberAdjustments) {
  In(5, 2);  // RV736X ACDCV
  // RV736X ACDCV reports range number 3 for column 2, not the usual number plus one.
  Main(kRv7361, "1,1,3");
  EXPECT_EQ(data_.fetchRangeIndex.load(), 2);

  In(3, 0);  // RV732X AutoV: the meter chose AC
  // On AutoV the range number tells AC (1) from DC (0) and sets the labels. The column stays 0.
  Main(kRv7321, "1234,1234,1");
  EXPECT_EQ(data_.fetchRangeIndex.load(), 0);
  EXPECT_EQ(names_.mainLabel, u"Main： Auto ACV");
  EXPECT_EQ(names_.mainLong, u"Auto ACV");
  Main(kRv7321, "1234,1234,0");
  EXPECT_EQ(names_.mainLabel, u"Main： Auto DCV");
  EXPECT_EQ(names_.mainShort, u"Auto DCV");

  In(1, 3);  // RV7341 DCV 60 V
  // RV7341 DCV: range number 2 is column 3, matching the configuration, so the main display is not
  // marked blank.
  Main(kRv7341, "1,1,2");
  EXPECT_EQ(data_.fetchRangeIndex.load(), 3);
  EXPECT_FALSE(data_.mainBlank.load());
}

// A range number that lands on the "Auto" entry or outside the row's
// ranges places the reading in no range: it shows as blank, never as a
// count without its unit and decimals.
TEST_F(ReadingTest, AReadingInNoRangeShowsNothing) {
  struct Case {
    const char* what;
    int model, function, range;
    bool rel;
    std::string reply;
    std::u16string text, unit;
    int count;
  };
  const Case cases[] = {
      {"RV7361 DCV with the filter: its FILTER column is column 0", kRv7361, 4, 0, false, "14998,14998,-1", u"-----",
       u"", 2000000},
      {"RV7341 DCV, range number -1", kRv7341, 1, 0, false, "1234,1234,-1", u"----", u"", 2000000},
      {"RV732X ACV, range number -1", kRv7321, 0, 0, false, "1234,1234,-1", u"----", u"", 2000000},
      {"REL on, range number -1", kRv7361, 4, 3, true, "-123,55555,-1", u"-----", u"", 2000000},
      {"REL on, range number past the row", kRv7361, 4, 3, true, "-123,55555,50", u"-----", u"", 2000000},
      {"dBm shows its count whatever the range", kRv7361, 1, 0, false, "-1234,-1234,-1", u"-12.34", u"dBm", -1234},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    In(c.function, c.range);
    data_.status[kStatusRel] = c.rel ? 1 : 0;
    const DecodedValue value = Main(c.model, c.reply);
    EXPECT_EQ(value.text, c.text);
    EXPECT_EQ(value.unit, c.unit);
    EXPECT_EQ(value.count, c.count);
    // mainBlank is set exactly when the count is replaced by the blank marker.
    EXPECT_EQ(data_.mainBlank.load(), c.count == 2000000 ? 1 : 0);
  }

  // The first case as the cycle meets it: FILTER on in DCV, whose FILTER
  // ranges have no place among its normal ones.
  SetUp();
  // Reaches the first case through ParseStatus and ApplyConfiguration with FILTER on, to show the
  // configured row 4 decodes the same way.
  std::string status(24, '0');
  status[kStatusFilter] = '1';
  ListState lists;
  ParseStatus(status, data_);
  ApplyConfiguration(kRv7361, "DCV", "600", data_, lists);
  ASSERT_EQ(data_.functionIndex.load(), 4);
  EXPECT_EQ(Main(kRv7361, "14998,14998,-1").text, u"-----");
}

TEST_F(ReadingTest, RelShowsTheDisplayTextInItsOwnRange) {
  // Configured on auto (column 0), the reply's range number 2 puts the reading in column 3, 6 V.
  // With REL the display value -123 shows there as -0.0123.
  In(4, 0);  // RV736X DCV on auto; the meter measured on 6 V
  data_.status[kStatusRel] = 1;
  const DecodedValue value = Main(kRv7361, "-123,55555,2");
  EXPECT_EQ(data_.fetchRangeIndex.load(), 3);
  EXPECT_EQ(value.text, u"-0.0123");
  EXPECT_EQ(value.count, -123) << "with REL the count is the shown difference";
  EXPECT_EQ(value.unit, u"V");
}

// A count the display cannot show on its range is no reading: the reply
// does not fit, whatever its shape.  Markers stay markers.
TEST_F(ReadingTest, CountsPastTheRangeDoNotFit) {
  struct Case {
    const char* what;
    int model, function, range;
    int rel, peak, fahrenheit;
    std::string reply;
    bool fits;
  };
  // RV736X DCV 6 V (row 4, column 3): 60000 counts.
  const Case cases[] = {
      {"full scale", kRv7361, 4, 3, 0, 0, 0, "60000,60000,2", true},
      {"negative full scale", kRv7361, 4, 3, 0, 0, 0, "-60000,-60000,2", true},
      {"one count past", kRv7361, 4, 3, 0, 0, 0, "60001,60001,2", false},
      {"below", kRv7361, 4, 3, 0, 0, 0, "-70000,-70000,2", false},
      {"past what an int holds", kRv7361, 4, 3, 0, 0, 0, "99999999999,99999999999,2", false},
      {"display text past, count not", kRv7361, 4, 3, 0, 0, 0, "70000,15000,2", false},
      {"over", kRv7361, 4, 3, 0, 0, 0, "1000000,1000000,2", true},
      {"negative over", kRv7361, 4, 3, 0, 0, 0, "-1000000,-1000000,2", true},
      {"blank", kRv7361, 4, 3, 0, 0, 0, "2000000,2000000,2", true},
      {"open", kRv7361, 9, 2, 0, 0, 0, "3000000,3000000,1", true},
      {"another range: shown blank, not judged", kRv7361, 4, 3, 0, 0, 0, "70000,70000,4", true},
      {"RV732X DCV 6 V", kRv7321, 1, 2, 0, 0, 0, "6001,6001,1", false},
      {"RV732X capacitance 10 mF", kRv7321, 6, 5, 0, 0, 0, "1001,1001,4", false},
      {"RV732X capacitance 1 uF", kRv7321, 6, 1, 0, 0, 0, "1100,1100,0", true},
      {"REL: the difference of two readings", kRv7361, 4, 3, 1, 0, 0, "-120000,60000,2", true},
      {"REL: past that", kRv7361, 4, 3, 1, 0, 0, "-120001,60000,2", false},
      {"REL: judged in the reading's range", kRv7361, 4, 0, 1, 0, 0, "-123,55555,2", true},
      {"temperature, Celsius low", kRv7361, 10, 0, 0, 0, 0, "-400,-400,0", true},
      {"temperature, below the limit", kRv7361, 10, 0, 0, 0, 0, "-401,-401,0", false},
      {"temperature, Celsius top", kRv7361, 10, 0, 0, 0, 0, "8000,8000,0", true},
      {"temperature, Fahrenheit top", kRv7361, 10, 0, 0, 0, 1, "14720,14720,0", true},
      {"temperature, past it", kRv7361, 10, 0, 0, 0, 1, "14721,14721,0", false},
      {"dBm in any range", kRv7361, 1, 0, 0, 0, 0, "-60000,-60000,5", true},
      {"dBm past its count", kRv7361, 1, 0, 0, 0, 0, "60001,60001,5", false},
      {"dBV", kRv7361, 2, 0, 0, 0, 0, "6001,6001,0", false},
      {"current loop", kRv7361, 17, 0, 0, 0, 0, "35000,35000,0", true},
      {"current loop past every limit", kRv7361, 17, 0, 0, 0, 0, "40001,40001,0", false},
      {"RV734X current loop", kRv7341, 17, 0, 0, 0, 0, "4001,4001,0", false},
      {"peak: the 18 V PEAK range", kRv7361, 0, 0, 0, 1, 0, "18000", true},
      {"peak: past it", kRv7361, 0, 0, 0, 1, 0, "-18001", false},
      {"peak over", kRv7361, 0, 0, 0, 1, 0, "1000000", true},
      {"RV732X voltage detector: no count, the display's four digits", kRv7321, 14, 0, 0, 0, 0, "10000,10000,0", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    In(c.function, c.range);
    data_.status[kStatusRel] = c.rel;
    data_.status[kStatusPeak] = c.peak;
    data_.status[kStatusTemperatureUnit] = c.fahrenheit;
    const DecodedValue value = Main(c.model, c.reply);
    EXPECT_EQ(value.fits, c.fits) << c.reply;
    // Only a reply that does not fit is checked further. It must be neither shown nor given text.
    if (!c.fits) {
      EXPECT_FALSE(value.shown);
      EXPECT_EQ(value.text, u"") << "nothing of it is shown";
    }
  }

  struct SubCase {
    const char* what;
    int model, function, range;
    std::string reply;
    bool fits;
  };
  // Sub frequency allows five digits on the RV736X and four on the RV732X. OPEN is not accepted on
  // the sub display.
  const SubCase subCases[] = {
      {"RV736X frequency, five digits", kRv7361, -1, 0, "99999,99999,0", true},
      {"RV736X frequency, six", kRv7361, -1, 0, "100000,100000,0", false},
      {"RV732X frequency, four digits", kRv7321, -1, 1, "9999,9999,1", true},
      {"RV732X frequency, five", kRv7321, -1, 1, "10000,10000,1", false},
      {"the sub display has no OPEN", kRv7361, -1, 0, "3000000,3000000,0", false},
      {"sub over", kRv7361, -1, 0, "1000000,1000000,0", true},
      {"RV736X DCV,ACV on 6 V", kRv7361, 6, 1, "60000,60000,2", true},
      {"RV736X DCV,ACV past", kRv7361, 6, 1, "60001,60001,2", false},
  };
  for (const SubCase& c : subCases) {
    SCOPED_TRACE(c.what);
    SetUp();
    data_.subFunctionIndex = c.function;
    data_.subRangeIndex = c.range;
    EXPECT_EQ(DecodeSubReading(c.model, c.reply, data_).fits, c.fits) << c.reply;
  }
}

TEST_F(ReadingTest, PeakReplies) {
  // PEAK replies carry a single field. Column 1 of the PEAK ACV ranges is 180 V, where -17999
  // shows as -179.99.
  In(0, 1);  // RV736X ACV in the 180 V PEAK range
  data_.status[kStatusPeak] = 1;
  const DecodedValue value = Main(kRv7361, "-17999");
  EXPECT_EQ(value.text, u"-179.99");
  EXPECT_EQ(value.unit, u"V");
  EXPECT_EQ(names_.mainLong, u"ACV PEAK max");
  EXPECT_EQ(names_.mainLabel, u"Main： PEAK max");
  EXPECT_EQ(names_.subLabel, u"Sub：  PEAK min");
}

TEST_F(ReadingTest, ErrorsAndTheSubDisplay) {
  In(0, 1);
  // "CMD ERR" on the main display is not shown as a reading but still gives the text "Error".
  EXPECT_FALSE(Main(kRv7321, "CMD ERR").shown);
  EXPECT_EQ(Main(kRv7321, "CMD ERR").text, u"Error");

  data_.subRangeIndex = 1;  // RV732X frequency 1 kHz
  data_.subFunctionIndex = -1;
  // In the RV732X sub range 1, 5000 counts show as 500.0 Hz, and subPresent is set.
  DecodedValue sub = DecodeSubReading(kRv7321, "5000,5000,1", data_);
  EXPECT_TRUE(sub.shown);
  EXPECT_EQ(sub.text, u"500.0");
  EXPECT_EQ(sub.unit, u"Hz");
  EXPECT_EQ(data_.subPresent.load(), 1);

  // Over shows dashes in the range's shape and sets subOver.
  sub = DecodeSubReading(kRv7321, "1000000,1000000,1", data_);
  EXPECT_EQ(sub.text, u"---.-");
  EXPECT_TRUE(data_.subOver.load());

  sub = DecodeSubReading(kRv7321, "CMD ERR", data_);
  EXPECT_FALSE(sub.shown);
  EXPECT_EQ(sub.text, u"");
  EXPECT_EQ(data_.subPresent.load(), 0);
  EXPECT_EQ(NamesAndLabels(kRv7321, data_).subLong, u"<none>");
}

TEST_F(ReadingTest, ConfigurationTexts) {
  // The third argument picks the 0-20 mA naming of the current loop. The fourth picks the PEAK
  // names: ACV 60 reads 120 on the RV7341 and 180 on the RV7361. VDET 1 reads "Hi" on the RV7325
  // but stays "1" on the RV7323.
  EXPECT_EQ(MainConfigurationText(kRv7361, "DIODE,2", false, false), u"DIODE,1.8");
  EXPECT_EQ(MainConfigurationText(kRv7341, "ACV,60", false, true), u"ACV,120");
  EXPECT_EQ(MainConfigurationText(kRv7341, "DCV,600", false, true), u"DCV,1000");
  EXPECT_EQ(MainConfigurationText(kRv7361, "ACV,60", false, true), u"ACV,180");
  EXPECT_EQ(MainConfigurationText(kRv7324, "DCV,1000", false, false), u"DCV,1500");
  EXPECT_EQ(MainConfigurationText(kRv7325, "VDET,1", false, false), u"VDET,Hi");
  EXPECT_EQ(MainConfigurationText(kRv7323, "VDET,1", false, false), u"VDET,1");
  EXPECT_EQ(MainConfigurationText(kRv7326, "VDET,0", false, false), u"VDET,Lo");
  EXPECT_EQ(MainConfigurationText(kRv7325, "DCV,1000", false, false), u"DCV,1000") << "the RV7324's own range";
  EXPECT_EQ(MainConfigurationText(kRv734x, "DCV,600", false, true), u"DCV,600") << "the RV7341's own PEAK names";
  EXPECT_EQ(MainConfigurationText(kNoModel, "ACV,60", false, true), u"ACV,60") << "the meters' own PEAK names";
  EXPECT_EQ(MainConfigurationText(kRv7361, "DC_4_20mA,60m", true, false), u"DC_0_20mA,60m");
  EXPECT_EQ(MainConfigurationText(kRv7321, "CLAMP,20", false, true), u"CLAMP,60");
  EXPECT_EQ(MainConfigurationText(kRv7321, "CMD ERR", false, false), u"<Error>");
  EXPECT_EQ(SubConfigurationText(kRv7361, "CMD ERR", false), u"<none>");
  EXPECT_EQ(SubConfigurationText(kRv7361, "ACV,6", false), u"ACV,6");
  EXPECT_EQ(SubConfigurationText(kRv7361, "ACV,6", true), u"ACV,18");
  EXPECT_EQ(SubConfigurationText(kRv7361, "DIODE,4", false), u"DIODE,4") << "only the PEAK group for the sub display";
}

TEST_F(ReadingTest, NamesAndLabels) {
  // SEPV names DCV on the main display and ACV on the sub.
  data_.functionIndex = 6;  // RV736X SEPV
  data_.subFunctionIndex = 6;
  data_.subPresent = 1;
  DisplayNames names = NamesAndLabels(kRv7361, data_);
  EXPECT_EQ(names.mainLong, u"DCV");
  EXPECT_EQ(names.mainLabel, u"Main： DCV");
  EXPECT_EQ(names.subLabel, u"Sub：  ACV");
  EXPECT_EQ(names.subShort, u"ACV");

  // The RV7341 shows PEAK min on the main display, and a sub function equal to the main row names
  // PEAK max.
  data_.functionIndex = 3;  // RV7341 ACV with a frequency sub display, PEAK on
  data_.subFunctionIndex = -1;
  data_.status[kStatusPeak] = 1;
  names = NamesAndLabels(kRv7341, data_);
  EXPECT_EQ(names.mainLong, u"ACV PEAK min");
  EXPECT_EQ(names.mainShort, u"ACV");
  EXPECT_EQ(names.subShort, u"Freq.");
  EXPECT_EQ(names.subLong, u"Frequency");

  data_.subFunctionIndex = 3;  // a function on the sub display names the main function
  names = NamesAndLabels(kRv7341, data_);
  EXPECT_EQ(names.subLong, u"ACV PEAK max");

  SetCatalogueLanguage(Language::japanese);
  data_.status[kStatusPeak] = 0;
  names = NamesAndLabels(kRv7321, data_);
  EXPECT_EQ(names.subShort, u"周波数");
  // The RV732X main label is left unset.
  EXPECT_FALSE(names.mainLabel.has_value()) << "the RV732X labels are not written here";
}

TEST_F(ReadingTest, ConfigurationError) {
  // The dash count follows the model: five on the RV7361, four on the RV7341. The call also sets
  // confError.
  EXPECT_EQ(ConfigurationErrorText(kRv7361, data_), u"-----");
  EXPECT_EQ(ConfigurationErrorText(kRv7341, data_), u"----");
  EXPECT_EQ(data_.confError.load(), 1);
}

}  // namespace
