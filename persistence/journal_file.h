// The file a journal grows in: made anew (never over another file, never
// through a link), held locked by the one program that writes it, written
// only at its end, and synced to the disk on demand.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>

class JournalFile {
 public:
  virtual ~JournalFile() = default;
  // Appends all of `size` bytes; raises CFileException (a full disk).
  virtual void Append(const void* data, std::size_t size) = 0;
  // Writes what was appended through to the disk; raises CFileException.
  virtual void Sync() = 0;
  // Cuts the file back to its first `size` bytes, where the next append
  // goes (a block a failed write left half-written); false when it cannot.
  virtual bool CutBack(std::uint64_t size) = 0;

  // A new file at `path`; raises CFileException, of cause `exists` when
  // anything has the name.
  static std::unique_ptr<JournalFile> Create(const std::filesystem::path& path);
  // The journal at `path` when no program holds it and it holds exactly
  // `contents` (a journal left before anything was written to it): taken
  // and held as if made anew, its next append after `contents`.  Null
  // otherwise.
  static std::unique_ptr<JournalFile> TakeOver(const std::filesystem::path& path,
                                               std::span<const std::uint8_t> contents);
  // True while another program holds the journal at `path`: it is that
  // program's, not one left behind.
  static bool HeldByAnother(const std::filesystem::path& path);
};
