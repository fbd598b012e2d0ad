#include "recording/file/journal.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <span>

#include "base/crc32.h"
#include "base/text_helpers.h"
#include "base/utf16.h"
#include "persistence/archive_exception.h"
#include "persistence/archive_file.h"
#include "recording/time_texts.h"
#include "text/ui_text.h"

namespace {

constexpr auto kSyncPeriod = std::chrono::seconds(1);
constexpr std::size_t kRecordSize = sizeof(_RECORD_DATA);
// A block: its payload's length, the payload, the payload's CRC-32.  The
// payload: records dropped, records that follow, the records, the state's
// length, the state.
constexpr std::size_t kLengthBytes = 4;
constexpr std::size_t kFrameBytes = 8;
constexpr std::size_t kPayloadHead = 8;
constexpr std::size_t kStateLengthBytes = 4;
// Far longer than the texts of any recording: a longer state is damage.
constexpr std::size_t kMostStateBytes = std::size_t{64} << 20;
constexpr std::size_t kMostPayload =
    kPayloadHead + kMostJournalRecords * kRecordSize + kStateLengthBytes + kMostStateBytes;
constexpr std::size_t kSkipChunk = std::size_t{64} * 1024;

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::uint32_t GetU32(const std::uint8_t* in) {
  std::uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value |= std::uint32_t{in[i]} << (8 * i);
  return value;
}

std::span<const std::uint8_t> MagicBytes() {
  return {reinterpret_cast<const std::uint8_t*>(kJournalMagic), sizeof kJournalMagic};
}

std::vector<std::uint8_t> Frame(const std::vector<std::uint8_t>& payload) {
  std::vector<std::uint8_t> frame;
  frame.reserve(payload.size() + kFrameBytes);
  PutU32(frame, static_cast<std::uint32_t>(payload.size()));
  frame.insert(frame.end(), payload.begin(), payload.end());
  PutU32(frame, Crc32(payload.data(), payload.size()));
  return frame;
}

}  // namespace

std::u16string JournalFailureMessage(const JournalStatus& status, Language language) {
  std::u16string text(Word(TextId::journalUnwritable, language));
  ReplaceAll(text, u"%2", NumberText(status.records));  // first: a path in the reason may hold "%2"
  ReplaceAll(text, u"%1", status.error ? status.error->Message(language) : std::u16string());
  return text;
}

RecordingJournal::RecordingJournal(std::filesystem::path file, RecordingParts recording,
                                   std::function<MeterIdentity()> meter)
    : file_(std::move(file)), recording_(recording), meter_(std::move(meter)) {}

RecordingJournal::~RecordingJournal() { Close(); }

JournalStatus RecordingJournal::Status() const {
  std::lock_guard lock(mutex_);
  // After a failure only what was synced counts: a failed sync may have
  // lost what was written since the one before.
  return {error_.has_value(), error_ ? syncedRecords_ : writtenRecords_, error_};
}

void RecordingJournal::OnFailure(std::function<void()> told) {
  std::lock_guard lock(mutex_);
  told_ = std::move(told);
}

// A new file with the signature, on the disk; or an empty journal that no
// program holds (a run that ended before its first record), taken over.
std::unique_ptr<JournalFile> RecordingJournal::MakeFile() {
  std::unique_ptr<JournalFile> out;
  try {
    out = JournalFile::Create(file_);
  } catch (const CFileException& error) {
    if (error.cause() == CFileException::Cause::exists) out = JournalFile::TakeOver(file_, MagicBytes());
    if (!out) throw;
    return out;
  }
  try {
    out->Append(kJournalMagic, sizeof kJournalMagic);
    out->Sync();
  } catch (const CFileException&) {
    out.reset();
    std::error_code ignored;
    std::filesystem::remove(file_, ignored);  // ours, and of no use
    throw;
  }
  return out;
}

void RecordingJournal::Start(std::unique_ptr<JournalFile> out) {
  std::lock_guard lock(mutex_);
  out_ = std::move(out);
  journaled_ = 0;
  pending_ = {};
  dirty_ = false;
  stop_ = false;
  wholeSize_ = sizeof kJournalMagic;
  writtenRecords_ = syncedRecords_ = 0;
  unsynced_ = false;
  lastSync_ = Clock::now() - kSyncPeriod;  // the first block is synced at once
  error_.reset();
  writer_ = std::thread(&RecordingJournal::Run, this);
}

void RecordingJournal::Begin() {
  if (!out_) Start(MakeFile());
}

void RecordingJournal::Open() {
  try {
    Start(MakeFile());
  } catch (const CFileException& error) {
    Fail(error);
  }
}

