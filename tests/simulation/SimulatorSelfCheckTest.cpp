#include "simulation/SimulatorSelfCheck.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <sstream>

#include "simulation/SimulationStartup.hpp"
#include "simulation/engines/SpiceEngine.hpp"
#include "support/TestSupport.hpp"

namespace {

Spice_Engine& engine() {
    Spice_Engine& e = Spice_Engine::instance();
    if (!e.initialized()) {
        EXPECT_TRUE(e.initialize()) << e.lastError();
    }
    return e;
}

// A copy of the test model library in a folder whose name has a space.
std::filesystem::path copyTestLibrary(const dvtest::TempDir& dir) {
    std::filesystem::path root = dir / "spice models";
    std::filesystem::copy(dvtest::fixture("simulation/spice-models"), root, std::filesystem::copy_options::recursive);
    return root;
}

struct CheckOutput {
    int status = -1;
    std::string text;
};

CheckOutput check(Spice_Engine& e, const std::string& library) {
    std::ostringstream out;
    CheckOutput r;
    r.status = runSimulatorSelfCheck(e, library, out);
    r.text = out.str();
    return r;
}

TEST(SimulatorSelfCheck, DeckDrivesTheNandGateWithAPulse) {
    EXPECT_EQ(simulatorCheckDeck(""), "* Dravolent simulator check\n"
                                      "V1 a 0 PULSE(0 5 0 1n 1n 1u 2u)\n"
                                      "V2 b 0 DC 5\n"
                                      "XU1 a b y DLOGIC_NAND2\n"
                                      "R1 y 0 10k\n"
                                      ".tran 10n 5u\n"
                                      ".end\n");
    const std::string deck = simulatorCheckDeck("/models");
    EXPECT_NE(deck.find("* Dravolent simulator check\n* === SPICE Model Library (Inlined with Absolute Paths) ===\n"),
              std::string::npos);
}

TEST(SimulatorSelfCheck, HealthyInstallationPasses) {
    dvtest::TempDir dir;
    const std::string library = copyTestLibrary(dir).string();
    CheckOutput r = check(engine(), library);
    EXPECT_EQ(r.status, 0) << r.text;
    EXPECT_EQ(r.text.rfind("model library: " + library + "\n", 0), 0u) << r.text;
    EXPECT_NE(r.text.find("PASSED: the NAND gate switched between 0.000000 V and 5.000000 V\n"), std::string::npos)
        << r.text;
}

TEST(SimulatorSelfCheck, GatesThatDoNotSwitchFail) {
    struct Case {
        const char* name;
        const char* libraryText;
        const char* engineLine;  // a "ngspice: " line expected in the output, or empty
    } cases[] = {
        {"missing gate", "* no gates here\n", "ngspice: "},
        {"stuck high", ".subckt DLOGIC_NAND2 a b y\nVOUT y 0 DC 5\n.ends\n", ""},
        {"stuck low", ".subckt DLOGIC_NAND2 a b y\nROUT y 0 1\n.ends\n", ""},
    };
    for (const auto& c : cases) {
        dvtest::TempDir dir;
        dvtest::writeFile(dir / "index.lib", c.libraryText);
        CheckOutput r = check(engine(), dir.path().string());
        EXPECT_EQ(r.status, 1) << c.name;
        EXPECT_NE(r.text.find("FAILED: the NAND gate did not switch: "), std::string::npos) << c.name << r.text;
        EXPECT_EQ(r.text.find("PASSED"), std::string::npos) << c.name;
        if (*c.engineLine) {
            EXPECT_NE(r.text.find(c.engineLine), std::string::npos) << c.name << r.text;
        }
    }
}

TEST(SimulatorSelfCheck, MissingModelLibraryFails) {
    CheckOutput r = check(engine(), "");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.text, "FAILED: the SPICE model library was not found\n");
}

TEST(SimulatorSelfCheck, MissingEngineLibraryFails) {
    dvtest::TempDir dir;
    Spice_Engine missing({(dir / "libngspice.so.0").string(), "libdravolent-no-such-ngspice.so.0"}, {});
    EXPECT_FALSE(missing.initialize());
    CheckOutput r = check(missing, copyTestLibrary(dir).string());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.text, std::string("FAILED: no simulation engine: Failed to load libngspice: ") +
                          NgspiceLibrary::kNotFoundText + "\n");
}

TEST(SimulatorStartup, ModelLibraryFoldersInSearchOrder) {
    std::filesystem::path program = programFolder();
    ASSERT_FALSE(program.empty());
    std::vector<std::filesystem::path> expected = {
        program.parent_path() / "Resources" / "spice-models",
        program / "spice-models",
        program.parent_path() / "share" / "dravolent" / "spice-models",
        "/usr/share/dravolent/spice-models",
        "/usr/local/share/dravolent/spice-models",
        "Simulate/models",
        "../Simulate/models",
    };
    EXPECT_EQ(modelLibraryFolders(), expected);
}

// The program entry's call, in a process of its own so that the once-only
// start-up runs fresh. The library shipped beside the build comes first; the
// working folder's "Simulate/models" is only the last resort.
TEST(SimulatorSelfCheckDeathTest, ProgramEntryFindsTheLibraryAndPasses) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    dvtest::TempDir dir;
    std::filesystem::create_directories(dir / "Simulate");
    std::filesystem::copy(dvtest::fixture("simulation/spice-models"), dir / "Simulate" / "models",
                          std::filesystem::copy_options::recursive);
    const std::filesystem::path shipped = programFolder().parent_path() / "share" / "dravolent" / "spice-models";
    const bool haveShipped = std::filesystem::exists(shipped / "index.lib");
    const std::string expectedFolder = haveShipped ? "/share/dravolent/spice-models" : "/Simulate/models";
    const std::string expectedInstall = haveShipped ? "1" : "0";
    EXPECT_EXIT(
        {
            std::filesystem::current_path(dir.path());
            testing::internal::CaptureStdout();
            int status = runSimulatorSelfCheck();
            std::string printed = testing::internal::GetCapturedStdout();
            SimulationStartupState s = simulationStartupState();
            std::cerr << printed << "ready=" << s.ngspiceReady << " install=" << s.modelLibraryFromInstall
                      << " status=" << s.statusText << std::endl;
            std::exit(status);
        },
        testing::ExitedWithCode(0),
        "^model library: /[^\n]*" + expectedFolder + "\n(ngspice: [^\n]*\n)*"
        "PASSED: the NAND gate switched between 0\\.000000 V and 5\\.000000 V\n"
        "ready=1 install=" + expectedInstall + " status=ngspice engine linked and ready\\.");
}

} // namespace
