// What a recording run needs to go on after a reconnection: the commands
// that give the meter back the run's state (from the meter's own replies),
// and the comparison of the first readings after it, which names the
// change that ends the run.
#include <gtest/gtest.h>

#include "base/models.h"
#include "catalogue/catalogue.h"
#include "live/run_resumption.h"

namespace {

// The serial number of every conditions built by Seen; otherSerial later changes it to "00000002"
// to make a different meter.
constexpr const char* kSerial = "00000001";

// A ":STAT?" reply with the given positions set.
std::string Status(std::initializer_list<std::pair<int, char>> set = {}) {
  // Twenty-four '0' characters make a status with nothing set; a case sets only what it tests,
  // such as position 11 for auto-ranging, 14 for SLOW, 15 for PEAK, 2 for FILTER and 1 for REL.
  std::string status(24, '0');
  // Positions are not checked, so a caller must keep them below 24.
  for (const auto& [position, value] : set) status[static_cast<std::size_t>(position)] = value;
  return status;
}

// The run's conditions as the meter's replies describe them.
RunConditions Seen(int model, const std::string& status, const std::string& configuration,
                   std::int32_t settingValue = 0) {
  // Only the model index and serial number are set; the other identity fields keep their defaults.
  MeterIdentity meter;
  meter.modelIndex = model;
  meter.serialNumber = kSerial;
  // The status and configuration replies are decoded as the given model reads them, then combined
  // with the identity and the function's setting value into the run's conditions.
  return ConditionsOf(meter, DecodeMeterState(model, status, configuration), settingValue);
}

// RestoreCommands compares the run's conditions with the meter's decoded state and returns, in
// order, only the commands that bring back what differs.
TEST(RunResumption, OnlyWhatDiffersIsGivenBackAndRelIsNever) {
  struct Case {
    const char* what;
    int model;
    std::string runStatus, runConfiguration;
    std::int32_t runSetting;
    std::string meterStatus, meterConfiguration;
    std::vector<std::string> commands;
  };
  const std::string autoRange = Status({{11, '1'}});
  // In these cases, a range change under auto-ranging needs no command; when PEAK is lost,
  // ":SYST:PEAK 1" comes before the range; on the RV7341 position 1 is answered with "OK?" rather
  // than ":SYST:REL 0"; a run in REL expects nothing at all; and a configuration the meter refuses
  // to tell gets the run's full ":CONF".
  const Case cases[] = {
      {"the same state: nothing", kRv7361, Status(), "DCV,6", 0, Status(), "DCV,6", {}},
      {"auto-ranging on another range: nothing", kRv7361, autoRange, "DCV,6", 0, autoRange, "DCV,600", {}},
      {"a reset meter on another range", kRv7361, Status(), "DCV,60", 0, Status(), "DCV,6", {":CONF DCV,60"}},
      {"auto-ranging lost", kRv7361, autoRange, "DCV,60", 0, Status(), "DCV,60", {":CONF DCV,AUTO"}},
      {"auto-ranging taken by the meter's key", kRv7361, Status(), "DCV,6", 0, autoRange, "DCV,6", {":CONF DCV,6"}},
      {"another function and SLOW lost",
       kRv7361,
       Status({{14, '1'}}),
       "ACV,60",
       0,
       Status(),
       "DCV,6",
       {":CONF ACV,60", ":SYST:SLOW 1"}},
      {"SLOW switched on at the meter", kRv7361, Status(), "DCV,6", 0, Status({{14, '1'}}), "DCV,6", {":SYST:SLOW 0"}},
      {"PEAK lost: on first, then the PEAK range",
       kRv7361,
       Status({{15, '1'}}),
       "ACV,60",
       0,
       Status(),
       "ACV,60",
       {":SYST:PEAK 1", ":CONF ACV,60"}},
      {"the RV736X filter on 600 V",
       kRv7361,
       Status({{2, '1'}}),
       "ACV,600",
       0,
       Status(),
       "DCV,6",
       {":CONF ACV,600", ":SYST:FILTER 1"}},
      {"the RV7341 filter with the 500 Hz passband",
       kRv7341,
       Status({{2, '1'}}),
       "DCV,6",
       0,
       Status(),
       "DCV,6",
       {":SYST:FILTER 1,500"}},
      {"REL switched on at the meter", kRv7361, Status(), "DCV,6", 0, Status({{1, '1'}}), "DCV,6", {":SYST:REL 0"}},
      {"the RV7341's zero adjustment ended by OK?",
       kRv7341,
       Status(),
       "DCV,6",
       0,
       Status({{1, '1'}}),
       "DCV,6",
       {"OK?"}},
      {"a run in REL: nothing, though the meter lost it all",
       kRv7361,
       Status({{1, '1'}, {14, '1'}}),
       "DCV,60",
       0,
       Status(),
       "ACV,6",
       {}},
      {"the dBm impedance",
       kRv7361,
       Status(),
       "dBm,600",
       15,
       Status({{20, '0'}, {21, '4'}}),
       "dBm,600",
       {":SYST:DBM 15"}},
      {"the continuity threshold", kRv7362, Status(), "CONT,600", 2, Status(), "CONT,600", {":SYST:CONDUCT 2"}},
      {"the diode threshold kept", kRv7361, Status(), "DIODE,4", 5, Status({{19, '5'}}), "DIODE,4", {}},
      {"a configuration the meter refuses to tell",
       kRv7321,
       Status(),
       "DCV,6",
       0,
       Status(),
       "CMD ERR",
       {":CONF DCV,6"}},
  };
  for (const Case& c : cases) {
    const RunConditions run = Seen(c.model, c.runStatus, c.runConfiguration, c.runSetting);
    // A run that does not decode as configured would make the expected commands meaningless, so
    // the case stops there.
    ASSERT_TRUE(run.configured) << c.what;
    const _MONITOR_DATA meter = DecodeMeterState(c.model, c.meterStatus, c.meterConfiguration);
    EXPECT_EQ(RestoreCommands(run, meter, 1), c.commands) << c.what;
  }
}

// ChangeOf gives no value while the run can go on, and otherwise gives text naming the first
// change, in the catalogue's current language.
TEST(RunResumption, TheFirstReadingsDecideAndTheEndNamesTheChange) {
  // The expected texts below are English, and the catalogue language is global, so it is set
  // before any case runs.
  SetCatalogueLanguage(Language::english);
  const RunConditions dcv = Seen(kRv7361, Status(), "DCV,6");
  const RunConditions autoDcv = Seen(kRv7361, Status({{11, '1'}}), "DCV,6");
  struct Case {
    const char* what;
    RunConditions run, now;
    std::u16string ended;  // empty: the run goes on
  };
  // Changing only the identity fields shows that a different model alone, or a different serial
  // number alone, ends the run, with the new identity quoted.
  RunConditions otherModel = dcv;
  otherModel.modelIndex = kRv7321;
  RunConditions otherSerial = dcv;
  otherSerial.serialNumber = "00000002";
  // Moving from the 6 V range to 60 V under auto-ranging is not a change, but turning auto-ranging
  // on or off is, and is reported as the range "Auto" or "6V"; a "CMD ERR" configuration makes the
  // function and range unreadable.
  const Case cases[] = {
      {"the same", dcv, Seen(kRv7361, Status(), "DCV,6"), u""},
      {"auto-ranging moved", autoDcv, Seen(kRv7361, Status({{11, '1'}}), "DCV,60"), u""},
      {"another model, same serial number", dcv, otherModel,
       u"another meter answered (RV7321, serial number 00000001)"},
      {"another serial number", dcv, otherSerial, u"another meter answered (RV7361, serial number 00000002)"},
      {"no configuration", dcv, Seen(kRv7361, Status(), "CMD ERR"), u"the meter's function and range cannot be read"},
      {"the function", dcv, Seen(kRv7361, Status(), "ACV,6"), u"the function is now ACV"},
      {"the range", dcv, Seen(kRv7361, Status(), "DCV,60"), u"the range is now 60V"},
      {"auto-ranging on", dcv, Seen(kRv7361, Status({{11, '1'}}), "DCV,6"), u"the range is now Auto"},
      {"auto-ranging off", autoDcv, Seen(kRv7361, Status(), "DCV,6"), u"the range is now 6V"},
      {"PEAK", dcv, Seen(kRv7361, Status({{15, '1'}}), "DCV,6"), u"V・A PEAK is now on"},
      {"REL", Seen(kRv7361, Status({{1, '1'}}), "DCV,6"), dcv, u"REL is now off"},
      {"the RV7341's zero adjustment", Seen(kRv7341, Status({{1, '1'}}), "DCV,6"), Seen(kRv7341, Status(), "DCV,6"),
       u"0 ADJ is now off"},
      {"FILTER", Seen(kRv7341, Status(), "DCV,6"), Seen(kRv7341, Status({{2, '1'}}), "DCV,6"), u"FILTER is now on"},
      {"SLOW", dcv, Seen(kRv7361, Status({{14, '1'}}), "DCV,6"), u"SLOW is now on"},
      {"the dBm impedance", Seen(kRv7361, Status(), "dBm,600", 15), Seen(kRv7361, Status(), "dBm,600", 4),
       u"the meter's setting is now Standard Impedance 50Ohm"},
      {"the temperature unit", Seen(kRv7361, Status(), "TEMP,800", 0), Seen(kRv7361, Status(), "TEMP,800", 1),
       u"the meter's setting is now ºF"},
  };
  for (const Case& c : cases) {
    const std::optional<std::u16string> change = ChangeOf(c.run, c.now);
    // An empty expected string stands for "no change", so value_or(u"") puts both outcomes through
    // one comparison.
    EXPECT_EQ(change.value_or(u""), c.ended) << c.what;
  }
  // The same changes are checked in Japanese, and English is set back afterwards so later tests
  // find the language they expect.
  SetCatalogueLanguage(Language::japanese);
  EXPECT_EQ(ChangeOf(dcv, Seen(kRv7361, Status(), "ACV,6")).value_or(u""), u"機能が ACV になりました");
  EXPECT_EQ(ChangeOf(dcv, otherModel).value_or(u""), u"別のメーターが応答しました（RV7321、製造番号 00000001）");
  SetCatalogueLanguage(Language::english);
}

}  // namespace
