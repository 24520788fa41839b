#pragma once
// Rebuilds a placed component's body from its current library symbol,
// keeping what makes it this component: designator, position, rotation,
// value, its footprint when it has one, the placement of its designator and
// value texts and of each pin's name text. Interface thread only.
#include <optional>
#include <string>

class CommandHistory;
class KicadLibraryStore;
class SchematicSheet;
class WireList;
struct PlacedComponent;

// The component as the reload makes it; none when the library has no symbol
// of its symbol name.
std::optional<PlacedComponent> reloadedComponent(KicadLibraryStore& library, const PlacedComponent& component);

// Reloads the sheet's component with that designator as one undo step: the
// new body, and the ends of attached wires moved onto the new pins. False
// (no step) when there is no such component or no such symbol.
bool reloadFromLibrary(SchematicSheet& sheet, WireList& wires, KicadLibraryStore& library, CommandHistory& history,
                       const std::string& designator);
