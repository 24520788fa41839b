#pragma once
// The SPICE engines the program can run: ngspice inside the program (0), and
// three separate programs the person installs: the ngspice command-line
// program (1), Xyce (2) and LTspice (3). This holds which engine is
// selected, where the external programs are (an empty path means "look on
// PATH"), and whether each can be found. Any thread.
#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace SimEngines {

enum EngineId : int { NgspiceShared = 0, NgspiceCli = 1, Xyce = 2, LTspice = 3 };

struct Availability {
    bool found = false;
    std::string detail;  // the program found, or advice when it is missing
};

class Sim_Backend {
public:
    explicit Sim_Backend(int id) : id_(id) {}
    virtual ~Sim_Backend() = default;
    int id() const { return id_; }
    // Whether the engine can be run. External engines are looked up (the
    // path set for them, else PATH); answers are cached per engine for 2 s.
    virtual Availability probe() const;

private:
    int id_;
};

// The back-end of an engine id 0..3, or none.
std::shared_ptr<Sim_Backend> backendFor(int id);

// The executable of engine 1..3 (empty: look on PATH). Setting a different
// path forgets the engine's cached availability and calls the change
// listener; setting the same path does nothing.
void setEnginePath(int id, const std::string& path);
std::string enginePath(int id);
void setChangeListener(std::function<void()> listener);

void selectEngine(int id);
int selectedEngine();
// Called after setEnginePath or selectEngine changed something, outside the
// engines' lock (so it may read them back).
void setOnSettingsChanged(std::function<void()> callback);
bool hasOnSettingsChanged();

// The program name an external engine is looked up by on PATH.
std::string programName(int id);
// Forgets every cached availability (tests).
void forgetProbes();

} // namespace SimEngines

// Values a new simulation starts with: analysis 0 Transient, 1 AC Sweep,
// 2 DC Sweep, 3 Operating Point; times as value and unit (0 s, 1 ms, 2 us,
// 3 ns). The GUI manager fills them from the configuration at start-up.
struct SimulationDefaults {
    int analysisType = 0;
    float stopTime = 5.0f;
    int stopTimeUnit = 1;
    float timeStep = 10.0f;
    int timeStepUnit = 2;
};
SimulationDefaults& simulationDefaults();
