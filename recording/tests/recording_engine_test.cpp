#include "recording/tests/recording_fixture.h"
#include "recording/tests/records.h"

namespace {

using namespace record_control;

class RecordingEngineTest : public RecordingFixture {};

TEST_F(RecordingEngineTest, ADataCountOfOneStopsAfterTheFirstRecord) {
  settings.dataCount = 1;
  engine.OnStart();
  EXPECT_FALSE(window.IsEnabled(kStart));
  EXPECT_TRUE(window.IsEnabled(kStop));
  EXPECT_EQ(shell.focus, kStop);
  Tick(5, true);
  EXPECT_FALSE(engine.IsRecording());
  EXPECT_EQ(store.Size(), 1u);
  EXPECT_EQ(store.runCount, 1);
  EXPECT_EQ(window.Text(kStartTime), u"2026/12/10,09:00:05");
  EXPECT_EQ(window.Text(kStopTime), u"2026/12/10,09:00:05");
  EXPECT_TRUE(window.IsEnabled(kStart));
  EXPECT_TRUE(window.IsEnabled(kGraphCopy) && window.IsEnabled(kSave) && window.IsEnabled(kClear));
  EXPECT_EQ(shell.focus, kStart);
  EXPECT_EQ(info.Text(kDataCount), u"1");
  EXPECT_EQ(PostedOf(app_message::kSaveMenu).back(), app_message::kAlsoOpen) << "save items and Open enabled";
  EXPECT_FALSE(engine.saved);
}

TEST_F(RecordingEngineTest, ARecordTimeOfTenSecondsAtOneSecondStopsAtTheEleventhRecord) {
  settings.totalMode = 1;
  settings.recordHours = settings.recordMinutes = 0;
  settings.recordSeconds = 10;
  Run(20);
  EXPECT_EQ(store.Size(), 11u);
  EXPECT_FALSE(engine.IsRecording());
}

TEST_F(RecordingEngineTest, RecordsAreStampedAndRowsShowTheReading) {
  Run(2, 7);
  engine.OnStop();
  ASSERT_EQ(store.Size(), 2u);
  EXPECT_EQ(store.At(1).timeDate, At(8).date());
  EXPECT_EQ(store.At(1).mainCount, 12340);
  ASSERT_EQ(rows.rows.size(), 2u);
  EXPECT_EQ(rows.rows[1], (RowTexts{u"2026/12/10,09:00:08", u"DCV 1.2340 V", u"<none>  "}));
  EXPECT_EQ(store.firstRecordTime, At(7));
  // Rendering the stored record gives the row the live reading gave.
  EXPECT_EQ(RowOf(RenderRecord(store.At(1), list.Context())), rows.rows[1]);
}

// The information page names the function and range of the reading a
// record was taken from, whatever the monitor shows a cycle later.
TEST_F(RecordingEngineTest, TheInformationPageNamesTheRecordedReadingsFunctionAndRange) {
  snapshot.Data().functionIndex = 0;  // ACV in its 60 V range
  snapshot.Data().rangeIndex = 4;
  for (const bool manual : {false, true}) {
    SCOPED_TRACE(manual ? "manual sample" : "interval tick");
    info.texts.clear();
    if (manual) {
      engine.OnManual();
    } else {
      Run(1);
      engine.OnStop();
    }
    EXPECT_EQ(info.Text(kFunction), u"DCV");
    EXPECT_EQ(info.Text(kRange), u"6V");
    EXPECT_EQ(store.recordFunction, 4);
    EXPECT_EQ(store.recordRangeText, u"6V");
  }
}

TEST_F(RecordingEngineTest, StatisticsFollowTheRunAndIgnoreBlankReadings) {
  engine.OnStart();
  Tick(0, true);
  published.Publish(DcVolts(kBlankCount, u"-----"));
  Tick(1);
  published.Publish(DcVolts(20000, u"2.0000"));
  Tick(2);
  published.Publish(DcVolts(-50, u"-0.0050"));
  Tick(3);
  engine.OnStop();
  EXPECT_EQ(page.Text(kMainMax), u"2026/12/10,09:00:02    DCV 2.0000 V");
  EXPECT_EQ(page.Text(kMainMin), u"2026/12/10,09:00:03    DCV -0.0050 V");
  EXPECT_EQ(page.Text(kSubMax), u"") << "no sub display";
  EXPECT_EQ(store.maxMainText, u"2.0000 V");
  // The lines rebuilt from the store read the same.
  page.texts.clear();
  list.RefreshStatisticsLines();
  EXPECT_EQ(page.Text(kMainMax), u"2026/12/10,09:00:02    DCV 2.0000 V");
  EXPECT_EQ(page.Text(kMainMin), u"2026/12/10,09:00:03    DCV -0.0050 V");
}

// A cycle that gave no reading publishes no texts and the count of nothing
// to show: its record's row reads as the record does on every page, the
// statistics keep to the readings, and whoever counts such records is told.
TEST_F(RecordingEngineTest, ARecordWithoutAReadingShowsNothingToShow) {
  std::vector<NoReading> taken;
  engine.onRecordTaken = [&](const Publication& reading) { taken.push_back(reading.noReading); };
  engine.OnStart();
  Tick(0, true);
  Publication refused = DcVolts(kBlankCount, u"");
  refused.noReading = NoReading::meterRefused;
  refused.forRecording = refused.forSpreadsheet = {};
  published.Publish(refused);
  Tick(1);
  engine.OnStop();
  ASSERT_EQ(rows.rows.size(), 2u);
  EXPECT_EQ(rows.rows[1], (RowTexts{u"2026/12/10,09:00:01", u"DCV -.---- V", u"<none>  "}));
  EXPECT_EQ(RowOf(RenderRecord(store.At(1), list.Context())), rows.rows[1]);
  EXPECT_EQ(page.Text(kMainMin), u"2026/12/10,09:00:00    DCV 1.2340 V");
  EXPECT_EQ(taken, (std::vector<NoReading>{NoReading::none, NoReading::meterRefused}));
}

// Clearing the newest records one by one: the statistics are those of the
// records left, never of a removed one, and blank or OPEN never count.
TEST_F(RecordingEngineTest, ClearingTheNewestRecordRecomputesTheStatistics) {
  engine.OnStart();
  const std::pair<std::int32_t, std::u16string> readings[] = {{kBlankCount, u"-.----"}, {kOpenCount, u"OPEN"},
                                                              {12340, u"1.2340"},       {15000, u"1.5000"},
                                                              {-50, u"-0.0050"},        {20000, u"2.0000"}};
  for (int second = 0; second < 6; ++second) {
    published.Publish(DcVolts(readings[second].first, readings[second].second));
    Tick(second, second == 0);
  }
  engine.OnStop();
  ASSERT_EQ(page.Text(kMainMax), u"2026/12/10,09:00:05    DCV 2.0000 V");

  struct Step {
    const char* removed;
    std::u16string max, min;  // the lines; empty: no statistics
    std::int32_t graphMax = 0, graphMin = 0;
  };
  const Step steps[] = {
      {"the maximum", u"2026/12/10,09:00:03    DCV 1.5000 V", u"2026/12/10,09:00:04    DCV -0.0050 V", 15000, -50},
      {"the minimum", u"2026/12/10,09:00:03    DCV 1.5000 V", u"2026/12/10,09:00:02    DCV 1.2340 V", 15000, 12340},
      {"both down to one value", u"2026/12/10,09:00:02    DCV 1.2340 V", u"2026/12/10,09:00:02    DCV 1.2340 V", 12340,
       12340},
      {"the last real value", u"", u""},
      {"OPEN", u"", u""},
      {"every record", u"", u""},
  };
  shell.clearChoice = ClearChoice::newest;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.removed);
    engine.OnClear();
    EXPECT_EQ(page.Text(kMainMax), s.max);
    EXPECT_EQ(page.Text(kMainMin), s.min);
    EXPECT_EQ(store.maxMainText.empty(), s.max.empty());
    EXPECT_EQ(store.listMaxMain.first, s.max.empty());
    if (s.max.empty()) continue;
    EXPECT_EQ(graph.mainChannel.maxCount, s.graphMax);
    EXPECT_EQ(graph.mainChannel.minCount, s.graphMin);
  }
  EXPECT_EQ(store.Size(), 0u);
}

