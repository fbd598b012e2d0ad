/*
 * Formats durations as plain seconds, or as minutes and seconds, and updates the remaining and
 * elapsed labels of a memory download at most once per second of reader time.
 */
#include "memory/download_times.h"

#include "base/text_helpers.h"
#include "text/ui_text.h"

std::u16string DurationText(std::int64_t seconds, Language language) {
  const std::u16string second(Word(TextId::secondSuffix, language));
  if (seconds < 60) return NumberText(seconds) + second;
  // For example, 125 seconds becomes "2", the minute suffix, a space, "5" and the second suffix.
  return NumberText(seconds / 60) + std::u16string(Word(TextId::minuteSuffix, language)) + u' ' +
         NumberText(seconds % 60) + second;
}

void DownloadTimes::Update(int fetched, int total, std::int64_t sinceReaderStart, std::int64_t sinceOk,
                           Language language, std::u16string& remaining, std::u16string& elapsed) {
  if (fetched <= 0) return;
  if (sinceReaderStart != lastShown_) {
    // The remaining time is extrapolated from the rate so far: 10 of 40 fetched after 5 s gives 30
    // × 5 / 10 = 15 s, computed in 64 bits.
    remaining = DurationText(static_cast<std::int64_t>(total - fetched) * sinceReaderStart / fetched, language);
    elapsed = DurationText(sinceOk, language);
    lastShown_ = sinceReaderStart;
  } else if (fetched == total) {
    remaining = DurationText(0, language);
    if (elapsed.empty()) elapsed = DurationText(1, language);
  }
}
