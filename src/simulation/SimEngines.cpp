#include "simulation/SimEngines.hpp"

#include <array>
#include <filesystem>
#include <mutex>
#include <optional>
#include <system_error>

#include "platform/Process.hpp"

namespace SimEngines {

namespace {

using Clock = std::chrono::steady_clock;

struct CachedProbe {
    bool valid = false;
    Clock::time_point when;
    Availability answer;
};

struct State {
    std::mutex mutex;
    std::array<std::string, 4> paths;
    std::array<CachedProbe, 4> probes;
    int selected = 0;
    std::function<void()> changeListener;
    std::function<void()> settingsChanged;
};

State& state() {
    static State s;
    return s;
}

bool validId(int id) { return id >= 0 && id <= 3; }

Availability lookUp(int id, const std::string& path) {
    Availability a;
    const std::string name = programName(id);
    if (!path.empty()) {
        std::error_code ec;
        const std::filesystem::path p(path);
        if (std::filesystem::is_regular_file(p, ec)) {
            a.found = true;
            a.detail = p.string();
        } else {
            a.detail = "No program at " + path + ".";
        }
        return a;
    }
    if (auto found = platform::findExecutable(name)) {
        a.found = true;
        a.detail = found->string();
        return a;
    }
    switch (id) {
    case NgspiceCli:
        a.detail = "ngspice is not on PATH. Install the ngspice package, or set its path here.";
        break;
    case Xyce:
        a.detail = "Xyce is not on PATH. It ships through no package manager, so download a Sandia build and set "
                   "its path in Preferences > Simulation > Engines.";
        break;
    default:
        a.detail = "LTspice is not on PATH. Set the path of its program (or of a wrapper that runs it).";
        break;
    }
    return a;
}

} // namespace

std::string programName(int id) {
    switch (id) {
    case NgspiceCli: return "ngspice";
    case Xyce: return "Xyce";
    case LTspice: return "ltspice";
    default: return {};
    }
}

Availability Sim_Backend::probe() const {
    if (id_ == NgspiceShared) return {true, "ngspice inside the program"};
    State& s = state();
    std::string path;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        CachedProbe& c = s.probes[static_cast<std::size_t>(id_)];
        if (c.valid && Clock::now() - c.when < std::chrono::seconds(2)) return c.answer;
        path = s.paths[static_cast<std::size_t>(id_)];
    }
    Availability answer = lookUp(id_, path);
    std::lock_guard<std::mutex> lock(s.mutex);
    CachedProbe& c = s.probes[static_cast<std::size_t>(id_)];
    c.valid = true;
    c.when = Clock::now();
    c.answer = answer;
    return answer;
}

std::shared_ptr<Sim_Backend> backendFor(int id) {
    if (!validId(id)) return nullptr;
    return std::make_shared<Sim_Backend>(id);
}

void setEnginePath(int id, const std::string& path) {
    if (id < 1 || id > 3) return;
    std::function<void()> listener;
    std::function<void()> settingsChanged;
    {
        State& s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        std::string& slot = s.paths[static_cast<std::size_t>(id)];
        if (slot == path) return;
        slot = path;
        s.probes[static_cast<std::size_t>(id)].valid = false;
        listener = s.changeListener;
        settingsChanged = s.settingsChanged;
    }
    // Outside the lock: both may call back into the engines.
    if (listener) listener();
    if (settingsChanged) settingsChanged();
}

std::string enginePath(int id) {
    if (!validId(id)) return {};
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.paths[static_cast<std::size_t>(id)];
}

void setChangeListener(std::function<void()> listener) {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.changeListener = std::move(listener);
}

void selectEngine(int id) {
    if (!validId(id)) return;
    std::function<void()> callback;
    {
        State& s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.selected == id) return;
        s.selected = id;
        callback = s.settingsChanged;
    }
    if (callback) callback();
}

int selectedEngine() {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.selected;
}

void setOnSettingsChanged(std::function<void()> callback) {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.settingsChanged = std::move(callback);
}

bool hasOnSettingsChanged() {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return static_cast<bool>(s.settingsChanged);
}

void forgetProbes() {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    for (CachedProbe& c : s.probes) c.valid = false;
}

} // namespace SimEngines

SimulationDefaults& simulationDefaults() {
    static SimulationDefaults defaults;
    return defaults;
}
