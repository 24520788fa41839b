#pragma once
// The in-process SPICE engine: runs decks inside the program through the
// ngspice shared library and turns what the library holds afterwards into a
// SimulationResults record.
//
// ngspice keeps its whole state in process-wide globals and is not
// re-entrant, so every call into it is made under one process-wide lock and
// only one run is in progress at a time. An analysis runs on the library's
// own background thread; the caller's thread polls it and halts it when the
// run time-out passes, so no caller waits on a hung analysis.
#include <atomic>
#include <chrono>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "simulation/SimulationResults.hpp"
#include "simulation/engines/NgspiceLibrary.hpp"

// One line of the engine log: level 0 information, 1 warning, 2 error,
// 3 other text of the library's error stream.
struct SimLogLine {
    int level = 0;
    std::string text;
};

// What a back-end reports about whether it can run.
struct EngineAvailability {
    bool available = false;
    std::string detail;
};

class Spice_Engine {
public:
    static constexpr std::chrono::milliseconds kDefaultRunTimeout{60000};

    // The process-wide engine, created on first use.
    static Spice_Engine& instance();

    Spice_Engine();
    // An engine that searches only the given library files and code-model
    // folders (tests point these at missing or fake files).
    Spice_Engine(std::vector<std::string> libraryCandidates, std::vector<std::filesystem::path> codeModelFolders);
    ~Spice_Engine();
    Spice_Engine(const Spice_Engine&) = delete;
    Spice_Engine& operator=(const Spice_Engine&) = delete;

    // Loads and initialises the library once; true at once when it already is.
    bool initialize(const std::vector<std::string>& extraPaths = {});
    // Runs the deck and blocks until the analysis ends, fails, is aborted or
    // passes the run time-out.
    SimulationResults runCircuit(const std::string& deck, int kind);
    // Asks a run in progress to halt; it returns "Simulation aborted.".
    void abort();

    bool initialized() const { return initialized_.load(); }
    std::string lastError() const;
    bool running() const { return running_.load(); }

    void setRunTimeout(std::chrono::milliseconds timeout) { runTimeout_.store(timeout); }
    std::chrono::milliseconds runTimeout() const { return runTimeout_.load(); }

    // Every queued log line in arrival order; empties the queue.
    std::vector<SimLogLine> takeLog();
    void appendLog(int level, std::string text);

    // Callbacks of the library (public for the C trampolines).
    void onOutputLine(const char* line);
    void onControlledExit(int status);
    void onBackgroundThread(bool finished);

private:
    enum class BackgroundState { Idle, Starting, Running, Finished };

    bool initializeLocked(const std::vector<std::string>& extraPaths);
    int command(const std::string& text);
    // Sends "bg_halt" and waits a little for the background thread to leave.
    void haltBackgroundRun();
    bool backgroundRunFinished() const;
    void reloadAfterControlledExit();
    void collectResults(int kind, SimulationResults& result, std::vector<SimLogLine>& gathered);
    std::vector<std::string> listVectorNames(std::vector<SimLogLine>& gathered);
    SimVector readVector(const std::string& name);

    NgspiceLibrary library_;
    std::vector<std::filesystem::path> codeModelFolders_;
    std::vector<std::string> extraPaths_;

    std::atomic<bool> initialized_{false};
    mutable std::mutex stateMutex_;  // guards lastError_
    std::string lastError_;
    std::mutex runMutex_;  // start and end of a run against abort()
    std::atomic<bool> running_{false};
    std::atomic<bool> abortRequested_{false};
    std::atomic<bool> exitRequested_{false};
    std::atomic<int> exitStatus_{0};
    std::atomic<BackgroundState> background_{BackgroundState::Idle};
    std::atomic<std::chrono::milliseconds> runTimeout_{kDefaultRunTimeout};

    std::mutex logMutex_;
    std::deque<SimLogLine> logQueue_;
};

// The log line for one printed line of the library ("stdout ..." or
// "stderr ..."), the stream prefix removed.
SimLogLine classifyOutputLine(const std::string& line);

// The deck cut into its non-empty lines, byte for byte.
std::vector<std::string> splitDeckLines(const std::string& deck);

// Vector names from the library's answer to "display", in line order.
std::vector<std::string> parseVectorListing(const std::vector<SimLogLine>& lines);

// A printed "v(node) = number" line as a value; empty for any other line.
std::optional<PrintedValue> parsePrintedValue(const std::string& text);

// The in-process back-end's availability, without loading anything.
EngineAvailability ngspiceSharedAvailability(const Spice_Engine& engine = Spice_Engine::instance());

// Runs the deck on the engine when it is initialised; never initialises it.
SimulationResults runNgspiceShared(const std::string& deck, int kind, Spice_Engine& engine = Spice_Engine::instance());
