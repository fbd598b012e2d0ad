// The recording journal: what it holds comes back whole; a journal cut
// anywhere, with a byte changed or with a state that does not read, gives
// back every whole block before the damage and counts the records after
// it; what is no journal or no file is refused at once, with no more
// memory than a block; an empty journal is no records and is taken over;
// a full disk or a read-only folder is told, and the file ends whole.
#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#endif

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/crc32.h"
#include "base/text_helpers.h"
#include "persistence/archive_exception.h"
#include "persistence/tests/scratch_folder.h"
#include "recording/file/journal.h"
#include "recording/tests/records.h"
#include "recording/time_texts.h"

namespace fs = std::filesystem;

namespace {

using Cause = CFileException::Cause;

MeterIdentity Meter() { return {201, 19200, 8, "23120815", "1.04"}; }

std::vector<std::uint8_t> Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& file, const std::vector<std::uint8_t>& bytes, std::size_t length) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(length));
}

std::vector<std::uint8_t> Magic() { return {kJournalMagic, kJournalMagic + sizeof kJournalMagic}; }

void PutU32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint32_t GetU32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value |= std::uint32_t{bytes[at + i]} << (8 * i);
  return value;
}

class JournalTest : public testing::Test {
 protected:
  // A record whose count tells its place, taken a second after the one before.
  void AppendOne() {
    const double second = 1.0 / 86400;
    store_.Append(MakeRecord(4, 15000 + static_cast<int>(store_.Size()), 1,
                             CDateTime(46366.375 + second * static_cast<double>(store_.Size()), CDateTime::valid)));
    store_.runCount = static_cast<std::int32_t>(store_.Size());
  }
  // Appends `count` records, reports them at once (one block), then
  // writes and syncs.
  void Block(RecordingJournal& journal, int count) {
    for (int i = 0; i < count; ++i) AppendOne();
    journal.Changed();
    journal.Flush();
  }
  static std::vector<std::int32_t> Counts(const RecordStore& store) {
    std::vector<std::int32_t> counts;
    for (std::size_t i = 0; i < store.Size(); ++i) counts.push_back(store.At(i).mainCount);
    return counts;
  }
  // A journal of three blocks, of 2, 3 and 4 records; the file's length
  // after each.
  std::vector<std::size_t> ThreeBlocks() {
    std::vector<std::size_t> blockEnds;
    RecordingJournal journal(file_, parts_, Meter);
    for (const int records : {2, 3, 4}) {
      Block(journal, records);
      blockEnds.push_back(fs::file_size(file_));
    }
    return blockEnds;
  }

  ScratchFolder folder_;
  fs::path file_ = folder_ / "recording.journal";
  Settings settings_;
  RecordStore store_;
  Graph graph_;
  RecordingParts parts_{settings_, store_, graph_};
};

TEST_F(JournalTest, WhatWasJournaledComesBack) {
  settings_.memoText = u"unattended run";
  {
    RecordingJournal journal(file_, parts_, Meter);
    Block(journal, 3);
    store_.RemoveLast();  // "clear last 1 data"
    journal.Changed();
    Block(journal, 2);
    store_.maxMainText = u"DCV 1.5004 V";
    journal.Changed();
    journal.Flush();
    EXPECT_FALSE(journal.Status().failed);
    EXPECT_EQ(journal.Status().records, 4);
  }  // ends as a crash would leave it: the file stays
  const RecoveredJournal recovered = ReadJournal(file_);
  EXPECT_EQ(recovered.dropped, 0);
  EXPECT_EQ(Counts(recovered.recording.store), Counts(store_));
  EXPECT_EQ(Counts(recovered.recording.store), (std::vector<std::int32_t>{15000, 15001, 15002, 15003}));
  EXPECT_EQ(recovered.recording.settings.memoText, u"unattended run");
  EXPECT_EQ(recovered.recording.store.recordSerial, u"23120815");
  EXPECT_EQ(recovered.recording.store.maxMainText, u"DCV 1.5004 V");
  EXPECT_EQ(recovered.recording.store.recordModel, 8);
}

