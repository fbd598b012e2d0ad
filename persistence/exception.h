// What a file operation raises: the file itself failed (CFileException) or
// it does not hold what the reader expects (CArchiveException).  A caller
// that only tells the user catches this one.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>

#include "text/language.h"

class CException : public std::runtime_error {
 public:
  [[nodiscard]] const std::filesystem::path& path() const { return path_; }
  // The text shown to the user.
  [[nodiscard]] virtual std::u16string Message(Language language) const = 0;

 protected:
  // `description`: the English text what() returns.
  CException(const std::string& description, std::filesystem::path path)
      : std::runtime_error(description), path_(std::move(path)) {}

 private:
  std::filesystem::path path_;
};
