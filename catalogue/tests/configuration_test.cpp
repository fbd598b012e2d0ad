// Configuration replies applied to the snapshot and the panel's lists, and
// the user's choices in the lists.
#include <gtest/gtest.h>

#include "base/models.h"
#include "catalogue/catalogue.h"
#include "catalogue/configuration.h"

namespace {

// A 24-character status of all '0', which Apply parses when a test gives no other; StatusWith sets
// single positions on top of it. The expectations here show position 2 as FILTER, 11 as auto range
// and 15 as PEAK.
const std::string kQuiet(24, '0');

// Copies kQuiet and overwrites each listed position. For example, {{11,'1'},{15,'1'}} gives '0'
// everywhere except '1' at 11 and 15. Positions must stay below 24, the length of kQuiet.
std::string StatusWith(std::initializer_list<std::pair<int, char>> positions) {
  std::string status = kQuiet;
  for (const auto& [position, value] : positions) status[position] = value;
  return status;
}

// A list as the window shows it after the changes it was given.
struct ShownList {
  std::vector<std::u16string> items;
  // -1 means no entry is selected, as the window shows a freshly filled list.
  int selection = -1;
  // Tests compare this count before and after a reply to tell a refill from a plain reselect.
  int fills = 0;  // how many times the list was filled afresh

  // Replays a ListChange as the window would. New items replace the list and clear the selection
  // before any selection carried by the same change is applied, so that selection indexes the new
  // list. A change with neither part leaves the list as it was.
  void Show(const ListChange& change) {
    if (change.items) {
      items = *change.items;
      selection = -1;
      ++fills;
    }
    if (change.selection) selection = *change.selection;
  }
  [[nodiscard]] std::u16string Selected() const {
    // Gives an empty string for -1 or for an index past the items, so a selection outside the list
    // reads as "nothing selected".
    return selection >= 0 && selection < static_cast<int>(items.size()) ? items[selection] : std::u16string();
  }
};

class ConfigurationTest : public testing::Test {
 protected:
  // The expected list texts are English. ALanguageSwitchRefillsTheListsOnce switches to Japanese
  // and restores English itself.
  void SetUp() override { SetCatalogueLanguage(Language::english); }
  // One configuration cycle. The status is parsed into data_ first, so ApplyConfiguration sees
  // that reply's FILTER, PEAK and auto flags. The returned changes are then replayed on the two
  // shown lists. data_ and lists_ carry over between calls, which the refill tests depend on.
  void Apply(int model, std::string_view function, std::string_view range, const std::string& status = kQuiet) {
    ParseStatus(status, data_);
    const PanelLists shown = ApplyConfiguration(model, function, range, data_, lists_);
    modeList_.Show(shown.mode);
    rangeList_.Show(shown.range);
  }
  const ShownList& RangeList() { return rangeList_; }
  const ShownList& ModeList() { return modeList_; }

  _MONITOR_DATA data_;
  // The panel's remembered positions and requests, kept across Apply calls like the snapshot.
  ListState lists_;
  ShownList modeList_, rangeList_;
};

// Each RV732X model has rows and columns of its own. For example, DCV 1000 on the RV7324 lands on
// row 15, column 5, with a list ending in 1500V. The same reply on the RV7323 lands on row 1,
// column 5, ending in 1000V.
TEST_F(ConfigurationTest, ModelSpecificRowsOfTheRv732x) {
  struct Case {
    int model;
    const char* function;
    const char* range;
    int row, column;
    std::vector<std::u16string> ranges;
    std::u16string selected;
  };
  const Case cases[] = {
      {kRv7322, "DCA", "6", 16, 1, {u"Auto", u"6A", u"10A"}, u"6A"},
      {kRv7321, "VDET", "0", 18, 0, {u"none"}, u"none"},
      {kRv7324, "DCV", "1000", 15, 5, {u"Auto", u"600mV", u"6V", u"60V", u"600V", u"1500V"}, u"1500V"},
      {kRv7322, "DCV", "60", 19, 2, {u"Auto", u"6V", u"60V", u"600V", u"1000V"}, u"60V"},
      {kRv7322, "ACA", "10", 17, 2, {u"Auto", u"6A", u"10A"}, u"10A"},
      {kRv7323, "DCV", "1000", 1, 5, {u"Auto", u"600mV", u"6V", u"60V", u"600V", u"1000V"}, u"1000V"},
      {kRv7321, "ACV", "6", 0, 1, {u"Auto", u"6V", u"60V", u"600V", u"1000V"}, u"6V"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.function) + "," + c.range);
    // The snapshot is reset per case so the row and column of one case cannot pass for the next.
    // lists_ is not reset.
    data_ = _MONITOR_DATA();
    Apply(c.model, c.function, c.range);
    EXPECT_EQ(data_.functionIndex.load(), c.row);
    EXPECT_EQ(data_.rangeIndex.load(), c.column);
    EXPECT_EQ(RangeList().items, c.ranges);
    EXPECT_EQ(RangeList().Selected(), c.selected);
    // On the RV732X the mode list holds a single entry, the long name of the configured row.
    EXPECT_EQ(ModeList().items, std::vector<std::u16string>{LongName(Family::RV732X, c.row)});
    EXPECT_EQ(data_.shownFunction.load(), c.row);
  }
}