TEST_F(JournalTest, SavingOrClearingEverythingRemovesIt) {
  RecordingJournal journal(file_, parts_, Meter);
  Block(journal, 2);
  EXPECT_TRUE(fs::exists(file_));
  journal.AllSaved();
  EXPECT_FALSE(fs::exists(file_));
  Block(journal, 1);  // the next unsaved record starts a new one, with every record
  EXPECT_EQ(ReadJournal(file_).recording.store.Size(), 3u);
}

// A run the user chose not to save is kept under another name, in place of
// the one kept before; a link planted there is replaced, not followed.
TEST_F(JournalTest, KeptAsTheLastDiscardedRunInPlaceOfThePreviousOne) {
  const fs::path kept = folder_ / "last-discarded-run.journal";
  const std::vector<std::uint8_t> victimBytes{'v', 'i', 'c', 't', 'i', 'm'};
  const fs::path victim = folder_ / "victim";
  WriteBytes(victim, victimBytes, victimBytes.size());
  std::error_code error;
  fs::create_symlink(victim, kept, error);
  RecordingJournal journal(file_, parts_, Meter);
  Block(journal, 2);
  AppendOne();
  journal.Changed();  // pending, not yet written: ending the journal writes it
  EXPECT_TRUE(journal.KeepAs(kept));
  EXPECT_FALSE(fs::exists(file_));
  EXPECT_FALSE(fs::is_symlink(kept));
  EXPECT_EQ(Bytes(victim), victimBytes);
  EXPECT_EQ(Counts(ReadJournal(kept).recording.store), (std::vector<std::int32_t>{15000, 15001, 15002}));

  store_.RemoveAll();
  Block(journal, 1);  // the next unsaved run has a journal of its own again
  EXPECT_TRUE(journal.KeepAs(kept));
  EXPECT_EQ(Counts(ReadJournal(kept).recording.store), (std::vector<std::int32_t>{15000}));
  EXPECT_FALSE(journal.KeepAs(kept)) << "no journal, nothing to keep";
  EXPECT_EQ(ReadJournal(kept).recording.store.Size(), 1u);
}

TEST_F(JournalTest, ANameTakenByAnotherFileOrALinkIsNotWrittenThrough) {
  const std::vector<std::uint8_t> kept{'k', 'e', 'e', 'p'};
  WriteBytes(file_, kept, kept.size());
  {
    RecordingJournal journal(file_, parts_, Meter);
    Block(journal, 1);
    EXPECT_TRUE(journal.Status().failed);
    ASSERT_TRUE(journal.Status().error);
    EXPECT_EQ(journal.Status().error->cause(), Cause::exists);
    try {
      journal.Begin();
      ADD_FAILURE() << "began over another file";
    } catch (const CFileException& error) {
      EXPECT_EQ(error.cause(), Cause::exists);
    }
    journal.Discard();  // not its file: it stays
  }
  EXPECT_EQ(Bytes(file_), kept);

  fs::remove(file_);
  const fs::path victim = folder_ / "victim";
  WriteBytes(victim, Magic(), sizeof kJournalMagic);  // even an empty journal's bytes
  std::error_code error;
  fs::create_symlink(victim, file_, error);
  if (error) GTEST_SKIP() << "this system makes no symbolic links here: " << error.message();
  RecordingJournal journal(file_, parts_, Meter);
  EXPECT_THROW(journal.Begin(), CFileException);
  Block(journal, 1);
  EXPECT_TRUE(journal.Failed());
  EXPECT_EQ(Bytes(victim), Magic());
}

