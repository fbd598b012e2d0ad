// The recording journal: while a recording holds records that are not
// saved, each record also goes into a journal file of our own as it is
// taken (a write, by a thread of the journal's own), synced to the disk at
// least once a second, so that a crash or a kill loses no more than the
// record being taken, and a power cut no more than the last second.  Each
// block carries the records since the one before (after dropping any
// newest records that were cleared) and the recording's state after them,
// as a recording file without records would hold it, under one checksum:
// a torn last write is found and dropped whole.  The format is described
// in docs/journal-format.md.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "link/identification.h"
#include "persistence/file_exception.h"
#include "persistence/journal_file.h"
#include "persistence/settings.h"
#include "recording/file/recording_file.h"
#include "recording/recording_engine.h"
#include "text/language.h"

inline constexpr char kJournalMagic[8] = {'Q', 'R', 'V', 'J', 'R', 'N', 'L', '1'};
inline constexpr std::string_view kJournalExtension = ".journal";
// The window's journal, in the settings folder.
inline constexpr const char* kJournalFileName = "recording.journal";
// The most records a journal gives back: those of a run of the largest
// data count.  A reader holds no more than these and one block.
inline constexpr std::size_t kMostJournalRecords = kMostRecords;

// What the journal file holds, for the messages of its owner.
struct JournalStatus {
  bool failed = false;                  // a write or a sync failed: later records are only in memory
  std::int64_t records = 0;             // the records the file holds (what recovering it gives back)
  std::optional<CFileException> error;  // why it failed
};

// The message of a failed journal, in the interface language.
std::u16string JournalFailureMessage(const JournalStatus& status, Language language);

// Keeps the journal of the recording it is given (the window's, or the
// command line's) in step with it: the engine reports each change, the
// journal is made with the first unsaved record (or at Begin) and goes
// when everything is saved or cleared.  Called on the recording's own
// thread; a thread of the journal's own writes and syncs the blocks.
class RecordingJournal : public UnsavedRecords {
 public:
  // `meter`: the connected meter, whose identity the state carries as a
  // saved recording would.
  RecordingJournal(std::filesystem::path file, RecordingParts recording, std::function<MeterIdentity()> meter);
  ~RecordingJournal() override;  // writes what is pending; the file stays

  // Makes the journal now, before any record, written and synced (the
  // command line so claims its file's name at its start); a journal that
  // no program holds and that holds nothing yet is taken over.  Raises
  // CFileException (of cause `exists` when the name is another's).
  void Begin();
  void Changed() override;
  void AllSaved() override;

  // Writes what is pending and syncs it (a clean end keeps nothing pending).
  void Flush();
  // Ends the journal and removes its file (the user chose not to keep it).
  void Discard();
  // Ends the journal and renames its file to `kept`, over a file of that
  // name; false when there was no file or it could not be renamed.
  bool KeepAs(const std::filesystem::path& kept);
  const std::filesystem::path& File() const { return file_; }
  JournalStatus Status() const;
  // A write or sync failed (a full disk): the recording goes on in memory.
  bool Failed() const { return Status().failed; }
  // `told` runs once when a write or a sync fails, on the thread that
  // found it (mostly the journal's own, which it may ask Status() but not
  // call otherwise): the window shows JournalFailureMessage.
  void OnFailure(std::function<void()> told);

 private:
  using Clock = std::chrono::steady_clock;
  struct Pending {
    std::uint32_t dropped = 0;
    std::vector<_RECORD_DATA> records;
    std::vector<std::uint8_t> state;
  };
  std::unique_ptr<JournalFile> MakeFile();
  void Start(std::unique_ptr<JournalFile> out);
  void Open();
  void Close();
  // Closes the journal and forgets a failure; true when it had a file.
  bool End();
  void Run();
  void WritePending(bool syncNow);
  bool WriteBlock(const Pending& block);
  void SyncFile();
  void Fail(const CFileException& error);
  std::vector<std::uint8_t> StateImage();

  const std::filesystem::path file_;
  RecordingParts recording_;
  std::function<MeterIdentity()> meter_;
  std::size_t journaled_ = 0;  // the store's records the journal holds or will

  mutable std::mutex mutex_;  // what follows, but for the file's writing
  std::mutex writing_;        // the file, written by one thread at a time
  std::condition_variable wake_;
  std::unique_ptr<JournalFile> out_;
  Pending pending_;
  bool dirty_ = false;
  bool stop_ = false;
  std::uint64_t wholeSize_ = 0;      // the file's bytes up to the end of its last whole block
  std::int64_t writtenRecords_ = 0;  // records of the blocks written
  std::int64_t syncedRecords_ = 0;   // records of the blocks synced
  bool unsynced_ = false;            // blocks written since the last sync
  Clock::time_point lastSync_;
  std::optional<CFileException> error_;  // set: the journal failed
  std::function<void()> told_;
  std::thread writer_;
};

// What a journal held.
struct RecoveredJournal {
  Recording recording;       // its records and its state after them
  std::int64_t dropped = 0;  // records of blocks that were torn or damaged
  bool damaged = false;      // it goes on after its last whole block (torn, or damaged)
};

// Reads a journal a block at a time; raises CFileException for a file that
// cannot be read, CArchiveException for one that is no journal.  A journal
// with no whole block gives no records.
RecoveredJournal ReadJournal(const std::filesystem::path& file);
