#include <windows.h>

#include <cstring>
#include <vector>

#include "persistence/file_error_win.h"
#include "persistence/journal_file.h"

namespace fs = std::filesystem;

namespace {

class WinJournalFile : public JournalFile {
 public:
  WinJournalFile(HANDLE handle, fs::path path) : handle_(handle), path_(std::move(path)) {}
  ~WinJournalFile() override { CloseHandle(handle_); }

  // The file pointer stays at the end: every write appends.
  void Append(const void* data, std::size_t size) override {
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
      const DWORD chunk = size > MAXDWORD ? MAXDWORD : static_cast<DWORD>(size);
      DWORD written = 0;
      if (!WriteFile(handle_, bytes, chunk, &written, nullptr)) throw LastFileError(path_);
      bytes += written;
      size -= written;
    }
  }
  void Sync() override {
    if (!FlushFileBuffers(handle_)) throw LastFileError(path_);
  }
  bool CutBack(std::uint64_t size) override {
    LARGE_INTEGER at{};
    at.QuadPart = static_cast<LONGLONG>(size);
    return SetFilePointerEx(handle_, at, nullptr, FILE_BEGIN) && SetEndOfFile(handle_);
  }

 private:
  HANDLE handle_;
  fs::path path_;
};

// A regular file of exactly `contents`, read from its start; the pointer
// is left at its end.
bool Holds(HANDLE handle, std::span<const std::uint8_t> contents) {
  BY_HANDLE_FILE_INFORMATION information{};
  if (!GetFileInformationByHandle(handle, &information) ||
      (information.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0 ||
      information.nFileSizeHigh != 0 || information.nFileSizeLow != contents.size()) {
    return false;
  }
  std::vector<std::uint8_t> held(contents.size());
  DWORD read = 0;
  return ReadFile(handle, held.data(), static_cast<DWORD>(held.size()), &read, nullptr) && read == held.size() &&
         std::memcmp(held.data(), contents.data(), held.size()) == 0;
}

}  // namespace

// No sharing for writing or deleting while the program holds it: the
// handle is the lock.
std::unique_ptr<JournalFile> JournalFile::Create(const fs::path& path) {
  const HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) throw LastFileError(path);
  return std::make_unique<WinJournalFile>(handle, path);
}

// Opening it without sharing its writing fails while another program
// holds it; once open, no other program takes it.
std::unique_ptr<JournalFile> JournalFile::TakeOver(const fs::path& path, std::span<const std::uint8_t> contents) {
  const HANDLE handle = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return nullptr;
  if (!Holds(handle, contents)) {
    CloseHandle(handle);
    return nullptr;
  }
  return std::make_unique<WinJournalFile>(handle, path);
}

// Refusing to share writing fails while a writer has the file open.
bool JournalFile::HeldByAnother(const fs::path& path) {
  const HANDLE handle =
      CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_SHARING_VIOLATION;
  CloseHandle(handle);
  return false;
}