TEST_F(RecordingEngineTest, ClearingAManualSampleKeepsTheRunsStatistics) {
  Run(2);
  engine.OnStop();
  const std::u16string maxLine = page.Text(kMainMax);
  ASSERT_FALSE(maxLine.empty());
  published.Publish(DcVolts(50000, u"5.0000"));
  engine.OnManual();
  shell.clearChoice = ClearChoice::newest;
  engine.OnClear();
  EXPECT_EQ(page.Text(kMainMax), maxLine) << "the manual sample never was part of them";
  EXPECT_EQ(store.maxMainTime, At(1));
}

TEST_F(RecordingEngineTest, TheThousandAndFirstRecordStartsPageTwo) {
  Run(1001);
  EXPECT_EQ(page.Text(kPageLabel), u"2/2");
  ASSERT_EQ(rows.rows.size(), 1u);
  EXPECT_EQ(rows.rows[0][0], RealTimeText(At(1000)));
  EXPECT_FALSE(page.IsEnabled(kNext)) << "paging stays off during a run";
  engine.OnStop();
  EXPECT_TRUE(page.IsEnabled(kPrevious));
  EXPECT_FALSE(page.IsEnabled(kNext));

  // Clearing that only record of page 2 shows page 1 again with its 1000 rows.
  shell.clearChoice = ClearChoice::newest;
  engine.OnClear();
  EXPECT_EQ(store.Size(), 1000u);
  EXPECT_EQ(page.Text(kPageLabel), u"1/1");
  EXPECT_EQ(rows.rows.size(), 1000u);
  EXPECT_EQ(rows.rows.back()[0], RealTimeText(At(999)));
  EXPECT_EQ(list.paging.lastPageRows, 1000);
  EXPECT_FALSE(page.IsEnabled(kPrevious));
}

