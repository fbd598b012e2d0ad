/*
 * Implements recover, which rebuilds a recording file from a recording journal. It takes the
 * output path from the second argument or by stripping the journal extension. It refuses when that
 * path exists or another holder still has the journal, then reads the journal and writes the
 * recovered settings, store and graph to a new file. The record count goes to standard output;
 * damage and lost records are reported on standard error.
 */
#include "cli/recover_command.h"

#include <filesystem>
#include <iostream>

#include "base/utf16.h"
#include "catalogue/catalogue.h"
#include "cli/help_command.h"
#include "persistence/ansi_code_page.h"
#include "persistence/archive_exception.h"
#include "persistence/exception.h"
#include "persistence/journal_file.h"
#include "recording/file/journal.h"
#include "recording/file/recording_file.h"

namespace {

int Usage(const std::string& problem) { return UsageError("recover", problem); }

// Prints with the program prefix and gives exit status 1.
int Fail(const std::string& message) {
  std::cerr << "rv7300s-cli: " << message << '\n';
  return 1;
}

}  // namespace

// The journal stays: it is the user's to remove once the file is checked.
int RecoverCommand(const std::vector<std::string>& args) {
  if (args.empty() || args.size() > 2) return Usage("recover takes a journal and the file to write");
  const std::string& journal = args[0];
  std::string out;
  if (args.size() == 2) {
    out = args[1];
  } else if (journal.size() > kJournalExtension.size() && journal.ends_with(kJournalExtension)) {
    out = journal.substr(0, journal.size() - kJournalExtension.size());
  } else {
    return Usage(journal + " does not end in " + std::string(kJournalExtension) + ": give the file to write");
  }
  const Language language = UserLanguage();
  SetCatalogueLanguage(language);
  std::error_code error;
  if (std::filesystem::exists(std::filesystem::symlink_status(out, error))) {
    return Fail(out + " exists; recover writes a new file only");
  }
  // Checked before reading, so a journal still being written by a run is left alone.
  if (JournalFile::HeldByAnother(journal)) {
    return Fail("a recording is still writing " + journal + "; it writes its own file when it ends");
  }
  RecoveredJournal recovered;
  try {
    recovered = ReadJournal(journal);
  } catch (const CException& failure) {
    // A file too big for memory says so; any other archive failure means the file is no journal.
    const auto* archiveFailure = dynamic_cast<const CArchiveException*>(&failure);
    // A memory failure falls through and shows the exception's own message.
    if (archiveFailure && archiveFailure->cause() != CArchiveException::Cause::noMemory) {
      return Fail(journal + " is no recording journal");
    }
    return Fail(Utf16ToUtf8(failure.Message(language)));
  }
  Recording& recording = recovered.recording;
  const std::int64_t records = recording.store.recordCount();
  // An undamaged journal with no records is a success that writes no file.
  if (records == 0 && !recovered.damaged) {
    // A run that ended before its first record: nothing was lost.
    std::cerr << "rv7300s-cli: " << journal << " holds no record: nothing was lost, and " << out << " is not written\n";
    std::cout << "records: 0\n";
    return 0;
  }
  // Damage with no whole record is a failure; the dropped count is added only when records were
  // lost.
  if (records == 0) {
    return Fail(journal + " is damaged before its first whole block" +
                (recovered.dropped > 0 ? ": its " + std::to_string(recovered.dropped) + " records are lost" : "") +
                "; " + out + " is not written");
  }
  try {
    // Never over a file that appeared meanwhile.
    WriteRecordingFile(out, {recording.settings, recording.store, recording.graph}, recording.store.recordModel,
                       ExistingFile::refuse);
  } catch (const CException& failure) {
    return Fail(Utf16ToUtf8(failure.Message(language)));
  }
  // Printed only once the write has succeeded.
  std::cout << "records: " << records << '\n';
  // Lost records are reported in preference to damage that cost none.
  if (recovered.dropped > 0) {
    std::cerr << "rv7300s-cli: " << journal << " is damaged: the " << recovered.dropped
              << " records after the damage are lost\n";
  } else if (recovered.damaged) {
    std::cerr << "rv7300s-cli: " << journal << " is damaged after its last whole block\n";
  }
  return 0;
}