TEST_F(JournalTest, ADamagedJournalGivesBackTheWholeBlocksBeforeTheDamage) {
  const std::vector<std::size_t> blockEnds = ThreeBlocks();
  const std::vector<std::uint8_t> whole = Bytes(file_);
  const fs::path damaged = folder_ / "damaged.journal";
  const std::size_t recordsBefore[] = {0, 2, 5, 9};
  auto wholeBlocks = [&](std::size_t length) {
    std::size_t blocks = 0;
    while (blocks < blockEnds.size() && blockEnds[blocks] <= length) ++blocks;
    return blocks;
  };
  // Cut at every length: the blocks that are whole come back.
  WriteBytes(damaged, whole, whole.size());
  for (std::size_t length = whole.size(); length-- > 0;) {
    fs::resize_file(damaged, length);
    if (length < sizeof kJournalMagic) {
      EXPECT_THROW(ReadJournal(damaged), CArchiveException) << "cut at " << length;
      continue;
    }
    const std::size_t blocks = wholeBlocks(length);
    const RecoveredJournal recovered = ReadJournal(damaged);
    EXPECT_EQ(recovered.recording.store.Size(), recordsBefore[blocks]) << "cut at " << length;
    EXPECT_LE(recovered.dropped, static_cast<std::int64_t>(9 - recordsBefore[blocks])) << "cut at " << length;
    const bool atABlocksEnd = length == sizeof kJournalMagic || (blocks > 0 && blockEnds[blocks - 1] == length);
    EXPECT_EQ(recovered.damaged, !atABlocksEnd) << "cut at " << length;
  }
  // A changed byte in the second block: the first comes back, the seven
  // records of the second and third are counted as dropped.
  std::vector<std::uint8_t> flipped = whole;
  flipped[blockEnds[0] + 20] ^= 0x01;
  WriteBytes(damaged, flipped, flipped.size());
  const RecoveredJournal recovered = ReadJournal(damaged);
  EXPECT_EQ(recovered.recording.store.Size(), 2u);
  EXPECT_EQ(recovered.dropped, 7);
}

// Blocks whose checksums match what was written, but whose states are no
// recording's (the signature spoilt, then the checksum made anew): the
// recording is the last block whose state reads, with the blocks before
// it; the state of a block before that one is not the recording's and
// does not matter.
TEST_F(JournalTest, TheLastBlockWhoseStateReadsIsTheRecording) {
  const std::vector<std::size_t> blockEnds = ThreeBlocks();
  const std::vector<std::uint8_t> whole = Bytes(file_);
  const struct {
    std::vector<std::size_t> spoilt;
    std::size_t back;
    std::int64_t dropped;
  } kCases[] = {{{2}, 5, 4}, {{1, 2}, 2, 7}, {{0, 1, 2}, 0, 9}, {{1}, 9, 0}, {{0, 2}, 5, 4}};
  for (const auto& c : kCases) {
    std::vector<std::uint8_t> bytes = whole;
    for (const std::size_t block : c.spoilt) {
      const std::size_t start = block == 0 ? sizeof kJournalMagic : blockEnds[block - 1];
      const std::uint32_t size = GetU32(bytes, start);
      const std::size_t payload = start + 4;
      const std::size_t records = GetU32(bytes, payload + 4);
      const std::size_t state = payload + 8 + records * sizeof(_RECORD_DATA) + 4;
      bytes[state + 4] ^= 0x20;  // the first letter of the signature, after its marker and length
      PutU32(bytes, payload + size, Crc32(&bytes[payload], size));
    }
    const fs::path damaged = folder_ / "state.journal";
    WriteBytes(damaged, bytes, bytes.size());
    const RecoveredJournal recovered = ReadJournal(damaged);
    const std::string which = testing::PrintToString(c.spoilt);
    EXPECT_EQ(recovered.recording.store.Size(), c.back) << which;
    EXPECT_EQ(recovered.dropped, c.dropped) << which;
    EXPECT_EQ(recovered.damaged, c.dropped > 0) << which;
    if (c.back > 0) {
      EXPECT_EQ(recovered.recording.store.recordSerial, u"23120815") << which;
    }
  }
}

