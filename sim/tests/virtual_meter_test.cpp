// The virtual meter's answers, command by command, without a line in
// between; its configuration and readings are read back with the program's
// own decoding, so a reply the program would misread fails here.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "base/models.h"
#include "catalogue/catalogue.h"
#include "catalogue/configuration.h"
#include "catalogue/reading_decode.h"
#include "catalogue/value_format.h"
#include "link/commands.h"
#include "link/identification.h"
#include "sim/virtual_meter.h"

namespace {

// The positions of the 24-character status reply that may hold any decimal digit;
// ExpectWellFormedStatus requires every other position to be '0' or '1'. The settings test writes
// the conductance, diode and two-digit dBm values into positions 18 to 21 of this set.
constexpr int kDigitPositions[] = {0, 5, 7, 8, 16, 18, 19, 20, 21};

// Keeps the reply exactly as sent, line end included, for tests that compare raw bytes such as
// "CMD ERR\r\n"; Ask strips the line end instead.
std::string Answer(VirtualMeter& meter, std::string_view command) { return meter.Answer(command).bytes; }

// The reply without its line end.
std::string Ask(VirtualMeter& meter, std::string_view command) {
  std::string reply = meter.Answer(command).bytes;
  // Only a trailing "\r\n" pair is removed. A reply shorter than two characters, or one ending
  // otherwise, comes back unchanged, so a missing line end still makes the comparisons fail.
  if (reply.size() >= 2 && reply.substr(reply.size() - 2) == "\r\n") reply.resize(reply.size() - 2);
  return reply;
}

// Every test meter built here gets serial "1" and firmware "1.04". The firmware matters:
// MemoryRepliesAreRawBytes shows a "1.03" meter refusing the memory presence map.
VirtualMeter Meter(int model) { return VirtualMeter({std::string(kModelNames[model]), "1", "1.04"}); }

std::string Joined(std::string_view function, std::string_view range) {
  // Builds the text a ":CONF?" reply is compared with; "DCV" and "6" give "DCV,6".
  return std::string(function) + "," + std::string(range);
}

std::pair<std::string, std::string> Split(const std::string& reply) {
  // Splits at the first comma only, so "DCV,6" gives {"DCV", "6"}. A reply with no comma, such as
  // "CMD ERR", comes back whole with an empty range.
  const auto comma = reply.find(',');
  if (comma == std::string::npos) return {reply, ""};
  return {reply.substr(0, comma), reply.substr(comma + 1)};
}

// The replies of one acquisition cycle, decoded as the program decodes them.
struct Decoded {
  // Each reply is held without its line end, and is used in failure messages next to the decoded
  // values.
  std::string status, config, reading, subConfig, subReading;
  _MONITOR_DATA data;
  DisplayNames names;
  DecodedValue main, sub;
  // Stays empty when ApplyConfiguration shows no range list or has no selection in it.
  std::u16string rangeShown;  // the range list's selected entry
};

// Asks for the status first, because its peak flag decides the rest of the cycle. Under peak hold
// the RV7341 is read with kPeakMin and the other models with kPeakMax, and otherwise kMainReading
// is used. The configuration is then decoded into data, and the sub display's configuration too
// when there is one. NamesAndLabels runs before the reading decoders, which take its names.
Decoded Decode(VirtualMeter& meter) {
  const int model = meter.ModelIndex();
  Decoded d;
  // Both indices start at -1, a value no row or column has. If a parser leaves them unset, the
  // tests' row and column checks fail rather than passing on a default 0.
  d.data.functionIndex = -1;
  d.data.rangeIndex = -1;
  d.status = Ask(meter, command::kStatus);
  ParseStatus(d.status, d.data);
  const bool peak = d.status[kStatusPeak] == '1';
  d.reading = Ask(meter, peak ? (model == kRv7341 ? command::kPeakMin : command::kPeakMax) : command::kMainReading);
  d.config = Ask(meter, command::kMainConfig);
  // In peak hold the two sub queries are not sent; both fields hold the command-error text, so the
  // IsCommandError check below skips ApplySubConfiguration.
  d.subReading = peak ? std::string(command::kCommandError) : Ask(meter, command::kSubReading);
  d.subConfig = peak ? std::string(command::kCommandError) : Ask(meter, command::kSubConfig);

  // The list state is local and thrown away after the cycle; only the returned PanelLists is used,
  // to find the selected range name.
  ListState lists;
  const auto [function, range] = Split(d.config);
  const PanelLists shown = ApplyConfiguration(model, function, range, d.data, lists);
  if (!command::IsCommandError(d.subConfig)) {
    const auto [subFunction, subRange] = Split(d.subConfig);
    ApplySubConfiguration(model, subFunction, subRange, d.data);
  }
  d.names = NamesAndLabels(model, d.data);
  d.main = DecodeMainReading(model, d.reading, d.data, d.names);
  d.sub = DecodeSubReading(model, d.subReading, d.data);
  // Both the item list and the selection are optional, and the selected entry is copied only when
  // the program shows a range list with a selection.
  if (shown.range.items && shown.range.selection) d.rangeShown = shown.range.items->at(*shown.range.selection);
  // Whatever the meter does, the program takes its readings as fitting their ranges.
  EXPECT_TRUE(d.main.fits) << d.config << " " << d.reading;
  EXPECT_TRUE(d.sub.fits) << d.subConfig << " " << d.subReading;
  return d;
}

// The three integer fields of a measurement reply.
struct Fields {
  // In the order of a measurement reply: the display text read as an integer, the count, and the
  // range number.
  int shown = 0, count = 0, range = 0;
};
Fields FieldsOf(const std::string& reply) {
  Fields f;
  // Needs all three integers to convert. Any field that fails to parse keeps 0, and the
  // expectation reports the reply. The reply must also be no longer than 30 characters.
  EXPECT_EQ(std::sscanf(reply.c_str(), "%d,%d,%d", &f.shown, &f.count, &f.range), 3) << reply;
  EXPECT_LE(reply.size(), 30u);
  return f;
}

// Digit positions hold digits, every other position '0' or '1'.
void ExpectWellFormedStatus(const std::string& status) {
  // An ASSERT inside a void helper ends only this helper. The calling test goes on, but without
  // the per-character checks that would index past a short status.
  ASSERT_EQ(status.size(), 24u) << status;
  for (int i = 0; i < 24; ++i) {
    // A linear search over the nine digit positions, done for each of the 24 characters.
    const bool digit =
        std::find(std::begin(kDigitPositions), std::end(kDigitPositions), i) != std::end(kDigitPositions);
    if (digit) {
      EXPECT_TRUE(status[i] >= '0' && status[i] <= '9') << status << " at " << i;
    } else {
      EXPECT_TRUE(status[i] == '0' || status[i] == '1') << status << " at " << i;
    }
  }
}

int FullScale(Family family, int row, RangeSetKind set, int column) {
  // FullScaleCount gives the count as text, and std::stoi throws on an empty one. Callers reach
  // this only where a full-scale count exists; the round-trip test checks that through its
  // countless flag.
  return std::stoi(std::string(FullScaleCount(family, row, set, column)));
}

// The rows a model answers in.  RV732X models with ranges of their own for
// a function answer in the extra row that holds them instead.
std::vector<int> RowsOf(int model) {
  // Every row counts for families other than RV732X. For RV732X a row counts when the model's own
  // row for that function token is this row, or when it lies below 15 and no model-specific row
  // moves the function elsewhere. So a function the model moves to an extra row is tested there
  // and not in its shared row.
  const Family family = FamilyOf(model);
  std::vector<int> rows;
  for (int row = 0; row < RowCount(family); ++row) {
    const ModelRowMove* move = ModelSpecificRow(model, FunctionToken(family, row));
    const bool own = move != nullptr && move->row == row;
    const bool replaced = move != nullptr && move->row != row;
    if (family != Family::RV732X || own || (row < 15 && !replaced)) rows.push_back(row);
  }
  return rows;
}

TEST(VirtualMeter, IdentifiesItselfAsTheProbeExpects) {
  for (int model = 0; model < kModelCount; ++model) {
    // A serial and firmware unlike the Meter defaults, so the test shows both pass through the
    // identification reply unchanged.
    VirtualMeter meter({std::string(kModelNames[model]), "A1B2", "0.83"});
    EXPECT_EQ(Answer(meter, command::kProductId), std::string(kModelNames[model]) + "\r\n");
    std::string idn = Answer(meter, command::kIdentify);
    // The line end is checked before it is trimmed, so an unterminated reply fails here rather
    // than losing two characters of data.
    ASSERT_EQ(idn.substr(idn.size() - 2), "\r\n");
    idn.resize(idn.size() - 2);
    const IdnFields fields = ParseIdnReply(idn);
    EXPECT_EQ(fields.serialNumber, "A1B2");
    EXPECT_EQ(fields.firmwareVersion, "0.83");
  }
}

TEST(VirtualMeter, AnswersTheAcquisitionQueries) {
  VirtualMeter meter({"RV7361", "1", "1.04"});
  // dBm reference impedance 15 (600 ohms) in positions 20 and 21.
  EXPECT_EQ(Answer(meter, command::kStatus), std::string(20, '0') + "15" + "00\r\n");
  EXPECT_EQ(Answer(meter, command::kBattery), "3\r\n");
  EXPECT_EQ(Answer(meter, command::kMainConfig), "DCV,6\r\n");
  EXPECT_EQ(Answer(meter, command::kSubConfig), "CMD ERR\r\n");
  EXPECT_EQ(Answer(meter, command::kSubReading), "CMD ERR\r\n");

  // Three comma-separated integer fields: display text, count, range number.
  const std::string reading = Answer(meter, command::kMainReading);
  ASSERT_EQ(reading.substr(reading.size() - 2), "\r\n");
  // FieldsOf receives the reading with its line end cut off, which the ASSERT above has just
  // confirmed is present.
  const Fields f = FieldsOf(reading.substr(0, reading.size() - 2));
  EXPECT_EQ(f.shown, f.count);
  // The tolerance of 35 counts covers the meter's noise. 1.5 V on a range whose full scale gives
  // this count implies 60000 counts for the full 6 V.
  EXPECT_NEAR(f.count, 15000, 35);  // 1.5 V on the 6 V range
  EXPECT_EQ(f.range, 2) << "the 6 V range counted from the first range after Auto";
}

// Every model, every function it has, every range: ":CONF f,r" is taken,
// ":CONF?" names it back, and the program decodes configuration and reading
// to that very row and column, with the value where it was put.
TEST(VirtualMeter, EveryFunctionAndRangeRoundTripsThroughTheProgramsDecoding) {
  // One meter per model is reused for all its rows and columns; each configuration replaces the
  // last before it is checked.
  for (int model = 0; model < kModelCount; ++model) {
    const Family family = FamilyOf(model);
    VirtualMeter meter = Meter(model);
    for (const int row : RowsOf(model)) {
      const std::string_view function = FunctionToken(family, row);
      // A row has an Auto column only when its first normal range is named "Auto"; in that case
      // column 0 is auto-ranging and not a fixed range.
      const bool hasAuto = RangeName(family, row, RangeSetKind::normal, 0) == u"Auto";
      for (int column = 0; column < RangeCount(family, row, RangeSetKind::normal); ++column) {
        const std::string_view range = RangeToken(family, row, RangeSetKind::normal, column);
        SCOPED_TRACE(std::string(kModelNames[model]) + " " + Joined(function, range));
        ASSERT_EQ(Ask(meter, command::Configure(function, range)), "OK");
        // The input is a fraction of the configured range's full scale, so 0.5 aims the reading at
        // half of full scale.
        meter.SetInput(0.5);
        const Decoded d = Decode(meter);
        ExpectWellFormedStatus(d.status);
        EXPECT_EQ(d.data.functionIndex.load(), row);
        // With AUTO configured, ":CONF?" names the range the meter picked, not "AUTO". For that
        // reason the configuration text is not compared, and the decoded range index must be a
        // real range above 0.
        if (hasAuto && column == 0) {
          EXPECT_EQ(d.status[kStatusAutoRange], '1');
          EXPECT_EQ(d.data.autoRange.load(), 1);
          EXPECT_GT(d.data.rangeIndex.load(), 0) << "auto-ranging reports a real range";
        } else {
          EXPECT_EQ(d.config, Joined(function, range));
          EXPECT_EQ(d.data.rangeIndex.load(), column);
          EXPECT_EQ(d.data.autoRange.load(), 0);
        }
        // The range the reading is fetched with must match the decoded range on every row and
        // column, auto-ranging included.
        EXPECT_EQ(d.data.fetchRangeIndex.load(), d.data.rangeIndex.load());
        // A range with no full-scale count reads blank, so the blank flag is expected and the
        // count check below is skipped.
        const bool countless = FullScaleCount(family, row, RangeSetKind::normal, d.data.rangeIndex).empty();
        EXPECT_EQ(d.data.mainBlank.load(), countless ? 1 : 0) << d.reading;
        EXPECT_EQ(d.data.mainOver.load(), 0) << d.reading;
        EXPECT_EQ(d.data.mainOpen.load(), 0) << d.reading;
        if (!countless) {
          const int full = FullScale(family, row, RangeSetKind::normal, d.data.rangeIndex);
          // With a full scale of 60000 the count must lie within 30000 ± 603; the tolerance is 1%
          // of full scale plus 3 counts.
          EXPECT_NEAR(d.main.count, static_cast<int>(full / 2), static_cast<int>(full / 100 + 3)) << d.reading;
        }
      }
    }
  }
}

// The program refuses a count past its range's full scale; every reading a
// meter gives, at the very ends of its ranges, in both temperature units,
// under REL across the whole range and in peak hold, must still pass.
TEST(VirtualMeter, ReadingsAtTheEndsOfEveryRangeFitIt) {
  // Fractions of full scale that reach both ends of each range: the negative end, its middle,
  // zero, just below the top, and the top itself.
  const double inputs[] = {-1.0, -0.5, 0.0, 0.999, 1.0};
  for (int model = 0; model < kModelCount; ++model) {
    const Family family = FamilyOf(model);
    for (const int row : RowsOf(model)) {
      const std::string_view function = FunctionToken(family, row);
      for (int column = 0; column < RangeCount(family, row, RangeSetKind::normal); ++column) {
        const std::string_view range = RangeToken(family, row, RangeSetKind::normal, column);
        for (const char unit : {'0', '1'}) {
          // The second temperature unit is tried only on temperature rows; elsewhere the unit
          // status position is left at '0'.
          if (unit == '1' && !IsTemperature(family, row)) continue;
          SCOPED_TRACE(std::string(kModelNames[model]) + " " + Joined(function, range) + " unit " + unit);
          // A fresh meter for each range and unit, so REL or a unit set in the previous case
          // cannot carry over.
          VirtualMeter meter = Meter(model);
          ASSERT_EQ(Ask(meter, command::Configure(function, range)), "OK");
          meter.SetStatus(kStatusTemperatureUnit, unit);
          for (const double input : inputs) {
            meter.SetInput(input);
            // Three decodes per input because of the noise; the Decode expectations check each
            // reading's fit.
            for (int i = 0; i < 3; ++i) Decode(meter);  // the noise makes each reading another
          }
          // REL taken at the bottom of the range, then the top: the widest difference.
          meter.SetInput(-0.99);
          // REL is switched on through the status while the input sits near the bottom of the
          // range. Moving to near the top then gives the widest difference REL can show there.
          // SetStatus returns false where REL cannot be set, and that part is then skipped.
          if (meter.SetStatus(kStatusRel, '1')) {
            meter.SetInput(0.99);
            const Decoded d = Decode(meter);
            EXPECT_EQ(d.data.status[kStatusRel].load(), 1);
          }
        }
      }
      // The RV732X family, and rows whose first peak range token is empty, have no peak ranges, so
      // nothing is tried there.
      if (family == Family::RV732X || RangeToken(family, row, RangeSetKind::peak, 0).empty()) continue;
      for (int column = 0; column < RangeCount(family, row, RangeSetKind::peak); ++column) {
        const std::string_view range = RangeToken(family, row, RangeSetKind::peak, column);
        SCOPED_TRACE(std::string(kModelNames[model]) + " PEAK " + Joined(function, range));
        VirtualMeter meter = Meter(model);
        // Peak hold goes on before the configuration, because only in peak hold does ":CONF" take
        // PEAK range tokens.
        ASSERT_EQ(Ask(meter, command::kPeakOn), "OK");
        ASSERT_EQ(Ask(meter, command::Configure(function, range)), "OK");
        for (const double input : inputs) {
          meter.SetInput(input);
          Decode(meter);
        }
      }
    }
  }
}

// The frequency counter across all its ranges, up to its last digit.
TEST(VirtualMeter, FrequenciesOfEverySubRangeFitIt) {
  for (const int model : {kRv7321, kRv7341, kRv7361}) {
    // One meter per model, with only the signal frequency changing between cases. The values are
    // the last displayable digits of each frequency sub-range, plus zero and 5 MHz, and the sub
    // display must be present for each.
    VirtualMeter meter = Meter(model);
    ASSERT_EQ(Ask(meter, command::Configure("ACV", "6")), "OK");
    for (const double hertz : {0.0, 0.5, 9.9999, 99.99, 999.9, 9999.0, 99999.0, 999990.0, 5e6}) {
      SCOPED_TRACE(std::string(kModelNames[model]) + " " + std::to_string(hertz) + " Hz");
      meter.SetSignalFrequency(hertz);
      const Decoded d = Decode(meter);
      EXPECT_EQ(d.data.subPresent.load(), 1);
    }
  }
}

// Replies no meter gives, for the program's tests: for so many replies, or
// until cleared; the meter's own state stays as it was.
TEST(VirtualMeter, FaultsGiveRepliesNoMeterGives) {
  VirtualMeter meter = Meter(kRv7361);
  const std::string status = Ask(meter, command::kStatus);
  // The third argument limits the fault to one status reply. The meter's own peak flag, read
  // through Status, stays '0'.
  meter.FaultStatus(kStatusPeak, '2', 1);
  EXPECT_EQ(Ask(meter, command::kStatus)[kStatusPeak], '2');
  EXPECT_EQ(Ask(meter, command::kStatus), status) << "once only";
  EXPECT_EQ(meter.Status(kStatusPeak), '0');

  // With no count given, the fault lasts until ClearFaults; three readings in a row all carry the
  // same invalid count.
  meter.FaultCount("99999999999");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Ask(meter, command::kMainReading), "99999999999,99999999999,2");
  // Also set with no count, so only ClearFaults removes it before the status comparison below.
  meter.FaultStatus(3, '7');
  meter.ClearFaults();
  EXPECT_EQ(Ask(meter, command::kStatus), status);
  // After clearing, the reading is back near the default 15000 counts; the wider tolerance of 100
  // covers the noise.
  EXPECT_NEAR(FieldsOf(Ask(meter, command::kMainReading)).count, 15000, 100);
}

