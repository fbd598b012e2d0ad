/*
 * Tests the extreme tracking that UpdateMax and UpdateMin keep, and the append, remove and reset
 * calls of RecordStore. An Extreme is replaced only by a real value that reaches it. Values on
 * different ranges are compared after the finer count is truncated to the coarser decade, and on a
 * tie the later sample wins. The last argument picks the decade spacing of the ranges. The list
 * side and the graph side accept different marker counts.
 */
#include <gtest/gtest.h>

#include "recording/record_store.h"

namespace {

// Builds a sample from count and range, with the time in days and function 4 as defaults.
ExtremeValue Sample(std::int32_t count, std::int32_t range, double time = 1.0, std::int32_t function = 4) {
  return {CDateTime(time, CDateTime::valid), function, count, range};
}

TEST(Extremes, MarkersNeverBecomeExtremes) {
  // Neither marker count ever updates an extreme, so first stays set until a real value arrives.
  for (const std::int32_t marker : {2000000, 3000000}) {
    Extreme list;
    Extreme graph;
    EXPECT_FALSE(UpdateMax(list, Sample(marker, 1), false, 8));
    EXPECT_FALSE(UpdateMin(graph, Sample(marker, 1), true, 8));
    EXPECT_TRUE(list.first) << "the first flag waits for a real value";
    EXPECT_TRUE(graph.first);
  }
  Extreme list;
  Extreme graph;
  // The list side accepts 1000000, but the graph side rejects both 1000000 and -1000000.
  EXPECT_TRUE(UpdateMax(list, Sample(1000000, 1), false, 8)) << "the list takes an over value";
  EXPECT_FALSE(UpdateMax(graph, Sample(1000000, 1), true, 8)) << "the graph never does";
  EXPECT_FALSE(UpdateMin(graph, Sample(-1000000, 1), true, 8));
  EXPECT_TRUE(graph.first);
}

TEST(Extremes, RangesCompareByDecades) {
  struct Case {
    const char* what;
    ExtremeValue stored, sample;
    bool max;  // UpdateMax, else UpdateMin
    bool replaced;
  };
  // In the first case, 5999 at range 1 truncates to 599, so 600 replaces it and 598 does not. The
  // finer sample 6009 truncates to 600: that ties with 600 and replaces it, but falls short of
  // 601. For negatives, -5999 truncates toward zero to -599, which ties and replaces.
  const Case cases[] = {
      {"coarser sample reaches the truncated maximum", Sample(5999, 1), Sample(600, 2), true, true},
      {"coarser sample below it", Sample(5999, 1), Sample(598, 2), true, false},
      {"finer sample truncated to the stored range", Sample(600, 2), Sample(6009, 1), true, true},
      {"finer sample below after truncation", Sample(601, 2), Sample(6009, 1), true, false},
      {"equal counts: the later replaces", Sample(1234, 3, 1.0), Sample(1234, 3, 2.0), true, true},
      {"minimum, coarser sample", Sample(5999, 1), Sample(599, 2), false, true},
      {"minimum, coarser sample above", Sample(5999, 1), Sample(600, 2), false, false},
      {"negative counts truncate toward zero", Sample(-5999, 1), Sample(-599, 2), false, true},
  };
  for (const Case& c : cases) {
    Extreme extreme{c.stored, false};
    const bool replaced = c.max ? UpdateMax(extreme, c.sample, false, 8) : UpdateMin(extreme, c.sample, false, 8);
    EXPECT_EQ(replaced, c.replaced) << c.what;
    // On replacement the whole value, time and function included, becomes the sample's.
    EXPECT_EQ(extreme.value, replaced ? c.sample : c.stored) << c.what;
  }
}

TEST(Extremes, Rv736xResistanceSkipsADecadeAboveRangeSix) {
  // RES (row 9): 6 MOhm (range 6, 60000 counts) against 60 MOhm (range 7,
  // 6000 counts): two decades apart.
  Extreme extreme{Sample(59999, 6, 1.0, 9), false};
  // These ranges are two decades apart here, so 59999 truncates to 599: 598 falls short and 599
  // ties and replaces.
  EXPECT_FALSE(UpdateMax(extreme, Sample(598, 7, 2.0, 9), false, 8));
  EXPECT_TRUE(UpdateMax(extreme, Sample(599, 7, 2.0, 9), false, 8));
  // The same rows of another family are a decade apart.
  Extreme other{Sample(59999, 6, 1.0, 9), false};
  // With 6 as the last argument the ranges are one decade apart, so 599 is compared with 5999.
  EXPECT_FALSE(UpdateMax(other, Sample(599, 7, 2.0, 9), false, 6));
}

TEST(RecordStore, AppendRemoveAndStatisticsReset) {
  RecordStore store;
  _RECORD_DATA record;
  for (int i = 0; i < 5; ++i) {
    record.mainCount = i;
    store.Append(record);
  }
  EXPECT_EQ(store.recordCount(), 5);
  EXPECT_EQ(store.At(4).mainCount, 4);
  store.RemoveLast();
  EXPECT_EQ(store.Size(), 4u);
  // After RemoveLast, index 4 is past the end and At throws.
  EXPECT_THROW(static_cast<void>(store.At(4)), std::out_of_range);
  store.RemoveAll();
  EXPECT_EQ(store.recordCount(), 0);
  store.RemoveLast();  // nothing to remove: no harm

  // One update clears first. ResetStatistics sets it again on the extremes checked here.
  UpdateMax(store.listMaxMain, Sample(10, 1), false, 8);
  EXPECT_FALSE(store.listMaxMain.first);
  store.ResetStatistics();
  EXPECT_TRUE(store.listMaxMain.first);
  EXPECT_TRUE(store.graphMinSub.first);
}

}  // namespace
