#include "pcb/dfm/DfmRunner.hpp"

#include <exception>
#include <future>
#include <memory>
#include <mutex>
#include <stdexcept>

#include "pcb/PcbDocument.hpp"

namespace {

std::mutex g_checkerMutex;
DfmChecker g_checker;

DfmChecker currentChecker() {
    std::lock_guard<std::mutex> lock(g_checkerMutex);
    return g_checker;
}

} // namespace

void setDfmChecker(DfmChecker checker) {
    std::lock_guard<std::mutex> lock(g_checkerMutex);
    g_checker = std::move(checker);
}

bool hasDfmChecker() {
    std::lock_guard<std::mutex> lock(g_checkerMutex);
    return static_cast<bool>(g_checker);
}

bool startDfmRun(PcbDocument& board) {
    DfmRunState& run = board.dfmRun;
    if (run.running()) return false;
    // A finished run nobody collected yet is collected first, so that its
    // result is not lost when the next one starts.
    if (run.future.valid()) collectDfmResults(board, true);
    DfmChecker checker = currentChecker();
    std::lock_guard<std::mutex> lock(run.mutex);
    run.retrieved = false;
    run.status = "Running DFM checks...";
    run.error.clear();
    DfmWork work;
    std::exception_ptr failure;
    if (!checker) {
        failure = std::make_exception_ptr(
            std::runtime_error("the manufacturability checks are not built into this version yet"));
    } else {
        try {
            work = checker(board);
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (failure || !work) {
        std::promise<std::vector<DFMViolation>> failed;
        failed.set_exception(failure ? failure
                                     : std::make_exception_ptr(std::runtime_error("the DFM check gave no work")));
        run.future = failed.get_future();
        return true;
    }
    run.future = std::async(std::launch::async, std::move(work));
    return true;
}

bool collectDfmResults(PcbDocument& board, bool publish) {
    DfmRunState& run = board.dfmRun;
    if (!run.future.valid() || run.running()) return false;
    if (!publish) return true;
    std::lock_guard<std::mutex> lock(run.mutex);
    try {
        run.findings = run.future.get();
        run.lastRunFailed = false;
        run.error.clear();
        run.status = "DFM checks finished";
    } catch (const std::exception& e) {
        run.findings.clear();
        run.lastRunFailed = true;
        run.error = e.what();
        run.status = "DFM checks failed";
    } catch (...) {
        run.findings.clear();
        run.lastRunFailed = true;
        run.error = "unknown error";
        run.status = "DFM checks failed";
    }
    run.retrieved = true;
    run.results = run.findings;
    run.hasResults = !run.lastRunFailed;
    ++run.resultCounter;
    return true;
}

DfmStatus dfmStatus(PcbDocument& board) {
    DfmRunState& run = board.dfmRun;
    DfmStatus s;
    s.running = run.running();
    std::lock_guard<std::mutex> lock(run.mutex);
    for (const DFMViolation& v : run.findings) {
        if (v.severity >= 2) ++s.errorCount;
        else if (v.severity == 1) ++s.warningCount;
    }
    s.hasResults = run.hasResults;
    s.failed = run.lastRunFailed;
    s.error = run.error;
    s.resultCounter = run.resultCounter;
    return s;
}