TEST(VirtualMeter, RefusedConfigurationsChangeNothing) {
  struct Case {
    int model;
    bool peak;
    const char* tokens;
  };
  // Unknown ranges and functions, lowercase tokens, a trailing comma, AUTO on the clamp, functions
  // or ranges a model lacks, and ranges outside the PEAK set while in peak hold.
  const Case cases[] = {
      {kRv7361, false, "DCV,6k"},   {kRv7361, false, "FOO,6"},      {kRv7361, false, "dcv,6"},
      {kRv7361, false, "DCV,6,"},   {kRv7361, false, "CLAMP,AUTO"}, {kRv7321, false, "dBm,600"},
      {kRv7322, false, "DCV,600m"},  // the RV7322 has no 600 mV range
      {kRv7321, false, "VDET,1"},    // nor the RV7321 a high voltage detector
      {kRv7361, true, "DCV,600m"},  {kRv7361, true, "DCV,AUTO"},    {kRv7361, true, "RES,600"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(kModelNames[c.model]) + (c.peak ? " peak " : " ") + c.tokens);
    VirtualMeter meter = Meter(c.model);
    if (c.peak) {
      ASSERT_EQ(Ask(meter, command::kPeakOn), "OK");
    }
    // Configuration and status are captured before the refused command, so any change a refusal
    // makes shows up in the two comparisons after it.
    const std::string config = Ask(meter, command::kMainConfig);
    const std::string status = Ask(meter, command::kStatus);
    EXPECT_EQ(Ask(meter, std::string(command::kConfigurePrefix) + c.tokens), "CMD ERR");
    EXPECT_EQ(Ask(meter, command::kMainConfig), config);
    EXPECT_EQ(Ask(meter, command::kStatus), status);
  }
}

