#include "mcp/DesignToolReply.hpp"

#include "mcp/ToolResult.hpp"

#include <nlohmann/json.hpp>

#include <array>
#include <set>
#include <string_view>

namespace DvMcp {

using nlohmann::json;

namespace {

constexpr std::size_t kReplyLimit = 49152;
constexpr std::size_t kOptimizeReplyLimit = 16384;

// A member read as text; the JSON library raises its type error for a
// member that is present and not a string.
std::string textMember(const json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end()) return {};
    return it->get<std::string>();
}

json editsOf(const json& arguments) {
    if (arguments.is_object()) {
        auto it = arguments.find("edits");
        if (it != arguments.end()) return *it;
    }
    return nullptr;
}

} // namespace

std::string withDetailSwitch(const std::string& text, const json& arguments,
                             const std::function<std::string()>& shortForm) {
    if (arguments.is_object() && textMember(arguments, "detail") == "full") return text;
    std::string shorter = shortForm();
    return shorter.empty() ? text : shorter;
}

std::string checkResultsSummary(const std::string& text) {
    const std::size_t lineEnd = text.find('\n');
    if (lineEnd == std::string::npos) return {};
    const json value = json::parse(text.begin() + static_cast<std::ptrdiff_t>(lineEnd) + 1, text.end(), nullptr, false);
    if (value.is_discarded() || !value.is_object()) return {};
    auto results = value.find("results");
    if (results == value.end() || !results->is_array()) return {};
    std::string summary = text.substr(0, lineEnd + 1);
    long passed = 0, unknown = 0;
    for (const json& result : *results) {
        if (!result.is_object()) {
            // Not an object: reading it as one raises the library's type error.
            (void)result.at("status");
        }
        const std::string status = textMember(result, "status");
        const std::string title = textMember(result, "title");
        const std::string message = textMember(result, "message");
        const std::string next = textMember(result, "next_action");
        if (status == "PASS") {
            ++passed;
        } else if (status == "UNKNOWN") {
            ++unknown;
        } else {
            summary += status + " " + title + ": " + message;
            if (!next.empty()) summary += " Next: " + next;
            summary += "\n";
        }
    }
    summary += std::to_string(passed) + " passed, " + std::to_string(unknown) +
               " unknown (nothing stated to judge them against; not a pass). Arguments {\"detail\":\"full\"} give "
               "every check's inputs and assumptions.\n";
    return summary;
}

std::string layoutChangeNotes(const std::string& text, const json& edits, const std::string& tail) {
    static constexpr std::array<std::string_view, 7> kMarkers = {"BLOCKER", "WARNING", "REFUSED", "Refused",
                                                                 "error",   "NOTE",    "stack-up"};
    std::set<std::string> keys;
    if (edits.is_array()) {
        for (const json& edit : edits) {
            if (!edit.is_object()) continue;
            for (const char* member : {"net", "name", "class", "ref", "id"}) {
                auto it = edit.find(member);
                if (it != edit.end() && it->is_string()) keys.insert(it->get<std::string>());
            }
        }
    }
    std::string kept;
    std::size_t leftOut = 0, number = 0, start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string_view line(text.data() + start, end - start);
        ++number;
        bool keep = number <= 2;
        for (std::size_t i = 0; !keep && i < kMarkers.size(); ++i) keep = line.find(kMarkers[i]) != std::string_view::npos;
        for (auto it = keys.begin(); !keep && it != keys.end(); ++it) keep = line.find(*it) != std::string_view::npos;
        if (keep) {
            kept.append(line);
            kept.push_back('\n');
        } else {
            ++leftOut;
        }
        start = end + 1;
    }
    if (leftOut == 0) return {};
    return kept + "(" + std::to_string(leftOut) + " unchanged line(s) left out; " + tail + ".)\n";
}

std::string designToolReplyText(const std::string& tool, const json& arguments, const std::string& text) {
    if (tool == "run_hs_checks")
        return withDetailSwitch(text, arguments, [&] { return checkResultsSummary(text); });
    if (tool == "set_layout_rules")
        return withDetailSwitch(text, arguments, [&] {
            return layoutChangeNotes(text, editsOf(arguments), "get_layout_rules shows them all");
        });
    if (tool == "edit_board_shape")
        return withDetailSwitch(text, arguments, [&] {
            return layoutChangeNotes(text, editsOf(arguments), "read_mechanical shows the whole board");
        });
    if (tool == "optimize_layout") return trimLongReply(text, kOptimizeReplyLimit);
    return trimLongReply(text, kReplyLimit);
}

} // namespace DvMcp
