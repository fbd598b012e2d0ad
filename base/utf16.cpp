/*
 * Converts text between UTF-8 and UTF-16 and never fails: each malformed sequence, lone surrogate
 * or out-of-range value becomes U+FFFD, so any byte string yields some text. Utf8ToUtf16 walks the
 * input through DecodeUtf8, which advances a shared index by the bytes it consumed, and splits
 * code points above U+FFFF into surrogate pairs. Utf16ToUtf8 joins valid pairs back before
 * encoding. AsciiToUtf16 widens bytes one to one, and CharacterUnits tells a caller stepping
 * through UTF-16 whether a character takes one unit or two.
 */
#include "base/utf16.h"

#include <cstdint>

namespace {
constexpr char32_t kReplacement = 0xFFFD;

// Decodes one UTF-8 sequence at `at`; malformed input gives U+FFFD.
char32_t DecodeUtf8(std::string_view text, std::size_t& at) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  const std::uint8_t lead = byte(at++);
  // A byte below 0x80 is its own code point and consumes one byte.
  if (lead < 0x80) return lead;
  int extra;
  char32_t code;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    code = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    code = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    code = lead & 0x07;
  } else {
    // A stray continuation byte (10xxxxxx) or a lead of 0xF8 and above consumes just that byte.
    return kReplacement;
  }
  for (int i = 0; i < extra; ++i) {
    // On a bad or missing continuation byte `at` is left on it, so that byte is decoded again as
    // the next lead and only the bytes before it are replaced.
    if (at >= text.size() || (byte(at) & 0xC0) != 0x80) return kReplacement;
    code = (code << 6) | (byte(at++) & 0x3F);
  }
  // Overlong forms are refused: C0 80 decodes to 0 with one extra byte, below 0x80, so it gives
  // U+FFFD.
  static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
  if (code < kSmallest[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return kReplacement;
  return code;
}
}  // namespace

std::u16string Utf8ToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const char32_t code = DecodeUtf8(text, at);
    if (code < 0x10000) {
      out.push_back(static_cast<char16_t>(code));
    } else {
      // U+1F600: 0x1F600 - 0x10000 = 0xF600; its top ten bits 0x3D give 0xD83D, its low ten bits
      // 0x200 give 0xDE00.
      out.push_back(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
    }
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t code = text[i];
    if (code >= 0xD800 && code <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      code = 0x10000 + ((code - 0xD800) << 10) + (text[++i] - 0xDC00);
    } else if (code >= 0xD800 && code <= 0xDFFF) {
      code = kReplacement;
    }
    if (code < 0x80) {
      out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (code >> 6)));
      out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (code >> 12)));
      out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (code >> 18)));
      out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
  }
  return out;
}

std::u16string AsciiToUtf16(std::string_view ascii) {
  std::u16string text;
  text.reserve(ascii.size());
  // Through unsigned char, bytes above 0x7F become U+0080 to U+00FF instead of negative values.
  for (const char c : ascii) text.push_back(static_cast<unsigned char>(c));
  return text;
}

std::size_t CharacterUnits(std::u16string_view text, std::size_t at) {
  const auto high = [](char16_t unit) { return unit >= 0xD800 && unit < 0xDC00; };
  const auto low = [](char16_t unit) { return unit >= 0xDC00 && unit < 0xE000; };
  // Gives 1 at the last unit or past the end without reading a pair.
  return at + 1 < text.size() && high(text[at]) && low(text[at + 1]) ? 2 : 1;
}
