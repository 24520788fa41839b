#include "app/ViewArrangement.hpp"

#include "documents/Document.hpp"

namespace ViewArrangement {

Picked pick(const std::vector<std::shared_ptr<Document>>& documents, int activeIndex) {
    Picked p;
    for (int i = 0; i < static_cast<int>(documents.size()); ++i) {
        const auto& d = documents[static_cast<std::size_t>(i)];
        if (!d || d->isSimulation()) continue;
        int& slot = d->documentType() == 2 ? p.board : p.schematic;
        if (i == activeIndex || slot < 0) slot = i;
    }
    return p;
}

Split split(Dock::Tree& tree, Dock::NodeId editorNode, bool schematic, bool board) {
    Split s;
    if (schematic && board) {
        Dock::NodeId rest = 0, middle = 0, left = 0;
        tree.splitNode(editorNode, Dock::Dir::Right, 0.34f, &s.view3d, &rest);
        tree.splitNode(rest, Dock::Dir::Right, 0.5f, &middle, &left);
        s.board = middle;
        s.schematic = left;
    } else if (board) {
        Dock::NodeId left = 0;
        tree.splitNode(editorNode, Dock::Dir::Right, 0.5f, &s.view3d, &left);
        s.board = left;
    } else if (schematic) {
        s.schematic = editorNode;
    }
    return s;
}

} // namespace ViewArrangement