TEST_F(ConfigurationTest, FilterRangesOfTheRv736x) {
  // With FILTER on, ACV 600 on the RV7361 lists only the FILTER ranges. The snapshot still records
  // column 5, the column of 600 V in the normal set, so the list position and the column differ.
  Apply(kRv7361, "ACV", "600", StatusWith({{2, '1'}}));
  EXPECT_EQ(RangeList().items, (std::vector<std::u16string>{u"600V", u"1000V"}));
  EXPECT_EQ(RangeList().Selected(), u"600V");
  EXPECT_EQ(data_.rangeIndex.load(), 5) << "the normal column of 600 V";
  EXPECT_EQ(ModeList().items, (std::vector<std::u16string>{u"ACV", u"dBm", u"dBV", u"Clamp"}));

  // The filter goes off: the normal ranges come back.
  Apply(kRv7361, "ACV", "600");
  EXPECT_EQ(RangeList().items.size(), 7u);
  EXPECT_EQ(RangeList().Selected(), u"600V");
  EXPECT_EQ(data_.rangeIndex.load(), 5);
  // The normal ACV column is remembered once FILTER is off.
  EXPECT_EQ(lists_.rememberedAcvRange.load(), 5);

  data_ = _MONITOR_DATA();
  // ACDCV 1000 under FILTER maps to column 4 of the normal ACDCV ranges.
  Apply(kRv7361, "ACDCV", "1000", StatusWith({{2, '1'}}));
  EXPECT_EQ(data_.rangeIndex.load(), 4);
}

TEST_F(ConfigurationTest, UnknownRepliesChangeNothing) {
  // ACV 60 on the RV7321 gives row 0, column 2 (Auto, 6V, 60V). Neither an unknown range nor an
  // unknown function may move those values or refill the list.
  Apply(kRv7321, "ACV", "60");
  const int fills = RangeList().fills;
  Apply(kRv7321, "DCV", "7");   // no such DCV range
  Apply(kRv7321, "XYZ", "60");  // no such function
  EXPECT_EQ(data_.functionIndex.load(), 0);
  EXPECT_EQ(data_.rangeIndex.load(), 2);
  EXPECT_EQ(RangeList().fills, fills);
  EXPECT_EQ(data_.shownFunction.load(), 0);
}

TEST_F(ConfigurationTest, AutoRangeSelectsTheAutoEntry) {
  // With auto range on, the list selects its "Auto" entry at position 0. rangeIndex still holds 4,
  // the column of the 60 V range the reply names.
  Apply(kRv7361, "DCV", "60", StatusWith({{11, '1'}}));
  EXPECT_EQ(RangeList().Selected(), u"Auto");
  EXPECT_EQ(data_.rangeIndex.load(), 4);
  EXPECT_EQ(data_.autoRange.load(), 1);
  EXPECT_EQ(lists_.rangePosition.load(), 0);
}

