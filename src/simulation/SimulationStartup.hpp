#pragma once
// The one-time simulation start-up: load the in-process ngspice engine and
// find the SPICE model library that ships with the program.
#include <filesystem>
#include <string>
#include <vector>

// What the start-up found; written once, read afterwards.
struct SimulationStartupState {
    bool startupDone = false;
    bool ngspiceReady = false;
    std::string modelLibraryPath;        // folder holding index.lib; empty when none was found
    bool modelLibraryFromInstall = false; // found in a folder derived from the program's location
    std::string statusText;              // the simulation window's status line after start-up
};

// Candidate folders of the model library, in search order.
std::vector<std::filesystem::path> modelLibraryFolders();

// Runs the start-up once per process; later calls return at once.
// Its findings are posted as notifications, never printed.
void ensureSimulationStartup();

// The start-up's findings (all empty before it has run).
SimulationStartupState simulationStartupState();

// The model library folder found by the start-up, or empty text.
std::string modelLibraryPath();
