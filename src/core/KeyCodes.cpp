#include "core/KeyCodes.hpp"

#include <array>

namespace keycode {

namespace {

// GLFW key codes (glfw3.h); the window test checks them against the header.
constexpr int kGlfwSpace = 32, kGlfwApostrophe = 39, kGlfwComma = 44, kGlfwMinus = 45, kGlfwPeriod = 46,
              kGlfwSlash = 47, kGlfw0 = 48, kGlfwSemicolon = 59, kGlfwEqual = 61, kGlfwA = 65,
              kGlfwLeftBracket = 91, kGlfwBackslash = 92, kGlfwRightBracket = 93, kGlfwGrave = 96,
              kGlfwWorld1 = 161, kGlfwEscape = 256, kGlfwEnter = 257, kGlfwTab = 258, kGlfwBackspace = 259,
              kGlfwInsert = 260, kGlfwDelete = 261, kGlfwRight = 262, kGlfwLeft = 263, kGlfwDown = 264,
              kGlfwUp = 265, kGlfwPageUp = 266, kGlfwPageDown = 267, kGlfwHome = 268, kGlfwEnd = 269,
              kGlfwCapsLock = 280, kGlfwScrollLock = 281, kGlfwNumLock = 282, kGlfwPrintScreen = 283,
              kGlfwPause = 284, kGlfwF1 = 290, kGlfwKp0 = 320, kGlfwKpDecimal = 330, kGlfwKpDivide = 331,
              kGlfwKpMultiply = 332, kGlfwKpSubtract = 333, kGlfwKpAdd = 334, kGlfwKpEnter = 335,
              kGlfwKpEqual = 336, kGlfwLeftShift = 340, kGlfwLeftControl = 341, kGlfwLeftAlt = 342,
              kGlfwLeftSuper = 343, kGlfwRightShift = 344, kGlfwRightControl = 345, kGlfwRightAlt = 346,
              kGlfwRightSuper = 347, kGlfwMenu = 348;

struct Entry {
    const char* name;
    Source source;
    int code;
};

constexpr int kCount = NamedKeyEnd - Tab;

const char* const kGamepadNames[] = {
    "GamepadStart", "GamepadBack", "GamepadFaceLeft", "GamepadFaceRight", "GamepadFaceUp", "GamepadFaceDown",
    "GamepadDpadLeft", "GamepadDpadRight", "GamepadDpadUp", "GamepadDpadDown", "GamepadL1", "GamepadR1",
    "GamepadL2", "GamepadR2", "GamepadL3", "GamepadR3", "GamepadLStickLeft", "GamepadLStickRight",
    "GamepadLStickUp", "GamepadLStickDown", "GamepadRStickLeft", "GamepadRStickRight", "GamepadRStickUp",
    "GamepadRStickDown"};

const char* const kDigitNames[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
const char* const kLetterNames[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
const char* const kFunctionNames[] = {"F1",  "F2",  "F3",  "F4",  "F5",  "F6",  "F7",  "F8",
                                      "F9",  "F10", "F11", "F12", "F13", "F14", "F15", "F16",
                                      "F17", "F18", "F19", "F20", "F21", "F22", "F23", "F24"};
const char* const kKeypadNames[] = {"Keypad0", "Keypad1", "Keypad2", "Keypad3", "Keypad4",
                                    "Keypad5", "Keypad6", "Keypad7", "Keypad8", "Keypad9"};

std::array<Entry, kCount> buildTable() {
    std::array<Entry, kCount> t{};
    auto set = [&t](int key, const char* name, Source s = Source::Unavailable, int code = -1) {
        t[static_cast<std::size_t>(key - Tab)] = Entry{name, s, code};
    };
    const Source K = Source::Keyboard;
    set(Tab, "Tab", K, kGlfwTab);
    set(LeftArrow, "LeftArrow", K, kGlfwLeft);
    set(RightArrow, "RightArrow", K, kGlfwRight);
    set(UpArrow, "UpArrow", K, kGlfwUp);
    set(DownArrow, "DownArrow", K, kGlfwDown);
    set(PageUp, "PageUp", K, kGlfwPageUp);
    set(PageDown, "PageDown", K, kGlfwPageDown);
    set(Home, "Home", K, kGlfwHome);
    set(End, "End", K, kGlfwEnd);
    set(Insert, "Insert", K, kGlfwInsert);
    set(Delete, "Delete", K, kGlfwDelete);
    set(Backspace, "Backspace", K, kGlfwBackspace);
    set(Space, "Space", K, kGlfwSpace);
    set(Enter, "Enter", K, kGlfwEnter);
    set(Escape, "Escape", K, kGlfwEscape);
    set(LeftCtrl, "LeftCtrl", K, kGlfwLeftControl);
    set(LeftShift, "LeftShift", K, kGlfwLeftShift);
    set(LeftAlt, "LeftAlt", K, kGlfwLeftAlt);
    set(LeftSuper, "LeftSuper", K, kGlfwLeftSuper);
    set(RightCtrl, "RightCtrl", K, kGlfwRightControl);
    set(RightShift, "RightShift", K, kGlfwRightShift);
    set(RightAlt, "RightAlt", K, kGlfwRightAlt);
    set(RightSuper, "RightSuper", K, kGlfwRightSuper);
    set(Menu, "Menu", K, kGlfwMenu);
    for (int i = 0; i < 10; ++i) set(Key0 + i, kDigitNames[i], K, kGlfw0 + i);
    for (int i = 0; i < 26; ++i) set(KeyA + i, kLetterNames[i], K, kGlfwA + i);
    for (int i = 0; i < 24; ++i) set(F1 + i, kFunctionNames[i], K, kGlfwF1 + i);
    set(Apostrophe, "Apostrophe", K, kGlfwApostrophe);
    set(Comma, "Comma", K, kGlfwComma);
    set(Minus, "Minus", K, kGlfwMinus);
    set(Period, "Period", K, kGlfwPeriod);
    set(Slash, "Slash", K, kGlfwSlash);
    set(Semicolon, "Semicolon", K, kGlfwSemicolon);
    set(Equal, "Equal", K, kGlfwEqual);
    set(LeftBracket, "LeftBracket", K, kGlfwLeftBracket);
    set(Backslash, "Backslash", K, kGlfwBackslash);
    set(RightBracket, "RightBracket", K, kGlfwRightBracket);
    set(GraveAccent, "GraveAccent", K, kGlfwGrave);
    set(CapsLock, "CapsLock", K, kGlfwCapsLock);
    set(ScrollLock, "ScrollLock", K, kGlfwScrollLock);
    set(NumLock, "NumLock", K, kGlfwNumLock);
    set(PrintScreen, "PrintScreen", K, kGlfwPrintScreen);
    set(Pause, "Pause", K, kGlfwPause);
    for (int i = 0; i < 10; ++i) set(Keypad0 + i, kKeypadNames[i], K, kGlfwKp0 + i);
    set(KeypadDecimal, "KeypadDecimal", K, kGlfwKpDecimal);
    set(KeypadDivide, "KeypadDivide", K, kGlfwKpDivide);
    set(KeypadMultiply, "KeypadMultiply", K, kGlfwKpMultiply);
    set(KeypadSubtract, "KeypadSubtract", K, kGlfwKpSubtract);
    set(KeypadAdd, "KeypadAdd", K, kGlfwKpAdd);
    set(KeypadEnter, "KeypadEnter", K, kGlfwKpEnter);
    set(KeypadEqual, "KeypadEqual", K, kGlfwKpEqual);
    set(AppBack, "AppBack");
    set(AppForward, "AppForward");
    set(Oem102, "Oem102", K, kGlfwWorld1);
    for (int i = 0; i < 24; ++i) set(GamepadStart + i, kGamepadNames[i]);
    set(MouseLeft, "MouseLeft", Source::MouseButton, 0);
    set(MouseRight, "MouseRight", Source::MouseButton, 1);
    set(MouseMiddle, "MouseMiddle", Source::MouseButton, 2);
    set(MouseX1, "MouseX1", Source::MouseButton, 3);
    set(MouseX2, "MouseX2", Source::MouseButton, 4);
    set(MouseWheelX, "MouseWheelX", Source::MouseWheel, 0);
    set(MouseWheelY, "MouseWheelY", Source::MouseWheel, 1);
    set(ModCtrl, "ModCtrl");
    set(ModShift, "ModShift");
    set(ModAlt, "ModAlt");
    set(ModSuper, "ModSuper");
    return t;
}

const std::array<Entry, kCount>& table() {
    static const std::array<Entry, kCount> t = buildTable();
    return t;
}

} // namespace

Origin originOf(int key) {
    if (key < Tab || key >= NamedKeyEnd) return {};
    const Entry& e = table()[static_cast<std::size_t>(key - Tab)];
    return {e.source, e.source == Source::Unavailable ? -1 : e.code};
}

int keyFromGlfw(int glfwKey) {
    if (glfwKey < 0) return None;
    for (int k = Tab; k < NamedKeyEnd; ++k) {
        const Entry& e = table()[static_cast<std::size_t>(k - Tab)];
        if (e.source == Source::Keyboard && e.code == glfwKey) return k;
    }
    return None;
}

std::string keyName(int key) {
    if (key == None) return "None";
    if (key < Tab || key >= NamedKeyEnd) return "Unknown";
    const char* n = table()[static_cast<std::size_t>(key - Tab)].name;
    return n ? n : "Unknown";
}

} // namespace keycode
