#include "app/ui/FabricationGate.hpp"

#include "uikit/ui/ToastsView.hpp"
#include "pcb/PcbDocument.hpp"
#include "pcb/dfm/DfmRunner.hpp"

void requestFabricationOutputs(FabricationGate& gate, const std::shared_ptr<Document>& active) {
    auto board = std::dynamic_pointer_cast<PcbDocument>(active);
    if (!board) return;
    gate.board = board;
    gate.counter = board->dfmRun.resultCounter;
    gate.armed = true;
    startDfmRun(*board);
}

GateStep stepFabricationGate(FabricationGate& gate, const std::shared_ptr<Document>& active, long long frame,
                             bool& outputWindowShown, bool& dfmPanelShown) {
    if (!gate.armed) return GateStep::Idle;
    auto board = std::dynamic_pointer_cast<PcbDocument>(active);
    const auto asked = gate.board.lock();
    if (!board || !asked || asked.get() != board.get()) {
        gate.armed = false;
        gate.board.reset();
        return GateStep::Cancelled;
    }
    if (frame - board->dfmRun.collectedFrame > 2) collectDfmResults(*board, true);
    const DfmStatus status = dfmStatus(*board);
    if (status.resultCounter == gate.counter || status.running) return GateStep::Waiting;

    gate.armed = false;
    gate.board.reset();
    if (status.failed && !hasDfmChecker()) {
        // Nothing failed: there is nothing to run yet. The outputs stay
        // closed, as they do until a clean run, and the DFM & DRC Check
        // window that opens says what the checks will cover.
        Toasts::push(2, "DFM checks not built",
                     "The fabrication outputs open only after a DFM check run without errors, and the DFM checks "
                     "are not built into this version yet, so no Gerber or drill files can be made. The DFM & DRC "
                     "Check window, now open, shows what the checks will cover.");
        dfmPanelShown = true;
        return GateStep::RunFailed;
    }
    if (status.failed) {
        Toasts::push(3, "DFM analysis failed",
                     "The fabrication files were not generated: the DFM check did not finish (" + status.error +
                         "). Choose Fabrication Outputs again to run it again; the DFM & DRC Check window is open "
                         "beside the board.");
        dfmPanelShown = true;
        return GateStep::RunFailed;
    }
    if (status.errorCount < 1) {
        outputWindowShown = true;
        return GateStep::OpenOutputs;
    }
    Toasts::push(3, "DFM Errors Detected",
                 "Cannot export fabrication files!\nCritical DFM errors were found on your board. The DFM Panel "
                 "shows the same list \xE2\x80\x94 resolve them, or make a rule a warning there, and try again.");
    dfmPanelShown = true;
    return GateStep::ErrorsFound;
}