// The meter keeps its auto-range flag in peak hold, but the PEAK ranges
// have no "Auto" entry: the list must name the range the reply reports.
TEST_F(ConfigurationTest, AutoRangeInPeakHoldSelectsTheReportedRange) {
  struct Case {
    int model;
    const char* function;
    const char* range;
    std::u16string selected;
    int column;
  };
  const Case cases[] = {
      {kRv7361, "DCV", "60", u"60V", 1}, {kRv7362, "ACV", "600", u"1500V", 2},    {kRv7341, "DCV", "600", u"1000V", 1},
      {kRv7341, "ACA", "10", u"15A", 2}, {kRv7361, "DCmA", "600m", u"1200mA", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.function) + "," + c.range);
    data_ = _MONITOR_DATA();
    Apply(c.model, c.function, c.range, StatusWith({{11, '1'}}));
    // ASSERT ends the whole test if the auto state is missing, since the PEAK steps below start
    // from it.
    ASSERT_EQ(RangeList().Selected(), u"Auto") << "before peak hold";
    // PEAK switched on: the lists are refilled from the PEAK set ...
    Apply(c.model, c.function, c.range, StatusWith({{11, '1'}, {15, '1'}}));
    EXPECT_EQ(RangeList().Selected(), c.selected);
    EXPECT_EQ(data_.rangeIndex.load(), c.column);
    EXPECT_EQ(lists_.rangePosition.load(), c.column);
    EXPECT_EQ(data_.shownRange.load(), c.column);
    EXPECT_EQ(data_.autoRange.load(), 0);
    // ... and a later reply of the same range keeps that entry.
    Apply(c.model, c.function, c.range, StatusWith({{11, '1'}, {15, '1'}}));
    EXPECT_EQ(RangeList().Selected(), c.selected);
  }
}

TEST_F(ConfigurationTest, ListsAreRefilledOnlyWhenSomethingChanged) {
  // Refills happen only on a change of row or range set, or on a mode request. ACV 6 to 10 within
  // ACA only reselects, so fills stays 1.
  Apply(kRv7341, "ACA", "6");
  ASSERT_EQ(RangeList().fills, 1);
  EXPECT_EQ(ModeList().items, (std::vector<std::u16string>{u"ACA", u"FREQ A"}));
  Apply(kRv7341, "ACA", "6");
  EXPECT_EQ(RangeList().fills, 1) << "same reply: nothing to do";
  Apply(kRv7341, "ACA", "10");
  EXPECT_EQ(RangeList().fills, 1);
  EXPECT_EQ(RangeList().Selected(), u"10A");

  // PEAK on: the PEAK ranges, found by the same tokens.
  Apply(kRv7341, "ACA", "10", StatusWith({{15, '1'}}));
  EXPECT_EQ(RangeList().fills, 2);
  EXPECT_EQ(RangeList().items, (std::vector<std::u16string>{u"1200mA", u"12A", u"15A"}));
  EXPECT_EQ(RangeList().Selected(), u"15A");
  EXPECT_EQ(data_.shownPeak.load(), 1);

  // A mode request refills even for the same row.
  data_.modeRequest = 1;
  Apply(kRv7341, "ACA", "10", StatusWith({{15, '1'}}));
  EXPECT_EQ(RangeList().fills, 3);
  EXPECT_EQ(ModeList().fills, 2);
}

TEST_F(ConfigurationTest, ALanguageSwitchRefillsTheListsOnce) {
  Apply(kRv7361, "CONT", "600");
  ASSERT_EQ(ModeList().fills, 1);
  SetCatalogueLanguage(Language::japanese);
  // relabel makes the next Apply refill in the new language. The following identical Apply does
  // not refill again (fills stays 2), so the flag is used once.
  lists_.relabel = true;
  Apply(kRv7361, "CONT", "600");
  EXPECT_EQ(ModeList().items, (std::vector<std::u16string>{u"導通", u"ダイオード"}));
  EXPECT_EQ(ModeList().Selected(), u"導通");
  Apply(kRv7361, "CONT", "600");
  EXPECT_EQ(ModeList().fills, 2);
  // The catalogue language is set through a free function, so it is put back for tests outside
  // this fixture.
  SetCatalogueLanguage(Language::english);
}

TEST_F(ConfigurationTest, RememberedAcvRangeOnlyWithoutPeak) {
  // ACV 6 on the RV7362 remembers column 3. A later ACV 60 reply under PEAK leaves that value
  // untouched.
  Apply(kRv7362, "ACV", "6");
  EXPECT_EQ(lists_.rememberedAcvRange.load(), 3);
  Apply(kRv7362, "ACV", "60", StatusWith({{15, '1'}}));
  EXPECT_EQ(lists_.rememberedAcvRange.load(), 3);
}

