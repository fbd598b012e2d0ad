/*
 * Writes and reads a recording file through SerializeRecording, one routine whose direction is set
 * by the archive, so both directions keep the same order of fields. The record and save settings
 * go in the fixed order that ForEachRecordingSetting visits, and AdoptRecordingSettings copies
 * that same list. Records move in chunks of up to 4096, with each record's date-time status and
 * double swapped between memory and disk order. WriteRecordingFile hands the writing to
 * ReplaceFile, and ReadRecordingFile names the file in any archive error it raises.
 */
#include "recording/file/recording_file.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>
#include <vector>

#include "persistence/replace_file.h"
#include "text/ui_text.h"

// Records are copied as raw bytes, so the disk's little-endian words are only right when memory
// uses that byte order too.
static_assert(std::endian::native == std::endian::little, "records are copied as little-endian words");

namespace {

// Same order both ways: the eight integers, then the unit text, enabled and dirty.
void TransferChannel(CArchive& archive, GraphChannel& c) {
  for (std::int32_t* value :
       {&c.top, &c.bottom, &c.range, &c.maxCount, &c.maxRange, &c.minCount, &c.minRange, &c.decimals}) {
    Transfer(archive, *value);
  }
  Transfer(archive, c.unitText);
  Transfer(archive, c.enabled);
  Transfer(archive, c.dirty);
}

// On disk a record's date-time has its status before its double, the
// reverse of memory; everything else is the 64 bytes as they are.
constexpr std::size_t kRecordSize = sizeof(_RECORD_DATA);
// With 64-byte records a full chunk is 262144 bytes, so 10000 records go out as 4096, 4096 and
// 1808.
constexpr std::size_t kChunkRecords = 4096;

// After the whole record is copied, bytes 24 to 27 get the status and bytes 28 to 35 the double.
void RecordToDisk(const _RECORD_DATA& record, std::uint8_t* out) {
  std::memcpy(out, &record, kRecordSize);
  std::memcpy(out + 24, &record.timeStatus, 4);
  std::memcpy(out + 28, &record.timeDate, 8);
}

// In place: the date-time's status and double back in memory order.
void RecordFromDisk(_RECORD_DATA& record) {
  // The two fields being set overlap the bytes they come from, so those bytes are read from a
  // copy.
  std::uint8_t bytes[kRecordSize];
  std::memcpy(bytes, &record, kRecordSize);
  std::memcpy(&record.timeStatus, bytes + 24, 4);
  std::memcpy(&record.timeDate, bytes + 28, 8);
}

void StoreRecords(CArchive& archive, const RecordStore& store) {
  const std::int32_t count = store.recordCount();
  archive << count;
  // No larger than the records: the journal writes a state without any
  // for each record taken.
  std::vector<std::uint8_t> chunk(std::min<std::size_t>(count, kChunkRecords) * kRecordSize);
  for (std::int32_t first = 0; first < count; first += kChunkRecords) {
    const std::int32_t n = std::min<std::int32_t>(kChunkRecords, count - first);
    for (std::int32_t i = 0; i < n; ++i) RecordToDisk(store.At(first + i), chunk.data() + i * kRecordSize);
    archive.Write(chunk.data(), n * kRecordSize);
  }
}

void LoadRecords(CArchive& archive, RecordStore& store) {
  std::int32_t count = 0;
  archive >> count;
  // A count the file cannot hold is refused before making room for it.
  if (count < 0 || static_cast<std::uint64_t>(count) * kRecordSize > archive.BytesLeft()) {
    throw CArchiveException(CArchiveException::Cause::endOfFile, {});
  }
  // Straight into the records' memory, a large block at a time.
  std::vector<_RECORD_DATA> records;
  try {
    // A failed allocation comes out as the archive's own error.
    records.resize(static_cast<std::size_t>(count));
  } catch (const std::bad_alloc&) {
    throw CArchiveException(CArchiveException::Cause::noMemory, {});
  }
  for (std::int32_t first = 0; first < count; first += kChunkRecords) {
    const std::int32_t n = std::min<std::int32_t>(kChunkRecords, count - first);
    // The disk bytes land straight in the records, and the pass below puts each date-time back in
    // memory order.
    archive.Read(records.data() + first, n * kRecordSize);
  }
  for (_RECORD_DATA& record : records) RecordFromDisk(record);
  // The store gets the records only after every chunk is read and fixed.
  store.Assign(std::move(records));
}

// The record and save settings, in file order.
template <typename Visit>
void ForEachRecordingSetting(Visit visit) {
  // This is the file's order: changing it changes the format for every file already written.
  for (auto member :
       {&Settings::intervalMode, &Settings::totalMode, &Settings::fastIntervalIndex, &Settings::timeDisplayMode,
        &Settings::intervalHours, &Settings::intervalMinutes, &Settings::intervalSeconds, &Settings::dataCount,
        &Settings::recordHours, &Settings::recordMinutes, &Settings::recordSeconds}) {
    visit(member);
  }
  visit(&Settings::companyOn);
  visit(&Settings::companyText);
  visit(&Settings::titleOn);
  visit(&Settings::titleText);
  visit(&Settings::operatorOn);
  visit(&Settings::operatorText);
  visit(&Settings::dateOn);
  visit(&Settings::dateText);
  visit(&Settings::tempHumidOn);
  visit(&Settings::temperatureText);
  visit(&Settings::humidityText);
  visit(&Settings::memoOn);
  visit(&Settings::memoText);
  visit(&Settings::decimalSymbol);
  visit(&Settings::listSeparator);
}

}  // namespace

