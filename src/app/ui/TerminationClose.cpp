#include "app/ui/TerminationClose.hpp"

#include "app/ui/GUIManager.hpp"
#include "platform/TerminationSignals.hpp"

#include <cstdio>

void closeWindowOnTerminationRequest(GUIManager& gui) {
    static bool watching = false;
    static bool closing = false;
    if (!watching) {
        watching = true;
        if (!platform::watchTerminationSignals())
            std::fprintf(stderr, "[APP] could not watch for termination signals\n");
    }
    if (closing || !platform::terminationRequested()) return;
    closing = true;
    std::fprintf(stderr, "[APP] asked to end (signal %d); closing the window\n", platform::terminationSignal());
    gui.requestClose();
}
