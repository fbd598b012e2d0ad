// The memory's records and presence map as the meter sends them, and the
// CSV lines made of them: every field rule, in both languages, with either
// separator and decimal mark.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "base/models.h"
#include "base/utf16.h"
#include "catalogue/catalogue.h"
#include "memory/memory_csv.h"
#include "memory/tests/record_bytes.h"
#include "persistence/ansi_code_page.h"

namespace {

// RV736X rows.
constexpr int kAcv = 0, kDbm = 1, kClamp = 3, kDcv = 4, kAcdcv = 5, kSepv = 6, kCont = 7, kDiode = 8, kRes = 9,
              kTemp = 10, kDcua = 13, kCurrentLoop = 17;
constexpr Language kEnglish = Language::english, kJapanese = Language::japanese;
// These are memory_flag's bit values, so the cases can combine them with |.
constexpr int kHolds = 1, kFilter = 4, kRel = 8, kSlow = 16;

std::string Utf8(const std::u16string& text) { return Utf16ToUtf8(text); }

class MemoryCsv : public testing::Test {
 protected:
  // Line and some tests change the catalogue language and the 0-20 mA naming, and both outlive a
  // test, so TearDown sets them back to English and off before the next test.
  void TearDown() override {
    SetCatalogueLanguage(Language::english);
    SetZeroTo20mANaming(false);
  }
  // Builds the bytes from the fields, decodes them and renders them as memory number 7, which is
  // why every expected line begins with "7,". With comma set, the separator becomes ';' and the
  // mark ',', so the two never coincide.
  static std::string Line(const RecordFields& fields, Language language = kEnglish, int temperatureUnit = 0,
                          bool comma = false) {
    // Function and unit names follow the catalogue's language, so it is set before each line is
    // made.
    SetCatalogueLanguage(language);
    const MemoryCsvFormat format{comma ? u';' : u',', comma ? u"," : u".", temperatureUnit};
    return Utf8(MemoryCsvLine(7, MemoryRecord::Decode(RecordBytes(fields)), format));
  }
};

// Byte 1, bit 0 is bit 8 of the map, memory 9; the loop checks that no other number from 1 to 400
// reads as present.
TEST(PresenceMap, OneBitPerMemoryNumberLowBitFirst) {
  PresenceMap map;
  map.SetByte(1, 0x01);
  EXPECT_EQ(map.Count(), 1);
  for (int number = 1; number <= 400; ++number) EXPECT_EQ(map.Present(number), number == 9) << number;

  // Bit 7 of byte 0 is memory 8, and bit 7 of byte 49 is memory 49 × 8 + 8 = 400, the last one.
  map.SetByte(0, 0x80);   // memory 8
  map.SetByte(49, 0x80);  // memory 400
  EXPECT_TRUE(map.Present(8));
  EXPECT_TRUE(map.Present(400));
  EXPECT_FALSE(map.Present(1));
  EXPECT_EQ(map.Count(), 3);
  EXPECT_FALSE(map.Present(0));
  EXPECT_FALSE(map.Present(401));
  // All sets every byte to 0xFF, and its count of 400 shows that the map holds exactly one bit per
  // number, with none to spare.
  EXPECT_EQ(PresenceMap::All().Count(), 400);
}

TEST(MemoryRecordDecode, FieldsAreLittleEndianAndSigned) {
  // The arguments are in RecordBytes' order, and the function is given as a row, which FunctionRow
  // returns. 0x1D is kHolds, kFilter, kRel and kSlow together, and hold 4 is peak.
  const MemoryRecord r = MemoryRecord::Decode(RecordBytes({-123456, 17, 3, -2, 0x1D, 4, -98765, 2, 5, 1}));
  EXPECT_EQ(r.mainValue, -123456);
  EXPECT_EQ(r.FunctionRow(), 17);
  EXPECT_EQ(r.mainStatus, 3);
  EXPECT_EQ(r.range, -2);
  EXPECT_EQ(r.flags, 0x1D);
  EXPECT_TRUE(r.HoldsReading());
  EXPECT_TRUE(r.Peak());
  EXPECT_EQ(r.subValue, -98765);
  EXPECT_EQ(r.subStatus, 2);
  EXPECT_EQ(r.frequencyRange, 5);
  EXPECT_EQ(r.setting, 1);
  // Without bit 0 the record holds no reading, whatever other flags it carries.
  EXPECT_FALSE(MemoryRecord::Decode(RecordBytes({.flags = 0x1C})).HoldsReading());
}

TEST_F(MemoryCsv, HeaderNamesTheMeterAndTheDay) {
  const MemoryCsvMeter meter{kRv7362, "23120815", "1.04"};
  SetCatalogueLanguage(kEnglish);
  // The time of day is not shown, and the date has no leading zeros: 2026, 1, 5 gives 2026/1/5.
  const std::vector<std::u16string> english = MemoryCsvHeader(meter, {2026, 1, 5, 9, 3, 7}, {u',', u".", 0});
  const std::vector<std::string> expected = {
      "Quorvia for RV7300s  Ver2.11",
      "---------------------------------------",
      "Memory Data",
      "Model:,VORNEK,RV7362,Ver 1.04",
      "S/N:,23120815",
      "Date:,2026/1/5",
      "",
      ("No,Main Function,Main Measured Value,Main Unit,Main OVER,Sub Function,Sub Measured Value,Sub Unit,Sub OVER,"
       "MAX/MIN,REL,FILTER,SLOW,Sub Information")};
  ASSERT_EQ(english.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(Utf8(english[i]), expected[i]) << i;

  // In Japanese with ';', only the translated lines and the lines holding separators are checked;
  // the number of lines stays the same.
  SetCatalogueLanguage(kJapanese);
  const std::vector<std::u16string> japanese = MemoryCsvHeader(meter, {2026, 12, 31, 0, 0, 0}, {u';', u",", 0});
  ASSERT_EQ(japanese.size(), expected.size());
  EXPECT_EQ(Utf8(japanese[2]), "メモリデータ");
  EXPECT_EQ(Utf8(japanese[3]), "モデル:;VORNEK;RV7362;Ver 1.04");
  EXPECT_EQ(Utf8(japanese[5]), "日付:;2026/12/31");
  EXPECT_EQ(Utf8(japanese[7]),
            "No;メインファンクション;メイン測定値;メイン単位;メインOVER;サブファンクション;サブ測定値;サブ単位;"
            "サブOVER;MAX/MIN;REL;FILTER;SLOW;サブ情報");
}

TEST_F(MemoryCsv, DecimalMarkAndSeparatorFollowTheSettings) {
  // ACV in its 60 mV range (three decimals), 50 Hz on the sub display.
  const RecordFields fields{.main = 5, .function = kAcv, .range = 0, .sub = 50000, .frequencyRange = 1};
  // ACV range 0 has three decimals, so 5 counts read 0.005, and frequency range 1 shows 50000 as
  // 50.000. Nothing follows SLOW, so the line ends there without a Sub Information field.
  EXPECT_EQ(Line(fields), "7,ACV,0.005,mV,,Frequency,50.000,Hz,,,,,");
  EXPECT_EQ(Line(fields, kEnglish, 0, true), "7;ACV;0,005;mV;;Frequency;50,000;Hz;;;;;");
  // With no sub value and frequency range 0, the frequency takes four decimals, 0.0000.
  EXPECT_EQ(Line({.main = -12, .function = kAcv, .range = 0}), "7,ACV,-0.012,mV,,Frequency,0.0000,Hz,,,,,");

  Settings settings;
  settings.decimalSymbol = 1;
  settings.listSeparator = 1;
  // Choice 1 for both settings gives ';' and ','. The second argument becomes the temperature
  // unit, and default settings give ','.
  const MemoryCsvFormat format = MemoryCsvFormat::FromSettings(settings, 1);
  EXPECT_EQ(format.separator, u';');
  EXPECT_EQ(format.mark, u",");
  EXPECT_EQ(format.temperatureUnit, 1);
  EXPECT_EQ(MemoryCsvFormat::FromSettings(Settings{}, 0).separator, u',');
}

TEST_F(MemoryCsv, TemperaturesAreStoredInFahrenheitTenths) {
  struct Case {
    const char* what;
    RecordFields fields;
    int unit;
    const char* line;
  };
  // TEMP is stored in tenths of a degree Fahrenheit: 777 is 77.7 °F, which is (77.7 - 32) × 5 / 9
  // = 25.39 °C, cut to 25.3, and 310 gives -0.56, cut toward zero to -0.5. REL converts the
  // difference: 977 - 777 = 20.0 °F, or 11.11 °C, shown as 11.1, with the reference in Sub
  // Information.
  const Case cases[] = {
      {"Celsius, truncated", {.main = 777, .function = kTemp}, 0, "7,Temp,25.3,Celsius,,,,,,,,,"},
      {"below freezing, toward zero", {.main = 310, .function = kTemp}, 0, "7,Temp,-0.5,Celsius,,,,,,,,,"},
      {"Fahrenheit as stored", {.main = 777, .function = kTemp}, 1, "7,Temp,77.7,Fahrenheit,,,,,,,,,"},
      {"REL: the difference, rounded; the reference as information",
       {.main = 977, .function = kTemp, .flags = kHolds | kRel, .sub = 777},
       0,
       "7,Temp,11.1,Celsius,,,,,,,REL,,,25.3Celsius"},
      {"REL rounds half away from zero",
       {.main = 772, .function = kTemp, .flags = kHolds | kRel, .sub = 777},
       0,
       "7,Temp,-0.3,Celsius,,,,,,,REL,,,25.3Celsius"},
      {"REL in Fahrenheit",
       {.main = 977, .function = kTemp, .flags = kHolds | kRel, .sub = 777},
       1,
       "7,Temp,20.0,Fahrenheit,,,,,,,REL,,,77.7Fahrenheit"},
      {"a marker is never converted",
       {.main = 1000000, .function = kTemp, .mainStatus = 3},
       0,
       "7,Temp,800.0,Celsius,OVER,,,,,,,,"},
      {"nor with REL",
       {.main = 3000000, .function = kTemp, .flags = kHolds | kRel, .sub = 777},
       0,
       "7,Temp,OPEN,Celsius,,,,,,,REL,,,25.3Celsius"},
  };
  // The marker counts 1000000 and 3000000 skip conversion and show 800.0 with OVER, or OPEN, even
  // under REL.
  for (const Case& c : cases) EXPECT_EQ(Line(c.fields, kEnglish, c.unit), c.line) << c.what;
  // In Japanese, Celsius takes its own name and sign, while Fahrenheit keeps the English word.
  EXPECT_EQ(Line({.main = 777, .function = kTemp}, kJapanese, 0), "7,温度,25.3,℃,,,,,,,,,");
  EXPECT_EQ(Line({.main = 777, .function = kTemp}, kJapanese, 1), "7,温度,77.7,Fahrenheit,,,,,,,,,");
}

TEST_F(MemoryCsv, OverBlankAndOpen) {
  struct Case {
    const char* what;
    RecordFields fields;
    const char* line;
  };
  // dBm and the current loop show dashes for an over. Other functions show the count, and the
  // marker count shows full scale, 6.0000 V at DCV range 2. A blank status shows dashes in the
  // value's digit layout, and OPEN leaves the OVER column empty. A sub over marks its column even
  // without a sub display.
  const Case cases[] = {
      {"dBm over: its own over text",
       {.main = 60000, .function = kDbm, .mainStatus = 3, .sub = 50000, .frequencyRange = 1, .setting = 15},
       "7,dBm,---.--,dBm,OVER,Frequency,50.000,Hz,,,,,,Standard Impedance 600Ohm"},
      {"the current loop likewise",
       {.main = 4000, .function = kCurrentLoop, .mainStatus = 3},
       "7,DC 4-20mA,---.--,%,OVER,,,,,,,,"},
      {"the over count shows full scale",
       {.main = 1000000, .function = kDcv, .mainStatus = 3, .range = 2},
       "7,DCV,6.0000,V,OVER,,,,,,,,"},
      {"an over status beside a count",
       {.main = 60001, .function = kDcv, .mainStatus = 3, .range = 2},
       "7,DCV,6.0001,V,OVER,,,,,,,,"},
      {"blank display", {.main = 0, .function = kDcv, .mainStatus = 1, .range = 2}, "7,DCV,-.----,V,,,,,,,,,"},
      {"open input is no over",
       {.main = 3000000, .function = kCont, .mainStatus = 3, .setting = 2},
       "7,Continuity,OPEN,Ohm,,,,,,,,,,Threshold 100Ohm"},
      {"sub over",
       {.main = 5, .function = kAcv, .sub = 1000000, .frequencyRange = 1},
       "7,ACV,0.005,mV,,Frequency,--.---,Hz,OVER,,,,"},
      {"sub over status",
       {.main = 5, .function = kAcv, .sub = 12, .subStatus = 3, .frequencyRange = 1},
       "7,ACV,0.005,mV,,Frequency,0.012,Hz,OVER,,,,"},
      {"sub blank",
       {.main = 5, .function = kAcv, .sub = 0, .subStatus = 2, .frequencyRange = 1},
       "7,ACV,0.005,mV,,Frequency,--.---,Hz,,,,,"},
      {"a sub over count without a sub display",
       {.main = 5, .function = kDcv, .range = 2, .sub = 1000000},
       "7,DCV,0.0005,V,,,,,OVER,,,,"},
  };
  for (const Case& c : cases) EXPECT_EQ(Line(c.fields), c.line) << c.what;
}

TEST_F(MemoryCsv, FunctionsRangesAndModes) {
  struct Case {
    const char* what;
    RecordFields fields;
    const char* line;
  };
  // Resistance range 2 is kOhm with four decimals. Peak hold names both displays PEAK max and PEAK
  // min, puts the minimum in the sub value and uses its own ranges: DCV 1234 at range 2 reads
  // 1.234, against 0.0005 for 5 counts outside peak.
  const Case cases[] = {
      {"ranges count from the first real one",
       {.main = 12345, .function = kRes, .range = 2},
       "7,Resistance,1.2345,kOhm,,,,,,,,,"},
      {"CLAMP has no Auto column", {.main = 123, .function = kClamp, .range = 3}, "7,Clamp,12.3,A,,,,,,,,,"},
      {"ACDCV numbers its ranges two higher",
       {.main = 12345, .function = kAcdcv, .range = 2, .frequencyRange = 2},
       "7,DC+ACV,1.2345,V,,Frequency,0.00,Hz,,,,,"},
      {"SEPV: DC on the main display, AC on the sub",
       {.main = 12345, .function = kSepv, .range = 2, .sub = 5000},
       "7,DCV,1.2345,V,,ACV,0.5000,V,,,,,"},
      {"peak hold: both peaks in the PEAK ranges",
       {.main = 1234, .function = kDcv, .range = 2, .hold = 4, .sub = -1234},
       "7,DCV PEAK max,1.234,V,,DCV PEAK min,-1.234,V,,,,,"},
      {"peak hold one range down",
       {.main = 1234, .function = kAcdcv, .range = 2, .hold = 4, .sub = 12},
       "7,DC+ACV PEAK max,1.234,V,,DC+ACV PEAK min,0.012,V,,,,,"},
      {"peak hold of the current rows",
       {.main = 1234, .function = kDcua, .range = 0, .hold = 4, .sub = 0},
       "7,DCuA PEAK max,123.4,uA,,DCuA PEAK min,0.0,uA,,,,,"},
      {"MAX and the mode flags",
       {.main = 5, .function = kAcv, .flags = kHolds | kFilter | kRel | kSlow, .hold = 1, .frequencyRange = 1},
       "7,ACV,0.005,mV,,Frequency,0.000,Hz,,MAX,REL,FILTER,SLOW"},
      {"MIN", {.main = 5, .function = kDcv, .range = 2, .hold = 2}, "7,DCV,0.0005,V,,,,,,MIN,,,"},
      {"the 0-20 mA scale", {.main = 1234, .function = kCurrentLoop, .setting = 1}, "7,0-20mA,12.34,%,,,,,,,,,"},
      {"the 4-20 mA scale", {.main = 1234, .function = kCurrentLoop, .setting = 0}, "7,DC 4-20mA,12.34,%,,,,,,,,,"},
      {"diode threshold", {.main = 512, .function = kDiode, .setting = 3}, "7,Diode,0.512,V,,,,,,,,,,Threshold 1.5V"},
      {"a setting outside its list", {.main = 512, .function = kDiode, .setting = 9}, "7,Diode,0.512,V,,,,,,,,,,9"},
      {"no sub information for REL outside TEMP",
       {.main = 5, .function = kDcv, .range = 2, .flags = kHolds | kRel},
       "7,DCV,0.0005,V,,,,,,,REL,,"},
  };
  // A diode setting outside its list shows the raw number, 9, and REL outside TEMP adds no Sub
  // Information.
  for (const Case& c : cases) EXPECT_EQ(Line(c.fields), c.line) << c.what;

  // The record names its own loop scale, not the meter's present one.
  SetZeroTo20mANaming(true);
  // With the 0-20 mA naming switched on, setting 0 still reads DC 4-20mA.
  EXPECT_EQ(Line({.main = 1234, .function = kCurrentLoop, .setting = 0}), "7,DC 4-20mA,12.34,%,,,,,,,,,");
  EXPECT_EQ(Line({.main = 12345, .function = kRes, .range = 2}, kJapanese), "7,抵抗,1.2345,kΩ,,,,,,,,,");
  // Continuity setting 0 is a 20 Ω threshold, while setting 2 gives 100 Ohm in English.
  EXPECT_EQ(Line({.main = 3000000, .function = kCont, .setting = 0}, kJapanese), "7,導通,OPEN,Ω,,,,,,,,,,しきい値 20Ω");
  // ACV peak at range 2 reads 5 counts as 0.005 V, with a minimum of 0.000.
  EXPECT_EQ(Line({.main = 5, .function = kAcv, .range = 2, .hold = 4}, kJapanese),
            "7,ACV PEAK max,0.005,V,,ACV PEAK min,0.000,V,,,,,");
}

TEST_F(MemoryCsv, DamagedRecordsStillGiveALine) {
  // The rows lie below 0 and past the table, with range -100 and frequency range 99; only the
  // memory number is checked, because a line must still come out.
  for (const int function : {-2, -1, 20, 400}) {
    const std::string line = Line({.main = 42, .function = function, .range = -100, .hold = 4, .frequencyRange = 99});
    EXPECT_EQ(line.substr(0, 2), "7,") << function;
  }
}

TEST_F(MemoryCsv, LinesAreWrittenInTheAnsiCodePageWithCrLf) {
  constexpr int kWestern = 1252;
  // Lines are encoded in the given code page and end in CR LF. ASCII passes through unchanged, and
  // a character the page lacks becomes '?'.
  EXPECT_EQ(EncodeMemoryCsvLine(u"メモリデータ", kJapaneseCodePage),
            "\x83\x81\x83\x82\x83\x8A\x83\x66\x81\x5B\x83\x5E\r\n");
  EXPECT_EQ(EncodeMemoryCsvLine(u"7,Temp,25.3", kJapaneseCodePage), "7,Temp,25.3\r\n");
  EXPECT_EQ(EncodeMemoryCsvLine(u"25.3℃", kWestern), "25.3?\r\n") << "CP1252 has no degree-Celsius sign";
  // The Japanese interface where the system's code page has no Japanese.
  SetCatalogueLanguage(kJapanese);
  // With the Japanese interface, the Japanese text gives the same bytes as in the Japanese code
  // page although the Western one is passed, and ℃ no longer falls back to '?'.
  EXPECT_EQ(EncodeMemoryCsvLine(u"メモリデータ,25.3℃", kWestern),
            "\x83\x81\x83\x82\x83\x8A\x83\x66\x81\x5B\x83\x5E,25.3\x81\x8E\r\n");
}

}  // namespace