TEST_F(RecordingEngineTest, AnAppendWhileAnEarlierPageIsShownReturnsToTheLastPage) {
  Run(1500);
  engine.OnStop();
  list.OnPrevious();
  ASSERT_TRUE(engine.OnMessage(app_message::kShowPage, 1));
  EXPECT_EQ(rows.rows.front()[0], RealTimeText(At(0)));
  engine.OnMessage(app_message::kManualSample, 0);
  EXPECT_EQ(page.Text(kPageLabel), u"2/2");
  ASSERT_EQ(rows.rows.size(), 501u);
  EXPECT_EQ(rows.rows.front()[0], RealTimeText(At(1000)));
  EXPECT_EQ(rows.rows.back()[0], RealTimeText(At(30))) << "the manual sample's own time";
}

TEST_F(RecordingEngineTest, AManualSampleAfterARunEndsTheGraphsViewButKeepsTheStatistics) {
  Run(3);
  engine.OnStop();
  const std::u16string maxLine = page.Text(kMainMax);
  ASSERT_FALSE(maxLine.empty());
  EXPECT_TRUE(window.IsEnabled(kGraphCopy));
  engine.OnManual();
  EXPECT_EQ(store.runCount, 0);
  EXPECT_EQ(store.Size(), 4u);
  EXPECT_EQ(graphPage.resets, 1);
  EXPECT_FALSE(window.IsEnabled(kGraphCopy));
  EXPECT_EQ(page.Text(kMainMax), maxLine);
  EXPECT_EQ(graph.firstRecord, 5) << "a graph saved now plots no record against its reset scales";
  // A second manual sample only moves the graph's first record on.
  engine.OnManual();
  EXPECT_EQ(graphPage.resets, 1);
  EXPECT_EQ(graph.firstRecord, 6);
}

