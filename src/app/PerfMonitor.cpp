#include "app/PerfMonitor.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

std::int64_t steadyNowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void writeToStderr(const std::string& text) {
    std::fputs(text.c_str(), stderr);
    std::fflush(stderr);
}

// printf into a 160-byte buffer, as the summary's pieces are (longer output
// is cut at 159 characters).
template <class... Args>
std::string format160(const char* fmt, Args... args) {
    char buf[160];
    const int n = std::snprintf(buf, sizeof buf, fmt, args...);
    if (n < 0) return {};
    return std::string(buf, std::min<std::size_t>(std::size_t(n), sizeof buf - 1));
}

} // namespace

void PerfRing::push(double v) {
    values[std::size_t(next)] = v;
    next = (next + 1) % kPerfRingSize;
    if (count < kPerfRingSize) ++count;
}

double PerfRing::mean() const {
    if (count == 0) return 0.0;
    double sum = 0.0;
    for (int i = 0; i < count; ++i) sum += values[std::size_t(i)];
    return sum / count;
}

double PerfRing::max() const {
    double m = 0.0;
    for (int i = 0; i < count; ++i) m = std::max(m, values[std::size_t(i)]);
    return m;
}

PerfMonitor& PerfMonitor::instance() {
    static PerfMonitor monitor;
    return monitor;
}

PerfMonitor::PerfMonitor() : PerfMonitor(steadyNowNs, writeToStderr) {}

PerfMonitor::PerfMonitor(ClockNs clock, Sink sink)
    : clock_(clock ? std::move(clock) : ClockNs(steadyNowNs)), sink_(sink ? std::move(sink) : Sink(writeToStderr)) {}

void PerfMonitor::logInit(const char* value) {
    logOn_ = value && *value && std::strcmp(value, "0") != 0;
    if (logOn_) sink_("[perf] DV_PERF_LOG on: summary every 2 s\n");
}

void PerfMonitor::recordPhase(const char* label, double ms) {
    if (!active() || !label) return;
    for (auto& p : phases_) {
        if (p.label == label) {
            p.thisFrameMs += ms;
            return;
        }
    }
    PhaseStats p;
    p.label = label;
    p.thisFrameMs = ms;
    phases_.push_back(std::move(p));
}

void PerfMonitor::frameBegin() {
    if (!active()) return;
    for (auto& p : phases_) p.thisFrameMs = 0.0;
}

void PerfMonitor::recordInput(double queuedEvents, double stalePointerPx) {
    if (!active()) return;
    queued_.push(queuedEvents);
    stale_.push(stalePointerPx);
}

void PerfMonitor::recordDrawData(int vertices, int indices, int drawCommands, int platformWindows) {
    if (!active()) return;
    drawData_ = {vertices, indices, drawCommands, platformWindows};
}

void PerfMonitor::frameEnd(double workMs) {
    if (!active()) return;
    const std::int64_t now = clock_();
    if (haveLastFrameEnd_) interval_.push(double(now - lastFrameEndNs_) / 1000000.0);
    haveLastFrameEnd_ = true;
    lastFrameEndNs_ = now;
    work_.push(workMs);
    for (auto& p : phases_) p.ring.push(p.thisFrameMs);
    if (!logOn_) return;
    if (!haveLastLog_) {
        haveLastLog_ = true;
        lastLogNs_ = now;
    } else if (now - lastLogNs_ > 1999999999LL) {
        logSummary();
        lastLogNs_ = now;
    }
}

double PerfMonitor::fps() const {
    const double m = interval_.mean();
    return m > 0.0 ? 1000.0 / m : 0.0;
}

std::vector<const PhaseStats*> PerfMonitor::phasesByMean() const {
    std::vector<const PhaseStats*> sorted;
    sorted.reserve(phases_.size());
    for (const auto& p : phases_) sorted.push_back(&p);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const PhaseStats* a, const PhaseStats* b) { return a->ring.mean() > b->ring.mean(); });
    return sorted;
}

std::string PerfMonitor::summaryLine() const {
    std::string line = format160(
        "[perf] %.1f fps on screen | work mean %.2f ms worst %.2f ms | input queued max %.0f, stale pointer max %.0f px",
        fps(), work_.mean(), work_.max(), queued_.max(), stale_.max());
    line += " | top:";
    int listed = 0;
    for (const PhaseStats* p : phasesByMean()) {
        if (listed == 8) break;
        const double mean = p->ring.mean();
        if (p->ring.count == 0 || mean < 0.05) break;
        line += format160(" %s %.2f/%.2f;", p->label.c_str(), mean, p->ring.max());
        ++listed;
    }
    return line;
}

void PerfMonitor::logSummary() { sink_(summaryLine() + "\n"); }

PerfWindowModel PerfMonitor::windowModel() const {
    PerfWindowModel m;
    m.fps = fps();
    m.workMeanMs = work_.mean();
    m.workMaxMs = work_.max();
    m.intervalMaxMs = interval_.max();
    for (const PhaseStats* p : phasesByMean()) {
        const double mean = p->ring.mean();
        const double worst = p->ring.max();
        if (mean < 0.005 && worst < 0.05) continue;
        m.phases.push_back({p->label, mean, worst});
    }
    m.queuedMax = queued_.max();
    m.staleMaxPx = stale_.max();
    m.drawData = drawData_;
    return m;
}

bool perfMonitorActive() { return PerfMonitor::instance().active(); }

void perfLogInit() { PerfMonitor::instance().logInit(std::getenv("DV_PERF_LOG")); }

void perfRecordPhase(const char* label, double ms) { PerfMonitor::instance().recordPhase(label, ms); }

void perfFrameBegin() { PerfMonitor::instance().frameBegin(); }

void perfRecordInput(int queuedEvents, float stalePointerPx) {
    PerfMonitor::instance().recordInput(double(queuedEvents), double(stalePointerPx));
}

void perfRecordDrawData(int vertices, int indices, int drawCommands, int platformWindows) {
    PerfMonitor::instance().recordDrawData(vertices, indices, drawCommands, platformWindows);
}

void perfFrameEnd(double workMs) { PerfMonitor::instance().frameEnd(workMs); }

void perfLogSummary() { PerfMonitor::instance().logSummary(); }

bool* performanceWindowFlag() { return PerfMonitor::instance().windowFlag(); }

const PerfMonitor& perfMonitor() { return PerfMonitor::instance(); }

PhaseTimer::PhaseTimer(const char* label, PerfMonitor& monitor)
    : monitor_(monitor), label_(label), startNs_(monitor.nowNs()) {}

PhaseTimer::~PhaseTimer() {
    if (!monitor_.active()) return;
    monitor_.recordPhase(label_, double(monitor_.nowNs() - startNs_) / 1000000.0);
}
