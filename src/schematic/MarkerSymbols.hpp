#pragma once
// The body box of a placed schematic component, with the fixed boxes of the
// marker kinds (supply, ground, no-connect flag, net label, probe), and the
// two hit tests the canvas builds on it: the component under a point and the
// pin under a point. Pure look-ups; nothing here changes the sheet.
#include "design/SheetMath.hpp"

#include <optional>

struct PlacedComponent;
struct ComponentPin;
struct SymbolShape;
class SchematicSheet;

// A box in symbol-local units by its minimum and maximum corners.
struct LocalBox {
    PointF min{};
    PointF max{};
    bool empty = true;  // nothing has been added yet

    void add(PointF p);
};

// The component's body box in symbol-local units.
// Power kinds ("Power", "VCC", "GND"): the ground box (-20..20, 0..22) when the
// symbol name, value or type names a ground in any letter case, else the
// supply box (-10..10, -30..0). "NoConnect" -7..7; "NetLabel" (-5..45,
// -10..10); "Probe" (-5..100, -35..5). Any other component: its shapes and
// pin positions grown by 2, or -5..5 when it has neither.
LocalBox componentLocalBounds(const PlacedComponent& component);

// Widens the box by one symbol graphic: a circle by its centre ± radius, a
// polyline by its points, an arc by its three points, a rectangle by its two
// corners; a text adds nothing.
void addShapeBounds(LocalBox& box, const SymbolShape& shape);

// The four sheet corners of the component's body box: (min x, min y),
// (max x, min y), (max x, max y), (min x, max y), turned by the component's
// rotation and moved to its position.
struct BodyCorners {
    PointF corner[4];
};
BodyCorners componentSheetCorners(const PlacedComponent& component);

// Whether the sheet point lies strictly inside the component's turned body
// box (a point on an edge is outside).
bool bodyContains(const PlacedComponent& component, PointF point);

// The topmost component (the last in the sheet's list) whose body holds the
// point, or null. Each component is first checked against the reach of its
// own box, however large the part is.
const PlacedComponent* hitComponent(PointF point, const SchematicSheet& sheet);
PlacedComponent* hitComponent(PointF point, SchematicSheet& sheet);

// The pin within 10 sheet units (strictly) of the point: components from the
// last to the first, each one's pins in order.
struct PinHit {
    const PlacedComponent* component = nullptr;
    const ComponentPin* pin = nullptr;
    size_t pinIndex = 0;
    PointF position{};  // the pin's sheet position
};
std::optional<PinHit> hitPin(PointF point, const SchematicSheet& sheet);

// The pin hit radius, in sheet units (a point exactly this far away misses).
inline constexpr float kPinHitRadius = 10.f;
