// Rendering stored records into list rows, the record list page's paging,
// and the record information page's texts.
#include <gtest/gtest.h>

#include "catalogue/catalogue.h"
#include "live/headless_window.h"
#include "recording/record_controls.h"
#include "recording/record_list_page.h"
#include "recording/tests/recording_fixture.h"
#include "recording/tests/records.h"
#include "window/headless_controls.h"

namespace {

using namespace record_control;

// Every record gets the same fixed time, so column 0 of each row can be checked against one text.
_RECORD_DATA Record(int function, int count, int range) {
  return MakeRecord(function, count, range, CDateTime::FromCalendar({2026, 12, 10, 9, 0, 5}));
}

TEST(RecordRendering, RowsOfTheRv736xFamily) {
  SetCatalogueLanguage(Language::english);
  const RenderContext rv7361{8, 0, {}};
  _RECORD_DATA fahrenheit = Record(10, 771, 0);
  // A settingValue of 1 switches TEMP to Fahrenheit and the current loop to 0-20, as the cases
  // below expect.
  fahrenheit.settingValue = 1;
  _RECORD_DATA loop0 = Record(17, 1234, 0);
  loop0.settingValue = 1;
  const struct {
    const char* what;
    _RECORD_DATA record;
    std::u16string main, sub;
  } cases[] = {
      {"no sub display", Record(4, 12340, 3), u"DCV 1.2340 V", u"<none>  "},
      {"TEMP in Celsius", Record(10, 771, 0), u"Temp 77.1 ℃", u"<none>  "},
      {"TEMP in Fahrenheit", fahrenheit, u"Temp 77.1 ºF", u"<none>  "},
      {"current loop 4-20", Record(17, 1234, 0), u"DC 4-20mA 12.34 %", u"<none>  "},
      {"current loop 0-20", loop0, u"DC 0-20mA 12.34 %", u"<none>  "},
      {"separate volts", WithSub(Record(6, 12340, 1), 6, 5000, 1), u"DCV 1.2340 V", u"ACV 0.5000 V"},
      {"frequency sub display", WithSub(Record(0, 12340, 3), -1, 5000, 2), u"ACV 1.2340 V", u"Freq. 50.00 Hz"},
  };
  // Each row has three cells: time, main display and sub display.
  for (const auto& c : cases) {
    const RowTexts row = RowOf(RenderRecord(c.record, rv7361));
    EXPECT_EQ(row[0], u"2026/12/10,09:00:05") << c.what;
    EXPECT_EQ(row[1], c.main) << c.what;
    EXPECT_EQ(row[2], c.sub) << c.what;
  }
}

TEST(RecordRendering, RelativeTimesCountFromTheFirstRecord) {
  const CDateTime first = CDateTime::FromCalendar({2026, 12, 9, 8, 0, 0});
  // The record is 1 day, 1 h and 5 s after the first time, which shows as 25:00:05.
  const RowTexts row = RowOf(RenderRecord(Record(4, 0, 3), {8, 1, first}));
  EXPECT_EQ(row[0], u"25:00:05");
}

TEST(RecordRendering, CellsKeepAtMost31Characters) {
  _READING_TEXT text;
  text.text[_READING_TEXT::kMainFunction] = std::u16string(40, u'x');
  // A 40-character text is cut to 31 characters.
  EXPECT_EQ(RowOf(text)[1].size(), 31u);
}

// In mode 0, zero parts are left out, but all zeros still read "0s". In mode 1 only the fast index
// counts: index 14 gives 15 tenths (1.5s), and -7 reads like index 0.
TEST(RecordRendering, IntervalTexts) {
  const struct {
    int mode, fast, h, m, s;
    std::u16string text;
  } cases[] = {
      {0, 0, 0, 0, 1, u"1s"},
      {0, 0, 1, 0, 30, u"1h 30s"},
      {0, 0, 0, 0, 0, u"0s"},
      {0, 0, 2, 15, 0, u"2h 15m"},
      {0, 0, 0, 1, 1, u"1m 1s"},
      {0, 4, 0, 0, 1, u"1s"},  // the fast choice unused
      // The fast interval ticks every (index + 1) tenths of a second, whatever the seconds say.
      {1, 0, 0, 0, 1, u"0.1s"},
      {1, 8, 0, 0, 1, u"0.9s"},
      {1, 14, 0, 0, 1, u"1.5s"},
      {1, -7, 0, 0, 1, u"0.1s"},
  };
  for (const auto& c : cases) {
    Settings settings;
    settings.intervalMode = c.mode;
    settings.fastIntervalIndex = c.fast;
    settings.intervalHours = c.h;
    settings.intervalMinutes = c.m;
    settings.intervalSeconds = c.s;
    EXPECT_EQ(IntervalText(settings), c.text) << c.mode << " " << c.fast;
  }
}

class RecordListPageTest : public testing::Test {
 protected:
  void SetUp() override {
    // The counts run 0 to 2499. The paging means page 1 of 3, with 500 rows on the last page and
    // 1000 on each of the others.
    for (int i = 0; i < 2500; ++i) store.Append(Record(4, i, 3));
    list.paging = {1, 3, 500};
  }
  // The parameter of the newest posted message is the page that was asked for.
  std::intptr_t LastShown() const { return messages.Posted().back().second; }

