#pragma once
// A project's stack of boards: the levels (one board each, with its board
// definition and heights), the ceiling above the base and which level is
// active. The project file keeps it in its BoardStack section.
#include <string>
#include <utility>
#include <vector>

#include "design/AIBoardDefinition.hpp"

namespace AIBoardStack {

// Attributes of an element kept as they were read (name, value), so that
// sections this build does not interpret survive a save unchanged.
using AttributeList = std::vector<std::pair<std::string, std::string>>;

// How two levels mate (connector pairs, standoffs): kept, not interpreted.
struct Mate {
    AttributeList attributes;
};

// A mechanical part between levels (spacer, bracket): kept, not interpreted.
struct Part {
    AttributeList attributes;
};

struct Level {
    std::string id;
    std::string name;
    std::string board;  // the level's board file as written in the project
    AIBoardDefinition::Definition definition;
    // Heights in millimetres: below the board, of the board, free above it.
    double standoff_mm = 0;
    double thickness_mm = 0;
    double height_mm = 0;
    std::vector<Mate> mates;
    std::vector<Part> parts;
};

struct Stack {
    std::vector<Level> levels;
    double ceiling_mm = 0;
    std::string active;       // name (id) of the active level
    std::string base_what;    // what the stack stands on
    double base_model_z = 0;

    // The level named by `active` (id or name), the first level when none
    // matches, -1 without levels.
    int activeLevelIndex() const;
    // Replaces the definition of level `index` and takes its heights from
    // the definition's non-zero heights; an index out of range does nothing.
    void setLevelDefinition(int index, const AIBoardDefinition::Definition& definition);
    // Index of the level whose board is `boardFile` (compared as lexically
    // normal paths; a relative level board also matches a path ending in
    // it). -1 with the reason in `error` otherwise.
    int levelOfBoard(const std::string& boardFile, std::string& error) const;
    // The level's definition carrying the level's heights; an empty
    // definition for an index out of range.
    AIBoardDefinition::Definition definitionOfLevel(int index) const;
};

} // namespace AIBoardStack

// A stack of one level "L1" ("board") holding the definition when it has any
// content (in force, outline points, or a height above 0); else an empty stack.
AIBoardStack::Stack stackFromDefinition(const AIBoardDefinition::Definition& definition);

// The definition of the active level with its heights; empty without levels.
AIBoardDefinition::Definition deriveBoardDefinition(const AIBoardStack::Stack& stack);
