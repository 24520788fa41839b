#include "simulation/SimulationControls.hpp"

#include <mutex>
#include <utility>

namespace {

struct Handlers {
    std::mutex mutex;
    Simulation_Controls::TextHandler ask;
    Simulation_Controls::ModelRequestHandler model;
    Simulation_Controls::DocumentHandler runStarted;
    Simulation_Controls::Handler newSimulation;
    Simulation_Controls::Handler simulateBlock;
    Simulation_Controls::Handler showCopilot;
};

Handlers& handlers() {
    static Handlers h;
    return h;
}

template <class F>
void store(F Handlers::*slot, F value) {
    Handlers& h = handlers();
    std::lock_guard<std::mutex> lock(h.mutex);
    h.*slot = std::move(value);
}

// A copy, so a handler may replace handlers while it runs.
template <class F>
F load(F Handlers::*slot) {
    Handlers& h = handlers();
    std::lock_guard<std::mutex> lock(h.mutex);
    return h.*slot;
}

} // namespace

void Simulation_Controls::setAskCopilotHandler(TextHandler handler) { store(&Handlers::ask, std::move(handler)); }
void Simulation_Controls::setModelRequestHandler(ModelRequestHandler handler) {
    store(&Handlers::model, std::move(handler));
}
void Simulation_Controls::setRunStartedHandler(DocumentHandler handler) {
    store(&Handlers::runStarted, std::move(handler));
}
void Simulation_Controls::setNewSimulationHandler(Handler handler) {
    store(&Handlers::newSimulation, std::move(handler));
}
void Simulation_Controls::setSimulateBlockHandler(Handler handler) {
    store(&Handlers::simulateBlock, std::move(handler));
}
void Simulation_Controls::setShowCopilotHandler(Handler handler) { store(&Handlers::showCopilot, std::move(handler)); }

void Simulation_Controls::askCopilot(const std::string& text) {
    if (auto f = load(&Handlers::ask)) f(text);
}

void Simulation_Controls::requestModel(const std::string& text, const AiModelRequest& request) {
    if (auto f = load(&Handlers::model)) {
        f(text, request);
        return;
    }
    askCopilot(text);
}

void Simulation_Controls::runStarted(Document& simulation) {
    if (auto f = load(&Handlers::runStarted)) f(simulation);
}

void Simulation_Controls::newSimulation() {
    if (auto f = load(&Handlers::newSimulation)) f();
}

void Simulation_Controls::simulateBlock() {
    if (auto f = load(&Handlers::simulateBlock)) f();
}

void Simulation_Controls::showCopilot() {
    if (auto f = load(&Handlers::showCopilot)) f();
}

bool Simulation_Controls::hasAskCopilotHandler() { return static_cast<bool>(load(&Handlers::ask)); }
bool Simulation_Controls::hasModelRequestHandler() { return static_cast<bool>(load(&Handlers::model)); }
bool Simulation_Controls::hasRunStartedHandler() { return static_cast<bool>(load(&Handlers::runStarted)); }
bool Simulation_Controls::hasNewSimulationHandler() { return static_cast<bool>(load(&Handlers::newSimulation)); }
bool Simulation_Controls::hasSimulateBlockHandler() { return static_cast<bool>(load(&Handlers::simulateBlock)); }
bool Simulation_Controls::hasShowCopilotHandler() { return static_cast<bool>(load(&Handlers::showCopilot)); }
