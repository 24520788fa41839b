#include "AI/OpenBoardProbe.hpp"

#include "pcb/PcbDocument.hpp"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <vector>

namespace AIAgent {
namespace {

// "Blinky.pcbxml": the board's file name, or its tab name while untitled.
std::string boardLabel(const PcbDocument& board) {
    const std::string file = std::filesystem::path(board.path).filename().string();
    return file.empty() ? board.name() : file;
}

std::string layerName(const PcbDocument& board, int32_t id) {
    if (const BoardLayer* layer = board.layers.find(id); layer && !layer->name.empty()) return layer->name;
    if (id == LayerFCu) return "F.Cu";
    if (id == LayerBCu) return "B.Cu";
    return "In" + std::to_string(id) + ".Cu";
}

// Three significant digits: 1.51, 4.3, 0.035.
std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3g", value);
    return text;
}

std::string joined(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) text += (text.empty() ? "" : ", ") + item;
    return text;
}

// The explicit numbers of the call that the answer repeats ("a 0.3 mm track").
std::string geometryAsked(const nlohmann::json& args) {
    std::string text;
    auto add = [&](const char* key, const char* before, const char* after) {
        auto it = args.find(key);
        if (it == args.end() || !it->is_number()) return;
        text += std::string(text.empty() ? "" : ", ") + before + number(it->get<double>()) + after;
    };
    add("width_mm", "width ", " mm");
    add("gap_mm", "gap ", " mm");
    add("target_ohms", "target ", " ohm");
    return text;
}

std::string impedanceOnBoard(const PcbDocument& board, const nlohmann::json& args) {
    const std::string label = boardLabel(board);
    std::vector<std::string> copper;
    std::vector<int32_t> ids = board.layers.copperLayerIds();
    for (int32_t id : ids) copper.push_back(layerName(board, id));

    auto it = args.find("layer");
    if (it == args.end() || !it->is_string() || it->get<std::string>().empty())
        return "error: calculate_impedance on the open board " + label +
               " needs `layer`, the name of one of its copper layers: " + joined(copper) +
               ". For a line that is not on this board give explicit geometry instead (structure, width_mm, h_mm, "
               "er).";
    const std::string wanted = it->get<std::string>();
    int32_t id = -1;
    for (std::size_t i = 0; i < ids.size(); ++i)
        if (copper[i] == wanted) id = ids[i];
    if (id < 0)
        return "error: the open board " + label + " has no copper layer \"" + wanted + "\"; its copper layers are " +
               joined(copper) + ". Name one of them as `layer`.";

    const BoardStackup& stack = board.settings.stackup;
    const bool outer = id == LayerFCu || id == LayerBCu;
    const double height = outer ? stack.outer_h_mm : stack.inner_h_mm;
    const double ounces = outer ? stack.outer_oz : stack.inner_oz;
    const auto pairArg = args.find("pair");
    const bool pair = pairArg != args.end() && pairArg->is_boolean() && pairArg->get<bool>();

    std::string read = "Read from the open board " + label + ": " + wanted + " is " +
                       (outer ? "an outer" : "an inner") + " copper layer of " + std::to_string(copper.size()) +
                       (height > 0 ? ", " + number(height) + " mm of dielectric from the next copper layer"
                                   : ", with no dielectric height stated to the next copper layer") +
                       ", er " + number(stack.er) + ", " + number(ounces) + " oz copper (" +
                       number(ounces * 0.035) + " mm); the board is " + number(stack.thickness_mm) + " mm thick. ";
    read += stack.stated ? "The stack-up is as stated for this board" +
                               (stack.source.empty() ? std::string() : " (" + stack.source + ")") + "."
                         : "The stack-up is assumed: typical values nobody has confirmed for this board.";
    const std::string asked = geometryAsked(args);
    return "NOT RUN: calculate_impedance cannot compute " + std::string(pair ? "a differential" : "an") +
           " impedance in this build: Dravolent's impedance calculation is not part of it, so nothing was computed" +
           (asked.empty() ? "" : " for " + asked) + ". " + read +
           " Say so rather than giving an impedance from memory.";
}

// The probe's answer when the board could not be read.
std::string boardUnreadable(const std::string& tool) {
    return "NOT RUN: " + tool +
           " could not read the board: it has closed, or Dravolent's window did not answer in time. Nothing was "
           "read or computed. Say so rather than answering from memory.";
}

} // namespace

std::string highSpeedToolOnBoard(const PcbDocument& board, const std::string& tool, const nlohmann::json& args) {
    if (tool == "calculate_impedance") return impedanceOnBoard(board, args.is_object() ? args : nlohmann::json::object());
    return "NOT RUN: " + tool + " on the open board " + boardLabel(board) +
           " is not part of this build: Dravolent's high-speed engine, which reads a board's nets, stack-up and "
           "rules, is not in it yet, so nothing was read or computed. Say so rather than answering from memory.";
}

std::string powerToolOnBoard(const PcbDocument& board, const std::string& tool) {
    return "NOT RUN: " + tool + " cannot run in this build: the Power Analyzer (DC IR drop on the open board " +
           boardLabel(board) + ") is not part of it yet, so nothing was read or computed. Say so rather than "
           "answering from memory.";
}

std::shared_ptr<BoardProbe> makeOpenBoardProbe(BoardAccess access) {
    if (!access) return nullptr;
    auto probe = std::make_shared<BoardProbe>();
    probe->hasOpenBoard = [access] { return access([](const PcbDocument&) {}); };
    probe->highSpeedTools = [access](const std::string& tool, const nlohmann::json& args) {
        std::string answer;
        if (!access([&](const PcbDocument& board) { answer = highSpeedToolOnBoard(board, tool, args); }))
            return boardUnreadable(tool);
        return answer;
    };
    probe->powerTools = [access](const std::string& tool, const nlohmann::json&) {
        std::string answer;
        if (!access([&](const PcbDocument& board) { answer = powerToolOnBoard(board, tool); }))
            return boardUnreadable(tool);
        return answer;
    };
    return probe;
}

} // namespace AIAgent
