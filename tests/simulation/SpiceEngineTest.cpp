#include "simulation/engines/SpiceEngine.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <thread>

#include "support/TestSupport.hpp"

namespace {

using namespace std::chrono_literals;

bool hasMessage(const SimulationResults& r, const std::string& text) {
    return std::any_of(r.messages.begin(), r.messages.end(),
                       [&](const EngineMessage& m) { return m.text.find(text) != std::string::npos; });
}

std::string messageDump(const SimulationResults& r) {
    std::string out = r.errorMessage + "\n";
    for (const auto& m : r.messages) out += std::to_string(m.severity) + ": " + m.text + "\n";
    return out;
}

// The process-wide engine, initialised once for the whole test program.
Spice_Engine& engine() {
    Spice_Engine& e = Spice_Engine::instance();
    if (!e.initialized()) {
        EXPECT_TRUE(e.initialize()) << e.lastError();
    }
    return e;
}

// Linear interpolation of y at x over an ascending x.
double valueAt(const std::vector<double>& xs, const std::vector<double>& ys, double x) {
    auto it = std::lower_bound(xs.begin(), xs.end(), x);
    if (it == xs.begin()) return ys.front();
    if (it == xs.end()) return ys.back();
    std::size_t i = static_cast<std::size_t>(it - xs.begin());
    double t = (x - xs[i - 1]) / (xs[i] - xs[i - 1]);
    return ys[i - 1] + t * (ys[i] - ys[i - 1]);
}

const char* kDivider = "* divider\n"
                       "V1 in 0 DC 10\n"
                       "\n"
                       "R1 in out 1k\n"
                       "R2 out 0 3k\n"
                       ".op\n"
                       ".end\n";

// A transient that would run for hours.
const char* kEndless = "* endless\n"
                       "V1 in 0 SIN(0 1 1k)\n"
                       "R1 in out 1k\n"
                       "C1 out 0 1u\n"
                       ".tran 1n 100 0 1n\n"
                       ".end\n";

// --- Text handling without the library --------------------------------------

TEST(SpiceEngineText, OutputLinesAreClassifiedByStreamAndWords) {
    struct Case {
        const char* line;
        int level;
        const char* text;
    } cases[] = {
        {"stderr Error: unknown subckt", 2, "Error: unknown subckt"},
        {"stderr fatal: no memory", 2, "fatal: no memory"},
        {"stderr Warning: node floating", 1, "Warning: node floating"},
        {"stderr Note: something", 3, "Note: something"},
        {"stderr", 3, ""},
        {"stdout an error that is only printed", 0, "an error that is only printed"},
        {"Reference value :  5.0e-02", 0, "Reference value :  5.0e-02"},
        {"stderr WARNING and ERROR", 2, "WARNING and ERROR"},
    };
    for (const auto& c : cases) {
        SimLogLine l = classifyOutputLine(c.line);
        EXPECT_EQ(l.level, c.level) << c.line;
        EXPECT_EQ(l.text, c.text) << c.line;
    }
}

TEST(SpiceEngineText, DeckIsCutIntoNonEmptyLinesByteForByte) {
    EXPECT_EQ(splitDeckLines("* t\n\nR1 a 0 1\r\n\r\n.end"),
              (std::vector<std::string>{"* t", "R1 a 0 1\r", "\r", ".end"}));
    EXPECT_TRUE(splitDeckLines("\n\n").empty());
}

TEST(SpiceEngineText, VectorListingKeepsOnlyVectorNames) {
    std::vector<SimLogLine> lines = {
        {0, "Here are the vectors currently active:"},
        {0, ""},
        {0, "Title: * test"},
        {0, "Name: tran1 (Transient Analysis)"},
        {0, "Date: Thu Dec 17 19:03:49  2026"},
        {0, "    in                  : voltage, real, 100 long"},
        {0, "V(out)              : voltage, real, 100 long"},
        {0, "time                : time, real, 100 long [default scale]"},
        {0, "-----"},
        {0, "v1#branch           : current, real, 100 long"},
    };
    EXPECT_EQ(parseVectorListing(lines), (std::vector<std::string>{"in", "V(out)", "time", "v1#branch"}));
}

TEST(SpiceEngineText, PrintedValuesNeedLowerCaseVAndEquals) {
    auto v = parsePrintedValue("v(out) = 2.5");
    ASSERT_TRUE(v);
    EXPECT_EQ(v->name, "v(out)");
    EXPECT_DOUBLE_EQ(v->value, 2.5);
    EXPECT_EQ(v->unit, "V");
    EXPECT_DOUBLE_EQ(parsePrintedValue("v(n1)   =   -1.25e-03")->value, -1.25e-3);
    for (const char* no : {"V(out) = 2.5", "v(out) 2.5", "v(out) = high", "i(v1) = 1", "v( = 1", ""})
        EXPECT_FALSE(parsePrintedValue(no)) << no;
}

// --- An engine whose library is missing -------------------------------------

TEST(SpiceEngineMissing, NothingRunsWithoutALibrary) {
    dvtest::TempDir dir;
    Spice_Engine missing({(dir / "libngspice.so.0").string()}, {});

    EXPECT_EQ(ngspiceSharedAvailability(missing).detail,
              "libngspice has not been loaded yet. It is initialised when the simulation panel first opens.");
    SimulationResults r = missing.runCircuit(kDivider, AnalysisDcSweep);
    EXPECT_FALSE(r.succeeded);
    EXPECT_EQ(r.analysis, AnalysisDcSweep);
    EXPECT_EQ(r.errorMessage, "Spice_Engine not initialized. Call initialize() first.");

    // The back-end entry never initialises the engine.
    r = runNgspiceShared(kDivider, AnalysisTransient, missing);
    EXPECT_EQ(r.analysis, AnalysisUnspecified);
    EXPECT_EQ(r.errorMessage,
              "libngspice is not available. Pick the ngspice (CLI) engine, or check the packaged runtime.");
    EXPECT_TRUE(missing.lastError().empty());

    EXPECT_FALSE(missing.initialize());
    const std::string expected = std::string("Failed to load libngspice: ") + NgspiceLibrary::kNotFoundText;
    EXPECT_EQ(missing.lastError(), expected);
    EngineAvailability a = ngspiceSharedAvailability(missing);
    EXPECT_FALSE(a.available);
    EXPECT_EQ(a.detail, "libngspice could not be loaded: " + expected);
}

// --- Real runs on the ngspice library ---------------------------------------

TEST(SpiceEngineRun, VoltageDividerOperatingPoint) {
    Spice_Engine& e = engine();
    EXPECT_TRUE(ngspiceSharedAvailability(e).available);
    EXPECT_TRUE(e.initialize());  // a second call returns at once

    SimulationResults r = e.runCircuit(kDivider, AnalysisOperatingPoint);
    ASSERT_TRUE(r.succeeded) << messageDump(r);
    EXPECT_EQ(r.analysis, AnalysisOperatingPoint);
    EXPECT_TRUE(r.errorMessage.empty());
    EXPECT_TRUE(hasMessage(r, "Netlist loaded successfully (6 lines)."));
    EXPECT_TRUE(hasMessage(r, "Simulation completed in "));
    ASSERT_TRUE(r.vector("out"));
    ASSERT_TRUE(r.vector("in"));
    ASSERT_EQ(r.vector("out")->real.size(), 1u);
    EXPECT_NEAR(r.vector("out")->real[0], 7.5, 1e-9);
    EXPECT_NEAR(r.vector("in")->real[0], 10.0, 1e-9);
    EXPECT_EQ(r.vector("out")->kind, VectorKindVoltage);
    ASSERT_TRUE(r.vector("v1#branch"));
    EXPECT_NEAR(r.vector("v1#branch")->real[0], -2.5e-3, 1e-12);
    EXPECT_EQ(r.vector("v1#branch")->kind, VectorKindCurrent);
}

TEST(SpiceEngineRun, InitialisationLeavesTheProgramsInterruptHandling) {
    engine();
    struct sigaction now {};
    ASSERT_EQ(sigaction(SIGINT, nullptr, &now), 0);
    EXPECT_EQ(now.sa_handler, SIG_DFL);
}

TEST(SpiceEngineRun, RcTransientFollowsTheTimeConstant) {
    SimulationResults r = engine().runCircuit("* rc\n"
                                              "V1 in 0 PULSE(0 1 0 1n 1n 1 2)\n"
                                              "R1 in out 1k\n"
                                              "C1 out 0 1u\n"
                                              ".tran 10u 3m\n"
                                              ".end\n",
                                              AnalysisTransient);
    ASSERT_TRUE(r.succeeded) << messageDump(r);
    const SimVector* time = r.vector("time");
    const SimVector* out = r.vector("out");
    ASSERT_TRUE(time && out);
    EXPECT_EQ(time->kind, VectorKindTime);
    ASSERT_EQ(time->real.size(), out->real.size());
    EXPECT_NEAR(time->real.back(), 3e-3, 1e-9);
    // 1 - e^(-t/RC) with RC = 1 ms.
    EXPECT_NEAR(valueAt(time->real, out->real, 1e-3), 1.0 - std::exp(-1.0), 5e-3);
    EXPECT_NEAR(valueAt(time->real, out->real, 3e-3), 1.0 - std::exp(-3.0), 5e-3);
}

TEST(SpiceEngineRun, AcSweepGivesComplexVectors) {
    SimulationResults r = engine().runCircuit("* rc ac\n"
                                              "V1 in 0 DC 0 AC 1\n"
                                              "R1 in out 1k\n"
                                              "C1 out 0 1u\n"
                                              ".ac lin 1 159.154943 159.154943\n"
                                              ".end\n",
                                              AnalysisAc);
    ASSERT_TRUE(r.succeeded) << messageDump(r);
    ASSERT_TRUE(r.vector("frequency"));
    const SimVector* out = r.vector("out");
    ASSERT_TRUE(out);
    EXPECT_TRUE(out->isComplex);
    ASSERT_EQ(out->complex.size(), 1u);
    EXPECT_NEAR(std::abs(out->complex[0]), 1.0 / std::sqrt(2.0), 1e-4);  // the -3 dB point
}

TEST(SpiceEngineRun, ErrorLinesFailTheRunButKeepItsVectors) {
    // An instance of an unknown subcircuit is reported on the error stream.
    SimulationResults r = engine().runCircuit("* bad\n"
                                              "V1 in 0 DC 1\n"
                                              "R1 in 0 1k\n"
                                              "X1 in 0 NO_SUCH_SUBCKT\n"
                                              ".op\n"
                                              ".end\n",
                                              AnalysisOperatingPoint);
    EXPECT_FALSE(r.succeeded);
    EXPECT_TRUE(std::any_of(r.messages.begin(), r.messages.end(), [](const EngineMessage& m) { return m.severity == 2; }))
        << messageDump(r);
}

TEST(SpiceEngineRun, HungAnalysisIsHaltedAtTheTimeOut) {
    Spice_Engine& e = engine();
    e.setRunTimeout(300ms);
    SimulationResults r = e.runCircuit(kEndless, AnalysisTransient);
    e.setRunTimeout(Spice_Engine::kDefaultRunTimeout);
    EXPECT_FALSE(r.succeeded);
    EXPECT_EQ(r.errorMessage, "Simulation timeout after 0.3 seconds.");
    EXPECT_FALSE(e.running());

    // The halted analysis does not stand in the way of the next run.
    r = e.runCircuit(kDivider, AnalysisOperatingPoint);
    ASSERT_TRUE(r.succeeded) << messageDump(r);
    EXPECT_NEAR(r.vector("out")->real[0], 7.5, 1e-9);
}

TEST(SpiceEngineRun, SecondRunIsRefusedWhileOneIsInProgressAndAbortEndsIt) {
    Spice_Engine& e = engine();
    SimulationResults background;
    std::thread worker([&] { background = e.runCircuit(kEndless, AnalysisTransient); });
    for (int i = 0; i < 500 && !e.running(); ++i) std::this_thread::sleep_for(10ms);
    ASSERT_TRUE(e.running());

    SimulationResults refused = e.runCircuit(kDivider, AnalysisOperatingPoint);
    EXPECT_EQ(refused.errorMessage, "A simulation is already running. Call abort() first.");
    EXPECT_EQ(refused.analysis, AnalysisOperatingPoint);

    e.abort();
    worker.join();
    EXPECT_FALSE(background.succeeded);
    EXPECT_EQ(background.errorMessage, "Simulation aborted.");
    EXPECT_FALSE(e.running());
    EXPECT_TRUE(e.runCircuit(kDivider, AnalysisOperatingPoint).succeeded);
}

// ngspice cannot free what it allocated before a controlled exit; the
// reload leaves that memory behind by design. The scenario runs in a process
// of its own that ends without the leak report.
TEST(SpiceEngineDeathTest, ControlledExitReloadsTheLibraryInsteadOfEndingTheProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Spice_Engine& e = engine();
            // "quit" in a control section makes ngspice ask to be detached.
            SimulationResults quit = e.runCircuit("* quits\n"
                                                  "R1 a 0 1\n"
                                                  ".control\n"
                                                  "quit\n"
                                                  ".endc\n"
                                                  ".end\n",
                                                  AnalysisOperatingPoint);
            // The library was loaded afresh and runs again; the exit note
            // comes out with the next completed run's log.
            SimulationResults next = e.runCircuit(kDivider, AnalysisOperatingPoint);
            std::cerr << "quit: " << quit.succeeded << " " << quit.errorMessage << "\n"
                      << "initialized: " << e.initialized() << "\n"
                      << "next: " << next.succeeded << " note=" << hasMessage(next, "ngspice controlled exit (code=0)")
                      << " out=" << (next.vector("out") ? next.vector("out")->real.at(0) : -1.0) << std::endl;
            std::_Exit(0);
        },
        testing::ExitedWithCode(0),
        "quit: 0 ngSpice_Circ\\(\\) failed with code 1\\. Check netlist syntax\\.\n"
        "initialized: 1\n"
        "next: 1 note=1 out=7\\.5\n");
}

} // namespace
