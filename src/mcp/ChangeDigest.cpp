#include "mcp/ChangeDigest.hpp"

#include "mcp/JsonRpc.hpp"
#include "mcp/ToolResult.hpp"

#include <nlohmann/json.hpp>

#include <vector>

namespace DvMcp {

using nlohmann::json;

std::string memberText(const json& value, const std::string& member) {
    if (!value.is_object()) return {};
    auto it = value.find(member);
    if (it == value.end()) return {};
    if (it->is_string()) return it->get<std::string>();
    return compactJson(*it);
}

std::set<std::string> netPinSet(const json& net) {
    std::set<std::string> pins;
    if (!net.is_object()) return pins;
    auto it = net.find("pins");
    if (it == net.end() || !it->is_array()) return pins;
    for (const json& pin : *it)
        if (pin.is_string()) pins.insert(pin.get<std::string>());
    return pins;
}

std::string designChangeDigest(const json& before, const json& after) {
    static const char* const kHeader = "\n--- Measured by Dravolent, not Velkano's own account ---\n";
    static const char* const kCompared[] = {"name", "value", "package", "symbol", "quantity", "lcsc", "confirmed_by"};
    constexpr std::size_t kMaxLines = 60;

    const auto partsBefore = indexByKey(before, "components", "id");
    const auto partsAfter = indexByKey(after, "components", "id");
    const auto netsBefore = indexByKey(before, "nets", "name");
    const auto netsAfter = indexByKey(after, "nets", "name");

    long partsAdded = 0, partsChanged = 0, partsRemoved = 0, netsAdded = 0, netsChanged = 0, netsRemoved = 0;
    std::vector<std::string> lines;

    for (const auto& [id, part] : partsAfter) {
        auto old = partsBefore.find(id);
        if (old == partsBefore.end()) {
            ++partsAdded;
            lines.push_back("+ " + id + " " + memberText(part, "name") + " " + memberText(part, "value") + " " +
                            memberText(part, "package"));
            continue;
        }
        bool changed = false;
        for (const char* member : kCompared) {
            const std::string was = memberText(old->second, member);
            const std::string now = memberText(part, member);
            if (was == now) continue;
            changed = true;
            lines.push_back("~ " + id + " " + member + ": \"" + was + "\" -> \"" + now + "\"");
        }
        if (changed) ++partsChanged;
    }
    for (const auto& [id, part] : partsBefore) {
        if (partsAfter.count(id)) continue;
        ++partsRemoved;
        lines.push_back("- " + id + " " + memberText(part, "name"));
    }
    for (const auto& [name, net] : netsAfter) {
        auto old = netsBefore.find(name);
        const std::set<std::string> pins = netPinSet(net);
        if (old == netsBefore.end()) {
            ++netsAdded;
            lines.push_back("+ net " + name + " (" + std::to_string(pins.size()) + " pins)");
            continue;
        }
        const std::set<std::string> oldPins = netPinSet(old->second);
        if (pins == oldPins) continue;
        ++netsChanged;
        std::string line = "~ net " + name + ":";
        for (const std::string& pin : pins)
            if (!oldPins.count(pin)) line += " +" + pin;
        for (const std::string& pin : oldPins)
            if (!pins.count(pin)) line += " -" + pin;
        lines.push_back(std::move(line));
    }
    for (const auto& [name, net] : netsBefore) {
        if (netsAfter.count(name)) continue;
        ++netsRemoved;
        lines.push_back("- net " + name);
    }

    std::string text = kHeader;
    if (lines.empty()) return text + "The parts and the nets are exactly as they were.\n";
    text += "Parts: " + std::to_string(partsAdded) + " added, " + std::to_string(partsChanged) + " changed, " +
            std::to_string(partsRemoved) + " removed. Nets: " + std::to_string(netsAdded) + " added, " +
            std::to_string(netsChanged) + " changed, " + std::to_string(netsRemoved) + " removed.\n";
    for (std::size_t i = 0; i < lines.size() && i < kMaxLines; ++i) text += lines[i] + "\n";
    if (lines.size() > kMaxLines)
        text += "... and " + std::to_string(lines.size() - kMaxLines) + " more; read_design has them all.\n";
    return text;
}

} // namespace DvMcp
