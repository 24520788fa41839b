#pragma once
// The interface side of the key bindings: the live keyboard as a KeyInput
// (through the key code table, since this interface library numbers keys by
// the window system's codes), the key-mappings page content, the keyboard
// navigation set-up and the canvas's claim on the arrow keys and Space.
#include "core/KeyBindings.hpp"

class GUIManager;
struct ImGuiIO;

// The keyboard and mouse state of the current Dear ImGui frame.
class ImGuiKeyInput : public KeyInput {
public:
    bool pressed(int key, bool repeat) const override;
    bool ctrl() const override;
    bool shift() const override;
    bool alt() const override;
    bool super() const override;
    bool macBehaviour() const override;
};

// The key-mappings content of the Preferences window, drawn into the current window.
void drawKeyMappings(GUIManager& gui);
// Keyboard navigation on, without raising the want-capture-keyboard flag.
void configureKeyboardNavigation(ImGuiIO& io);
// The last submitted item keeps the arrow keys and Space while it is hovered
// or active.
void claimCanvasKeys();
