#pragma once
// The net table of a schematic: which pins belong together, under which
// name, and which other names reach the same net.
#include <compare>
#include <map>
#include <set>
#include <string>

class SchematicSheet;
class WireList;

// A pin on the sheet: the component's shown reference and the pin number.
struct SchematicPinRef {
    std::string reference;
    std::string pin;
    auto operator<=>(const SchematicPinRef&) const = default;
};

struct SchematicNet {
    std::string name;
    std::set<SchematicPinRef> pins;
    std::set<std::string> aliases;
};

struct SchematicNetTable {
    std::map<std::string, SchematicNet> nets;
    bool netsDirty = true;

    // The name of the net holding the pin, or empty.
    std::string netOfPin(const std::string& reference, const std::string& pin) const;
};

// Rebuilds the table when it is dirty and writes each wire's net name.
void rebuildSchematicNets(SchematicNetTable& table, SchematicSheet& sheet, WireList& wires);

// True for names the netlist makes up: "Net-(..." and "Net_Wire_...".
bool isAutomaticNetName(const std::string& name);