TEST(VirtualMeter, AutoRangingPicksTheFinestRangeThatHoldsTheInput) {
  struct Case {
    int model;
    const char* function;
    const char* from;   // range the input is set on
    double input;       // fraction of that range's full scale
    const char* range;  // range auto-ranging settles on
    bool over;
  };
  // Worked through on the first case: 1.2 of the 6 V range is 7.2 V, which needs the 60 V range.
  // Likewise 0.05 of 6 V is 0.3 V, which fits 600 mV. 1.5 of 1000 V exceeds the top range, which
  // auto-ranging keeps while showing over range.
  const Case cases[] = {
      {kRv7361, "DCV", "6", 1.2, "60", false},     {kRv7361, "DCV", "6", 0.05, "600m", false},
      {kRv7361, "DCV", "1000", 1.5, "1000", true}, {kRv7321, "RES", "6k", 0.01, "600", false},
      {kRv7341, "CAP", "1u", 5, "10u", false},     {kRv7362, "ACV", "60m", 0.5, "60m", false},
      {kRv7322, "DCA", "10", 0.1, "6", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(kModelNames[c.model]) + " " + c.function + " " + std::to_string(c.input));
    VirtualMeter meter = Meter(c.model);
    ASSERT_EQ(Ask(meter, command::Configure(c.function, c.from)), "OK");
    // The input is set while the "from" range is configured; switching to AUTO afterwards keeps
    // that absolute input and lets the meter choose the range.
    meter.SetInput(c.input);
    ASSERT_EQ(Ask(meter, command::Configure(c.function, "AUTO")), "OK");
    const Decoded d = Decode(meter);
    EXPECT_EQ(d.config, Joined(c.function, c.range));
    EXPECT_EQ(d.data.autoRange.load(), 1);
    EXPECT_EQ(d.data.fetchRangeIndex.load(), d.data.rangeIndex.load());
    EXPECT_EQ(d.data.mainOver.load(), c.over ? 1 : 0) << d.reading;
    EXPECT_EQ(d.data.mainBlank.load(), 0) << d.reading;
  }
}

