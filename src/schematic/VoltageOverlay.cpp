#include "schematic/VoltageOverlay.hpp"

#include "schematic/SchematicDocument.hpp"

namespace {

bool equalIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

} // namespace

SimulationOverlayState& simulationOverlayState() {
    static SimulationOverlayState state;
    return state;
}

float simulatedNodeVoltage(const std::string& net) {
    const auto& voltages = simulationOverlayState().nodeVoltages;
    if (auto it = voltages.find(net); it != voltages.end()) return static_cast<float>(it->second);
    for (const auto& [name, volts] : voltages)
        if (equalIgnoringCase(name, net)) return static_cast<float>(volts);
    return 0.f;
}

bool voltageOverlayActive(const Document* drawnDocument) {
    const SimulationOverlayState& state = simulationOverlayState();
    return state.voltageHeatmap && state.hasResults() && state.simulatedDocument != nullptr &&
           state.simulatedDocument == drawnDocument;
}

bool voltageOverlayActive() { return voltageOverlayActive(currentCanvasDocument()); }
