#pragma once
// Ends the program the ordinary way when it is asked to from outside (SIGTERM,
// SIGINT, SIGHUP): the main window is closed as if the person had closed it,
// so the frame loop ends and the exit handling runs in full.

class GUIManager;

// Called once per frame by the frame loop. The first call installs the signal
// handlers; a call after a request closes the window (once).
void closeWindowOnTerminationRequest(GUIManager& gui);
