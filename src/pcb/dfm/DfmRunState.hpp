#pragma once
// The manufacturability check run of one board: the running check, its
// results and texts, under the run's own lock.
#include <future>
#include <mutex>
#include <string>
#include <vector>

struct FloatBox {
    float minX = 3.4028235e38f, minY = 3.4028235e38f, maxX = -3.4028235e38f, maxY = -3.4028235e38f;
    // False for an empty box and for any NaN coordinate.
    bool isValid() const { return maxX >= minX && maxY >= minY; }
};

struct DFMViolation {
    std::string rule;
    std::string message;
    int severity = 0;  // 0 information, 1 warning, 2 error
    float x = 0, y = 0;
};

struct DfmRunState {
    std::mutex mutex;
    std::future<std::vector<DFMViolation>> future;
    bool retrieved = false;
    std::vector<DFMViolation> results;
    std::string status;
    std::string error;

    // What the board keeps of finished runs (moved in by collectDfmResults).
    std::vector<DFMViolation> findings;
    bool hasResults = false;
    bool lastRunFailed = false;
    int resultCounter = 0;            // raised each time a finished run is collected
    long long collectedFrame = -1000; // interface frame of the canvas's last collection

    // A check is running: the future is valid and not yet ready.
    bool running() {
        return future.valid() && future.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
    }
    void waitForCheck() {
        if (future.valid()) future.wait();
    }
    ~DfmRunState() { waitForCheck(); }
};
