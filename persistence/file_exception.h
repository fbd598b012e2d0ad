// Failures of a file itself: it cannot be opened, read or written.
#pragma once

#include <cerrno>
#include <filesystem>
#include <string>

#include "persistence/exception.h"

class CFileException : public CException {
 public:
  // isFolder, notRegularFile: the path names something else than a file
  // that can be read or replaced; othersLink: a link of another user that
  // a save does not follow; exists: a save of a new file found the name
  // taken.
  enum class Cause {
    generic,
    fileNotFound,
    accessDenied,
    diskFull,
    hardIO,
    isFolder,
    notRegularFile,
    othersLink,
    exists
  };

  // `systemError`: the errno value, or 0 where no system call failed.
  CFileException(Cause cause, const std::filesystem::path& path, int systemError);
  // From an errno value after a failed call on `path`.
  static CFileException FromErrno(const std::filesystem::path& path, int error = errno);

  [[nodiscard]] Cause cause() const { return cause_; }
  [[nodiscard]] int systemError() const { return systemError_; }
  [[nodiscard]] std::u16string Message(Language language) const override;

 private:
  Cause cause_;
  int systemError_;
};
