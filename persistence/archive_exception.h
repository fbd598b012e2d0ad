// Failures of the archive's encoding: the file does not hold what the
// reader expects, or an archive is used against its direction.
#pragma once

#include <filesystem>
#include <string>

#include "persistence/exception.h"
#include "text/text_id.h"

class CArchiveException : public CException {
 public:
  // noMemory: a value the file declares does not fit in the memory there
  // is; the file may be hostile or the machine short of memory.
  enum class Cause { generic = 1, readOnly = 2, endOfFile = 3, writeOnly = 4, noMemory = 5 };

  CArchiveException(Cause cause, const std::filesystem::path& path);

  [[nodiscard]] Cause cause() const { return cause_; }
  [[nodiscard]] std::u16string Message(Language language) const override;

 private:
  Cause cause_;
};

// A path as shown in messages: the file's own name for it, or "an unnamed file".
std::u16string PathForMessage(const std::filesystem::path& path, Language language);
// `text` with its "%1" replaced by the path as shown in messages.
std::u16string FormatWithPath(TextId text, const std::filesystem::path& path, Language language);
