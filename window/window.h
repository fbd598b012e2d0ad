// The rest of what the core asks of the window: application messages,
// message boxes and the 100 ms window timers.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "window/app_messages.h"


class AppMessages {
 public:
  virtual ~AppMessages() = default;
  // Returns when the window has handled it (the caller's thread waits).
  virtual void Send(int n, std::intptr_t parameter) = 0;
  // Queued; returns at once.
  virtual void Post(int n, std::intptr_t parameter) = 0;
  // Runs `work` on the window's thread, in turn with the sent messages, and
  // returns when it is done: what a worker hands the window keeps its type.
  virtual void Call(const std::function<void()>& work) = 0;
};

enum class MessageIcon { information, warning, error, question };
// yesNo defaults to No, the safe answer of a question; yesNoCancel asks
// whether to keep something first ("Save data?"): Yes is its default, and
// Cancel goes back.
enum class MessageButtons { ok, yesNo, yesNoCancel };
enum class MessageAnswer { ok, yes, no, cancel };

class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  // Shows the text and returns the button the user chose.
  virtual MessageAnswer Ask(std::u16string_view text, MessageIcon icon, MessageButtons buttons) = 0;
  // A notice with an OK button.
  void Show(std::u16string_view text, MessageIcon icon) { Ask(text, icon, MessageButtons::ok); }
};

namespace timer {
inline constexpr int kConnect = 1;
inline constexpr int kDisconnect = 2;
inline constexpr int kMemoryPause = 4;
inline constexpr int kExit = 7;
}  // namespace timer

class WindowTimers {
 public:
  virtual ~WindowTimers() = default;
  // Starts (or restarts) the 100 ms timer `id`; the shell then calls the
  // owner's entry point for it on every tick until it is killed.
  virtual void Start(int id) = 0;
  virtual void Kill(int id) = 0;
};