// Clearing the manual samples that ended a run leaves that run at the end
// of the recording again: its graph and Graph copy come back as they were.
TEST_F(RecordingEngineTest, ClearingTheManualSamplesAfterARunBringsItsGraphBack) {
  engine.OnStart();
  for (int second = 0; second < 3; ++second) {
    published.Publish(DcVolts(15000 + 10 * second, u"1.50x0"));
    Tick(second, second == 0);
  }
  engine.OnStop();
  const Graph ofTheRun = graph;
  published.Publish(DcVolts(50000, u"5.0000"));
  engine.OnManual();
  engine.OnManual();
  graph.Reset(kRv7361);  // as the graph page's reset does
  shell.clearChoice = ClearChoice::newest;
  engine.OnClear();
  EXPECT_EQ(store.runCount, 0) << "a manual sample still ends it";
  EXPECT_FALSE(window.IsEnabled(kGraphCopy));
  const int redraws = graphPage.redraws;
  engine.OnClear();
  EXPECT_EQ(store.Size(), 3u);
  EXPECT_EQ(store.runCount, 3);
  EXPECT_EQ(graphPage.redraws, redraws + 1);
  EXPECT_TRUE(window.IsEnabled(kGraphCopy));
  EXPECT_TRUE(graph.plotted);
  EXPECT_EQ(graph.firstRecord, 1);
  const GraphChannel& channel = graph.mainChannel;
  const GraphChannel& run = ofTheRun.mainChannel;
  EXPECT_EQ(channel.unitText, u"V");
  EXPECT_EQ(channel.decimals, run.decimals);
  EXPECT_EQ(std::pair(channel.maxCount, channel.minCount), std::pair(run.maxCount, run.minCount));
  EXPECT_EQ(std::pair(channel.maxRange, channel.minRange), std::pair(run.maxRange, run.minRange));
  EXPECT_EQ(channel.dirty, 1) << "its scale is computed again at the next drawing";
  // Once a new run began, clearing back to the old one does not revive it.
  Run(1, 10);
  engine.OnStop();
  engine.OnManual();
  engine.OnClear();
  engine.OnClear();
  EXPECT_EQ(store.Size(), 3u);
  EXPECT_EQ(store.runCount, 0);
}

TEST_F(RecordingEngineTest, NothingIsRecordedFromAFailedReading) {
  snapshot.Data().confError = 1;
  engine.OnStart();
  engine.OnManual();
  EXPECT_FALSE(engine.IsRecording());
  EXPECT_EQ(store.Size(), 0u);
}

TEST_F(RecordingEngineTest, ClearingAllReturnsToAnEmptySavedRecording) {
  Run(3);
  engine.OnStop();
  engine.TieToFile(u"bench.vdmm");
  shell.clearChoice = ClearChoice::all;
  engine.OnClear();
  EXPECT_EQ(store.Size(), 0u);
  EXPECT_FALSE(engine.tiedToFile) << "the next run must not be saved over that file";
  EXPECT_EQ(shell.title, kProgramTitle);
  EXPECT_TRUE(rows.rows.empty());
  EXPECT_EQ(page.Text(kPageLabel), u"1/1");
  EXPECT_TRUE(engine.saved);
  EXPECT_FALSE(window.IsEnabled(kSave) || window.IsEnabled(kClear) || window.IsEnabled(kGraphCopy));
  EXPECT_EQ(window.Text(kStartTime), u"");
  EXPECT_EQ(page.Text(kMainMax), u"");
  EXPECT_EQ(info.Text(kDataCount), u"0");
  EXPECT_EQ(PostedOf(app_message::kSaveMenu).back(), 1) << "save items greyed, Open left alone";
  // Closing the dialog otherwise clears nothing.
  Run(1);
  engine.OnStop();
  shell.clearChoice = ClearChoice::cancel;
  engine.OnClear();
  EXPECT_EQ(store.Size(), 1u);
}

