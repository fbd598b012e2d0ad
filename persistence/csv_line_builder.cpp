/*
 * Sends each field either into UTF-16 text or, with an encoder, into code-page bytes; first_ keeps
 * the separator off the first field until Clear.
 */
#include "persistence/csv_line_builder.h"

#include "persistence/csv_field.h"

CsvLineBuilder& CsvLineBuilder::operator<<(std::u16string_view field) {
  if (encoder_) {
    encoder_->AppendField(bytes_, field, separator_, first_);
  } else {
    AppendCsvField(text_, field, separator_, first_);
  }
  first_ = false;
  return *this;
}

void CsvLineBuilder::Clear() {
  text_.clear();
  bytes_.clear();
  first_ = true;
}
