#include "simulation/SimulatorSelfCheck.hpp"

#include <exception>
#include <iostream>
#include <sstream>

#include "platform/CNumbers.hpp"
#include "simulation/SimulationStartup.hpp"
#include "simulation/engines/SpiceEngine.hpp"
#include "simulation/netlist/ModelLibrarySection.hpp"

namespace {

void printLine(std::ostream& out, const std::string& line) { out << line << '\n' << std::flush; }

} // namespace

std::string simulatorCheckDeck(const std::string& modelLibraryPath) {
    std::ostringstream deck;
    deck << "* Dravolent simulator check\n";
    inlineModelLibrary(deck, modelLibraryPath);
    deck << "V1 a 0 PULSE(0 5 0 1n 1n 1u 2u)\n"
         << "V2 b 0 DC 5\n"
         << "XU1 a b y DLOGIC_NAND2\n"
         << "R1 y 0 10k\n"
         << ".tran 10n 5u\n"
         << ".end\n";
    return deck.str();
}

int runSimulatorSelfCheck(Spice_Engine& engine, const std::string& modelLibraryPath, std::ostream& out) {
    try {
        if (!engine.initialized()) {
            printLine(out, "FAILED: no simulation engine: " + engine.lastError());
            return 1;
        }
        if (modelLibraryPath.empty()) {
            printLine(out, "FAILED: the SPICE model library was not found");
            return 1;
        }
        printLine(out, "model library: " + modelLibraryPath);

        SimulationResults result = runNgspiceShared(simulatorCheckDeck(modelLibraryPath), AnalysisTransient, engine);

        for (const auto& message : result.messages) {
            bool codeModelNote = message.text.size() >= 10 && message.text.find("code model") != std::string::npos;
            if (message.severity == 2 || message.severity == 3 || codeModelNote)
                printLine(out, "ngspice: " + message.text);
        }

        double lowest = 1e9;
        double highest = -1e9;
        const SimVector* y = result.vector("v(y)");
        if (!y) y = result.vector("y");
        if (y) {
            for (double v : y->real) {
                if (v < lowest) lowest = v;
                if (v > highest) highest = v;
            }
        }
        if (!result.succeeded || lowest > 0.5 || highest < 4.5) {
            printLine(out, "FAILED: the NAND gate did not switch: " + result.errorMessage);
            return 1;
        }
        printLine(out, "PASSED: the NAND gate switched between " + platform::formatFixed(lowest, 6) + " V and " + platform::formatFixed(highest, 6) +
                           " V");
        return 0;
    } catch (const std::exception& e) {
        printLine(out, std::string("FAILED: ") + e.what());
        return 1;
    }
}

int runSimulatorSelfCheck() {
    try {
        ensureSimulationStartup();
    } catch (const std::exception& e) {
        printLine(std::cout, std::string("FAILED: ") + e.what());
        return 1;
    }
    return runSimulatorSelfCheck(Spice_Engine::instance(), modelLibraryPath(), std::cout);
}