// All Clear of records that are not saved asks first; No, the default,
// keeps them.  Saved records, or none, go without a question.
TEST_F(RecordingEngineTest, ClearingAllOfAnUnsavedRecordingAsksFirst) {
  Run(3);
  engine.OnStop();
  shell.clearChoice = ClearChoice::all;
  messages.answer = MessageAnswer::no;
  engine.OnClear();
  EXPECT_EQ(store.Size(), 3u);
  EXPECT_FALSE(engine.saved);
  EXPECT_TRUE(window.IsEnabled(kSave));
  ASSERT_EQ(messages.Boxes().size(), 1u);
  EXPECT_EQ(messages.Boxes()[0], u"3 records are not saved.\n\nClear them all?");
  SetCatalogueLanguage(Language::japanese);
  messages.answer = MessageAnswer::yes;
  engine.OnClear();
  EXPECT_EQ(store.Size(), 0u);
  ASSERT_EQ(messages.Boxes().size(), 2u);
  EXPECT_EQ(messages.Boxes()[1], u"保存されていないレコードデータが 3 件あります。\n\nすべて消去しますか？");
  SetCatalogueLanguage(Language::english);

  Run(2);
  engine.OnStop();
  engine.TieToFile(u"bench.vdmm");
  engine.OnClear();
  EXPECT_EQ(store.Size(), 0u);
  EXPECT_EQ(messages.Boxes().size(), 2u) << "saved: no question";
}

