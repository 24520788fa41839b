#pragma once
// One open board: the document that owns every store of the board, its undo
// history, its canvas editing state and the state of its background work.
#include "design/AIBoardDefinition.hpp"
#include "documents/CommandHistory.hpp"
#include "documents/Document.hpp"
#include "pcb/BoardLayers.hpp"
#include "pcb/DesignSettings.hpp"
#include "pcb/FootprintStore.hpp"
#include "pcb/PcbFile.hpp"
#include "pcb/PcbZone.hpp"
#include "pcb/TraceStore.hpp"
#include "pcb/dfm/DfmRunState.hpp"
#include "pcb/zones/BoardConnectivity.hpp"
#include "schematic/CanvasEditor.hpp"
#include "schematic/CanvasView.hpp"
#include "design/GraphicItems.hpp"

#include <array>
#include <atomic>
#include <map>
#include <optional>
#include <string>
#include <vector>

// A named ring of the board's shape in board units.
struct ShapePolygon {
    std::string name;
    std::vector<Vec2f> ring;
};

// A mounting hole in millimetres.
struct BoardMountingHole {
    std::string id;
    double x = 0, y = 0, diameter = 0;
};

// Box of four floats: min x, min y, max x, max y.
using BoardBox = std::array<float, 4>;
BoardBox emptyBoardBox();

class PcbDocument : public Document {
public:
    PcbDocument(const std::string& pathOrName, bool untitled);
    ~PcbDocument() override;

    bool load() override;
    bool save() override;
    bool saveAs(const std::string& newPath) override;
    int documentType() const override { return 2; }
    void setModified(bool value) override;
    bool saveCopy(const std::string& target) override;
    CommandHistory* commandHistory() override { return &history; }

    bool undo();
    bool redo();
    bool isBusy() const;
    bool pollBackgroundWork();
    void clearZoneFills();
    void removeAllZones();

    // Editor services.
    void setStatus(const std::string& text);
    // The status message under its shell name: the text, stamped with the
    // interface clock.
    void setStatusMessage(std::string text) { setStatus(text); }
    void takeBackRouteStep();

    // Board shape and mounting holes.
    void setBoardDefinition(const AIBoardDefinition::Definition& definition);
    bool syncBoardCutFootprint();
    std::vector<BoardMountingHole> mountingHoles() const;

    // Board editing operations.
    BoardBox selectionBox() const;
    BoardBox contentBox() const;
    Vec2f routeSnapPoint(Vec2f cursor, bool snap) const;
    std::vector<Vec2f> routeLegPoints(Vec2f from, Vec2f to, float width, int32_t layer, const std::string& net);
    int32_t stepCopperLayer(int32_t layer, int32_t steps) const;
    int32_t viaPairLayer(int32_t layer) const;
    // The outer copper layer across from `layer` (the via pair's other end).
    int32_t oppositeOuterLayer(int32_t layer) const { return viaPairLayer(layer); }
    PcbVia makeVia(int32_t a, int32_t b, const std::string& net, std::string* note = nullptr) const;
    bool pourShapesAsGnd(int32_t layer);
    void addGndPlane(int32_t side);
    void addBoardPour(const std::string& net, int32_t layer);

    // 3-D models of the footprints: resolve, report and queue for loading.
    void preloadModels();

    // The stores as the board file sees them.
    PcbBoardStores stores();

    CommandHistory history;
    CanvasView view;
    CanvasEditor editor;
    FootprintStore footprints;
    TraceStore traces;
    GraphicItems graphics;
    BoardLayers layers;
    DesignSettings settings;
    std::map<std::string, std::string> unplaced;
    int32_t tool = 0;
    int32_t routedTrackId = -1;
    std::vector<Vec2f> routePoints;
    int32_t activeLayer = 0;
    // What the board shows (and so what the canvas picks): footprints with
    // their pads, tracks, vias with the mounting holes.
    bool footprintsShown = true;
    bool tracksShown = true;
    bool viasShown = true;
    float routeWidth = 10;
    float cornerRadius = 15;
    bool straightFirst = true;
    int32_t cornerStyle = 0;
    int32_t routeMode = 0;
    std::string statusText;
    double statusTime = -1;
    Vec2f routeAnchor;
    PcbZoneList zones;
    BoardConnectivity connectivity;
    Vec2f outlineMin{0, 0};
    Vec2f outlineMax{2000, 2000};
    bool outlineEnabled = true;
    AIBoardDefinition::Definition boardDefinition;
    DfmRunState dfmRun;
    std::atomic<bool> boardEdited{false};
    bool loadSettling = false;
    bool zoneRefillPending = false;
    bool view3dStale = true;
    // Tool windows of the board, shown from the View menu.
    bool showZoneManager = false;
    bool showDesignRules = false;
    bool showImpedanceCalculator = false;
    bool showHighSpeedWorkbench = false;
    bool showPowerAnalyzer = false;
    // Set by the "PCB: Via to Layer..." key; the board editor opens its layer chooser.
    bool viaToLayerRequest = false;

    // Whether the left mouse button is held on the canvas; the canvas sets it.
    bool leftMouseDown = false;

private:
    void startConnectivityRebuild(const std::string& tag);
    // Posts each pour the last refill could not fill as an error naming the
    // board and the zone.
    void reportZoneFillFailures();
    std::vector<Vec2f> boardOutlineForPours() const;
};

// The board's shape as named rings in board units.
std::vector<ShapePolygon> boardShapePolygons(const AIBoardDefinition::Definition& definition);
// Names the drawn Edge.Cuts polygons that already show the shape, removes copies.
void tagBoardShapeDrawings(GraphicItems& items, const AIBoardDefinition::Definition& definition);
// The message of a pour the refill could not fill: "Zone fill failed on
// <board>: zone <id> "<name>" (net <net>, layer <layer name>) was left
// unfilled: <reason>"; without the zone part for a failure of the whole refill.
std::string zoneFillFailureText(const std::string& board, const ZoneFillFailure& failure, const BoardLayers& layers);
// The union of the canvas's selected track ids and those of its selected track points.
std::set<int32_t> selectedTraceIds(const CanvasEditor& editor);