// Both sub indexes are preset to 7 before each case, so a case where ApplySubConfiguration writes
// nothing reads 7, 7. FREQ gives sub function -1. PEAK moves ACV 60 on the RV7361 from sub range 4
// to 1. FILTER does not change it.
TEST_F(ConfigurationTest, SubConfiguration) {
  struct Case {
    int model;
    const char* function;
    const char* range;
    std::string status;
    int subFunction, subRange;
  };
  const Case cases[] = {
      {kRv7321, "FREQ", "10k", kQuiet, -1, 2},
      {kRv7321, "ACV", "6", kQuiet, 7, 7},  // RV732X understands only FREQ
      {kRv7361, "FREQ", "1000k", kQuiet, -1, 5},
      {kRv7361, "ACV", "60", kQuiet, 0, 4},
      {kRv7361, "ACV", "60", StatusWith({{15, '1'}}), 0, 1},
      {kRv7361, "ACV", "600", StatusWith({{2, '1'}}), 0, 5},  // the FILTER set is not used here
      {kRv7341, "HzV", "100", kQuiet, 4, 1},
      {kRv7341, "HzV", "1M", kQuiet, 7, 7},  // no such range: both stay
  };
  for (const Case& c : cases) {
    data_.subFunctionIndex = 7;
    data_.subRangeIndex = 7;
    ParseStatus(c.status, data_);
    ApplySubConfiguration(c.model, c.function, c.range, data_);
    EXPECT_EQ(data_.subFunctionIndex.load(), c.subFunction) << c.function << "," << c.range;
    EXPECT_EQ(data_.subRangeIndex.load(), c.subRange) << c.function << "," << c.range;
  }
}

// The requested row is the current row minus the old list position plus the chosen one. For
// example, 14 - 2 + 0 = 12, and 15 - 0 + 2 = 17. On model 8, 19 - 0 + 1 = 20 wraps to 0. The list
// position always becomes the chosen one, even when model 0 makes no request.
TEST_F(ConfigurationTest, ModeListChoiceRequestsTheChosenRow) {
  MonitorSnapshot snapshot;
  struct Case {
    int model;
    int function;
    int old, chosen;
    bool request;
    int requested;
  };
  const Case cases[] = {
      {8, 15, 0, 2, true, 17},                          // three-member group: current + 2
      {8, 0, 0, 3, true, 3},   {8, 19, 0, 1, true, 0},  // 20 on the RV736X becomes 0
      {6, 14, 2, 0, true, 12}, {0, 5, 0, 0, false, 5},  // RV732X: one entry, no request
  };
  for (const Case& c : cases) {
    // Only modeRequest is cleared per case. requestedFunction keeps the previous case's value and
    // is checked against each case's own expectation.
    snapshot.Data().modeRequest = 0;
    snapshot.Data().functionIndex = c.function;
    lists_.modePosition = c.old;
    OnModeListSelection(c.model, snapshot, lists_, c.chosen);
    EXPECT_EQ(snapshot.Data().modeRequest.load(), c.request ? 1 : 0);
    EXPECT_EQ(lists_.requestedFunction.load(), c.requested);
    EXPECT_EQ(lists_.modePosition.load(), c.chosen);
  }
}

TEST_F(ConfigurationTest, RangeListChoiceRequestsAndAsksToStopARecording) {
  MonitorSnapshot snapshot;
  lists_.rangePosition = 2;
  // Choosing the position already held returns false and raises no range request.
  EXPECT_FALSE(OnRangeListSelection(snapshot, lists_, 2));
  EXPECT_EQ(snapshot.Data().rangeRequest.load(), 0);
  // A different position raises rangeRequest, stores the new position and returns true; the test
  // name reads that as asking to stop a recording.
  EXPECT_TRUE(OnRangeListSelection(snapshot, lists_, 4));
  EXPECT_EQ(snapshot.Data().rangeRequest.load(), 1);
  EXPECT_EQ(lists_.rangePosition.load(), 4);
}

}  // namespace
