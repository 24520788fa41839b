#include "design/BoardStack.hpp"

#include <algorithm>
#include <filesystem>

#include "design/MechanicalSettings.hpp"
#include "platform/PathContainment.hpp"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> components(const std::string& text) {
    std::vector<std::string> parts;
    for (const fs::path& part : fs::path(platform::normaliseSeparators(text)).lexically_normal()) {
        const std::string s = part.string();
        if (!s.empty() && s != "." && s != "/") parts.push_back(s);
    }
    return parts;
}

// Same file, or `full` ends with the components of the relative `tail`.
bool sameBoardFile(const std::string& level, const std::string& board) {
    if (level.empty() || board.empty()) return false;
    const fs::path l(platform::normaliseSeparators(level));
    const fs::path b(platform::normaliseSeparators(board));
    if (l.lexically_normal() == b.lexically_normal()) return true;
    if (l.is_absolute()) return false;
    const auto tail = components(level);
    const auto full = components(board);
    if (tail.empty() || tail.size() > full.size()) return false;
    for (const std::string& part : tail)
        if (part == "..") return false;
    return std::equal(tail.rbegin(), tail.rend(), full.rbegin());
}

} // namespace

namespace AIBoardStack {

int Stack::activeLevelIndex() const {
    if (levels.empty()) return -1;
    for (std::size_t i = 0; i < levels.size(); ++i)
        if (!active.empty() && (levels[i].id == active || levels[i].name == active)) return static_cast<int>(i);
    return 0;
}

void Stack::setLevelDefinition(int index, const AIBoardDefinition::Definition& definition) {
    if (index < 0 || index >= static_cast<int>(levels.size())) return;
    Level& level = levels[static_cast<std::size_t>(index)];
    level.definition = definition;
    if (definition.standoff_mm > 0) level.standoff_mm = definition.standoff_mm;
    if (definition.thickness_mm > 0) level.thickness_mm = definition.thickness_mm;
    if (definition.interior_height_mm > 0) level.height_mm = definition.interior_height_mm;
}

int Stack::levelOfBoard(const std::string& boardFile, std::string& error) const {
    if (levels.empty()) {
        error = "the project has no board fit";
        return -1;
    }
    for (std::size_t i = 0; i < levels.size(); ++i)
        if (sameBoardFile(levels[i].board, boardFile)) return static_cast<int>(i);
    error = "no level of the board fit holds " + fs::path(boardFile).filename().string();
    return -1;
}

AIBoardDefinition::Definition Stack::definitionOfLevel(int index) const {
    if (index < 0 || index >= static_cast<int>(levels.size())) return {};
    const Level& level = levels[static_cast<std::size_t>(index)];
    AIBoardDefinition::Definition d = level.definition;
    if (level.standoff_mm > 0) d.standoff_mm = level.standoff_mm;
    if (level.thickness_mm > 0) d.thickness_mm = level.thickness_mm;
    if (level.height_mm > 0) d.interior_height_mm = level.height_mm;
    return d;
}

} // namespace AIBoardStack

AIBoardStack::Stack stackFromDefinition(const AIBoardDefinition::Definition& definition) {
    AIBoardStack::Stack stack;
    const bool content = definition.inForce || !definition.outer.empty() || definition.thickness_mm > 0 ||
                         definition.standoff_mm > 0 || definition.interior_height_mm > 0;
    if (!content) return stack;
    AIBoardStack::Level level;
    level.id = "L1";
    level.name = "board";
    stack.levels.push_back(level);
    stack.setLevelDefinition(0, definition);
    stack.active = "L1";
    stack.ceiling_mm = definition.standoff_mm + definition.thickness_mm + definition.interior_height_mm;
    if (definition.interior_height_mm <= 0) stack.ceiling_mm = 0;
    return stack;
}

AIBoardDefinition::Definition deriveBoardDefinition(const AIBoardStack::Stack& stack) {
    return stack.definitionOfLevel(stack.activeLevelIndex());
}

bool MechanicalSettings::anySet() const {
    return !files.empty() || !bodyKinds.empty() || cut.enabled || fit.packing > 0 || fit.sides >= 1 ||
           !origin.what.empty() || origin.long_mm > 0 || origin.short_mm > 0 || fit.copperLayers >= 1;
}