TEST(VirtualMeter, OverRangeOpenAndBlankReadings) {
  struct Case {
    int model;
    const char* function;
    const char* range;
    double input;
    bool open;
    bool fahrenheit;
    int count;  // marker, or the value's count give or take the noise
    bool marker;
  };
  // Over and open counts are markers that fill both integer fields; the other cases give a value
  // within noise. Worked for the second temperature case: -0.04 of 800 degrees is -32.0, which is
  // -320 in tenths.
  const Case cases[] = {
      {kRv7361, "DCV", "6", 1.1, false, false, kOverCount, true},
      {kRv7361, "DCV", "6", -1.1, false, false, -kOverCount, true},
      {kRv7361, "RES", "600", 0.5, true, false, kOpenCount, true},
      {kRv7321, "CONT", "600", 0.5, true, false, kOpenCount, true},
      {kRv7341, "DIODE", "2", 0.5, true, false, kOpenCount, true},
      {kRv7361, "DCV", "6", 0.5, true, false, 0, false},  // voltage with nothing connected: about zero
      {kRv7321, "VDET", "0", 0.5, false, false, kBlankCount, true},
      {kRv7361, "TEMP", "800", -0.06, false, false, -kOverCount, true},  // below -40 degrees
      {kRv7361, "TEMP", "800", -0.04, false, false, -320, false},
      {kRv7361, "TEMP", "800", 1.05, false, true, kOverCount, true},
      {kRv7361, "TEMP", "800", 0.5, false, true, 7360, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(kModelNames[c.model]) + " " + c.function + " " + std::to_string(c.input));
    VirtualMeter meter = Meter(c.model);
    ASSERT_EQ(Ask(meter, command::Configure(c.function, c.range)), "OK");
    if (c.fahrenheit) {
      ASSERT_TRUE(meter.SetStatus(kStatusTemperatureUnit, '1'));
    }
    meter.SetInput(c.input);
    // Called in every case, so the cases without an open input run with it explicitly off.
    meter.SetOpenInput(c.open);
    const Decoded d = Decode(meter);
    const Fields f = FieldsOf(d.reading);
    if (c.marker) {
      EXPECT_EQ(f.shown, c.count);
      EXPECT_EQ(f.count, c.count);
    } else {
      // Non-marker counts may differ by 1% plus 3 counts; for -320 that is ±6.
      EXPECT_NEAR(f.count, c.count, static_cast<int>(std::abs(c.count) / 100 + 3));
    }
    // Both +kOverCount and -kOverCount set the over flag; open and blank are tested against their
    // positive markers.
    EXPECT_EQ(d.data.mainOver.load(), std::abs(c.count) == kOverCount ? 1 : 0);
    EXPECT_EQ(d.data.mainOpen.load(), c.count == kOpenCount ? 1 : 0);
    EXPECT_EQ(d.data.mainBlank.load(), c.count == kBlankCount ? 1 : 0);
  }
}

// REL shows the change since it was switched on; the count field stays the
// input's.  The RV7341 does the same with its zero adjustment.
TEST(VirtualMeter, RelShowsTheChangeSinceItWasSwitchedOn) {
  struct Case {
    int model;
    const char* on;
    const char* off;
  };
  // For kRv7341 the zero adjustment serves as REL, and the kOkQuery command ends it, clearing the
  // same status position.
  const Case cases[] = {{kRv7361, command::kRelOn, command::kRelOff},
                        {kRv7321, command::kRelOn, command::kRelOff},
                        {kRv7341, command::kZeroAdjust, command::kOkQuery}};
  for (const Case& c : cases) {
    SCOPED_TRACE(kModelNames[c.model]);
    VirtualMeter meter = Meter(c.model);
    // Configured with AUTO so the test can show that switching REL on clears the auto-range flag
    // and holds the range.
    ASSERT_EQ(Ask(meter, command::Configure("DCV", "AUTO")), "OK");
    ASSERT_EQ(Ask(meter, c.on), "OK");
    EXPECT_EQ(meter.Status(kStatusRel), '1');
    EXPECT_EQ(meter.Status(kStatusAutoRange), '0') << "REL holds the range";

    const Fields first = FieldsOf(Ask(meter, command::kMainReading));
    // zero is the offset REL took, found as count minus shown. Every later reading must keep that
    // same difference while the input changes.
    const int zero = first.count - first.shown;
    EXPECT_LE(std::abs(first.shown), 40) << "right after switching on it reads about nothing";
    meter.SetInput(0.5);
    for (int i = 0; i < 5; ++i) {
      const Decoded d = Decode(meter);
      const Fields f = FieldsOf(d.reading);
      EXPECT_EQ(f.count - f.shown, zero) << "the zero stays where it was taken";
      // The program's decoded count is the shown difference, not the raw count field.
      EXPECT_EQ(d.main.count, f.shown) << "the program records the difference";
      EXPECT_EQ(d.data.fetchRangeIndex.load(), d.data.rangeIndex.load());
    }
    meter.SetInput(1.2);
    const Fields over = FieldsOf(Ask(meter, command::kMainReading));
    // Over range under REL gives the over marker in both fields, with no difference applied.
    EXPECT_EQ(over.shown, kOverCount);
    EXPECT_EQ(over.count, kOverCount);
    EXPECT_EQ(Ask(meter, c.off), "OK");
    EXPECT_EQ(meter.Status(kStatusRel), '0');
    // The meter is still over range here, so switching REL back on is refused: no zero can be
    // taken from an over-range reading.
    EXPECT_EQ(Ask(meter, c.on), "CMD ERR") << "no zero to take from an over range";
  }
  VirtualMeter rv7341 = Meter(kRv7341);
  EXPECT_EQ(Ask(rv7341, command::kRelOn), "CMD ERR") << "the RV7341 adjusts its zero instead";
}

TEST(VirtualMeter, PeakHoldFollowsTheReadingsInThePeakRanges) {
  struct Case {
    int model;
    const char* function;
    const char* range;
    const char* peakRange;  // where peak hold takes the range
  };
  // The RV7341 moves DCV from the 6 V range to its 60 V PEAK range; the other two cases keep the
  // same range.
  const Case cases[] = {{kRv7361, "ACV", "6", "6"}, {kRv7341, "DCV", "6", "60"}, {kRv7362, "CLAMP", "50", "50"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(kModelNames[c.model]) + " " + c.function);
    const Family family = FamilyOf(c.model);
    VirtualMeter meter = Meter(c.model);
    ASSERT_EQ(Ask(meter, command::Configure(c.function, c.range)), "OK");
    EXPECT_EQ(Ask(meter, command::kPeakMax), "CMD ERR");
    ASSERT_EQ(Ask(meter, command::kPeakOn), "OK");
    const Decoded d = Decode(meter);
    EXPECT_EQ(d.config, Joined(c.function, c.peakRange));
    const int row = d.data.functionIndex;
    // Assumes the PEAK range named back is in the peak set; dereferencing an empty result would
    // not be a test failure.
    const int column = *FindRange(family, row, RangeSetKind::peak, c.peakRange);
    EXPECT_EQ(d.data.rangeIndex.load(), column);
    const int full = FullScale(family, row, RangeSetKind::peak, column);

    // Clearing before the run makes the peak values depend only on the inputs below. Three queries
    // at each input let the held maximum and minimum settle despite the noise.
    ASSERT_EQ(Ask(meter, command::kClear), "OK");
    meter.SetInput(0.6);
    for (int i = 0; i < 3; ++i) Ask(meter, command::kPeakMax);
    meter.SetInput(0.2);
    for (int i = 0; i < 3; ++i) Ask(meter, command::kPeakMin);
    // With a peak full scale of 60000 the held maximum must be 36000 ± 603 and the minimum 12000 ±
    // 603.
    const int tolerance = full / 100 + 3;
    EXPECT_NEAR(std::stoi(Ask(meter, command::kPeakMax)), static_cast<int>(full * 6 / 10), tolerance);
    EXPECT_NEAR(std::stoi(Ask(meter, command::kPeakMin)), static_cast<int>(full * 2 / 10), tolerance);
    ASSERT_EQ(Ask(meter, command::kClear), "OK");
    // After CLEAR the held maximum starts from the current input, 0.2 of full scale, rather than
    // keeping 0.6.
    EXPECT_NEAR(std::stoi(Ask(meter, command::kPeakMax)), static_cast<int>(full * 2 / 10), tolerance)
        << "CLEAR starts afresh";
    meter.SetInput(2);
    EXPECT_EQ(std::stoi(Ask(meter, command::kPeakMax)), kOverCount);

    // Leaving peak hold refuses peak queries again and returns the meter to a range of the normal
    // set for the same function.
    ASSERT_EQ(Ask(meter, command::kPeakOff), "OK");
    EXPECT_EQ(Ask(meter, command::kPeakMin), "CMD ERR");
    const auto [function, range] = Split(Ask(meter, command::kMainConfig));
    EXPECT_EQ(function, c.function);
    EXPECT_TRUE(FindRange(family, row, RangeSetKind::normal, range)) << range;
  }
  struct Refusal {
    int model;
    const char* function;
    const char* range;
  };
  // Peak hold is refused on the RV732X family, and on functions without PEAK ranges, and the peak
  // status flag stays '0'.
  for (const Refusal& r :
       {Refusal{kRv7321, "DCV", "6"}, Refusal{kRv7361, "RES", "600"}, Refusal{kRv7341, "CAP", "1u"}}) {
    SCOPED_TRACE(std::string(kModelNames[r.model]) + " " + r.function);
    VirtualMeter meter = Meter(r.model);
    ASSERT_EQ(Ask(meter, command::Configure(r.function, r.range)), "OK");
    EXPECT_EQ(Ask(meter, command::kPeakOn), "CMD ERR");
    EXPECT_EQ(meter.Status(kStatusPeak), '0');
  }
}