TEST_F(JournalTest, WhatIsNoJournalOrNoFileIsRefusedAtOnce) {
  WriteBytes(file_, {'Q', 'u', 'o', 'r', 'v', 'i', 'a', '!', 0, 0}, 10);
  EXPECT_THROW(ReadJournal(file_), CArchiveException);
  EXPECT_THROW(ReadJournal(folder_.path()), CFileException);
  // A link to a journal is read through.
  fs::remove(file_);
  ThreeBlocks();
  const fs::path link = folder_ / "link.journal";
  std::error_code error;
  fs::create_symlink(file_, link, error);
  if (error) GTEST_SKIP() << "this system makes no symbolic links here: " << error.message();
  EXPECT_EQ(ReadJournal(link).recording.store.Size(), 9u);
#ifdef _WIN32
  GTEST_SKIP() << "Windows has no named pipes in its file system";
#else
  // A pipe is never waited on, named directly or by a link.
  const fs::path pipe = folder_ / "pipe.journal";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_THROW(ReadJournal(pipe), CFileException);
  fs::remove(link);
  fs::create_symlink(pipe, link);
  EXPECT_THROW(ReadJournal(link), CFileException);
#endif
}

// A length beyond what a block can be, or beyond the file, allocates
// nothing for it: a journal of a declared 512 MiB block (a file with a
// hole) is read with no more memory than a few blocks.
TEST_F(JournalTest, HugeDeclaredLengthsTakeNoMemory) {
  for (const std::uint32_t length : {0xFFFFFFFFu, 0x7FFFFFFFu, 0x10000000u, 12u, 0u}) {
    std::vector<std::uint8_t> bytes = Magic();
    bytes.resize(bytes.size() + 16);
    PutU32(bytes, sizeof kJournalMagic, length);
    PutU32(bytes, sizeof kJournalMagic + 8, 0xFFFFFFFFu);  // records that follow
    WriteBytes(file_, bytes, bytes.size());
    const RecoveredJournal recovered = ReadJournal(file_);
    EXPECT_EQ(recovered.recording.store.Size(), 0u) << length;
    EXPECT_TRUE(recovered.damaged) << length;
  }
  constexpr std::uint32_t kDeclared = 512u << 20;
  std::vector<std::uint8_t> bytes = Magic();
  bytes.resize(bytes.size() + 4);
  PutU32(bytes, sizeof kJournalMagic, kDeclared);
  WriteBytes(file_, bytes, bytes.size());
  fs::resize_file(file_, bytes.size() + kDeclared + 4);
#ifdef _WIN32
  EXPECT_EQ(ReadJournal(file_).recording.store.Size(), 0u);
  GTEST_SKIP() << "the process's peak memory is measured with getrusage, which Windows lacks";
#else
  rusage before{};
  rusage after{};
  getrusage(RUSAGE_SELF, &before);
  const RecoveredJournal recovered = ReadJournal(file_);
  getrusage(RUSAGE_SELF, &after);
  EXPECT_EQ(recovered.recording.store.Size(), 0u);
  EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 64 * 1024) << "kB more at most";
#endif
}

// A run ended before its first record leaves the signature alone: no
// records, nothing lost, and the next run takes the file over, unless a
// program holds it or it holds records.
TEST_F(JournalTest, AnEmptyJournalIsNoRecordsAndIsTakenOver) {
  WriteBytes(file_, Magic(), sizeof kJournalMagic);
  const RecoveredJournal empty = ReadJournal(file_);
  EXPECT_EQ(empty.recording.store.Size(), 0u);
  EXPECT_EQ(empty.dropped, 0);
  EXPECT_FALSE(empty.damaged);
  {
    RecordingJournal journal(file_, parts_, Meter);
    journal.Begin();
    RecordingJournal second(file_, parts_, Meter);
    EXPECT_THROW(second.Begin(), CFileException);
    EXPECT_TRUE(JournalFile::HeldByAnother(file_));
    Block(journal, 2);
  }
  EXPECT_EQ(Counts(ReadJournal(file_).recording.store), (std::vector<std::int32_t>{15000, 15001}));
  const std::vector<std::uint8_t> left = Bytes(file_);
  RecordingJournal journal(file_, parts_, Meter);
  EXPECT_THROW(journal.Begin(), CFileException);
  EXPECT_EQ(Bytes(file_), left);
}