void AdoptRecordingSettings(Settings& into, const Settings& from) {
  ForEachRecordingSetting([&](auto member) { into.*member = from.*member; });
}

RecordingCheck SerializeRecording(CArchive& archive, RecordingParts recording, std::int32_t currentModel) {
  Settings& s = recording.settings;
  RecordStore& store = recording.store;
  if (archive.IsStoring()) {
    archive << std::u16string(kRecordingSignature) << kRecordingFileVersion;
  } else {
    std::u16string signature;
    std::int32_t version = 0;
    try {
      archive >> signature;
    } catch (const CArchiveException&) {
      // A file too short for a text, or holding no text where the signature belongs, is reported
      // as no recording rather than raised.
      return RecordingCheck::notRecording;  // not even a text where the signature belongs
    }
    if (signature != kRecordingSignature) return RecordingCheck::notRecording;
    archive >> version;
    // Only older versions are refused; a newer version number reads on.
    if (version < kOldestRecordingFileVersion) return RecordingCheck::incompatible;
  }
  ForEachRecordingSetting([&](auto member) { Transfer(archive, s.*member); });

  if (archive.IsStoring()) {
    // The model written is the caller's currentModel, not store.recordModel; loading fills
    // store.recordModel.
    archive << currentModel;
  } else {
    archive >> store.recordModel;
  }
  Transfer(archive, store.recordFirmware);
  Transfer(archive, store.recordSerial);
  std::int32_t recordCount = store.recordCount();
  Transfer(archive, recordCount);  // the record block's own count is what the reader keeps
  Transfer(archive, store.runCount);
  for (CDateTime* time : {&store.firstRecordTime, &store.runStartTime, &store.stopTime, &store.maxMainTime,
                          &store.minMainTime, &store.maxSubTime, &store.minSubTime}) {
    Transfer(archive, *time);
  }
  for (std::u16string* text : {&store.maxMainText, &store.minMainText, &store.maxSubText, &store.minSubText,
                               &store.startTimeText, &store.stopTimeText}) {
    Transfer(archive, *text);
  }
  Transfer(archive, store.maxMainFunction);
  Transfer(archive, store.maxSubFunction);
  Transfer(archive, store.recordFunction);
  Transfer(archive, store.recordRangeText);
  // The records follow the summary and come before the graph, in both directions.
  if (archive.IsStoring()) {
    StoreRecords(archive, store);
  } else {
    LoadRecords(archive, store);
  }

  Graph& graph = recording.graph;
  TransferChannel(archive, graph.mainChannel);
  TransferChannel(archive, graph.subChannel);
  for (std::int32_t* value : {&graph.timeSpan, &graph.baseInterval, &graph.firstRecord, &graph.subShown}) {
    Transfer(archive, *value);
  }
  // Problems after the version check are raised by the archive, so ok is the only result returned
  // here.
  return RecordingCheck::ok;
}

std::u16string RecordingCheckMessage(RecordingCheck check, Language language) {
  switch (check) {
    case RecordingCheck::notRecording:
      return std::u16string(Word(TextId::notRecordingFile, language));
    case RecordingCheck::incompatible:
      return std::u16string(Word(TextId::incompatibleFormat, language));
    case RecordingCheck::ok:
      break;
  }
  // An ok check has no message and gives an empty text.
  return {};
}

void WriteRecordingFile(const std::filesystem::path& file, RecordingParts recording, std::int32_t currentModel,
                        ExistingFile existing) {
  ReplaceFile(
      file,
      [&](CFile& output) {
        CArchive archive(output, CArchive::Mode::store);
        SerializeRecording(archive, recording, currentModel);
        // The archive is closed inside the writer, so its bytes reach the output before
        // ReplaceFile takes the file.
        archive.Close();
      },
      existing);
}

RecordingCheck ReadRecordingFile(const std::filesystem::path& file, Recording& into) {
  CFile input(file, CFile::Mode::read);
  CArchive archive(input, CArchive::Mode::load);
  try {
    // Loading fills `into` in place. An error partway through leaves it partly filled, which is
    // why the caller passes a fresh recording. CFileException passes through unchanged.
    return SerializeRecording(archive, {into.settings, into.store, into.graph});
  } catch (const CArchiveException& error) {
    throw CArchiveException(error.cause(), file);  // name the file in the message
  }
}