void RecordingJournal::Changed() {
  if (!out_ && !Failed()) Open();
  if (!out_ || Failed()) return;
  const RecordStore& store = recording_.store;
  std::vector<std::uint8_t> state = StateImage();
  {
    std::lock_guard lock(mutex_);
    if (store.Size() < journaled_) {
      std::size_t removed = journaled_ - store.Size();
      // Records not yet written are simply taken back.
      const std::size_t unwritten = std::min(removed, pending_.records.size());
      pending_.records.resize(pending_.records.size() - unwritten);
      pending_.dropped += static_cast<std::uint32_t>(removed - unwritten);
    }
    for (std::size_t i = journaled_; i < store.Size(); ++i) pending_.records.push_back(store.At(i));
    journaled_ = store.Size();
    pending_.state = std::move(state);
    dirty_ = true;
  }
  wake_.notify_all();
}

void RecordingJournal::AllSaved() { Discard(); }

void RecordingJournal::Discard() {
  std::error_code ignored;
  if (End()) std::filesystem::remove(file_, ignored);
}

bool RecordingJournal::KeepAs(const std::filesystem::path& kept) {
  if (!End()) return false;
  std::error_code error;
  std::filesystem::rename(file_, kept, error);
  return !error;
}

bool RecordingJournal::End() {
  const bool had = out_ != nullptr;
  Close();
  std::lock_guard lock(mutex_);
  error_.reset();  // the next unsaved record tries again
  writtenRecords_ = syncedRecords_ = 0;
  return had;
}

void RecordingJournal::Flush() { WritePending(true); }

void RecordingJournal::Close() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  if (writer_.joinable()) writer_.join();
  Flush();
  std::scoped_lock lock(writing_, mutex_);
  out_.reset();
  journaled_ = 0;
  pending_ = {};
  dirty_ = false;
}

// The writer: each change as it comes, and a sync at least once a second
// while anything written is not synced.  The recording's thread only ever
// waits for the hand-over of a change.
void RecordingJournal::Run() {
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      const auto woken = [&] { return stop_ || dirty_; };
      if (unsynced_) {
        wake_.wait_until(lock, lastSync_ + kSyncPeriod, woken);
      } else {
        wake_.wait(lock, woken);
      }
      if (stop_) return;
    }
    WritePending(false);
  }
}

// Blocks reach the file whole and in the order they were taken.
void RecordingJournal::WritePending(bool syncNow) {
  std::lock_guard writing(writing_);
  Pending block;
  bool changed = false;
  {
    std::lock_guard lock(mutex_);
    if (!out_ || error_) return;
    if (dirty_) {
      block = std::exchange(pending_, {});
      dirty_ = false;
      changed = true;
    }
  }
  if (changed && !WriteBlock(block)) return;
  bool sync = false;
  {
    std::lock_guard lock(mutex_);
    sync = unsynced_ && (syncNow || Clock::now() - lastSync_ >= kSyncPeriod);
  }
  if (sync) SyncFile();
}

// With writing_ held.
bool RecordingJournal::WriteBlock(const Pending& block) {
  std::vector<std::uint8_t> payload;
  payload.reserve(kPayloadHead + block.records.size() * kRecordSize + kStateLengthBytes + block.state.size());
  PutU32(payload, block.dropped);
  PutU32(payload, static_cast<std::uint32_t>(block.records.size()));
  const auto* records = reinterpret_cast<const std::uint8_t*>(block.records.data());
  payload.insert(payload.end(), records, records + block.records.size() * kRecordSize);
  PutU32(payload, static_cast<std::uint32_t>(block.state.size()));
  payload.insert(payload.end(), block.state.begin(), block.state.end());
  const std::vector<std::uint8_t> frame = Frame(payload);
  try {
    out_->Append(frame.data(), frame.size());
  } catch (const CFileException& error) {
    // What the write left of the block goes, and the blocks before it go
    // onto the disk: the file ends with its last whole block.
    if (out_->CutBack(wholeSize_)) {
      try {
        out_->Sync();
        std::lock_guard lock(mutex_);
        syncedRecords_ = writtenRecords_;
      } catch (const CFileException&) {
      }
    }
    Fail(error);
    return false;
  }
  std::lock_guard lock(mutex_);
  wholeSize_ += frame.size();
  writtenRecords_ -= std::min<std::int64_t>(block.dropped, writtenRecords_);
  writtenRecords_ += static_cast<std::int64_t>(block.records.size());
  unsynced_ = true;
  return true;
}