// Peak hold holds the range auto-ranging found; the meter keeps its
// auto-range flag meanwhile and ranges again when peak hold ends.
TEST(VirtualMeter, PeakHoldHoldsTheRangeAutoRangingFound) {
  struct Case {
    int model;
    std::u16string peakRange;  // the PEAK name of the 60 V range
  };
  for (const Case& c : {Case{kRv7341, u"120V"}, Case{kRv7361, u"60V"}}) {
    SCOPED_TRACE(kModelNames[c.model]);
    VirtualMeter meter = Meter(c.model);
    // At 0.5 of 60 V the input is 30 V, so AUTO settles on the 60 V range before peak hold starts.
    ASSERT_EQ(Ask(meter, command::Configure("DCV", "60")), "OK");
    meter.SetInput(0.5);
    ASSERT_EQ(Ask(meter, command::Configure("DCV", "AUTO")), "OK");
    ASSERT_EQ(Ask(meter, command::kMainConfig), "DCV,60");
    ASSERT_EQ(Ask(meter, command::kPeakOn), "OK");
    // A much smaller input that plain auto-ranging would move down to 6 V. In peak hold the range
    // must stay 60 V while the auto-range flag stays set, and the program shows the range under
    // its PEAK name.
    meter.SetInput(0.02);  // would range down to 6 V
    Decoded d = Decode(meter);
    EXPECT_EQ(d.status[kStatusAutoRange], '1');
    EXPECT_EQ(d.config, "DCV,60");
    EXPECT_EQ(d.rangeShown, c.peakRange);
    EXPECT_EQ(d.main.unit, u"V");

    ASSERT_EQ(Ask(meter, command::kPeakOff), "OK");
    // Once peak hold ends the meter ranges again to 6 V, and the range list shows Auto as
    // selected.
    d = Decode(meter);
    EXPECT_EQ(d.config, "DCV,6");
    EXPECT_EQ(d.rangeShown, u"Auto");
  }
}

// In peak hold ":CONF" takes and ":CONF?" names PEAK ranges, which the
// program decodes to the PEAK column.
TEST(VirtualMeter, EveryPeakRangeRoundTripsThroughTheProgramsDecoding) {
  for (const int model : {kRv7341, kRv7361, kRv7362}) {
    const Family family = FamilyOf(model);
    VirtualMeter meter = Meter(model);
    // The meter stays in peak hold for every row and column, so each ":CONF" here must take a PEAK
    // token.
    ASSERT_EQ(Ask(meter, command::kPeakOn), "OK");
    for (int row = 0; row < RowCount(family); ++row) {
      const std::string_view function = FunctionToken(family, row);
      if (RangeToken(family, row, RangeSetKind::peak, 0).empty()) continue;  // no peak hold there
      for (int column = 0; column < RangeCount(family, row, RangeSetKind::peak); ++column) {
        const std::string_view range = RangeToken(family, row, RangeSetKind::peak, column);
        SCOPED_TRACE(std::string(kModelNames[model]) + " " + Joined(function, range));
        ASSERT_EQ(Ask(meter, command::Configure(function, range)), "OK");
        const Decoded d = Decode(meter);
        EXPECT_EQ(d.config, Joined(function, range));
        EXPECT_EQ(d.data.functionIndex.load(), row);
        EXPECT_EQ(d.data.rangeIndex.load(), column);
        // A PEAK column with no full-scale count must decode as blank, and any other as not blank.
        EXPECT_EQ(d.data.mainBlank.load(), FullScaleCount(family, row, RangeSetKind::peak, column).empty() ? 1 : 0);
        EXPECT_EQ(d.data.mainOver.load(), 0) << d.reading;
      }
    }
  }
}

TEST(VirtualMeter, TheRv736xFilterKeepsToTheHighAcVoltageRanges) {
  struct Case {
    const char* function;
    const char* from;
    int column600;  // normal column of 600 V
  };
  // The filter needs a range of at least 600 V. SEPV starts from AUTO to show that the filter also
  // ends auto-ranging.
  const Case cases[] = {{"ACV", "6", 5}, {"ACDCV", "60", 3}, {"SEPV", "AUTO", 3}};
  for (const int model : {kRv7361, kRv7362}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(kModelNames[model]) + " " + c.function);
      VirtualMeter meter = Meter(model);
      ASSERT_EQ(Ask(meter, command::Configure(c.function, c.from)), "OK");
      // Switching the filter on from a lower range moves the meter to 600 V. The range must decode
      // to that column both for display and for fetching.
      ASSERT_EQ(Ask(meter, command::kFilterOn), "OK");
      Decoded d = Decode(meter);
      EXPECT_EQ(d.status[kStatusFilter], '1');
      EXPECT_EQ(d.status[kStatusAutoRange], '0');
      EXPECT_EQ(d.config, Joined(c.function, "600"));
      EXPECT_EQ(d.data.rangeIndex.load(), c.column600);
      EXPECT_EQ(d.data.fetchRangeIndex.load(), c.column600);
      EXPECT_EQ(d.data.mainBlank.load(), 0);

      // The 1000 V range, one column beyond 600 V, keeps the filter on.
      ASSERT_EQ(Ask(meter, command::Configure(c.function, "1000")), "OK");
      d = Decode(meter);
      EXPECT_EQ(d.status[kStatusFilter], '1');
      EXPECT_EQ(d.data.rangeIndex.load(), c.column600 + 1);
      EXPECT_EQ(d.data.fetchRangeIndex.load(), c.column600 + 1);

      ASSERT_EQ(Ask(meter, command::Configure(c.function, "6")), "OK");
      EXPECT_EQ(meter.Status(kStatusFilter), '0') << "a low range ends the filter";
    }
    // A fresh meter starts on DC volts, where the filter is refused.
    VirtualMeter meter = Meter(model);
    EXPECT_EQ(Ask(meter, command::kFilterOn), "CMD ERR") << "no filter on DC volts";
    ASSERT_EQ(Ask(meter, command::Configure("ACV", "600")), "OK");
    ASSERT_EQ(Ask(meter, command::kFilterOn), "OK");
    ASSERT_EQ(Ask(meter, command::Configure("dBm", "600")), "OK");
    EXPECT_EQ(meter.Status(kStatusFilter), '0') << "leaving the AC voltage functions ends the filter";
  }
}

