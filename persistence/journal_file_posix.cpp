/*
 * Implements the journal file with POSIX descriptors and flock: an exclusive, non-blocking lock on
 * the open file marks a journal as held. Create makes the file with O_EXCL and locks it. TakeOver
 * reopens a left journal, locks it, and only then checks it. HeldByAnother probes with a shared
 * lock. O_APPEND sends every write to the end.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "persistence/file_exception.h"
#include "persistence/journal_file.h"

namespace fs = std::filesystem;

namespace {

constexpr mode_t kOwnerOnly = 0600;  // the readings are the user's

class PosixJournalFile : public JournalFile {
 public:
  PosixJournalFile(int descriptor, fs::path path) : descriptor_(descriptor), path_(std::move(path)) {}
  ~PosixJournalFile() override { close(descriptor_); }

  void Append(const void* data, std::size_t size) override {
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
      const ssize_t written = write(descriptor_, bytes, size);
      // A write interrupted by a signal before writing anything is retried; a short write moves on
      // and loops until every byte is out.
      if (written < 0 && errno == EINTR) continue;
      if (written < 0) throw CFileException::FromErrno(path_);
      bytes += written;
      size -= static_cast<std::size_t>(written);
    }
  }
  void Sync() override {
    if (fdatasync(descriptor_) != 0) throw CFileException::FromErrno(path_);
  }
  // (Opened for appending: the next write goes to the new end.)
  bool CutBack(std::uint64_t size) override { return ftruncate(descriptor_, static_cast<off_t>(size)) == 0; }

 private:
  int descriptor_;
  fs::path path_;
};

bool Lock(int descriptor) { return flock(descriptor, LOCK_EX | LOCK_NB) == 0; }

// The file open at `descriptor` is still the one at `path`.
bool StillAt(int descriptor, const fs::path& path) {
  struct stat open {};
  struct stat named {};
  return fstat(descriptor, &open) == 0 && lstat(path.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
         open.st_ino == named.st_ino;
}

bool Holds(int descriptor, std::span<const std::uint8_t> contents) {
  struct stat status {};
  if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != geteuid() ||
      static_cast<std::uint64_t>(status.st_size) != contents.size()) {
    return false;
  }
  std::vector<std::uint8_t> held(contents.size());
  return pread(descriptor, held.data(), held.size(), 0) == static_cast<ssize_t>(held.size()) &&
         std::memcmp(held.data(), contents.data(), held.size()) == 0;
}

}  // namespace

std::unique_ptr<JournalFile> JournalFile::Create(const fs::path& path) {
  // O_EXCL with O_NOFOLLOW fails on any existing name, a link included, and CauseOf makes the
  // resulting EEXIST the cause `exists`.
  const int descriptor =
      open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kOwnerOnly);
  if (descriptor < 0) throw CFileException::FromErrno(path);
  if (!Lock(descriptor)) {
    // errno is kept before close and unlink, which may change it; the file just made is removed so
    // that the name is free again.
    const int error = errno;
    close(descriptor);
    unlink(path.c_str());
    throw CFileException::FromErrno(path, error);
  }
  return std::make_unique<PosixJournalFile>(descriptor, path);
}

// Locked before it is looked at: a program that held it has ended, and
// no other takes it at the same time.
std::unique_ptr<JournalFile> JournalFile::TakeOver(const fs::path& path, std::span<const std::uint8_t> contents) {
  // O_NONBLOCK keeps the open from waiting on a pipe at the path; Holds then rejects anything that
  // is not a regular file.
  const int descriptor = open(path.c_str(), O_RDWR | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return nullptr;
  // The contents are checked only after the lock is won; StillAt then confirms that the path still
  // names the locked file and not one put there after the open.
  if (!Lock(descriptor) || !Holds(descriptor, contents) || !StillAt(descriptor, path)) {
    close(descriptor);
    return nullptr;
  }
  return std::make_unique<PosixJournalFile>(descriptor, path);
}

bool JournalFile::HeldByAnother(const fs::path& path) {
  // A pipe or a device is never opened (it could wait, or do something).
  struct stat status {};
  if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return false;
  const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return false;
  // Only a conflicting exclusive lock makes the shared attempt fail with EWOULDBLOCK; any other
  // failure counts as not held, and close releases a shared lock that was won.
  const bool held = flock(descriptor, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  close(descriptor);
  return held;
}