// With writing_ held.
void RecordingJournal::SyncFile() {
  try {
    out_->Sync();
  } catch (const CFileException& error) {
    Fail(error);
    return;
  }
  std::lock_guard lock(mutex_);
  syncedRecords_ = writtenRecords_;
  unsynced_ = false;
  lastSync_ = Clock::now();
}

// The first failure ends the journal's writing: what it holds stays, what
// follows is only in memory.
void RecordingJournal::Fail(const CFileException& error) {
  std::function<void()> told;
  {
    std::lock_guard lock(mutex_);
    if (error_) return;
    error_ = error;
    pending_ = {};
    dirty_ = false;
    unsynced_ = false;
    told = told_;
  }
  if (told) told();
}

// The recording as a recording file without its records holds it.
std::vector<std::uint8_t> RecordingJournal::StateImage() {
  RecordStore& store = recording_.store;
  const MeterIdentity meter = meter_();
  store.recordFirmware = Utf8ToUtf16(meter.firmwareVersion);
  store.recordSerial = Utf8ToUtf16(meter.serialNumber);
  struct PutBack {
    RecordStore& store;
    std::vector<_RECORD_DATA> records;
    ~PutBack() { store.Assign(std::move(records)); }
  } putBack{store, store.Release()};
  MemoryFile image;
  CArchive archive(image, CArchive::Mode::store);
  SerializeRecording(archive, recording_, meter.modelIndex);
  archive.Close();
  return image.Bytes();
}

namespace {

// Whether `state` is a recording's state; read into `into`.
bool ReadState(std::span<const std::uint8_t> state, Recording& into) {
  MemoryFile image(std::vector<std::uint8_t>(state.begin(), state.end()));
  CArchive archive(image, CArchive::Mode::load);
  try {
    return SerializeRecording(archive, {into.settings, into.store, into.graph}) == RecordingCheck::ok;
  } catch (const CArchiveException&) {
    return false;
  }
}

// Reads exactly `size` bytes, or false where the file ends.
bool ReadExactly(CFile& in, void* data, std::size_t size) {
  return size <= in.Remaining() && in.Read(data, size) == size;
}

void Skip(CFile& in, std::uint64_t size) {
  std::vector<std::uint8_t> scratch(static_cast<std::size_t>(std::min<std::uint64_t>(size, kSkipChunk)));
  while (size > 0) {
    const std::size_t chunk = static_cast<std::size_t>(std::min<std::uint64_t>(size, scratch.size()));
    if (in.Read(scratch.data(), chunk) != chunk) return;
    size -= chunk;
  }
}

// The records that a block, whose length `size` has just been read, and
// the blocks after it declare: lost to the damage.  `left`: the bytes
// there were before its length.
std::int64_t DeclaredRecords(CFile& in, std::uint32_t size, std::uint64_t left) {
  std::int64_t declared = 0;
  for (;;) {
    const std::uint64_t available = std::min<std::uint64_t>(size, left - kLengthBytes);
    std::uint64_t taken = 0;
    if (available >= kPayloadHead) {
      std::uint8_t head[kPayloadHead];
      if (!ReadExactly(in, head, sizeof head)) break;
      taken = sizeof head;
      declared += static_cast<std::int64_t>(
          std::min<std::uint64_t>(GetU32(head + 4), (available - kPayloadHead) / kRecordSize));
    }
    // Past the end, or no block's length: what follows is not blocks.
    if (std::uint64_t{size} + kFrameBytes > left || size < kPayloadHead + kStateLengthBytes || size > kMostPayload) {
      break;
    }
    Skip(in, size - taken + kLengthBytes);
    left = in.Remaining();
    std::uint8_t length[kLengthBytes];
    if (left < kFrameBytes || !ReadExactly(in, length, sizeof length)) break;
    size = GetU32(length);
  }
  return declared;
}

// The whole blocks of a journal, read in order from its start.
struct BlockScan {
  std::vector<_RECORD_DATA> records;
  std::vector<std::uint8_t> state;  // the last whole block's
  std::size_t blocks = 0;           // whole blocks taken
  std::int64_t dropped = 0;         // records that the blocks after them declare
  bool damaged = false;             // the file goes on after them
  // With each state tried: the whole blocks up to the last whole block
  // whose state reads, and the records the whole blocks after it add.
  std::size_t readableBlocks = 0;
  std::int64_t addedAfterReadable = 0;
};

// Up to `mostBlocks` whole blocks; with `tryStates` each block's state is
// read as well (the slow way, when the last one does not read).
BlockScan ScanBlocks(const std::filesystem::path& file, std::size_t mostBlocks, bool tryStates) {
  CFile in(file, CFile::Mode::read);
  char magic[sizeof kJournalMagic];
  if (!ReadExactly(in, magic, sizeof magic) || std::memcmp(magic, kJournalMagic, sizeof magic) != 0) {
    throw CArchiveException(CArchiveException::Cause::generic, file);
  }
  BlockScan scan;
  std::vector<_RECORD_DATA>& records = scan.records;
  std::vector<std::uint8_t> block;  // the payload and checksum of the block being read
  Recording tried;
  // Whole blocks, in order, up to the first that is torn or damaged.
  while (scan.blocks < mostBlocks) {
    const std::uint64_t left = in.Remaining();
    if (left == 0) break;  // the end, after a whole block
    scan.damaged = true;
    std::uint8_t length[kLengthBytes];
    if (left < kFrameBytes || !ReadExactly(in, length, sizeof length)) break;
    const std::uint32_t size = GetU32(length);
    if (size < kPayloadHead + kStateLengthBytes || size > kMostPayload || std::uint64_t{size} + kFrameBytes > left) {
      scan.dropped += DeclaredRecords(in, size, left);
      break;
    }
    block.resize(std::size_t{size} + kLengthBytes);
    if (!ReadExactly(in, block.data(), block.size())) break;
    const std::uint8_t* payload = block.data();
    const std::uint32_t dropped = GetU32(payload);
    const std::size_t count = GetU32(payload + 4);
    const std::size_t kept = records.size() - std::min<std::size_t>(dropped, records.size());
    const std::size_t roomForRecords = (size - kPayloadHead - kStateLengthBytes) / kRecordSize;
    const std::uint8_t* stateAt = payload + kPayloadHead + count * kRecordSize;
    const bool sound = Crc32(payload, size) == GetU32(payload + size) && count <= roomForRecords &&
                       kept + count <= kMostJournalRecords &&
                       GetU32(stateAt) == size - kPayloadHead - count * kRecordSize - kStateLengthBytes;
    if (!sound) {
      scan.dropped += static_cast<std::int64_t>(std::min(count, (std::size_t{size} - kPayloadHead) / kRecordSize));
      const std::uint64_t after = in.Remaining();
      if (after >= kFrameBytes && ReadExactly(in, length, sizeof length)) {
        scan.dropped += DeclaredRecords(in, GetU32(length), after);
      }
      break;
    }
    records.resize(kept);
    records.resize(kept + count);
    std::memcpy(records.data() + kept, payload + kPayloadHead, count * kRecordSize);
    scan.state.assign(stateAt + kStateLengthBytes, payload + size);
    ++scan.blocks;
    scan.damaged = false;
    if (!tryStates) continue;
    scan.addedAfterReadable += static_cast<std::int64_t>(count);
    if (ReadState(scan.state, tried)) {
      scan.readableBlocks = scan.blocks;
      scan.addedAfterReadable = 0;
    }
  }
  return scan;
}

}  // namespace

