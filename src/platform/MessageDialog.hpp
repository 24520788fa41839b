#pragma once
// Blocking message boxes, shown with zenity when a display is there and
// written to standard error otherwise. Texts are shown literally (no markup).
#include <string>

namespace platform {

enum class MessageKind { Info, Warning, Error };

// True when zenity is on PATH and DISPLAY or WAYLAND_DISPLAY is set.
bool graphicalDialogsAvailable();

// Shows the message and waits until it is closed. Returns true when it was
// shown in a window, false when it went to standard error instead.
bool showMessage(const std::string& title, const std::string& text, MessageKind kind);

// Asks a yes/no question and waits for the answer. Without a window (or when
// the dialog fails) the question goes to standard error and defaultAnswer is
// returned.
bool askYesNo(const std::string& title, const std::string& text, bool defaultAnswer = false);

} // namespace platform
