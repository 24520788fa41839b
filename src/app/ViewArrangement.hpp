#pragma once
// Setting the schematic, its board and the 3-D view side by side in the
// editor slot: which documents are shown and how the slot is split.
#include <memory>
#include <vector>

#include "app/DockTree.hpp"

class Document;

namespace ViewArrangement {

// Tab indices of the schematic and the board to show (-1 for none): the
// active document when it is of that kind, else the first of that kind;
// simulations are left out; kind 2 is a board, any other a schematic.
struct Picked {
    int schematic = -1;
    int board = -1;
};
Picked pick(const std::vector<std::shared_ptr<Document>>& documents, int activeIndex);

// The nodes the views go into after splitting the editor node: with both a
// schematic and a board, the 3-D view takes the right 34 % and the other two
// share the rest (schematic left, board middle); with a board only, board
// left and 3-D view right at 50 %; with a schematic only, nothing is split.
struct Split {
    Dock::NodeId schematic = 0, board = 0, view3d = 0;
};
Split split(Dock::Tree& tree, Dock::NodeId editorNode, bool schematic, bool board);

} // namespace ViewArrangement
