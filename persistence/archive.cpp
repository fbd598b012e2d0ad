/*
 * Moves bytes between the typed operators and an ArchiveFile through one buffer. When storing,
 * values collect in the buffer and go out when it fills or at Close; when loading, the buffer is
 * refilled from the file as reads drain it. Each number is written as its raw in-memory bytes,
 * which the asserts below tie to little-endian order and 8-byte doubles. A text carries a length
 * prefix whose all-ones values announce a wider length, and a marker tells UTF-16 texts from old
 * 1-byte ones, which are decoded through the archive's code page. Failures throw CArchiveException
 * with the file's path.
 */
#include "persistence/archive.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

#include "persistence/ansi_code_page.h"

static_assert(std::endian::native == std::endian::little, "the files are little-endian; add byte swapping");
static_assert(sizeof(double) == 8);

CArchive::CArchive(ArchiveFile& file, Mode mode, std::size_t bufferSize)
    : file_(file), mode_(mode), ansiCodePage_(AnsiCodePage()), buffer_(std::max<std::size_t>(bufferSize, 16)) {}

void CArchive::Fail(CArchiveException::Cause cause) const { throw CArchiveException(cause, file_.Path()); }

void CArchive::CheckStoring() const {
  if (!IsStoring()) Fail(CArchiveException::Cause::readOnly);
}

void CArchive::CheckLoading() const {
  if (IsStoring()) Fail(CArchiveException::Cause::writeOnly);
}

// Meaningful when loading: the unread buffered bytes plus what the file still holds.
std::uint64_t CArchive::BytesLeft() const { return (end_ - begin_) + file_.Remaining(); }

void CArchive::Write(const void* data, std::size_t size) {
  CheckStoring();
  // Flushing first keeps the bytes in order, even when a large block then bypasses the buffer.
  if (end_ + size > buffer_.size()) {
    file_.Write(buffer_.data(), end_);
    end_ = 0;
  }
  // E.g. with a 16-byte buffer, a 20-byte write flushes whatever waits and then goes straight to
  // the file, while a 10-byte write is copied in.
  if (size >= buffer_.size()) {
    file_.Write(data, size);  // large blocks go straight through
    return;
  }
  std::memcpy(buffer_.data() + end_, data, size);
  end_ += size;
}

void CArchive::Read(void* data, std::size_t size) {
  CheckLoading();
  auto* out = static_cast<std::uint8_t*>(data);
  // Buffered bytes are handed out first; only the rest comes from the file.
  const std::size_t buffered = std::min(size, end_ - begin_);
  std::memcpy(out, buffer_.data() + begin_, buffered);
  begin_ += buffered;
  out += buffered;
  size -= buffered;
  if (size == 0) return;
  // A rest at least as large as the buffer is read straight into the caller's memory.
  if (size >= buffer_.size()) {
    if (file_.Read(out, size) != size) Fail(CArchiveException::Cause::endOfFile);
    return;
  }
  begin_ = 0;
  end_ = file_.Read(buffer_.data(), buffer_.size());
  // On a short file the buffer is marked used up before throwing, so these bytes are not handed
  // out again; the output then holds only part of the value.
  if (end_ < size) {
    begin_ = end_;
    Fail(CArchiveException::Cause::endOfFile);
  }
  std::memcpy(out, buffer_.data(), size);
  // Bytes beyond `size` stay buffered for the next read.
  begin_ = size;
}

void CArchive::Close() {
  // Only storing has anything waiting; loading leaves the buffer as it is.
  if (IsStoring() && end_ > 0) {
    file_.Write(buffer_.data(), end_);
    end_ = 0;
  }
}

template <typename T>
void CArchive::Put(T value) {
  Write(&value, sizeof value);
}

template <typename T>
T CArchive::Take() {
  T value;
  Read(&value, sizeof value);
  return value;
}

CArchive& CArchive::operator<<(std::uint8_t value) {
  Put(value);
  return *this;
}
CArchive& CArchive::operator<<(std::uint16_t value) {
  Put(value);
  return *this;
}
CArchive& CArchive::operator<<(std::int32_t value) {
  Put(value);
  return *this;
}
CArchive& CArchive::operator<<(std::uint32_t value) {
  Put(value);
  return *this;
}
CArchive& CArchive::operator<<(std::uint64_t value) {
  Put(value);
  return *this;
}
CArchive& CArchive::operator<<(bool value) {
  // Four bytes, 0 or 1; reading treats any nonzero value as true.
  Put<std::int32_t>(value ? 1 : 0);
  return *this;
}
CArchive& CArchive::operator<<(double value) {
  Put(value);
  return *this;
}

CArchive& CArchive::operator<<(const ArchiveRect& value) {
  // 16 bytes in the order left, top, right, bottom, read back in that order below.
  const std::int32_t sides[4] = {value.left, value.top, value.right, value.bottom};
  Write(sides, sizeof sides);
  return *this;
}

CArchive& CArchive::operator<<(const CDateTime& value) {
  // The status as a 32-bit value, then the date; the reader takes them in this order.
  return *this << static_cast<std::int32_t>(value.status()) << value.date();
}

