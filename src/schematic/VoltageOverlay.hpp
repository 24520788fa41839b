#pragma once
// What the sheet drawing knows of the simulation window: its "Voltage
// heatmap" switch, the document whose simulation produced the latest
// results, and the node voltages of those results. The simulation window
// keeps this record up to date (it lives here, below both, so that the sheet
// drawing can read it); the canvas window names the document it draws with
// CanvasDocumentScope (schematic/SchematicDocument.hpp). Interface thread.
#include <map>
#include <string>

class Document;

struct SimulationOverlayState {
    bool voltageHeatmap = false;                  // the "Voltage heatmap" switch
    const Document* simulatedDocument = nullptr;  // whose run gave the latest results
    bool hasResultVectors = false;                // the latest results hold a result vector
    std::map<std::string, double> nodeVoltages;   // node voltage by net name, latest results

    // The latest results hold at least one result vector or node voltage.
    bool hasResults() const { return hasResultVectors || !nodeVoltages.empty(); }
    // Forgets the results (the switch and the document stay).
    void clearResults() {
        hasResultVectors = false;
        nodeVoltages.clear();
    }
};

// The one process-wide record.
SimulationOverlayState& simulationOverlayState();

// The node voltage of a net in the latest results: the exact key first, then
// the first key equal to it ignoring letter case; 0 when no key matches.
float simulatedNodeVoltage(const std::string& net);

// Whether markers of the document being drawn show simulated voltages: the
// switch is on, there are results and they came from that document.
bool voltageOverlayActive(const Document* drawnDocument);
// The same for the document the canvas is drawing now (currentCanvasDocument).
bool voltageOverlayActive();
