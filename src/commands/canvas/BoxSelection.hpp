#pragma once
// The release of a box selection (rubber band) on the schematic and board
// canvases: the band from the press point to the pointer, the rule chosen by
// the drag direction on screen (dragged leftwards: crossing, touching
// selects; otherwise window, only enclosed items), and the shape each kind of
// item is tested with. Also the attribute-label band of attribute edit mode.
#include "design/GraphicItems.hpp"
#include "design/SheetMath.hpp"
#include "schematic/GraphicHitTest.hpp"

#include <array>
#include <string>

struct CanvasEditor;
struct PlacedComponent;
struct PlacedFootprint;
struct TextAttribute;
class BoardLayers;
class CanvasView;
class FootprintStore;
class PcbDocument;
class PcbZoneList;
class SchematicSheet;
class TraceStore;
class WireList;

// One frame of the left button while a band is dragged (edit mode 2).
struct BoxReleaseInput {
    PointF world;           // the pointer in world units
    bool released = false;  // the left button went up this frame
    bool ctrl = false;      // Ctrl held at this frame
};

// A band narrower and lower than this many pixels is a click.
inline constexpr float kBoxClickPixels = 5.f;

// The four corners of a text item's box, turned by its rotation. On a board
// (measureAtZoom) the content ("[EMPTY]" when empty) is measured at the
// drawn size and justified; on a schematic it is measured at the interface
// font's base size, scaled by the font size, and not justified.
std::array<PointF, 4> textBoxOutline(const GraphicItems::Text& text, const CanvasView& view, bool measureAtZoom,
                                     const MeasureTextAt& measure);
// The four corners of an image item, turned by its rotation.
std::array<PointF, 4> imageOutline(const GraphicItems::Image& image);

// A component's body box in symbol-local units (marker kinds have fixed
// boxes), corners (min x, min y), (max x, min y), (max x, max y), (min x, max y).
std::array<PointF, 4> componentBodyCorners(const PlacedComponent& component);

// What one attribute-label test needs: the component, the band in screen
// pixels, the view and the text measure.
struct AttributeBandContext {
    CanvasEditor& editor;
    const PlacedComponent& component;
    SelectionBand screenBand;
    const CanvasView& view;
    const MeasureTextAt& measure;
};
// Tests one attribute label ("CompName", "CompValue", or "PinName" with the
// pin number) against the band and selects it on a hit. Returns the hit.
bool selectAttributeLabelInBand(const AttributeBandContext& context, const TextAttribute& attribute,
                                const std::string& kind, const std::string& pinNumber);

// Called each frame in edit mode 2 on a schematic; at the release selects what
// the band holds and returns to mode 0.
void finishSchematicBoxSelection(CanvasEditor& editor, SchematicSheet& sheet, WireList& wires, GraphicItems& graphics,
                                 const CanvasView& view, const BoxReleaseInput& input, const MeasureTextAt& measure);

// The exact footprint test of the crossing rule: small footprints (box at most
// 300 each way) pass; larger ones only when a pad or a non-courtyard graphic
// on a shown, unlocked layer touches the band.
struct FootprintBandFilter {
    SelectionBand band;
    const BoardLayers* layers = nullptr;  // null: every layer counts as shown
};
bool footprintTouchesBand(const FootprintBandFilter& filter, const PlacedFootprint& footprint);

// The board's release; `board` (may be null) gives the layer table.
void finishBoardBoxSelection(CanvasEditor& editor, FootprintStore& footprints, TraceStore& traces,
                             GraphicItems& graphics, PcbZoneList& zones, const CanvasView& view,
                             const PcbDocument* board, const BoxReleaseInput& input, const MeasureTextAt& measure);

// Clears the whole selection and keeps the library item's name.
void selectLibraryItem(CanvasEditor& editor, const std::string& name);
void clearAttributeSelection(CanvasEditor& editor);
