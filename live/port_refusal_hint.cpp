/*
 * Builds the refusal hint: busy with a known holder uses portBusyBy, busy without one portBusy,
 * any other refusal portDenied; %1, %2 and %3 take device, port number and holder wherever the
 * chosen text uses them.
 */
#include "live/port_refusal_hint.h"

#include "base/text_helpers.h"
#include "base/utf16.h"
#include "text/ui_text.h"

std::u16string PortRefusalHint(const RefusedPort& refused, Language language) {
  TextId text = TextId::portDenied;
  if (refused.refusal == PortRefusal::busy) {
    text = refused.holder.empty() ? TextId::portBusy : TextId::portBusyBy;
  }
  std::u16string hint(Word(text, language));
  ReplaceAll(hint, u"%1", Utf8ToUtf16(refused.device));
  ReplaceAll(hint, u"%2", NumberText(refused.port));
  ReplaceAll(hint, u"%3", Utf8ToUtf16(refused.holder));
  return hint;
}
