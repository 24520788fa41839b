#pragma once
// The one table between the key numbers that key bindings store (Dear ImGui
// 1.9x ImGuiKey values, 512 Tab .. 666 ModSuper) and what the window system
// and the interface library of this build deliver: GLFW key codes (which the
// interface library indexes its key state by), mouse buttons 0..4 and the two
// wheel axes. Also the keys' display names.
#include <string>

namespace keycode {

// Named ImGuiKey values used by the program.
enum : int {
    None = 0,
    Tab = 512, LeftArrow, RightArrow, UpArrow, DownArrow, PageUp, PageDown, Home, End, Insert, Delete, Backspace,
    Space, Enter, Escape, LeftCtrl, LeftShift, LeftAlt, LeftSuper, RightCtrl, RightShift, RightAlt, RightSuper, Menu,
    Key0 = 536,
    KeyA = 546,
    F1 = 572,
    Apostrophe = 596, Comma, Minus, Period, Slash, Semicolon, Equal, LeftBracket, Backslash, RightBracket,
    GraveAccent, CapsLock, ScrollLock, NumLock, PrintScreen, Pause,
    Keypad0 = 612,
    KeypadDecimal = 622, KeypadDivide, KeypadMultiply, KeypadSubtract, KeypadAdd, KeypadEnter, KeypadEqual,
    AppBack, AppForward, Oem102,
    GamepadStart = 632,
    MouseLeft = 656, MouseRight, MouseMiddle, MouseX1, MouseX2, MouseWheelX, MouseWheelY,
    ModCtrl = 663, ModShift, ModAlt, ModSuper,
    NamedKeyEnd = 667,
};

inline constexpr int letter(char c) { return KeyA + (c - 'A'); }
inline constexpr int digit(int d) { return Key0 + d; }
inline constexpr int function(int n) { return F1 + (n - 1); }

// Where a key's state comes from in this build.
enum class Source { Unavailable, Keyboard, MouseButton, MouseWheel };
struct Origin {
    Source source = Source::Unavailable;
    int code = -1;  // GLFW key code, mouse button 0..4, or wheel axis 0 (x) / 1 (y)
};

// The origin of a key; Unavailable for values outside the named keys and
// for keys no window system event delivers here (gamepad, App keys).
Origin originOf(int key);
// The key of a GLFW key code; 0 when the code has none.
int keyFromGlfw(int glfwKey);
// The key's name as Dear ImGui 1.9x names it ("Tab", "A", "F5", "Keypad7",
// "MouseLeft"); "Unknown" outside the named keys, "None" for 0.
std::string keyName(int key);

} // namespace keycode
