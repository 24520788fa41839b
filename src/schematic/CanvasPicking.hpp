#pragma once
// What lies under the pointer on a schematic canvas besides bodies and pins:
// the attribute texts of the placed components (designator, value and pin
// names). Pure look-up; nothing here changes the sheet.
#include "design/SheetMath.hpp"
#include "schematic/GraphicHitTest.hpp"

#include <vector>

struct PlacedComponent;
struct AttributeKey;
class CanvasView;

// Whether the world point lies on an attribute text of a component, the last
// component of the list first. Within a component: the designator text
// ("CompName"), the value text ("CompValue"), then each pin's name text
// ("PinName", item = the pin number). A text is tested only when it is shown,
// not empty and drawn at 4 pixels or more; its box is the text measured at its
// drawn pixel size, grown by 4 pixels (left and top edges inside, right and
// bottom outside). Pin names lie right-aligned at their position for a pin
// pointing right (direction within 10 degrees of 0), left-aligned for one
// pointing left (170 to 190), centred otherwise. On a hit `key` is written.
// Every component is looked at however far its texts lie from it.
bool hitAttributeText(PointF world, const std::vector<PlacedComponent>& components, const CanvasView& view,
                      const MeasureTextAt& measure, AttributeKey& key);

// The sheet position a pin's name text is placed from: the pin point moved
// along the pin by its length less 5 (length 2.54 when unset), turned with
// the component and moved to it.
PointF pinNameAnchor(const PlacedComponent& component, PointF pinPoint, float pinAngle, float pinLength);
