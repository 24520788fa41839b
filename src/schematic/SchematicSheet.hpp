#pragma once
// The component store of one schematic: placed parts, labels, power symbols
// and probes, the designator counters and the built-in symbol table.
#include "schematic/BuiltinSymbols.hpp"
#include "design/DocumentRecords.hpp"
#include "design/SheetMath.hpp"
#include "design/TextAttribute.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

class KicadLibraryStore;
struct ClipboardComponent;
namespace KicadData {
struct SymbolData;
}

struct ComponentPin {
    float x = 0.f;  // connection point, symbol coordinates (unrotated)
    float y = 0.f;
    std::string name;
    std::string number;
    int32_t pinAuxWord = 0;
    bool pinAuxFlag = false;
    float angle = 0.f;
    float length = 5.f;
    std::string electrical_type = "unspecified";
    TextAttribute nameAttribute;
    TextAttribute numberAttribute;
    bool hidden = false;
};

struct SymbolShape {
    enum Kind : int32_t { Rectangle = 0, Circle = 1, Polyline = 2, Arc = 3, Text = 4 };
    int32_t kind = Rectangle;
    // Rectangle: two corners (x1, y1, x2, y2). Arc: start, middle, end.
    float x1 = 0.f, y1 = 0.f, x2 = 0.f, y2 = 0.f, x3 = 0.f, y3 = 0.f;
    // Circle.
    float cx = 0.f, cy = 0.f, r = 0.f;
    // Polyline.
    std::vector<PointF> points;
    // Text.
    std::string content;
    float x = 0.f, y = 0.f, angle = 0.f, size = 20.f;
    // Style.
    int32_t fill = 0;
    uint32_t stroke = 0;
    uint32_t fillColor = 0;
    float width = 0.f;
    bool closed = false;
};

struct PlacedComponent {
    std::string id;
    std::string name;
    float x = 0.f;
    float y = 0.f;
    std::vector<ComponentPin> pins;
    float rotation = 0.f;
    bool oriented = false;
    std::vector<SymbolShape> shapes;
    float pinNameOffset = 5.08f;
    PointF sheetSize{};  // box of a hierarchical sheet (width, height); 0 when unset
    bool styled = false;
    uint64_t auxWord = 0;
    std::string value;
    std::string auxText1;
    std::string comment;
    int32_t part = 1;
    int32_t parts = 1;
    std::string type = "Standard";
    std::string auxText2;
    std::string auxText3;
    std::string libraryStatus = "Up to date";
    std::map<std::string, std::string> parameters;
    TextAttribute designatorAttribute;
    TextAttribute valueAttribute;
    std::string footprint;
    std::string sourceFolderPath;
    std::string sourceSymbol;
    std::string designatorPrefix = "U";
    VariantOverrideMap variants;

    // A symbol-coordinate point turned by `rotation` and moved to (x, y).
    PointF localToSheet(PointF p) const;
    size_t pinCount() const { return pins.size(); }
    // A supply or ground marker: `type` is exactly "Power", "VCC" or "GND".
    bool isPowerKind() const;

    // Fills the body (pins, shapes, texts, styling) from one unit of a symbol.
    void applySymbol(const KicadData::SymbolData& symbol);
    // Refreshes the styling of a component read from a file; false (nothing
    // changed) when the stored body does not match the symbol's.
    bool restyleFromSymbol(const KicadData::SymbolData& symbol);
};

// Splits a designator into prefix and number: the whole text must match
// [a-zA-Z]+_?[0-9]+. `number` is empty-optional when the digits do not fit a
// 32-bit counter.
struct DesignatorParts {
    std::string prefix;
    std::optional<int32_t> number;
};
std::optional<DesignatorParts> splitDesignator(const std::string& designator);

class SchematicSheet {
public:
    explicit SchematicSheet(KicadLibraryStore& store);

    KicadLibraryStore* libraryStore;
    std::vector<PlacedComponent> components;
    std::map<std::string, int32_t> designatorCounters;
    BuiltinKindMap builtinKinds;

    // Appends a copy; a taken id is replaced by a fresh designator (and so is
    // the designator text that showed the old id).
    void addPlacedComponent(const PlacedComponent& component);
    std::string nextDesignator(const std::string& prefix);
    void reindexDesignators();
    PlacedComponent* findComponent(const std::string& id);
    const PlacedComponent* findComponent(const std::string& id) const;
    PlacedComponent* findComponentByRef(const std::string& reference);
    void removeComponent(const std::string& id);
    PlacedComponent* addFromClipboard(const ClipboardComponent& record, PointF position);

    // Places a built-in or library symbol; nothing when neither knows the name.
    std::optional<PlacedComponent> placeSymbol(const std::string& symbolName, float x, float y,
                                               const std::string& requestedDesignator = {},
                                               int32_t requestedUnit = 1);

private:
    bool idTaken(const std::string& id) const;
};

// The symbol reduced to one unit (a plain copy where that makes no sense).
KicadData::SymbolData extractSymbolUnit(const KicadData::SymbolData& symbol, int32_t unit);
// The number of units: the largest pin unit, at least 1.
int32_t symbolUnitCount(const KicadData::SymbolData& symbol);