  HeadlessControls page;
  FakeRows rows;
  HeadlessWindow messages;
  RecordStore store;
  Settings settings;
  RecordListPage list{page, rows, messages, store, settings};
};

TEST_F(RecordListPageTest, JumpClampsToThePagesThatExist) {
  const struct {
    std::u16string typed;
    int page;
  } cases[] = {{u"2", 2}, {u"0", 1}, {u"-4", 1}, {u"99", 3}, {u" 3 ", 3}, {u"99999999999999999999", 3}};
  for (const auto& c : cases) {
    ASSERT_TRUE(list.OnJump(c.typed));
    EXPECT_EQ(list.paging.currentPage, c.page) << std::string(c.typed.begin(), c.typed.end());
    EXPECT_EQ(LastShown(), c.page);
    // All pages here are below 10, so the box shows one digit.
    EXPECT_EQ(page.Text(kPageNumber), std::u16string(1, u'0' + c.page));
  }
  const auto posted = messages.Posted().size();
  // Empty text, words, decimals and full-width digits are all rejected, and no message is posted.
  for (const std::u16string typed : {u"", u"two", u"1.5", u"３"}) EXPECT_FALSE(list.OnJump(typed));
  EXPECT_EQ(messages.Posted().size(), posted) << "a non-number changes nothing";
}

TEST_F(RecordListPageTest, PreviousAndNextStopAtTheEndsButStillRebuild) {
  // On page 1, Previous still posts page 1. Three presses of Next from page 1 stop at page 3.
  list.OnPrevious();
  EXPECT_EQ(LastShown(), 1);
  EXPECT_FALSE(page.IsEnabled(kPrevious));
  EXPECT_TRUE(page.IsEnabled(kNext));
  list.OnNext();
  list.OnNext();
  list.OnNext();
  EXPECT_EQ(LastShown(), 3);
  EXPECT_EQ(page.Text(kPageLabel), u"3/3");
  EXPECT_TRUE(page.IsEnabled(kPrevious));
  EXPECT_FALSE(page.IsEnabled(kNext));
}

TEST_F(RecordListPageTest, ShowPageRendersThatPagesRecords) {
  ASSERT_TRUE(list.ShowPage(2));
  ASSERT_EQ(rows.rows.size(), 1000u);
  // Page 2 starts with the record whose count is 1000, which renders as 0.1000 at range 3.
  EXPECT_EQ(rows.rows.front()[1], u"DCV 0.1000 V");
  ASSERT_TRUE(list.ShowPage(3));
  EXPECT_EQ(rows.rows.size(), 500u);
  EXPECT_EQ(rows.rebuilds, 2);
  // Page 0 and page 4 do not exist. They return false and leave the rebuild count unchanged.
  EXPECT_FALSE(list.ShowPage(0));
  EXPECT_FALSE(list.ShowPage(4));
  EXPECT_EQ(rows.rebuilds, 2) << "not a page: the list is left as it was";
}

TEST_F(RecordListPageTest, OnePageMeansNoPaging) {
  list.paging = {1, 1, 12};
  // A single page disables all four paging controls, even though paging was asked to be enabled.
  list.EnablePaging(true);
  for (const int id : {kPrevious, kNext, kPageNumber, kJump}) EXPECT_FALSE(page.IsEnabled(id));
}

}  // namespace
