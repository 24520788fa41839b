#pragma once
// The in-program MCP server as the program entry sees it: created at
// start-up with the copilot panel, started (listening on the private local
// socket), stopped when the frame loop has ended and destroyed after the
// application's exit handling.
#include "mcp/Server.hpp"

#include <string>

class AI_Copilot_Panel;

namespace DvMcp {

using Listener = Server;

// A server whose connections are served by the application host bound to the
// panel; not listening until started.
Listener* createListener(AI_Copilot_Panel* panel);

// Starts listening. Returns false with the reason in `error` when it cannot.
// (Declared in Server.hpp: bool startListener(Server*, std::string&).)

// Stops a running listener; nothing when it does not run.
void stopListener(Listener* listener);

// Stops the listener when it still runs, then frees it. Null is allowed.
void destroyListener(Listener* listener);

// std::string socketPath() is declared in Server.hpp.

} // namespace DvMcp
