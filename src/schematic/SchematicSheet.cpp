#include "schematic/SchematicSheet.hpp"

#include "schematic/CanvasEditor.hpp"

#include <cctype>
#include <iostream>
#include <limits>
#include <set>

namespace {
// Designator numbers above this are not counted: a counter must be able to
// go on counting from the highest number it has seen.
constexpr int64_t kLargestCountedNumber = 999999999;

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

std::string prefixForCollision(const std::string& id) {
    auto parts = splitDesignator(id);
    return parts ? parts->prefix : std::string("U");
}

// A renamed duplicate must not keep showing the designator it no longer has:
// two parts that show one reference would have their pins joined.
void renameDesignator(PlacedComponent& c, const std::string& newId) {
    c.id = newId;
    if (!c.designatorAttribute.content.empty()) c.designatorAttribute.content = newId;
}
} // namespace

std::optional<DesignatorParts> splitDesignator(const std::string& d) {
    size_t i = 0;
    while (i < d.size() && isAsciiLetter(d[i])) ++i;
    if (i == 0) return std::nullopt;
    size_t prefixEnd = i;
    if (i < d.size() && d[i] == '_') ++i;
    size_t digitsStart = i;
    while (i < d.size() && isAsciiDigit(d[i])) ++i;
    if (i == digitsStart || i != d.size()) return std::nullopt;
    DesignatorParts out;
    out.prefix = d.substr(0, prefixEnd);
    int64_t v = 0;
    bool fits = true;
    for (size_t k = digitsStart; k < d.size(); ++k) {
        v = v * 10 + (d[k] - '0');
        if (v > std::numeric_limits<int32_t>::max()) {
            fits = false;
            break;
        }
    }
    if (fits) out.number = static_cast<int32_t>(v);
    return out;
}

bool PlacedComponent::isPowerKind() const { return type == "Power" || type == "VCC" || type == "GND"; }

PointF PlacedComponent::localToSheet(PointF p) const {
    PointF r = rotateAboutOrigin(p, rotation);
    return {r.x + x, r.y + y};
}

SchematicSheet::SchematicSheet(KicadLibraryStore& store) : libraryStore(&store) {
    defaultBuiltinKinds(builtinKinds);
    // The net label's pin is longer than the default one; "VDD" keeps its
    // default entry.
    setBuiltinKind(builtinKinds, "NetLabel", singlePinKind("NetLabel", "net", 15.f));
    setBuiltinKind(builtinKinds, "VCC", singlePinKind("VCC", "vcc", 5.f));
    setBuiltinKind(builtinKinds, "GND", singlePinKind("GND", "gnd", 5.f));
    setBuiltinKind(builtinKinds, "Probe", singlePinKind("Probe", "probe", 5.f));
}

bool SchematicSheet::idTaken(const std::string& id) const {
    for (const auto& c : components)
        if (c.id == id) return true;
    return false;
}

std::string SchematicSheet::nextDesignator(const std::string& prefix) {
    int32_t& counter = designatorCounters[prefix];
    for (;;) {
        if (counter == std::numeric_limits<int32_t>::max()) {
            // Out of numbers for this prefix: keep the last number and tell
            // the candidates apart by a suffix.
            for (int k = 1;; ++k) {
                std::string candidate = prefix + std::to_string(counter) + "_" + std::to_string(k);
                if (!idTaken(candidate)) return candidate;
            }
        }
        ++counter;
        std::string candidate = prefix + std::to_string(counter);
        if (!idTaken(candidate)) return candidate;
    }
}

void SchematicSheet::addPlacedComponent(const PlacedComponent& component) {
    PlacedComponent copy = component;
    if (idTaken(copy.id)) {
        std::string oldId = copy.id;
        std::string newId = nextDesignator(prefixForCollision(oldId));
        renameDesignator(copy, newId);
        std::cerr << "Warning: ID Collision in addPlacedComponent: " << oldId << " -> Renamed to " << newId
                  << "\n";
    }
    components.push_back(std::move(copy));
}

void SchematicSheet::reindexDesignators() {
    designatorCounters.clear();
    std::set<std::string> seen;
    std::vector<size_t> duplicates;
    for (size_t i = 0; i < components.size(); ++i) {
        const std::string& id = components[i].id;
        if (seen.count(id)) {
            duplicates.push_back(i);
            continue;
        }
        seen.insert(id);
        auto parts = splitDesignator(id);
        if (parts && parts->number && *parts->number <= kLargestCountedNumber) {
            int32_t& c = designatorCounters[parts->prefix];
            if (*parts->number > c) c = *parts->number;
        }
    }
    for (size_t i : duplicates) {
        std::string prefix = prefixForCollision(components[i].id);
        int32_t& counter = designatorCounters[prefix];
        std::string candidate;
        do {
            ++counter;
            candidate = prefix + std::to_string(counter);
        } while (seen.count(candidate));
        seen.insert(candidate);
        renameDesignator(components[i], candidate);
    }
}

PlacedComponent* SchematicSheet::findComponent(const std::string& id) {
    for (auto& c : components)
        if (c.id == id) return &c;
    return nullptr;
}

const PlacedComponent* SchematicSheet::findComponent(const std::string& id) const {
    for (const auto& c : components)
        if (c.id == id) return &c;
    return nullptr;
}

PlacedComponent* SchematicSheet::findComponentByRef(const std::string& reference) {
    for (auto& c : components) {
        if (!c.designatorAttribute.content.empty() && c.designatorAttribute.content == reference) return &c;
        if (c.id == reference) return &c;
    }
    return nullptr;
}

void SchematicSheet::removeComponent(const std::string& id) {
    std::erase_if(components, [&](const PlacedComponent& c) { return c.id == id; });
}

PlacedComponent* SchematicSheet::addFromClipboard(const ClipboardComponent& record, PointF position) {
    PlacedComponent c;
    c.name = record.type;
    c.type = record.type;
    c.value = record.value;
    c.rotation = record.rotation;
    c.footprint = record.footprint;
    c.sourceSymbol = record.sourceSymbol;
    c.shapes = record.shapes;
    c.designatorAttribute = record.designatorAttribute;
    c.valueAttribute = record.valueAttribute;
    c.parameters = record.parameters;
    c.x = position.x;
    c.y = position.y;

    std::string prefix;
    if (c.type == "NetLabel")
        prefix = "NetLabel";
    else if (c.type == "Power")
        prefix = "Power";
    else {
        prefix = record.designatorPrefix;
        if (c.type.find("Resistor") != std::string::npos)
            prefix = "R";
        else if (c.type.find("Capacitor") != std::string::npos)
            prefix = "C";
        else if (c.type.find("Inductor") != std::string::npos)
            prefix = "L";
        else if (c.type.find("Diode") != std::string::npos)
            prefix = "D";
    }
    c.id = nextDesignator(prefix);
    if (c.type != "NetLabel" && !c.isPowerKind())
        c.designatorAttribute.content = c.id;
    components.push_back(std::move(c));
    return &components.back();
}