// One pass takes the whole blocks; only when the last one's state does not
// read (a state written wrong: its checksum matches) do two more find the
// last block whose state reads and take the blocks up to it.
RecoveredJournal ReadJournal(const std::filesystem::path& file) {
  constexpr std::size_t kEveryBlock = std::numeric_limits<std::size_t>::max();
  BlockScan scan = ScanBlocks(file, kEveryBlock, false);
  RecoveredJournal recovered;
  Recording& recording = recovered.recording;
  if (scan.blocks > 0 && !ReadState(scan.state, recording)) {
    const BlockScan tried = ScanBlocks(file, kEveryBlock, true);
    const std::int64_t declaredAfterWhole = scan.dropped;
    scan = ScanBlocks(file, tried.readableBlocks, false);
    scan.dropped = tried.addedAfterReadable + declaredAfterWhole;
    scan.damaged = true;
    recording = {};
    if (scan.blocks > 0) ReadState(scan.state, recording);
  }
  recovered.dropped = scan.dropped;
  recovered.damaged = scan.damaged;
  if (scan.blocks == 0) return recovered;  // nothing to recover: no block was written whole

  std::vector<_RECORD_DATA>& records = scan.records;
  RecordStore& store = recording.store;
  // A run that never stopped ends at its last record, not at the stop of
  // an earlier run.
  const bool runOpen = store.runCount > 0 && store.stopTime.date() < store.runStartTime.date();
  if ((store.stopTimeText.empty() || runOpen) && !records.empty()) {
    store.stopTime = CDateTime(records.back().timeDate, static_cast<CDateTime::Status>(records.back().timeStatus));
    store.stopTimeText = RealTimeText(store.stopTime);
  }
  store.Assign(std::move(records));
  return recovered;
}
