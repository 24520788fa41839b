#include "simulation/SimulationStartup.hpp"

#include <mutex>
#include <system_error>

#include "core/Notifications.hpp"
#include "simulation/engines/SpiceEngine.hpp"

namespace {

std::mutex& stateMutex() {
    static std::mutex mutex;
    return mutex;
}

SimulationStartupState& state() {
    static SimulationStartupState s;
    return s;
}

} // namespace

std::vector<std::filesystem::path> modelLibraryFolders() {
    std::vector<std::filesystem::path> folders;
    std::filesystem::path program = programFolder();
    if (!program.empty()) {
        std::filesystem::path parent = program.parent_path();
        folders.push_back(parent / "Resources" / "spice-models");
        folders.push_back(program / "spice-models");
        folders.push_back(parent / "share" / "dravolent" / "spice-models");
    }
    folders.emplace_back("/usr/share/dravolent/spice-models");
    folders.emplace_back("/usr/local/share/dravolent/spice-models");
    folders.emplace_back("Simulate/models");
    folders.emplace_back("../Simulate/models");
    return folders;
}

void ensureSimulationStartup() {
    static std::once_flag once;
    std::call_once(once, [] {
        SimulationStartupState s;
        Spice_Engine& engine = Spice_Engine::instance();
        s.ngspiceReady = engine.initialize();
        s.startupDone = true;
        Notifications& notices = Notifications::instance();
        if (s.ngspiceReady) {
            s.statusText = "ngspice engine linked and ready.";
            notices.push("[Simulate] ngspice engine ready.", 1);
        } else {
            s.statusText = "libngspice was not found. Pick another engine under Setup, or check the packaged runtime.";
            notices.push("[Simulate] Simulation disabled: libngspice was not found: " + engine.lastError() +
                             " Please check installation under _deps/ngspice-install/lib/",
                         3);
        }

        const std::vector<std::filesystem::path> folders = modelLibraryFolders();
        const bool programKnown = folders.size() > 4;
        for (std::size_t i = 0; i < folders.size(); ++i) {
            std::error_code ec;
            if (!std::filesystem::exists(folders[i] / "index.lib", ec) || ec) continue;
            std::filesystem::path found = std::filesystem::canonical(folders[i], ec);
            if (ec) found = std::filesystem::absolute(folders[i], ec);
            if (ec) found = folders[i];
            s.modelLibraryPath = found.lexically_normal().string();
            s.modelLibraryFromInstall = programKnown && i < 3;
            notices.push("[Simulate] SPICE model library found: " + s.modelLibraryPath, 0);
            break;
        }
        if (s.modelLibraryPath.empty()) {
            std::string text =
                "[Simulate] SPICE model library NOT FOUND. Active components will fall back to high-impedance "
                "dummy models, so any result they appear in is meaningless. Searched:";
            for (const auto& folder : folders) text += "\n    " + folder.string();
            notices.push(text, 3);
            if (s.ngspiceReady) s.statusText = "ngspice ready, but the SPICE model library is missing.";
        }

        std::lock_guard<std::mutex> lock(stateMutex());
        state() = s;
    });
}

SimulationStartupState simulationStartupState() {
    std::lock_guard<std::mutex> lock(stateMutex());
    return state();
}

std::string modelLibraryPath() { return simulationStartupState().modelLibraryPath; }
