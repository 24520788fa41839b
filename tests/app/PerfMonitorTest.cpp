#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/PerfMonitor.hpp"

namespace {

constexpr std::int64_t kMs = 1000000;

// A monitor on a hand-driven clock whose output lines are collected.
struct Rig {
    std::int64_t now = 1000 * kMs;
    std::vector<std::string> lines;
    PerfMonitor mon{[this] { return now; }, [this](const std::string& s) { lines.push_back(s); }};

    // One frame: phases with their times, then the frame end after `advanceMs`.
    void frame(std::vector<std::pair<const char*, double>> phases, double workMs, double advanceMs = 16) {
        mon.frameBegin();
        for (auto& [label, ms] : phases) mon.recordPhase(label, ms);
        now += std::int64_t(advanceMs * kMs);
        mon.frameEnd(workMs);
    }
};

TEST(PerfMonitor, LogSwitchFromTheEnvironmentValue) {
    struct Case {
        const char* value;
        bool on;
    };
    const Case cases[] = {{nullptr, false}, {"", false}, {"0", false}, {"00", true}, {"1", true}, {"yes", true}};
    for (const auto& c : cases) {
        Rig r;
        r.mon.logInit(c.value);
        EXPECT_EQ(r.mon.logEnabled(), c.on) << (c.value ? c.value : "(unset)");
        EXPECT_EQ(r.mon.active(), c.on);
        EXPECT_EQ(r.lines, c.on ? std::vector<std::string>{"[perf] DV_PERF_LOG on: summary every 2 s\n"}
                                : std::vector<std::string>{});
    }
}

TEST(PerfMonitor, NothingIsRecordedWhileBothSwitchesAreOff) {
    Rig r;
    {
        PhaseTimer t("input (poll events)", r.mon);
        r.now += 3 * kMs;
    }
    r.mon.recordPhase("panels (CPU)", 2.0);
    r.mon.recordInput(4, 9);
    r.mon.recordDrawData(1, 2, 3, 4);
    r.frame({}, 5.0);
    EXPECT_TRUE(r.mon.phases().empty());
    EXPECT_EQ(r.mon.workRing().count, 0);
    EXPECT_EQ(r.mon.queuedRing().count, 0);
    EXPECT_EQ(r.mon.drawData().vertices, 0);
}

TEST(PerfMonitor, PhaseTimerAndRepeatedLabelsAddUpWithinAFrame) {
    Rig r;
    *r.mon.windowFlag() = true;
    r.mon.frameBegin();
    for (int i = 0; i < 2; ++i) {
        PhaseTimer t("· editor (documents + companions)", r.mon);
        r.now += 3 * kMs / 2; // 1.5 ms each
    }
    r.mon.recordPhase("· editor (documents + companions)", 1.0);
    r.mon.recordPhase(nullptr, 9.0); // no label: ignored
    ASSERT_EQ(r.mon.phases().size(), 1u);
    EXPECT_DOUBLE_EQ(r.mon.phases()[0].thisFrameMs, 4.0);
    r.mon.frameEnd(4.0);
    EXPECT_DOUBLE_EQ(r.mon.phases()[0].ring.values[0], 4.0);
    r.mon.frameBegin();
    EXPECT_DOUBLE_EQ(r.mon.phases()[0].thisFrameMs, 0.0);
}

TEST(PerfMonitor, RingsUseOnlyRecordedFramesThenTheLast120) {
    PerfRing ring;
    EXPECT_DOUBLE_EQ(ring.mean(), 0.0);
    EXPECT_DOUBLE_EQ(ring.max(), 0.0);
    ring.push(2.0);
    ring.push(4.0);
    EXPECT_DOUBLE_EQ(ring.mean(), 3.0);
    EXPECT_DOUBLE_EQ(ring.max(), 4.0);
    for (int i = 0; i < 130; ++i) ring.push(i < 10 ? 100.0 : 1.0);
    EXPECT_EQ(ring.count, 120);
    EXPECT_DOUBLE_EQ(ring.mean(), 1.0); // the two early values and the ten 100s are overwritten
    EXPECT_DOUBLE_EQ(ring.max(), 1.0);
    PerfRing negative;
    negative.push(-3.0);
    EXPECT_DOUBLE_EQ(negative.max(), 0.0); // a maximum starts from 0
}

TEST(PerfMonitor, IntervalsBetweenFrameEndsIncludingAPauseWhileClosed) {
    Rig r;
    *r.mon.windowFlag() = true;
    r.frame({}, 1.0, 16);
    EXPECT_EQ(r.mon.intervalRing().count, 0); // first frame end: no interval yet
    r.frame({}, 1.0, 20);
    EXPECT_EQ(r.mon.intervalRing().count, 1);
    EXPECT_DOUBLE_EQ(r.mon.intervalRing().values[0], 20.0);
    EXPECT_DOUBLE_EQ(r.mon.fps(), 50.0);

    *r.mon.windowFlag() = false; // closed for 3 s: nothing recorded, last frame end kept
    for (int i = 0; i < 10; ++i) r.frame({}, 1.0, 300);
    EXPECT_EQ(r.mon.workRing().count, 2);
    *r.mon.windowFlag() = true;
    r.frame({}, 1.0, 16);
    EXPECT_EQ(r.mon.intervalRing().count, 2);
    EXPECT_DOUBLE_EQ(r.mon.intervalRing().values[1], 3016.0);
}

TEST(PerfMonitor, SummaryLineFormat) {
    Rig r;
    *r.mon.windowFlag() = true;
    r.mon.recordInput(3, 2.5);
    r.frame({{"panels (CPU)", 4.0}, {"· menu bar", 0.5}, {"tiny", 0.01}}, 5.0);
    r.mon.recordInput(1, 4.4);
    r.frame({{"panels (CPU)", 4.0}, {"· menu bar", 0.5}, {"tiny", 0.01}}, 7.0);
    r.frame({{"panels (CPU)", 4.0}, {"· menu bar", 0.5}, {"tiny", 0.01}}, 9.0);
    EXPECT_EQ(r.mon.summaryLine(),
              "[perf] 62.5 fps on screen | work mean 7.00 ms worst 9.00 ms | input queued max 3, stale pointer max 4 px"
              " | top: panels (CPU) 4.00/4.00; · menu bar 0.50/0.50;");
    r.mon.logSummary();
    ASSERT_EQ(r.lines.size(), 1u);
    EXPECT_EQ(r.lines[0], r.mon.summaryLine() + "\n");
}

TEST(PerfMonitor, SummaryListsAtMostEightPhasesAndCutsLongPieces) {
    Rig r;
    *r.mon.windowFlag() = true;
    std::vector<std::string> labels;
    for (int i = 1; i <= 10; ++i) labels.push_back("p" + std::to_string(i));
    const std::string longLabel(200, 'x');
    std::vector<std::pair<const char*, double>> phases;
    for (int i = 0; i < 10; ++i) phases.push_back({labels[i].c_str(), double(i + 1)});
    phases.push_back({longLabel.c_str(), 50.0});
    r.frame(phases, 1.0);
    const std::string line = r.mon.summaryLine();
    const std::string top = line.substr(line.find(" | top:") + 7);
    EXPECT_EQ(top, " " + std::string(158, 'x') + " p10 10.00/10.00; p9 9.00/9.00; p8 8.00/8.00; p7 7.00/7.00;"
                   " p6 6.00/6.00; p5 5.00/5.00; p4 4.00/4.00;");
}

TEST(PerfMonitor, SummaryEveryTwoSecondsAfterTheFirstMonitoredFrame) {
    Rig r;
    r.mon.logInit("1");
    r.lines.clear();
    r.frame({}, 1.0, 0); // first monitored frame only sets the log time
    EXPECT_TRUE(r.lines.empty());
    r.now += 1999999999;
    r.mon.frameEnd(1.0);
    EXPECT_TRUE(r.lines.empty()); // not more than 1,999,999,999 ns yet
    r.now += 1;
    r.mon.frameEnd(1.0);
    ASSERT_EQ(r.lines.size(), 1u);
    EXPECT_EQ(r.lines[0].rfind("[perf] ", 0), 0u);
    r.now += 1000 * kMs;
    r.mon.frameEnd(1.0);
    EXPECT_EQ(r.lines.size(), 1u);
    r.now += 1001 * kMs;
    r.mon.frameEnd(1.0);
    EXPECT_EQ(r.lines.size(), 2u);
}

TEST(PerfMonitor, WindowOpenWithoutLogNeverPrints) {
    Rig r;
    *r.mon.windowFlag() = true;
    for (int i = 0; i < 300; ++i) r.frame({}, 1.0, 16);
    EXPECT_TRUE(r.lines.empty());
}

TEST(PerfMonitor, WindowModelKeepsBusyPhasesSortedByMean) {
    Rig r;
    *r.mon.windowFlag() = true;
    // "spiky": one frame of 0.2 ms in 50 -> mean 0.004, worst 0.2: kept.
    // "quiet": mean 0.004, worst 0.04: left out.
    for (int i = 0; i < 50; ++i) {
        r.mon.recordInput(i == 7 ? 5 : 0, i == 9 ? 12.0 : 1.0);
        r.frame({{"spiky", i == 0 ? 0.2 : 0.0}, {"quiet", i < 5 ? 0.04 : 0.0}, {"swap (main window)", 2.0}}, 3.0,
                20);
    }
    r.mon.recordDrawData(1200, 3000, 45, 2);
    const PerfWindowModel m = r.mon.windowModel();
    ASSERT_EQ(m.phases.size(), 2u);
    EXPECT_EQ(m.phases[0].label, "swap (main window)");
    EXPECT_EQ(m.phases[1].label, "spiky");
    EXPECT_NEAR(m.phases[1].meanMs, 0.004, 1e-12);
    EXPECT_DOUBLE_EQ(m.phases[1].maxMs, 0.2);
    EXPECT_DOUBLE_EQ(m.fps, 50.0);
    EXPECT_DOUBLE_EQ(m.workMeanMs, 3.0);
    EXPECT_DOUBLE_EQ(m.intervalMaxMs, 20.0);
    EXPECT_EQ(m.frameWindow, 120);
    EXPECT_DOUBLE_EQ(m.queuedMax, 5.0);
    EXPECT_DOUBLE_EQ(m.staleMaxPx, 12.0);
    EXPECT_EQ(m.drawData.vertices, 1200);
    EXPECT_EQ(m.drawData.indices, 3000);
    EXPECT_EQ(m.drawData.drawCommands, 45);
    EXPECT_EQ(m.drawData.platformWindows, 2);
}

TEST(PerfMonitor, ProcessWideSwitchFollowsTheWindowFlag) {
    bool* flag = performanceWindowFlag();
    const bool was = *flag;
    *flag = true;
    EXPECT_TRUE(perfMonitorActive());
    perfFrameBegin();
    {
        PhaseTimer t("process-wide phase");
    }
    perfFrameEnd(1.0);
    bool found = false;
    for (const auto& p : perfMonitor().phases()) found = found || p.label == "process-wide phase";
    EXPECT_TRUE(found);
    *flag = was;
}

} // namespace
