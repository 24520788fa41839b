#pragma once
// Starting a board's manufacturability (DFM) check run in the background and
// reading its state. The checks themselves are registered by the DFM code
// (setDfmChecker); while none is registered a run ends as failed with a
// message saying so, never as a clean pass.
#include <functional>
#include <string>
#include <vector>

#include "pcb/dfm/DfmRunState.hpp"

class PcbDocument;

// The check, in two halves: called on the interface thread with the board,
// it takes what it needs (a snapshot) and returns the work that then runs
// on a worker thread and gives the findings. An exception in either half
// makes the run fail with the exception's text.
using DfmWork = std::function<std::vector<DFMViolation>()>;
using DfmChecker = std::function<DfmWork(const PcbDocument& board)>;
void setDfmChecker(DfmChecker checker);
bool hasDfmChecker();

// Starts a run on the board unless one is going. Returns true when started.
bool startDfmRun(PcbDocument& board);

struct DfmStatus {
    int errorCount = 0;    // findings of severity 2 and above
    int warningCount = 0;  // findings of severity 1
    bool hasResults = false;
    bool running = false;
    bool failed = false;   // the last collected run did not finish its checks
    std::string error;     // why it failed
    int resultCounter = 0;
    int disabledRules = 0;
};
DfmStatus dfmStatus(PcbDocument& board);

// When the board's run has finished: with `publish`, moves its findings
// into the board (under the run's lock), sets the has-results flag and
// raises the result counter; returns true. Without a finished run, false
// and nothing changes. Without `publish`, true and nothing is copied.
bool collectDfmResults(PcbDocument& board, bool publish);