CArchive& CArchive::operator>>(std::uint8_t& value) {
  value = Take<std::uint8_t>();
  return *this;
}
CArchive& CArchive::operator>>(std::uint16_t& value) {
  value = Take<std::uint16_t>();
  return *this;
}
CArchive& CArchive::operator>>(std::int32_t& value) {
  value = Take<std::int32_t>();
  return *this;
}
CArchive& CArchive::operator>>(std::uint32_t& value) {
  value = Take<std::uint32_t>();
  return *this;
}
CArchive& CArchive::operator>>(std::uint64_t& value) {
  value = Take<std::uint64_t>();
  return *this;
}
CArchive& CArchive::operator>>(bool& value) {
  value = Take<std::int32_t>() != 0;
  return *this;
}
CArchive& CArchive::operator>>(double& value) {
  value = Take<double>();
  return *this;
}

CArchive& CArchive::operator>>(ArchiveRect& value) {
  std::int32_t sides[4];
  Read(sides, sizeof sides);
  value = {sides[0], sides[1], sides[2], sides[3]};
  return *this;
}

CArchive& CArchive::operator>>(CDateTime& value) {
  const auto status = Take<std::int32_t>();
  const auto date = Take<double>();
  value = CDateTime(date, static_cast<CDateTime::Status>(status));
  return *this;
}

// Text: the Unicode marker FF FE FF, a length in code units in the shortest
// form that cannot be mistaken for a marker, then UTF-16LE.
CArchive& CArchive::operator<<(const std::u16string& value) {
  const std::uint64_t length = value.size();
  *this << std::uint8_t{0xFF} << std::uint16_t{0xFFFE};
  // E.g. 5 units give FF FE FF 05, and 300 units give FF FE FF FF 2C 01. At each width the
  // reserved values (0xFF, 0xFFFE and 0xFFFF, 0xFFFFFFFF) announce the next form, so they are
  // never lengths themselves.
  if (length < 0xFF) {
    *this << static_cast<std::uint8_t>(length);
  } else {
    *this << std::uint8_t{0xFF};
    if (length < 0xFFFE) {
      *this << static_cast<std::uint16_t>(length);
    } else {
      *this << std::uint16_t{0xFFFF};
      if (length < 0xFFFFFFFF) {
        *this << static_cast<std::uint32_t>(length);
      } else {
        *this << std::uint32_t{0xFFFFFFFF} << length;
      }
    }
  }
  Write(value.data(), value.size() * sizeof(char16_t));
  return *this;
}

CArchive& CArchive::operator>>(std::u16string& value) {
  CheckLoading();
  // An old text starts directly with its length: 05 means 5 bytes, and FF 2C 01 means 300. Only FF
  // followed by the word 0xFFFE switches to UTF-16 and restarts the length.
  std::size_t unitSize = 1;
  std::uint64_t length = Take<std::uint8_t>();
  if (length == 0xFF) {
    auto word = Take<std::uint16_t>();
    if (word == 0xFFFE) {  // the Unicode marker, recognised once
      unitSize = 2;
      length = Take<std::uint8_t>();
      if (length == 0xFF) word = Take<std::uint16_t>();
    }
    if (length == 0xFF) {
      length = word;
      if (word == 0xFFFF) {
        length = Take<std::uint32_t>();
        if (length == 0xFFFFFFFF) {
          length = Take<std::uint64_t>();
          // Lengths above 0x7FFFFFFF in the 64-bit form are refused with the generic cause.
          if (length > 0x7FFFFFFF) Fail(CArchiveException::Cause::generic);
        }
      }
    }
  }
  // Refuse a length the file cannot hold before making room for it.
  if (length * unitSize > BytesLeft()) {
    // E.g. 1,000,000 declared UTF-16 units with 100 bytes left fail here, before 2 MB are
    // allocated; the buffered bytes are dropped, as Read does on a short file.
    begin_ = end_;
    Fail(CArchiveException::Cause::endOfFile);
  }
  // The room is the text's own and no more; where even that is not there,
  // the file is refused like any other it cannot be read from.
  try {
    value = unitSize == 2 ? ReadUnicodeText(length) : ReadAnsiText(length);
  } catch (const std::bad_alloc&) {
    Fail(CArchiveException::Cause::noMemory);
  }
  return *this;
}

std::u16string CArchive::ReadUnicodeText(std::uint64_t length) {
  std::u16string text(static_cast<std::size_t>(length), u'\0');
  // The file's UTF-16LE bytes are copied straight into the string, which the little-endian assert
  // makes match the host's char16_t.
  Read(text.data(), text.size() * 2);
  return text;
}

// Converted a buffer at a time straight into the UTF-16 text: a byte never
// gives more than one code unit, so the room made at first is enough.
std::u16string CArchive::ReadAnsiText(std::uint64_t length) {
  std::u16string text;
  text.reserve(static_cast<std::size_t>(length));
  // A fresh decoder for each text, so a character left incomplete cannot carry into the next text.
  AnsiDecoder decoder(ansiCodePage_);
  char piece[kBufferSize];
  while (length > 0) {
    const std::size_t size = static_cast<std::size_t>(std::min<std::uint64_t>(length, sizeof piece));
    Read(piece, size);
    length -= size;
    // `last` is true only for the final piece, so a character split between pieces is joined,
    // while one cut off at the text's end becomes U+FFFD.
    decoder.Decode(std::string_view(piece, size), length == 0, text);
  }
  return text;
}
