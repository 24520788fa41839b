#include "mcp/ActingCall.hpp"

#include "AI/tools/ToolGroups.hpp"
#include "mcp/JsonRpc.hpp"

#include <nlohmann/json.hpp>

namespace DvMcp {

using nlohmann::json;

const std::set<std::string>& readOnlyDesignTools() {
    static const std::set<std::string> names = [] {
        const std::vector<std::string> list = AIAgent::readOnlyToolNames();
        return std::set<std::string>(list.begin(), list.end());
    }();
    return names;
}

bool isActingCall(const std::string& tool, const json& arguments) {
    static const std::set<std::string> kActing = {
        "ask_velkano",    "run_command",   "confirm_all",   "update_schematic", "build_blocks", "update_pcb",
        "submit_bom",     "submit_netlist", "revise_design", "bind_part",        "install_part", "confirm_parts",
        "submit_blocks",  "edit_schematic", "save_design",   "resolve_erc",      "new_project"};
    if (kActing.count(tool)) return true;
    if (tool == "place_schematic") {
        if (arguments.is_object()) {
            auto it = arguments.find("review_only");
            if (it != arguments.end() && it->is_boolean() && it->get<bool>()) return false;
        }
        return true;
    }
    if (tool == "call_tool") {
        const std::string inner = stringField(arguments, "name");
        if (inner == "repeat_channel") {
            if (!arguments.is_object()) return false;
            auto args = arguments.find("arguments");
            if (args == arguments.end() || !args->is_object()) return false;
            auto commit = args->find("commit");
            // A "commit" of another type raises the library's type error.
            return commit != args->end() && commit->get<bool>();
        }
        return !readOnlyDesignTools().count(inner);
    }
    return false;
}

} // namespace DvMcp