TEST(VirtualMeter, ModeCommandsChangeTheStatus) {
  struct Case {
    int model;
    const char* configure;  // ":CONF " tokens first, or none
    std::vector<const char*> commands;
    int position;
    char value;
    bool taken;  // the last command's answer: OK or CMD ERR
  };
  // Position 1 is REL, 2 the filter, 14 SLOW and 15 peak hold. The refused cases include peak hold
  // ending REL and REL refused during peak hold.
  const Case cases[] = {
      {kRv7361, nullptr, {command::kRelOn}, 1, '1', true},
      {kRv7361, nullptr, {command::kRelOn, command::kRelOff}, 1, '0', true},
      {kRv7361, "ACV,6", {command::kFilterOn}, 2, '1', true},
      {kRv7361, "ACV,6", {command::kFilterOn, command::kFilterOff}, 2, '0', true},
      {kRv7361, nullptr, {command::kSlowOn}, 14, '1', true},
      {kRv7361, nullptr, {command::kSlowOn, command::kSlowOff}, 14, '0', true},
      {kRv7361, nullptr, {command::kPeakOn}, 15, '1', true},
      {kRv7361, nullptr, {command::kPeakOn, command::kPeakOff}, 15, '0', true},
      {kRv7361, nullptr, {command::kRelOn, command::kPeakOn}, 1, '0', true},  // peak hold ends REL
      {kRv7321, nullptr, {command::kFilterOn500}, 2, '1', true},
      {kRv7321, nullptr, {command::kFilterOn100, command::kFilterOff100}, 2, '0', true},
      {kRv7341, nullptr, {command::kPeakOn}, 15, '1', true},
      {kRv7341, nullptr, {command::kZeroAdjust, command::kOkQuery}, 1, '0', true},
      {kRv7321, nullptr, {command::kPeakOn}, 15, '0', false},
      {kRv7321, nullptr, {command::kClear}, 15, '0', false},
      {kRv7341, nullptr, {command::kSlowOn}, 14, '0', false},
      {kRv7361, nullptr, {command::kFilterOn}, 2, '0', false},
      {kRv7361, nullptr, {command::kPeakOn, command::kRelOn}, 1, '0', false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(kModelNames[c.model]) + " " + c.commands.back());
    VirtualMeter meter = Meter(c.model);
    if (c.configure) {
      ASSERT_EQ(Ask(meter, std::string(command::kConfigurePrefix) + c.configure), "OK");
    }
    std::string reply;
    // Only the reply to the last command is kept and checked; earlier replies are discarded.
    for (const char* command : c.commands) reply = Ask(meter, command);
    EXPECT_EQ(reply, c.taken ? "OK" : "CMD ERR");
    const std::string status = Ask(meter, command::kStatus);
    // The status must stay well formed after every sequence, accepted or refused.
    ExpectWellFormedStatus(status);
    EXPECT_EQ(status[c.position], c.value);
  }
}

TEST(VirtualMeter, MeterSettingsOfTheRv736xAreStatusDigits) {
  struct Case {
    int model;
    std::string command;
    std::vector<std::pair<int, char>> digits;  // empty: refused
  };
  // Limits seen here: conductance 3 is taken and 4 refused; diode 6 taken and 7 refused; dBm 19
  // and 7 taken and 20 and -1 refused. Dbm(7) writes "07" across the two positions.
  const Case cases[] = {
      {kRv7361, command::Conduct(3), {{18, '3'}}},
      {kRv7361, command::Diode(6), {{19, '6'}}},
      {kRv7362, command::Dbm(19), {{20, '1'}, {21, '9'}}},
      {kRv7362, command::Dbm(7), {{20, '0'}, {21, '7'}}},
      {kRv7361, command::Conduct(4), {}},
      {kRv7361, command::Diode(7), {}},
      {kRv7361, command::Dbm(20), {}},
      {kRv7361, command::Dbm(-1), {}},
      {kRv7361, std::string(command::kDbmPrefix) + "1x", {}},
      {kRv7321, command::Conduct(1), {}},
      {kRv7341, command::Dbm(3), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(kModelNames[c.model]) + " " + c.command);
    VirtualMeter meter = Meter(c.model);
    std::string expected = Ask(meter, command::kStatus);
    // An empty digit list leaves the expected status equal to the current one, so a refused
    // command must change nothing.
    for (const auto& [position, value] : c.digits) expected[position] = value;
    EXPECT_EQ(Ask(meter, c.command), c.digits.empty() ? "CMD ERR" : "OK");
    EXPECT_EQ(Ask(meter, command::kStatus), expected);
  }
}

// The meter's own keys, for the status positions a command does not reach.
TEST(VirtualMeter, StatusPositionsSetAsTheMetersKeysWould) {
  struct Case {
    int model;
    const char* configure;
    int position;
    char value;
    bool taken;
  };
  // Refused cases include a non-digit position given a digit, values past a setting's limit,
  // position 24 (outside the 24-character status), and the character 'x'.
  const Case cases[] = {
      {kRv7361, nullptr, 22, '1', true},  {kRv7361, nullptr, 17, '1', true},     {kRv7361, nullptr, 5, '7', true},
      {kRv7361, nullptr, 11, '1', true},  {kRv7361, "CLAMP,10", 11, '1', false},  // the clamp has no auto-ranging
      {kRv7361, nullptr, 3, '2', false},  {kRv7361, nullptr, 18, '4', false},    {kRv7361, nullptr, 20, '2', false},
      {kRv7321, nullptr, 18, '1', false}, {kRv7361, nullptr, 16, '7', false},    {kRv7361, nullptr, 24, '1', false},
      {kRv7361, nullptr, 4, 'x', false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(kModelNames[c.model]) + " status " + std::to_string(c.position) + " " + c.value);
    VirtualMeter meter = Meter(c.model);
    if (c.configure) {
      ASSERT_EQ(Ask(meter, std::string(command::kConfigurePrefix) + c.configure), "OK");
    }
    const std::string before = Ask(meter, command::kStatus);
    EXPECT_EQ(meter.SetStatus(c.position, c.value), c.taken);
    const std::string after = Ask(meter, command::kStatus);
    ExpectWellFormedStatus(after);
    if (c.taken) {
      EXPECT_EQ(after[c.position], c.value);
    } else {
      // A refused key press must leave every status position as it was.
      EXPECT_EQ(after, before);
    }
  }

  // The clamp remembers its range across other functions.
  VirtualMeter meter = Meter(kRv7361);
  // After leaving the clamp the status keeps its range in kStatusClampMemory; here it is '2' for
  // the 50 range.
  ASSERT_EQ(Ask(meter, command::Configure("CLAMP", "50")), "OK");
  ASSERT_EQ(Ask(meter, command::Configure("DCV", "6")), "OK");
  EXPECT_EQ(meter.Status(kStatusClampMemory), '2');

  // Fahrenheit: the temperature reads in the other unit.
  ASSERT_EQ(Ask(meter, command::Configure("TEMP", "800")), "OK");
  meter.SetInput(0.25);  // 200 degrees Celsius
  ASSERT_TRUE(meter.SetStatus(kStatusTemperatureUnit, '1'));
  const Decoded d = Decode(meter);
  EXPECT_EQ(d.main.unit, u"ºF");
  // 0.25 of the 800-degree range is 200 °C, which is 392.0 °F or 3920 in tenths.
  EXPECT_NEAR(d.main.count, 3920, 12) << d.reading;  // 392.0 degrees Fahrenheit
}

