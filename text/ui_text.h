#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "text/language.h"
#include "text/text_id.h"

// The interface's texts in both languages, one table keyed by TextId.
// Views into static storage: they stay valid for the whole run.
struct UiText {
  std::u16string_view japanese;
  std::u16string_view english;
};
// The design's numbered texts come first (0-188), the program's own after them.
inline constexpr int kUiTextCount = 189;
static_assert(static_cast<int>(TextId::bufferOver) + 1 == kUiTextCount);
inline constexpr int kTextCount = static_cast<int>(TextId::englishChoice) + 1;
// The design's entry n (0-188); empty outside them.
const UiText& UiTextEntry(int n);
// `text` in `language`.
std::u16string_view Word(TextId text, Language language);
// `text` in `language` with "%1", "%2"... replaced by `values` in order.
std::u16string WordWith(TextId text, Language language, std::initializer_list<std::u16string_view> values);
