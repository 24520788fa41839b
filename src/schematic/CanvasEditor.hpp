#pragma once
// The editing state of one canvas: what is selected, which gesture is under
// way, the pending click, the state of the drag in progress, the clipboard
// and the drawing item being edited. It names the design's items by their
// ids (every id is weak: one whose item has gone is skipped) and otherwise
// holds only copies taken at the start of a gesture or by copy and cut.
// Plain data with a few small operations; interface thread only.
#include "design/GraphicItems.hpp"
#include "design/SheetMath.hpp"
#include "schematic/SchematicSheet.hpp"
#include "schematic/WireList.hpp"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

// A component's attribute text: the component's designator, the kind
// ("CompName" for the designator text, "CompValue" for the value text,
// "PinName" for a pin's name) and the item (the pin number for "PinName").
struct AttributeKey {
    std::string owner;
    std::string kind;
    std::string item;
    bool operator<(const AttributeKey& o) const {
        return std::tie(owner, kind, item) < std::tie(o.owner, o.kind, o.item);
    }
    bool operator==(const AttributeKey&) const = default;
};

// A copy of one drawing item of any kind, with the kind in the order of
// GraphicItems::find.
struct GraphicItemCopy {
    GraphicItems::Kind kind = GraphicItems::KindLine;
    std::variant<GraphicItems::Line, GraphicItems::Rectangle, GraphicItems::Circle, GraphicItems::Text,
                 GraphicItems::Arc, GraphicItems::Polygon, GraphicItems::Junction, GraphicItems::Harness,
                 GraphicItems::Dimension, GraphicItems::Image>
        item;
    // Nothing (kind line, default line) when the reference is empty.
    static GraphicItemCopy of(const GraphicItems::ItemRef& ref);
};

// A press on an item that was part of a larger selection: releasing without
// a drag reduces the selection to that item.
struct PendingClick {
    enum Kind : int32_t { None = 0, Component = 1, Wire = 2, Graphic = 3, Via = 4, Hole = 5, Zone = 6 };
    int32_t kind = None;
    std::string id;      // designator for kind 1
    int32_t index = -1;  // item id for kinds 2 to 6
};

// A track end that follows a moving pad or via.
struct AttachedTrackEnd {
    int32_t trackId = -1;
    int32_t pointIndex = -1;
    float x = 0.f, y = 0.f;
};

struct ClipboardComponent {
    std::string id;
    std::string type;
    float x = 0.f;  // relative to the copy origin
    float y = 0.f;
    float rotation = 0.f;
    std::string footprint;
    std::string sourceSymbol;
    std::string designatorPrefix = "U";
    std::string value;
    std::vector<ComponentPin> pins;
    std::vector<SymbolShape> shapes;
    TextAttribute designatorAttribute;
    TextAttribute valueAttribute;
    std::map<std::string, std::string> parameters;
};

// A copied wire: points relative to the copy's reference point and, per
// attached point index, the attachment as "<designator>:<pin number>".
struct ClipboardWire {
    std::vector<PointF> points;
    std::map<int32_t, std::string> attachments;
};

// One copied board item: a footprint (kind 0), a track (1) or a via (2).
// Fields that do not apply to the kind stay empty or zero.
struct BoardClipboardEntry {
    enum Kind : int32_t { Footprint = 0, Track = 1, Via = 2 };
    int32_t kind = Footprint;
    float offsetX = 0.f, offsetY = 0.f;  // footprint and via: position minus the reference point
    std::string name;                    // footprint: its library footprint name
    std::string reference;               // footprint: its reference when copied (the paste keeps its prefix)
    float rotation = 0.f;                // footprint
    std::vector<PointF> points;          // track: points minus the reference point
    std::string net;                     // track and via
    float width = 0.f;                   // track
    int32_t layer = 0;                   // track
    float diameter = 0.f;                // via
    float drill = 0.f;                   // via
};

class KeyInput;

struct CanvasEditor {
    // The gesture under way (editMode). The schematic canvas uses 0 to 8;
    // the board canvas adds its own values, among them 9 and 10.
    enum EditMode : int32_t {
        ModeIdle = 0,
        ModeMoveSelection = 1,
        ModeBoxSelect = 2,
        ModeDrawWire = 3,
        ModeWireVertexDrag = 4,
        ModeWireBodyDrag = 5,
        ModeAttributeDrag = 6,
        ModePlaceShape = 7,
        ModeShapeHandleDrag = 8,
        ModeTrackSegmentDrag = 9,
        ModeMeasure = 10,
    };
    // The drawing tools whose shape is being placed (shapeTool).
    enum ShapeTool : int32_t {
        ToolNone = 0,
        ToolText = 3,
        ToolLine = 4,
        ToolRectangle = 5,
        ToolCircle = 6,
        ToolArc = 7,
        ToolPolygon = 8,
        ToolJunction = 9,
        ToolHarness = 10,
    };
    // The board canvas's drag states, kept until the board canvas moves to
    // the edit modes above.
    enum DragState : int32_t {
        DragNone = 0,
        DragRubberBand = 1,
        DragMoveSelection = 6,
        DragGraphicPoint = 8,
        DragTracks = 9,
    };

