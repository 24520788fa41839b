#pragma once
// Draws the placed components of a schematic sheet into a draw list: markers
// (net labels, supply and ground markers, probes, no-connect crosses),
// ordinary symbols with their shapes and pins, hierarchical sheets with their
// entries, the selection highlight and the designator and value texts. Also
// the text routines every schematic drawing uses: a text at any angle, a text
// centred on a point, a component attribute text. Texts are drawn with the
// large canvas face (uikit/ui/CanvasTextFont.hpp) scaled to the pixel size,
// so zoomed texts stay sharp. Reads the document, never changes it.
// Interface thread, inside a frame.
#include "design/SheetMath.hpp"
#include "schematic/SchematicTheme.hpp"

#include <imgui.h>

#include <set>
#include <string>
#include <vector>

struct AttributeKey;
struct PlacedComponent;
struct SymbolShape;
struct TextAttribute;
struct SchematicNetTable;
class CanvasView;
class WireList;

// The whole sheet, component by component in list order (later ones paint
// over earlier ones). sheetOrigin is the screen point of sheet point (0, 0)
// and zoom the pixels per sheet unit (normally view.screenOrigin() and
// view.zoom). The net table and wires serve the net label orientation and
// the voltage overlay of the markers.
void drawSchematicSheet(ImDrawList* drawList, const CanvasView& view, const std::vector<PlacedComponent>& components,
                        const std::set<std::string>& selectedComponents,
                        const std::set<AttributeKey>& selectedAttributes, PointF sheetOrigin, float zoom,
                        const SchematicNetTable& netTable, const WireList& wireList);

// An ordinary symbol: filled shapes first, then the others, then its pins
// (or, for a hierarchical sheet, its entries).
void drawComponentSymbol(ImDrawList* drawList, const PlacedComponent& component, ImVec2 screenPosition, float zoom,
                         const CanvasView& view, const std::set<AttributeKey>& selectedAttributes);

// What drawing one shape of a component needs.
struct SymbolDrawContext {
    ImDrawList* drawList = nullptr;
    float rotation = 0.f;     // component rotation, degrees
    ImVec2 screenPosition{};  // component origin on the screen
    float zoom = 1.f;
    GraphicStyle style;  // the resolved line style of the shape
    const SchematicTheme* theme = nullptr;
};
void drawSymbolShape(const SymbolDrawContext& context, const SymbolShape& shape);
void drawSymbolPolyline(const SymbolDrawContext& context, const SymbolShape& shape);

// The pins that are not hidden, with their names and numbers.
void drawComponentPins(ImDrawList* drawList, const PlacedComponent& component, ImVec2 screenPosition, float zoom,
                       const std::set<AttributeKey>& selectedAttributes);
// Every pin of a hierarchical sheet (hidden ones too) as an entry tag on the
// nearest edge of the sheet box, with its name inside the box.
void drawSheetEntries(ImDrawList* drawList, const PlacedComponent& component, ImVec2 screenPosition, float zoom,
                      const std::set<AttributeKey>& selectedAttributes);

// The translucent box over a selected component; nothing for a component
// without pins and shapes. The canvas's net highlight calls it for the net
// labels of the highlighted net.
void drawSelectionHighlight(ImDrawList* drawList, const PlacedComponent& component, PointF sheetOrigin, float zoom);
// The same into the current window's draw list.
void drawSelectionHighlight(const PlacedComponent& component, PointF sheetOrigin, float zoom);

// The no-connect cross about a screen point (does not turn).
void drawNoConnectCross(ImDrawList* drawList, ImVec2 position, float zoom, bool selected, const SchematicTheme& theme);

// What drawing an attribute text needs.
struct AttributeDrawContext {
    ImDrawList* drawList = nullptr;
    const PlacedComponent* component = nullptr;
    const CanvasView* view = nullptr;
    ImVec2 screenPosition{};  // component origin on the screen
    float zoom = 1.f;
};
// A designator or value text: centred on its own place (or the automatic
// point, a symbol-local point, when autoPlace is set and it was not moved by
// hand), level or reading upwards. Nothing when hidden, empty or below 4
// pixels.
void drawAttributeText(const AttributeDrawContext& context, const TextAttribute& attribute, ImU32 colour,
                       bool autoPlace, PointF autoPosition);

// The face texts are drawn and measured with: the canvas face, or null.
ImFont* sheetTextFont();
// The size of a text drawn at that pixel size with the sheet text face;
// (0, 0) without a face.
ImVec2 measureSheetText(const std::string& text, float pixelSize);

// A text whose top-left origin is `position`, turned about it by
// angleDegrees (positive turns clockwise on the screen; −90 reads upwards).
// font null: the sheet text face. Nothing for an empty text or without a face.
void drawRotatedText(ImDrawList* drawList, ImFont* font, float pixelSize, ImVec2 position, ImU32 colour,
                     float angleDegrees, const std::string& text);
// A text of the interface font size × zoom centred on `centre`, turned by
// angleDegrees.
void drawCentredText(ImDrawList* drawList, ImVec2 centre, const std::string& text, float zoom, float angleDegrees,
                     ImU32 colour);
