#pragma once
// Installing the GUI manager's callbacks into the subsystems that do not know
// it: the first group from its constructor, the second from init().
#include <thread>

class GUIManager;

// Simulation window, active project, ERC bridge, design ledger. Records the
// calling (interface) thread.
void installStartupCallbacks(GUIManager& gui);
// Simulation engines' settings, the copilot panel's slots.
void installInitCallbacks(GUIManager& gui);

// The interface thread as recorded by installStartupCallbacks.
std::thread::id interfaceThreadId();