TEST(VirtualMeter, SubDisplaysWhereTheFamilyHasThem) {
  struct Case {
    int model;
    const char* function;
    const char* range;
    double hertz;
    const char* subConfig;  // nullptr: no sub display
    std::u16string text, unit;
  };
  // Without a nullptr the case gives the expected sub configuration, text and unit. Across the
  // frequency cases the sub range and digit count differ by model for similar frequencies.
  const Case cases[] = {
      {kRv7321, "ACV", "6", 50, "FREQ,100", u"50.00", u"Hz"},
      {kRv7321, "ACA", "6", 500, "FREQ,1k", u"500.0", u"Hz"},
      {kRv7341, "ACV", "6", 1500, "FREQ,10k", u"1.500", u"kHz"},
      {kRv7361, "ACV", "6", 50, "FREQ,100", u"50.000", u"Hz"},
      {kRv7361, "ACV", "6", 5, "FREQ,10", u"5.0000", u"Hz"},
      {kRv7362, "ACmA", "60m", 500000, "FREQ,1000k", u"500.00", u"kHz"},
      {kRv7361, "SEPV", "6", 50, "SEPV,6", u"0.6000", u"V"},  // the AC part of 1.5 V
      {kRv7361, "DCV", "6", 50, nullptr, u"", u""},
      {kRv7321, "DCV", "6", 50, nullptr, u"", u""},
      {kRv7341, "RES", "600", 50, nullptr, u"", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(kModelNames[c.model]) + " " + c.function + " " + std::to_string(c.hertz));
    VirtualMeter meter = Meter(c.model);
    ASSERT_EQ(Ask(meter, command::Configure(c.function, c.range)), "OK");
    meter.SetSignalFrequency(c.hertz);
    const Decoded d = Decode(meter);
    if (!c.subConfig) {
      EXPECT_EQ(d.subConfig, "CMD ERR");
      EXPECT_EQ(d.subReading, "CMD ERR");
      EXPECT_EQ(d.data.subPresent.load(), 0);
      continue;
    }
    EXPECT_EQ(d.subConfig, c.subConfig);
    EXPECT_EQ(d.data.subPresent.load(), 1);
    // The sub range used for fetching must match the sub range decoded from the sub configuration.
    EXPECT_EQ(d.data.subFetchRangeIndex.load(), d.data.subRangeIndex.load());
    EXPECT_EQ(d.sub.text, c.text) << d.subReading;
    EXPECT_EQ(d.sub.unit, c.unit);
  }
  VirtualMeter meter = Meter(kRv7361);
  ASSERT_EQ(Ask(meter, command::Configure("ACV", "6")), "OK");
  ASSERT_EQ(Ask(meter, command::kPeakOn), "OK");
  // In peak hold the sub configuration is refused, which is why Decode skips the sub queries then.
  EXPECT_EQ(Ask(meter, command::kSubConfig), "CMD ERR") << "in peak hold the sub display shows the other peak";
}

TEST(VirtualMeter, TheRv732xAutoVTellsAcFromDc) {
  for (const bool ac : {false, true}) {
    VirtualMeter meter = Meter(kRv7321);
    ASSERT_EQ(Ask(meter, command::Configure("AutoV", "600")), "OK");
    meter.SetAcInput(ac);
    // English is selected before decoding because the long function name compared below depends on
    // the catalogue language.
    SetCatalogueLanguage(Language::english);
    const Decoded d = Decode(meter);
    EXPECT_EQ(d.names.mainLong, ac ? u"Auto ACV" : u"Auto DCV");
    EXPECT_EQ(d.data.fetchRangeIndex.load(), d.data.rangeIndex.load());
    EXPECT_EQ(d.data.mainBlank.load(), 0);
  }
}

// A slowly varying value with a little noise: close to the input, never
// still, and no jumps from one reading to the next; SLOW steadies it.
TEST(VirtualMeter, ReadingsWanderSlowlyAroundTheInput) {
  for (const int model : {kRv7321, kRv7341, kRv7361}) {
    for (const bool slow : {false, true}) {
      if (slow && model != kRv7361) continue;
      SCOPED_TRACE(std::string(kModelNames[model]) + (slow ? " slow" : ""));
      VirtualMeter meter = Meter(model);
      if (slow) {
        ASSERT_EQ(Ask(meter, command::kSlowOn), "OK");
      }
      // The first reading is the reference level. Each of the next 200 must stay within level/200
      // + 5 counts of it, which is ±80 for 15000.
      const int level = FieldsOf(Ask(meter, command::kMainReading)).count;
      std::set<int> seen;
      int previous = level;
      int largestStep = 0;
      for (int i = 0; i < 200; ++i) {
        const int count = FieldsOf(Ask(meter, command::kMainReading)).count;
        EXPECT_NEAR(count, level, static_cast<int>(level / 200 + 5));
        largestStep = std::max(largestStep, std::abs(count - previous));
        previous = count;
        seen.insert(count);
      }
      // More than two distinct values shows the reading moves. The largest step between
      // neighbouring readings is 6 counts, or 2 with SLOW, which only the kRv7361 is tested with.
      EXPECT_GT(seen.size(), 2u);
      EXPECT_LE(largestStep, slow ? 2 : 6);
    }
  }
}

// ":FACT:INIT" ends every mode and returns to DC volts; the meter's set-up
// stays, since the program reads it back after connecting.
TEST(VirtualMeter, FactoryInitReturnsToDcVoltsAndKeepsTheSetUp) {
  VirtualMeter meter = Meter(kRv7361);
  std::string expected = Ask(meter, command::kStatus);
  ASSERT_EQ(Ask(meter, command::Configure("ACV", "AUTO")), "OK");
  ASSERT_EQ(Ask(meter, command::kSlowOn), "OK");
  ASSERT_EQ(Ask(meter, command::kRelOn), "OK");
  ASSERT_EQ(Ask(meter, command::Dbm(3)), "OK");
  ASSERT_EQ(Ask(meter, command::Diode(5)), "OK");
  ASSERT_TRUE(meter.SetStatus(kStatusTemperatureUnit, '1'));
  ASSERT_TRUE(meter.SetStatus(kStatusCurrentLoop, '1'));
  // The expected status is the initial one with only the set-up digits changed by the commands and
  // key presses above. REL, SLOW and auto-ranging must all be cleared by the factory
  // initialisation.
  for (const auto& [position, value] : {std::pair{19, '5'}, {20, '0'}, {21, '3'}, {22, '1'}, {17, '1'}}) {
    expected[position] = value;
  }
  EXPECT_EQ(Ask(meter, command::kFactoryInit), "OK");
  EXPECT_EQ(Ask(meter, command::kMainConfig), "DCV,6");
  EXPECT_EQ(Ask(meter, command::kStatus), expected);
  // Back on DC volts with the default input, so the reading returns to about 15000 counts.
  EXPECT_NEAR(FieldsOf(Ask(meter, command::kMainReading)).count, 15000, 35);

  VirtualMeter rv7324 = Meter(kRv7324);
  ASSERT_EQ(Ask(rv7324, command::Configure("ACV", "6")), "OK");
  ASSERT_EQ(Ask(rv7324, command::kFactoryInit), "OK");
  // On the kRv7324 factory initialisation selects row 15, not row 0.
  EXPECT_EQ(Decode(rv7324).data.functionIndex.load(), 15) << "the RV7324's own DC volts";
}