    CanvasEditor();

    // Selection. On a schematic: component designators and wire ids; on a
    // board: footprint references and track ids.
    std::set<std::string> selectedComponents;
    std::set<int32_t> selectedWires;
    std::set<std::pair<int32_t, int32_t>> selectedSegments;  // (wire or track id, segment index)
    std::set<int32_t> selectedGraphics;
    std::string selectionName;  // the library item last picked in a library panel

    // Move state, filled when a drag of the selection starts.
    std::map<std::string, PointF> componentOrigins;
    std::map<int32_t, std::vector<PointF>> wireOrigins;
    std::set<std::string> followingComponents;
    std::set<int32_t> followingWires;
    std::set<int32_t> followingGraphics;
    std::set<std::string> unorientedLabels;  // moving net labels not yet oriented (move state)

    std::vector<ClipboardComponent> clipboardComponents;
    std::vector<ClipboardWire> clipboardWires;
    // Copied drawing items, their geometry relative to the copy's reference point.
    std::vector<GraphicItemCopy> clipboardGraphics;
    std::vector<BoardClipboardEntry> boardClipboard;

    std::map<std::string, PointF> footprintOrigins;
    std::map<int32_t, std::vector<PointF>> dragStartTrackPoints;
    std::map<int32_t, std::set<int32_t>> movedTrackPoints;

    std::set<int32_t> selectedVias;
    std::set<int32_t> selectedHoles;
    std::set<int32_t> selectedZones;
    std::map<int32_t, std::vector<PointF>> zoneOutlineOrigins;
    std::map<int32_t, std::vector<std::vector<PointF>>> zoneFillOrigins;
    std::set<std::string> selectedDesignators;
    std::map<std::string, PointF> designatorOrigins;

    int32_t wireInProgress = -1;
    bool wireHorizontalFirst = true;
    int32_t vertexDragWire = -1;
    int32_t vertexDragIndex = -1;
    int32_t draggedWire = -1;
    std::vector<PointF> draggedWirePoints;
    std::map<int32_t, WireConnection> draggedWireAttachments;
    int32_t draggedWireSegment = -1;  // the pressed segment of the dragged wire; -1 when none

    std::string highlightedNet;  // the net the last click on a wire or net label chose
    bool designatorDragActive = false;
    GraphicItems graphicOrigins;  // start geometry of moved drawing items, by id

    std::set<AttributeKey> selectedAttributes;
    std::map<AttributeKey, PointF> attributeOrigins;
    std::map<int32_t, PointF> viaOrigins;
    std::map<int32_t, PointF> holeOrigins;

    std::vector<PointF> shapeVertices;  // polygon vertices placed so far
    int32_t dimensionStep = 0;
    PointF dimensionStart{};
    PointF dimensionEnd{};

    int32_t editMode = ModeIdle;
    PointF dragStart{};
    bool boxAdditive = false;
    PendingClick pendingClick;

    GraphicItemCopy shapeItemCopy;
    int32_t shapeTool = ToolNone;
    PointF shapeStart{};
    int32_t shapeHandle = -1;
    int32_t shapeItemId = -1;

    bool attributeEditMode = false;
    std::string attributeEditComponent;
    std::vector<AttachedTrackEnd> attachedTrackEnds;

    // Board selection and drag state, kept until the board canvas uses the
    // fields above.
    std::set<std::string> selectedFootprints;
    std::set<int32_t> selectedTracks;
    std::map<int32_t, std::set<int32_t>> selectedTrackPoints;
    int32_t dragState = DragNone;

    // Empties the selection of every kind (not the attribute texts, the mode,
    // the pending click or the rest of the drag state).
    void clearSelection();
    // Takes the pending click out and, when there was one, selects that item
    // alone.
    void commitPendingClick();
    // No component, wire, drawing item or zone is selected.
    bool hasNoSelection() const;
    // Something the rotate key acts on is selected: a component or
    // footprint, a drawing item, a designator text, or an attribute text in
    // attribute edit mode.
    bool hasRotatableSelection() const;
    // R went down this frame (no repeat) with none of Ctrl, Shift, Alt and
    // Super held, no text field taking the keys (`textInput`), and something
    // rotatable selected; without a rotatable selection the keys are not
    // looked at. The canvases treat it as the rotate shortcut.
    bool rotateKeyPressed(const KeyInput& input, bool textInput) const;
    // The points of the shape being placed: the polygon's vertices so far, the
    // start point of any other shape, nothing outside shape placement.
    std::vector<PointF> shapePointsInProgress() const;
    // Attribute edit mode ends: the component and the attribute selection go.
    void finishAttributeEdit();
    bool isAttributeSelected(const AttributeKey& key) const { return selectedAttributes.count(key) != 0; }
    void selectAttribute(const AttributeKey& key) { selectedAttributes.insert(key); }
    // How many were removed (0 or 1).
    size_t deselectAttribute(const AttributeKey& key) { return selectedAttributes.erase(key); }
    // Enters the drag of a drawing item's handle.
    void beginShapeHandleEdit(int32_t itemId, int32_t handle, GraphicItems& items, PointF start);
};
