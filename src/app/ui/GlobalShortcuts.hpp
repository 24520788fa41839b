#pragma once
// The keyboard's road to the shell's commands: once per frame, the key
// bindings pressed in this frame become the same operations the menus run
// (MenuActions), plus view toggles, zoom, layer keys and the canvas tools.
#include <string>
#include <utility>
#include <vector>

#include "core/KeyBindings.hpp"

class GUIManager;

// (action display name, tool number), in the order the keys are tried.
using ToolTable = std::vector<std::pair<std::string, int>>;
const ToolTable& schematicToolTable();
const ToolTable& boardToolTable();

// The handler with the keyboard given: nothing while a text field has the
// keyboard (`keyboardCaptured`); file actions always; everything else only
// while a document is active (the one active when the frame began).
void runGlobalShortcuts(GUIManager& gui, const KeyInput& input, bool keyboardCaptured);