// The state of a run in progress still carries the stop of the run before
// it: a run that never stopped ends at its last record instead.
TEST_F(JournalTest, ARunThatNeverStoppedEndsAtItsLastRecord) {
  const CDateTime earlierStop(46366.25, CDateTime::valid);
  struct Case {
    const char* what;
    CDateTime runStart;
    bool stoppedAfter;
  };
  for (const Case& c : {Case{"a run under way", CDateTime(46366.375, CDateTime::valid), false},
                        Case{"a stopped run", CDateTime(46366.375, CDateTime::valid), true}}) {
    fs::remove(file_);
    store_.RemoveAll();
    store_.stopTime = earlierStop;
    store_.stopTimeText = RealTimeText(earlierStop);
    store_.runStartTime = c.runStart;
    store_.startTimeText = RealTimeText(c.runStart);
    {
      RecordingJournal journal(file_, parts_, Meter);
      Block(journal, 3);
      if (c.stoppedAfter) {
        store_.stopTime = CDateTime(store_.At(2).timeDate + 1.0 / 86400, CDateTime::valid);
        store_.stopTimeText = RealTimeText(store_.stopTime);
        journal.Changed();
      }
    }
    const RecordStore& recovered = ReadJournal(file_).recording.store;
    const double expected = c.stoppedAfter ? store_.stopTime.date() : store_.At(2).timeDate;
    EXPECT_DOUBLE_EQ(recovered.stopTime.date(), expected) << c.what;
    EXPECT_EQ(recovered.stopTimeText, RealTimeText(recovered.stopTime)) << c.what;
    EXPECT_GE(recovered.stopTime.date(), recovered.runStartTime.date()) << c.what;
  }
}

// A journal that cannot be made is refused before the run; one the disk
// fills is told once, and the file ends with its last whole block, which
// is what the journal says it holds.
TEST_F(JournalTest, AFullDiskOrAReadOnlyFolderIsToldAndTheFileEndsWhole) {
#ifdef _WIN32
  GTEST_SKIP() << "a small disk is a file system mounted for the test, which is Linux's";
#else
  {
    SmallDisk readOnly(folder_ / "ro", std::size_t{64} * 1024, true);
    if (!readOnly.mounted()) GTEST_SKIP() << "mounting a file system needs a privilege this test lacks";
    RecordingJournal journal(folder_ / "ro" / "recording.journal", parts_, Meter);
    try {
      journal.Begin();
      ADD_FAILURE() << "began in a read-only folder";
    } catch (const CFileException& error) {
      EXPECT_EQ(error.cause(), Cause::accessDenied);
    }
  }
  SmallDisk disk(folder_ / "disk", std::size_t{64} * 1024);
  const fs::path file = folder_ / "disk" / "recording.journal";
  disk.Fill();
  {
    RecordingJournal journal(file, parts_, Meter);
    try {
      journal.Begin();
      ADD_FAILURE() << "began on a full disk";
    } catch (const CFileException& error) {
      EXPECT_EQ(error.cause(), Cause::diskFull);
    }
    EXPECT_FALSE(fs::exists(file));
  }
  fs::remove(folder_ / "disk" / "filler");

  RecordingJournal journal(file, parts_, Meter);
  int told = 0;
  journal.OnFailure([&] { ++told; });
  journal.Begin();
  for (int i = 0; i < 1000 && !journal.Failed(); ++i) Block(journal, 1);
  Block(journal, 1);
  const JournalStatus status = journal.Status();
  ASSERT_TRUE(status.failed);
  ASSERT_TRUE(status.error);
  EXPECT_EQ(status.error->cause(), Cause::diskFull);
  EXPECT_EQ(told, 1);
  EXPECT_GT(status.records, 0);
  EXPECT_LT(status.records, static_cast<std::int64_t>(store_.Size()));
  const RecoveredJournal recovered = ReadJournal(file);
  EXPECT_EQ(static_cast<std::int64_t>(recovered.recording.store.Size()), status.records);
  EXPECT_FALSE(recovered.damaged) << "the failed write left part of a block";
  EXPECT_NE(
      JournalFailureMessage(status, Language::english).find(u"It holds " + NumberText(status.records) + u" records"),
      std::u16string::npos);
#endif
}

}  // namespace
