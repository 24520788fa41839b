#pragma once
// The "--check-simulator" self-check: loads the in-process engine, finds the
// SPICE model library, simulates a NAND gate driven by a pulse and prints one
// verdict line.
#include <ostream>
#include <string>

class Spice_Engine;

// Runs the start-up and the check on the process-wide engine, printing to
// standard output (each line flushed at once). 0 when the check passed,
// 1 otherwise.
int runSimulatorSelfCheck();

// The check itself on a given engine and model library folder, printing to
// `out`. The engine must have been initialised (or have failed to).
int runSimulatorSelfCheck(Spice_Engine& engine, const std::string& modelLibraryPath, std::ostream& out);

// The deck the check runs.
std::string simulatorCheckDeck(const std::string& modelLibraryPath);
