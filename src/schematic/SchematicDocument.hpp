#pragma once
// The open document of a schematic sheet file (.schxml), or of a simulation
// file (.simxml) of the same form: its sheet, wires, drawing items and nets,
// the canvas's editing and view state, page and simulation settings.
#include "documents/CommandHistory.hpp"
#include "documents/Document.hpp"
#include "schematic/CanvasEditor.hpp"
#include "schematic/CanvasView.hpp"
#include "design/DocumentRecords.hpp"
#include "design/GraphicItems.hpp"
#include "schematic/SchematicNetlist.hpp"
#include "schematic/SchematicSheet.hpp"
#include "schematic/WireList.hpp"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class SchematicDocument : public Document {
public:
    struct Untitled {};

    // For a file: display name from the path, simulation mode from its
    // extension (".simxml", any case).
    explicit SchematicDocument(const std::string& path);
    // Untitled, under a display name such as "Untitled-SCH-1".
    SchematicDocument(const std::string& displayName, Untitled);
    static std::shared_ptr<SchematicDocument> create(const std::string& path);
    ~SchematicDocument() override;

    bool load() override;
    bool save() override;
    bool saveAs(const std::string& newPath) override;
    int documentType() const override { return 1; }
    bool isSimulation() const override { return simulationMode; }
    bool saveCopy(const std::string& target) override;
    CommandHistory* commandHistory() override { return &history; }

    // Rebuilds the net table when it is marked dirty (and only then).
    static void rebuildNets(SchematicNetTable& table, SchematicSheet& sheet, WireList& wires);
    void rebuildNets() { rebuildNets(nets, sheet, wires); }
    // The canvas's per-frame call: marks the net table dirty when the
    // document changed since the last call (its revision counter moved), then
    // rebuilds it only when dirty.
    void refreshNets();

    SchematicSheet sheet;
    WireList wires;
    GraphicItems graphics;
    SchematicNetTable nets;
    uint64_t netsRevision = ~uint64_t{0};  // changeCount at the last refreshNets
    // Unique among all documents; code that changes what the canvas shows
    // without a step of the history (or setModified) takes a new value with
    // markCanvasChanged, so that the canvas draws its still layer anew.
    uint64_t canvasRevision = 0;
    void markCanvasChanged();
    CanvasEditor editor;
    CommandHistory history;
    CanvasView view;
    std::array<int32_t, 3> canvasWindowState{4, 0, -1};
    // The canvas's current tool (0 select; the place tools' numbers as the
    // keyboard's tool table gives them).
    int32_t tool = 0;
    // The canvas rebuilds what it draws from the sheet on its next frame.
    bool refreshPending = true;
    SheetSetup sheetSetup;
    SimulationSettings simulation;
    bool simulationMode = false;
};

// One outline of the cross-probe highlight, in screen coordinates.
struct CrossProbeOutline {
    std::array<PointF, 4> corners;
    uint32_t color = 0;  // red lowest byte, alpha highest
    float thickness = 1.f;
};

// The model side of the cross-probe highlight of a schematic canvas: which
// components to outline (those whose shown reference `isProbed` accepts) and
// whether the view must pan to them. `pulse` is sin(5 * interface time).
// `localBounds` gives a component's drawn box in its own coordinates (empty
// when max < min). Outlines are produced unless `isPublisher`; the view is
// centred on the probed parts when `panRequested` and they are not wholly in
// sight. The canvas code gathers the settings and draws the result.
std::vector<CrossProbeOutline> crossProbeOutlines(
    const SchematicSheet& sheet, CanvasView& view, const std::function<bool(const std::string&)>& isProbed,
    const std::function<BoxF(const PlacedComponent&)>& localBounds, float pulse, bool isPublisher,
    bool panRequested);

// Lower-case copy, byte by byte (ASCII letters change, other bytes stay).
std::string toLowerCopy(const std::string& text);

// The document whose canvas is being drawn, for the simulation overlays.
// The canvas window holds a CanvasDocumentScope while it draws.
SchematicDocument* currentCanvasDocument();
class CanvasDocumentScope {
public:
    explicit CanvasDocumentScope(SchematicDocument* doc);
    ~CanvasDocumentScope();
    CanvasDocumentScope(const CanvasDocumentScope&) = delete;
    CanvasDocumentScope& operator=(const CanvasDocumentScope&) = delete;
};