// Records let go unsaved all at once (a confirmed All Clear, the new list
// asked for on another meter's file) are told to the journal as discarded,
// for it to keep them; saved ones, and those cleared one by one (the
// journal then holds none), go as saved records do.
TEST_F(RecordingEngineTest, UnsavedRecordsClearedAllAtOnceAreToldAsDiscarded) {
  auto clearAll = [&](MessageAnswer answer) {
    shell.clearChoice = ClearChoice::all;
    messages.answer = answer;
    engine.OnClear();
  };
  const struct {
    const char* what;
    bool saveFirst;
    std::function<void()> clear;
    std::string told;  // 'c' changed, 's' all saved, 'd' discarded
  } cases[] = {
      {"All Clear, confirmed", false, [&] { clearAll(MessageAnswer::yes); }, "d"},
      {"All Clear, declined", false, [&] { clearAll(MessageAnswer::no); }, ""},
      {"All Clear of saved records", true, [&] { clearAll(MessageAnswer::yes); }, "s"},
      {"Clear last, down to none", false,
       [&] {
         shell.clearChoice = ClearChoice::newest;
         while (store.Size() > 0) engine.OnClear();
       },
       "cs"},
      {"a new list on another meter's file, then a manual sample", false,
       [&] {
         engine.tiedToFile = true;
         store.recordSerial = u"11111111";
         messages.answer = MessageAnswer::yes;
         engine.OnManual();
       },
       "dsc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine.ClearAllAndReset();
    Run(2);
    engine.OnStop();
    if (c.saveFirst) engine.TieToFile(u"bench.vdmm");
    journal.told.clear();
    c.clear();
    EXPECT_EQ(journal.told, c.told);
  }
}

TEST_F(RecordingEngineTest, ARecordingTiedToAnotherMetersFileAsksBeforeRecording) {
  Run(2);
  engine.OnStop();
  engine.tiedToFile = true;
  engine.fileName = u"bench.vdmm";
  // The same meter (no serial number in either here): appended without a question.
  Run(1, 5);
  engine.OnStop();
  EXPECT_EQ(store.Size(), 3u);
  EXPECT_TRUE(messages.Boxes().empty());

  store.recordSerial = u"11111111";
  messages.answer = MessageAnswer::no;
  engine.OnStart();
  EXPECT_FALSE(engine.IsRecording());
  EXPECT_EQ(store.Size(), 3u);
  messages.answer = MessageAnswer::yes;
  engine.OnStart();
  EXPECT_TRUE(engine.IsRecording());
  EXPECT_EQ(store.Size(), 0u);
  EXPECT_FALSE(engine.tiedToFile);
  EXPECT_EQ(shell.title, kProgramTitle);
  ASSERT_EQ(messages.Boxes().size(), 2u);
  EXPECT_EQ(messages.Boxes()[0].substr(0, 13), u"Serial number");
}

// Another model with the same serial number answers a reconnection after
// a run: the records keep the meter they were taken with (read with
// another model's tables they would show other values), its file and
// journal name that meter, and recording the other one into them is asked.
TEST_F(RecordingEngineTest, ARecordingKeepsTheMeterItWasTakenWith) {
  Run(2);
  engine.OnStop();
  SetModelIndex(kRv7321);
  engine.MonitoringBegins(kRv7321);
  EXPECT_EQ(store.recordModel, kRv7361);
  EXPECT_EQ(info.Text(kModel), u"RV7361");
  EXPECT_EQ(engine.RecordingMeter().modelIndex, kRv7361);
  messages.answer = MessageAnswer::no;
  engine.OnStart();
  EXPECT_FALSE(engine.IsRecording());
  ASSERT_EQ(messages.Boxes().size(), 1u);
  EXPECT_EQ(messages.Boxes()[0].substr(0, 13), u"Serial number");
  EXPECT_EQ(store.Size(), 2u);
  messages.answer = MessageAnswer::yes;
  engine.OnStart();
  EXPECT_TRUE(engine.IsRecording());
  EXPECT_EQ(store.Size(), 0u);
  EXPECT_EQ(store.recordModel, kRv7321) << "the new recording is the connected meter's";
  EXPECT_EQ(info.Text(kModel), u"RV7321");
}

TEST_F(RecordingEngineTest, TheFirstSampleOfASavedFilesRecordingMarksTheTitle) {
  engine.tiedToFile = true;
  engine.fileName = u"bench.vdmm";
  engine.saved = true;
  engine.OnStart();
  Tick(0, true);
  EXPECT_EQ(shell.title, u"Quorvia for RV7300s  Ver2.11 - [bench.vdmm *]");
  shell.title.clear();
  Tick(1);
  EXPECT_EQ(shell.title, u"") << "later samples leave the title alone";
  EXPECT_FALSE(engine.saved);
}

TEST_F(RecordingEngineTest, ATickOfAStoppedRunIsNotRecorded) {
  engine.OnStart();
  Tick(0, true);
  std::atomic<bool> stoppedRun{false};
  IntervalTick late{At(1), false, &stoppedRun};
  engine.OnIntervalTick(late);
  EXPECT_EQ(store.Size(), 1u);
}

TEST_F(RecordingEngineTest, ADisconnectEndsTheRunAtItsLastTick) {
  Run(2, 10);
  engine.EndRecordingAtDisconnect();
  engine.RefreshAfterDisconnect();
  EXPECT_FALSE(engine.IsRecording());
  EXPECT_EQ(window.Text(kStopTime), u"2026/12/10,09:00:11");
  EXPECT_TRUE(window.IsEnabled(kSave));
  EXPECT_TRUE(window.IsEnabled(kGraphCopy));
}

// A run that lost its meter waits for it with Stop at hand, and the same
// run goes on when the meter answers again: its counts, start and
// statistics carry on, and its next record follows a gap.
TEST_F(RecordingEngineTest, ARunWaitsForItsMeterAndGoesOn) {
  settings.dataCount = 4;
  Run(2, 10);
  engine.SuspendRecording();
  EXPECT_TRUE(engine.IsRecording());
  EXPECT_TRUE(engine.WaitingForMeter());
  EXPECT_TRUE(window.IsEnabled(kStop));
  engine.ResumeRecording();
  EXPECT_FALSE(engine.WaitingForMeter());
  published.Publish(DcVolts(-50, u"-0.0050"));
  Tick(20);
  Tick(21);
  EXPECT_FALSE(engine.IsRecording()) << "the run's count includes the records before the gap";
  ASSERT_EQ(store.Size(), 4u);
  EXPECT_EQ(store.runCount, 4);
  EXPECT_EQ(window.Text(kStartTime), u"2026/12/10,09:00:10");
  EXPECT_EQ(page.Text(kMainMax), u"2026/12/10,09:00:11    DCV 1.2340 V") << "the maximum from before the gap";
  EXPECT_EQ(page.Text(kMainMin), u"2026/12/10,09:00:21    DCV -0.0050 V");
  EXPECT_FALSE(store.GapBefore(1));
  EXPECT_TRUE(store.GapBefore(2));
  EXPECT_FALSE(store.GapBefore(3));
  shell.clearChoice = ClearChoice::newest;
  engine.OnClear();
  engine.OnClear();
  EXPECT_FALSE(store.GapBefore(2)) << "the record after the gap is gone, and its mark with it";
}

TEST_F(RecordingEngineTest, StopWhileWaitingForTheMeterEndsTheRunAtItsLastRecord) {
  Run(2, 10);
  window.Enable(kStart, false);
  window.Enable(kManual, false);
  engine.SuspendRecording();
  engine.OnStop();
  EXPECT_FALSE(engine.IsRecording());
  EXPECT_EQ(window.Text(kStopTime), u"2026/12/10,09:00:11");
  EXPECT_FALSE(window.IsEnabled(kStart) || window.IsEnabled(kManual)) << "no meter to record";
  EXPECT_TRUE(window.IsEnabled(kSave));
  engine.ResumeRecording();
  EXPECT_FALSE(engine.IsRecording()) << "a stopped run does not go on";

  // The meter answered again, changed: the run ends there, and another may start.
  Run(1, 30);
  engine.SuspendRecording();
  engine.EndWaitingRecording();
  EXPECT_FALSE(engine.IsRecording());
  EXPECT_EQ(window.Text(kStopTime), u"2026/12/10,09:00:30");
  EXPECT_TRUE(window.IsEnabled(kStart) && window.IsEnabled(kManual));
}

TEST_F(RecordingEngineTest, AnOpenedRecordingShowsItsLastPage) {
  const struct {
    int records;
    std::u16string label;
    std::size_t rows;
  } cases[] = {{2000, u"2/2", 1000}, {2001, u"3/3", 1}, {0, u"1/1", 0}};
  for (const auto& c : cases) {
    rows.Add({u"a row of the recording shown before"});
    store.RemoveAll();
    for (int i = 0; i < c.records; ++i) store.Append(published.Latest().recordTemplate);
    store.runCount = c.records;
    engine.ShowOpenedRecording();
    EXPECT_EQ(page.Text(kPageLabel), c.label);
    EXPECT_EQ(rows.rows.size(), c.rows) << c.records << " records";
    EXPECT_EQ(page.IsEnabled(kPrevious), c.records > 1000);
    EXPECT_EQ(window.IsEnabled(kSave), c.records > 0);
    EXPECT_EQ(info.Text(kDataCount), Utf8ToUtf16(std::to_string(c.records)));
  }
  EXPECT_EQ(info.Text(kModel), u"RV7361");
}

// An opened recording shows the graph its records give, whatever graph
// state the file carried: the run that ends it, as its ticks fed it, or,
// without a run (a manual sample came after it), the empty graph.  A file
// saved after a manual sample by an earlier version holds reset scales and
// a first record at its run's start: plotted as such, 1.5 V read "15".
TEST_F(RecordingEngineTest, AnOpenedRecordingShowsTheGraphItsRecordsGive) {
  engine.OnStart();
  for (int second = 0; second < 4; ++second) {
    published.Publish(DcVolts(15000 - 20 * second, u"1.4xx0"));
    Tick(second, second == 0);
  }
  engine.OnStop();
  const Graph ofTheRun = graph;
  const std::vector<_RECORD_DATA> records = [&] {
    std::vector<_RECORD_DATA> all;
    for (std::size_t i = 0; i < store.Size(); ++i) all.push_back(store.At(i));
    all.push_back(published.Latest().recordTemplate);  // a manual sample after the run
    return all;
  }();
  const struct {
    const char* what;
    std::size_t records;
    std::int32_t runCount;  // as the file says
    std::int32_t shownRun;  // the run the graph shows
  } cases[] = {{"the run at the end", 4, 4, 4},
               {"a manual sample after the run", 5, 0, 0},
               {"a run count beyond the records", 4, 9, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    store.Assign({records.begin(), records.begin() + static_cast<std::ptrdiff_t>(c.records)});
    store.runCount = c.runCount;
    graph.Reset(kRv7361);   // what the file carried: the scales of a reset ...
    graph.firstRecord = 1;  // ... and the run's first record
    graph.mainChannel.dirty = 0;
    const int resets = graphPage.resets;
    engine.ShowOpenedRecording();
    EXPECT_EQ(store.runCount, c.shownRun);
    EXPECT_EQ(window.IsEnabled(kGraphCopy), c.shownRun > 0);
    if (c.shownRun == 0) {
      EXPECT_EQ(graphPage.resets, resets + 1);
      EXPECT_EQ(graph.firstRecord, static_cast<std::int32_t>(c.records) + 1) << "no record is plotted";
      continue;
    }
    EXPECT_EQ(graph.firstRecord, 1);
    const GraphChannel& run = ofTheRun.mainChannel;
    EXPECT_EQ(graph.mainChannel.unitText, u"V");
    EXPECT_EQ(graph.mainChannel.decimals, run.decimals);
    EXPECT_EQ(std::pair(graph.mainChannel.maxCount, graph.mainChannel.minCount), std::pair(15000, 14940));
    EXPECT_EQ(graph.mainChannel.dirty, 1);
  }
}

}  // namespace

// A recording read back keeps only its records' times: the graph breaks its
// line where a record comes much later than the interval after the one
// before (a reconnection's gap), not where times kept in whole seconds step.
TEST_F(RecordingEngineTest, AnOpenedRecordingBreaksItsGraphAtTheGapsOfItsTimes) {
  constexpr double kTenth = 1.0 / 864000;  // a tenth of a second, in days
  const struct {
    const char* what;
    int intervalMode, intervalSeconds, fastIntervalIndex;
    std::vector<double> seconds;
    std::vector<std::size_t> gapsBefore;
  } cases[] = {{"every second, away from 2 to 7", 0, 1, 0, {0, 1, 2, 7, 8, 9}, {3}},
               {"every second, steady", 0, 1, 0, {0, 1, 2, 3}, {}},
               {"every ten seconds, one tick late", 0, 10, 0, {0, 10, 21, 30}, {}},
               {"every tenth, in whole seconds", 1, 0, 0, {0, 0, 0, 1, 1, 2}, {}},
               {"every tenth, away for 3 s", 1, 0, 0, {0, 0.1, 0.2, 3.2, 3.3}, {3}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    settings.intervalMode = c.intervalMode;
    settings.intervalSeconds = c.intervalSeconds;
    settings.fastIntervalIndex = c.fastIntervalIndex;
    std::vector<_RECORD_DATA> records;
    for (const double second : c.seconds) {
      records.push_back(MakeRecord(0, 15000, 1, CDateTime(At(0).date() + second * 10 * kTenth, CDateTime::valid)));
    }
    store.Assign(records);
    store.runCount = static_cast<std::int32_t>(records.size());
    engine.ShowOpenedRecording();
    std::vector<std::size_t> gaps;
    for (std::size_t i = 0; i < store.Size(); ++i) {
      if (store.GapBefore(i)) gaps.push_back(i);
    }
    EXPECT_EQ(gaps, c.gapsBefore);
  }
}
