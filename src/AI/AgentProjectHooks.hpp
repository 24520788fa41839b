#pragma once
// What the program entry installs for the AI agent before the GUI manager
// exists. The agent's board and sheet tool tables are not built in yet, so
// the two probe installers have nothing to install.

// Installs the agent's board tool table (none in this build).
void installBoardProbe();
// Installs the agent's schematic-sheet tool table (none in this build).
void installLayoutProbe();
// Records the calling thread as the user-interface thread; the agent's run-on-the-interface-thread routines compare against it.
void installAgentProjectHooks();
