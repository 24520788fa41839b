#pragma once
// A polite request to end the program from outside: SIGTERM (a service
// manager, a test harness, `kill`), SIGINT (Ctrl+C in the terminal that
// started it) or SIGHUP (that terminal went away). The handler only notes the
// request; the frame loop looks at it and closes the window the ordinary way,
// so the program's exit handling (MCP server stop, saving the session, leak
// report) runs as when the person closes the window.

namespace platform {

// Installs the handlers once; later calls do nothing. Returns false when a
// handler could not be installed (the signal then keeps its default action).
// A second watched signal after the first ends the process at once, so an
// exit that hangs can still be ended from outside.
bool watchTerminationSignals();

// True once one of the watched signals has arrived.
bool terminationRequested();

// The number of the last watched signal that arrived, 0 when none did.
int terminationSignal();

} // namespace platform
