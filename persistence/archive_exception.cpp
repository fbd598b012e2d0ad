/*
 * Turns an archive failure's cause into a message text whose "%1" takes the file's path, or the
 * unnamed-file word when the path is empty. The constructor formats it once in English for what().
 * Message formats it again from the same cause and path, in the language asked for, on each call.
 */
#include "persistence/archive_exception.h"

#include "base/utf16.h"
#include "text/ui_text.h"

namespace {

TextId TextOf(CArchiveException::Cause cause) {
  using Cause = CArchiveException::Cause;
  switch (cause) {
    case Cause::readOnly:
      return TextId::writeWhileReading;
    case Cause::endOfFile:
      return TextId::readPastEnd;
    case Cause::writeOnly:
      return TextId::readWhileWriting;
    case Cause::noMemory:
      return TextId::noMemoryToRead;
    // generic, and any value outside the enum, share the plain archive error text.
    default:
      return TextId::archiveError;
  }
}

}  // namespace

std::u16string PathForMessage(const std::filesystem::path& path, Language language) {
  if (path.empty()) return std::u16string(Word(TextId::unnamedFile, language));
  return Utf8ToUtf16(path.string());
}

std::u16string FormatWithPath(TextId text, const std::filesystem::path& path, Language language) {
  return WordWith(text, language, {PathForMessage(path, language)});
}

CArchiveException::CArchiveException(Cause cause, const std::filesystem::path& path)
    : CException(Utf16ToUtf8(FormatWithPath(TextOf(cause), path, Language::english)), path), cause_(cause) {}

std::u16string CArchiveException::Message(Language language) const {
  return FormatWithPath(TextOf(cause_), path(), language);
}
