#pragma once
// Fabrication outputs open only after a finished manufacturability (DFM)
// run without errors on the same board. Asking for them arms the gate and
// starts a run; each frame the gate watches the board's DFM result counter
// and, once it moves with no run going, opens the output window or sends
// the person to the DFM panel.
#include <memory>

class Document;
class PcbDocument;

struct FabricationGate {
    std::weak_ptr<Document> board;  // the board asked for (identity only)
    int counter = 0;                // its DFM result counter when asked
    bool armed = false;
};

// Arms the gate for the active document when it is a board (replacing an
// armed request) and starts a DFM run on it (none starts while one is going).
// Any other document: nothing.
void requestFabricationOutputs(FabricationGate& gate, const std::shared_ptr<Document>& active);

enum class GateStep {
    Idle,          // not armed
    Waiting,       // armed, no new result yet
    Cancelled,     // disarmed: another document (or none) became active
    OpenOutputs,   // clean result: the output window was shown
    RunFailed,     // the run did not finish its checks, or there are no checks to
                   // run in this build ("not built"): DFM panel shown
    ErrorsFound,   // errors were found: DFM panel shown
};

// One frame of the gate, after the menu bar. `frame` is the interface frame
// number; results are collected here when the board's canvas has not done so
// for more than 2 frames. Shows the output window or the DFM panel through
// the flags and posts the error toasts.
GateStep stepFabricationGate(FabricationGate& gate, const std::shared_ptr<Document>& active, long long frame,
                             bool& outputWindowShown, bool& dfmPanelShown);
