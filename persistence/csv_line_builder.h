// One CSV line built a field at a time: each field by the rule of
// csv_field.h, after the separator unless it is the line's first.
#pragma once

#include <string>
#include <string_view>

#include "persistence/csv_encoder.h"

class CsvLineBuilder {
 public:
  // The line stays UTF-16 (Text).
  explicit CsvLineBuilder(char16_t separator) : separator_(separator) {}
  // Each field goes into `encoder`'s code page as it comes (Bytes), so that
  // what the code page lacks is noted field by field.
  CsvLineBuilder(char16_t separator, CsvEncoder& encoder) : separator_(separator), encoder_(&encoder) {}

  CsvLineBuilder& operator<<(std::u16string_view field);

  [[nodiscard]] const std::u16string& Text() const { return text_; }
  std::string& Bytes() { return bytes_; }
  // Empties the line for the next one.
  void Clear();

 private:
  char16_t separator_;
  CsvEncoder* encoder_ = nullptr;
  std::u16string text_;
  std::string bytes_;
  bool first_ = true;
};
