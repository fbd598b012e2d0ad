/*
 * Builds file exceptions from a cause and an optional errno value. CauseOf sorts errno values into
 * causes, TextOf picks each cause's message, and Description makes the English text that what()
 * returns. Message formats the same cause's text again in the language asked for.
 */
#include "persistence/file_exception.h"

#include <cstring>

#include "base/utf16.h"
#include "persistence/archive_exception.h"
#include "text/ui_text.h"

namespace {

// Any errno value not listed, 0 included, becomes generic.
CFileException::Cause CauseOf(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return CFileException::Cause::fileNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
      return CFileException::Cause::accessDenied;
    case ENOSPC:
#ifdef EDQUOT
    // EDQUOT is not defined on every platform, so it joins diskFull only where it exists.
    case EDQUOT:
#endif
      return CFileException::Cause::diskFull;
    case EIO:
      return CFileException::Cause::hardIO;
    case EEXIST:
      return CFileException::Cause::exists;
    case EISDIR:
      return CFileException::Cause::isFolder;
    // A pipe without a reader, a device without its driver.
    case ENXIO:
    case ENODEV:
      return CFileException::Cause::notRegularFile;
    default:
      return CFileException::Cause::generic;
  }
}

TextId TextOf(CFileException::Cause cause) {
  using Cause = CFileException::Cause;
  switch (cause) {
    case Cause::generic:
      return TextId::fileError;
    case Cause::fileNotFound:
      return TextId::fileNotFound;
    case Cause::accessDenied:
      return TextId::fileAccessDenied;
    case Cause::diskFull:
      return TextId::diskFull;
    case Cause::hardIO:
      return TextId::hardwareError;
    case Cause::isFolder:
      return TextId::isFolder;
    case Cause::notRegularFile:
      return TextId::notRegularFile;
    case Cause::othersLink:
      return TextId::othersLink;
    case Cause::exists:
      return TextId::fileExists;
  }
  // Reached only by a value outside the enum, since the switch returns for every listed cause.
  return TextId::fileError;
}

std::string Description(CFileException::Cause cause, const std::filesystem::path& path, int systemError) {
  // With a system error, the description names the path and the system's own text; without one, as
  // for othersLink, it is the formatted English message.
  if (systemError != 0) return path.string() + ": " + std::strerror(systemError);
  return Utf16ToUtf8(FormatWithPath(TextOf(cause), path, Language::english));
}

}  // namespace

CFileException::CFileException(Cause cause, const std::filesystem::path& path, int systemError)
    : CException(Description(cause, path, systemError), path), cause_(cause), systemError_(systemError) {}

CFileException CFileException::FromErrno(const std::filesystem::path& path, int error) {
  return {CauseOf(error), path, error};
}

std::u16string CFileException::Message(Language language) const {
  return FormatWithPath(TextOf(cause_), path(), language);
}