// A dial turned by hand: the meter is on that function with its modes off,
// and a command no longer takes it to another dial position.
TEST(VirtualMeter, ATurnedDialHoldsTheFunctionsOfItsPosition) {
  VirtualMeter meter = Meter(kRv7361);
  ASSERT_EQ(Ask(meter, command::kSlowOn), "OK");
  // Turning the dial ends SLOW and sets auto-ranging. From then on ":CONF" takes only functions of
  // that dial position, such as dBm beside ACV.
  ASSERT_TRUE(meter.TurnDial("ACV"));
  EXPECT_EQ(Split(Ask(meter, command::kMainConfig)).first, "ACV");
  EXPECT_EQ(Ask(meter, command::kStatus)[kStatusSlow], '0');
  EXPECT_EQ(Ask(meter, command::kStatus)[kStatusAutoRange], '1');
  EXPECT_EQ(Ask(meter, command::Configure("DCV", "6")), "CMD ERR") << "another dial position";
  EXPECT_EQ(Ask(meter, command::Configure("dBm", "600")), "OK") << "the same dial position";
  EXPECT_EQ(Ask(meter, command::kFactoryInit), "OK");
  EXPECT_EQ(Split(Ask(meter, command::kMainConfig)).first, "ACV") << "the dial stays where it was turned";
  // A dial position name the meter does not know is refused.
  EXPECT_FALSE(meter.TurnDial("NONE"));

  VirtualMeter rv7321 = Meter(kRv7321);
  ASSERT_TRUE(rv7321.TurnDial("ACV"));
  EXPECT_EQ(Ask(rv7321, command::Configure("DCV", "6")), "CMD ERR");
}

TEST(VirtualMeter, RefusesWhatItDoesNotKnow) {
  VirtualMeter meter({"RV7361", "1", "1.04"});
  const std::string configure(command::kConfigurePrefix);
  // Empty and unknown commands, a bare or half-filled configuration, a non-numeric dBm value,
  // memory slots 0 and 401 outside 1 to 400, and the RV7341's zero-adjust commands on another
  // model.
  for (const std::string& bad :
       {std::string(), std::string("HELLO"), configure, configure + "DCV", configure + ",6",
        std::string(command::kDbmPrefix) + "x", command::MemoryData(0), command::MemoryData(401),
        std::string(command::kZeroAdjust), std::string(command::kOkQuery), std::string("qpid")}) {
    EXPECT_EQ(Answer(meter, bad), "CMD ERR\r\n") << bad;
  }
}

TEST(VirtualMeter, ZeroAdjustOnlyOnTheRv7341AndItTakesTime) {
  VirtualMeter meter({"RV7341", "1", "1.00"});
  const MeterReply reply = meter.Answer(command::kZeroAdjust);
  EXPECT_EQ(reply.bytes, "OK\r\n");
  // The reply's delay is longer than a second; the status REL position is '1' afterwards, as in
  // the REL test.
  EXPECT_GT(reply.delay, std::chrono::seconds(1)) << "longer than the normal wait would allow";
  EXPECT_EQ(meter.Status(1), '1');
  EXPECT_EQ(Answer(meter, command::kOkQuery), "OK\r\n");
}

TEST(VirtualMeter, MemoryRepliesAreRawBytes) {
  VirtualMeter meter({"RV7362", "1", "1.04"});
  VirtualMeter::MemoryRecord record{};
  record[0] = 0x42;
  record[31] = 0x0A;
  meter.StoreMemory(1, record);
  meter.StoreMemory(10, record);
  meter.StoreMemory(400, record);

  const std::string map = Answer(meter, command::kMemoryCheck);
  // The presence map has one bit per slot, so 400 slots fit in 50 bytes. Slot n is bit (n - 1) % 8
  // of byte (n - 1) / 8; for slot 10 that is 9 % 8 = 1 in byte 9 / 8 = 1.
  ASSERT_EQ(map.size(), 50u);
  EXPECT_EQ(static_cast<unsigned char>(map[0]), 0x01);   // slot 1: bit 0 of byte 0
  EXPECT_EQ(static_cast<unsigned char>(map[1]), 0x02);   // slot 10: bit 1 of byte 1
  EXPECT_EQ(static_cast<unsigned char>(map[49]), 0x80);  // slot 400: bit 7 of byte 49

  const std::string data = Answer(meter, command::MemoryData(10));
  EXPECT_EQ(data, std::string(record.begin(), record.end()));
  // A slot never stored answers with 32 zero bytes, not a refusal.
  EXPECT_EQ(Answer(meter, command::MemoryData(2)), std::string(32, '\0'));

  // Firmware before 1.04 does not know the presence map; other families have no memory.
  VirtualMeter old({"RV7362", "1", "1.03"});
  EXPECT_EQ(Answer(old, command::kMemoryCheck), "CMD ERR\r\n");
  VirtualMeter handheld({"RV7321", "1", "1.04"});
  EXPECT_EQ(Answer(handheld, command::MemoryData(1)), "CMD ERR\r\n");
  // Memory is refused on the RV732X family both over the link and from the meter's own MEM key.
  EXPECT_FALSE(handheld.StoreReading(1));
}

// The meter's MEM key, read back byte by byte: little-endian fields at the
// offsets of the memory layout.
TEST(VirtualMeter, StoresItsReadingInTheMemoryLayout) {
  auto field = [](const VirtualMeter::MemoryRecord& r, int at, int width) {
    std::int64_t value = 0;
    // Builds the value little-endian from the highest byte down. Fields narrower than eight bytes
    // are then sign-extended: the two bytes 0xFE 0xFF give 65534, which is at least 32768, so the
    // result is 65534 - 65536 = -2.
    for (int i = width - 1; i >= 0; --i) value = value * 256 + r[at + i];
    return width < 8 && value >= (std::int64_t{1} << (8 * width - 1)) ? value - (std::int64_t{1} << (8 * width))
                                                                      : value;
  };
  VirtualMeter meter({"RV7361", "1", "1.04"});
  ASSERT_EQ(Ask(meter, command::Configure("TEMP", "800")), "OK");
  meter.SetInput(0.25);  // 200 degrees Celsius
  ASSERT_TRUE(meter.StoreReading(3));
  ASSERT_TRUE(meter.MemoryPresent(3));
  const VirtualMeter::MemoryRecord temp = meter.Memory(3);
  // TEMP is row 10 here, so its function code is 12.
  EXPECT_EQ(field(temp, 4, 2), 10 + 2) << "function code: row + 2";
  EXPECT_NEAR(static_cast<double>(field(temp, 0, 4)), 3920, 12) << "in Fahrenheit tenths whatever the unit shown";
  EXPECT_EQ(temp[9] & 1, 1) << "the slot holds a reading";

  ASSERT_EQ(Ask(meter, command::Configure("DCV", "60")), "OK");
  meter.SetInput(-2);
  ASSERT_EQ(Ask(meter, command::kSlowOn), "OK");
  ASSERT_TRUE(meter.StoreReading(4));
  const VirtualMeter::MemoryRecord over = meter.Memory(4);
  // -2 of the 60 V range is past its full scale. The record then holds the value -1000000, over
  // status 3 in bytes 6 and 7, and range number 3 in byte 8.
  EXPECT_EQ(field(over, 0, 4), -1000000);
  EXPECT_EQ(field(over, 6, 2), 3) << "over status";
  EXPECT_EQ(field(over, 8, 1), 3) << "range number of 60 V";
  // Byte 9 keeps bit 0 for a stored reading and adds 16 for SLOW.
  EXPECT_EQ(over[9], 1 | 16) << "SLOW";

  ASSERT_EQ(Ask(meter, command::kPeakOn), "OK");
  meter.SetInput(0.5);
  ASSERT_TRUE(meter.StoreReading(5));
  const VirtualMeter::MemoryRecord peak = meter.Memory(5);
  // Byte 10 marks peak hold, while byte 8 still holds the normal set's range number.
  EXPECT_EQ(field(peak, 10, 1), 4) << "peak hold";
  EXPECT_EQ(field(peak, 8, 1), 3) << "still the normal range's number";

  // Slots outside 1 to 400 are refused. ClearMemory then empties every slot, so the presence map
  // comes back as 50 zero bytes.
  EXPECT_FALSE(meter.StoreReading(0));
  EXPECT_FALSE(meter.StoreReading(401));
  meter.ClearMemory();
  EXPECT_FALSE(meter.MemoryPresent(3));
  EXPECT_EQ(Answer(meter, command::kMemoryCheck), std::string(50, '\0'));
}

}  // namespace
