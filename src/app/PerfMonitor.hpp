#pragma once
// A small profiler of the frame loop. Code cuts a frame into named phases
// with a scoped PhaseTimer; the monitor keeps, per phase, the time of each
// of the last 120 frames, and beside them the work time per frame, the time
// between frames, the input events still queued and how far the drawn
// pointer lags the real cursor, plus the last frame's draw data.
//
// It records only while the "Performance" window is open or DV_PERF_LOG is
// set; DV_PERF_LOG also prints a "[perf]" summary line to standard error
// every 2 seconds. All of it runs on the interface thread, without locks.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

inline constexpr int kPerfRingSize = 120;

// The last 120 values of one measure. Means and maxima cover the values
// recorded so far (all 120 once full); an empty ring has mean 0, and a
// maximum starts from 0.
struct PerfRing {
    std::array<double, kPerfRingSize> values{};
    int count = 0;
    int next = 0;

    void push(double v);
    double mean() const;
    double max() const;
};

struct PhaseStats {
    std::string label;
    double thisFrameMs = 0.0;
    PerfRing ring;
};

struct PerfDrawData {
    int vertices = 0;
    int indices = 0;
    int drawCommands = 0;
    int platformWindows = 0;
};

// One row of the Performance window's "phases" table.
struct PerfPhaseRow {
    std::string label;
    double meanMs = 0.0;
    double maxMs = 0.0;
};

// Every number the Performance window shows, ready to print.
struct PerfWindowModel {
    double fps = 0.0;            // "%.1f fps on screen"
    double workMeanMs = 0.0;     // "%.2f ms work/frame"
    double workMaxMs = 0.0;      // "worst %.2f ms work"
    double intervalMaxMs = 0.0;  // "%.2f ms between frames"
    int frameWindow = kPerfRingSize; // "last %d frames"
    std::vector<PerfPhaseRow> phases; // sorted by mean, largest first, idle ones left out
    double queuedMax = 0.0;      // "input: %.0f event(s) queued max"
    double staleMaxPx = 0.0;     // "pointer stale %.0f px max"
    PerfDrawData drawData;
};

class PerfMonitor {
public:
    // Steady-clock nanoseconds, and where summary lines go.
    using ClockNs = std::function<std::int64_t()>;
    using Sink = std::function<void(const std::string&)>;

    // The process-wide monitor (steady clock, standard error).
    static PerfMonitor& instance();

    PerfMonitor();
    PerfMonitor(ClockNs clock, Sink sink);

    bool active() const { return windowOpen_ || logOn_; }
    bool logEnabled() const { return logOn_; }
    // The Performance window's open flag.
    bool* windowFlag() { return &windowOpen_; }

    // Switches the log on when value is present, not empty and not exactly
    // "0", and then announces it through the sink.
    void logInit(const char* value);

    std::int64_t nowNs() const { return clock_(); }

    void recordPhase(const char* label, double ms);
    void frameBegin();
    void recordInput(double queuedEvents, double stalePointerPx);
    void recordDrawData(int vertices, int indices, int drawCommands, int platformWindows);
    void frameEnd(double workMs);

    // The summary line without its line end, and its output.
    std::string summaryLine() const;
    void logSummary();

    // Read-only view for the Performance window.
    const std::vector<PhaseStats>& phases() const { return phases_; }
    const PerfRing& workRing() const { return work_; }
    const PerfRing& intervalRing() const { return interval_; }
    const PerfRing& queuedRing() const { return queued_; }
    const PerfRing& staleRing() const { return stale_; }
    const PerfDrawData& drawData() const { return drawData_; }
    double fps() const;
    PerfWindowModel windowModel() const;

private:
    std::vector<const PhaseStats*> phasesByMean() const;

    ClockNs clock_;
    Sink sink_;
    bool windowOpen_ = false;
    bool logOn_ = false;
    std::vector<PhaseStats> phases_;
    PerfRing work_;
    PerfRing interval_;
    PerfRing queued_;
    PerfRing stale_;
    PerfDrawData drawData_;
    bool haveLastFrameEnd_ = false;
    std::int64_t lastFrameEndNs_ = 0;
    bool haveLastLog_ = false;
    std::int64_t lastLogNs_ = 0;
};

// The process-wide monitor's operations, as the frame loop calls them.
bool perfMonitorActive();
void perfLogInit(); // reads DV_PERF_LOG
void perfRecordPhase(const char* label, double ms);
void perfFrameBegin();
void perfRecordInput(int queuedEvents, float stalePointerPx);
void perfRecordDrawData(int vertices, int indices, int drawCommands, int platformWindows);
void perfFrameEnd(double workMs);
void perfLogSummary();
bool* performanceWindowFlag();
const PerfMonitor& perfMonitor();

// Times one phase from its creation to the end of its scope and records it
// while the monitor is active. The label must outlive the timer.
class PhaseTimer {
public:
    explicit PhaseTimer(const char* label, PerfMonitor& monitor = PerfMonitor::instance());
    ~PhaseTimer();
    PhaseTimer(const PhaseTimer&) = delete;
    PhaseTimer& operator=(const PhaseTimer&) = delete;

private:
    PerfMonitor& monitor_;
    const char* label_;
    std::int64_t startNs_;
};
