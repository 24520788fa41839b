#include "app/DockSlots.hpp"

#include <regex>
#include <sstream>

namespace DockSlots {

const std::vector<std::string> kLeftTopWindows = {"Project Structure"};
const std::vector<std::string> kLeftBottomWindows = {"AI Copilot Panel", "Layers"};
const std::vector<std::string> kRightTopWindows = {"Library###Library_Sch", "Footprints###Library_Pcb",
                                                   "DFM & DRC Check"};
// "Properties###Properties" is the properties window drawn while no document
// is open; "Properties" keeps the plain name for panels that use it.
const std::vector<std::string> kRightBottomWindows = {"Properties", "Properties###Properties"};
const std::vector<std::string> kBottomWindows = {"Zone Manager"};
const std::vector<std::string> kEditorWindows = {
    "Editor", "Design Planning Review", "Symbol Library Editor", "Footprint Library Editor", "Library Workspace",
    "AI Planned BOM & Schematic Review", "3D View"};

void Slots::setPersisted(const std::array<NodeId, 8>& ids) {
    leftColumn = ids[0];
    rightColumn = ids[1];
    centreColumn = ids[2];
    leftTop = ids[3];
    leftBottom = ids[4];
    rightTop = ids[5];
    rightBottom = ids[6];
    bottom = ids[7];
}

namespace {

bool exists(const Dock::Tree& tree, NodeId id) { return id != 0 && tree.getNode(id) != nullptr; }

NodeId parentOf(const Dock::Tree& tree, NodeId id) {
    const Dock::Node* n = tree.getNode(id);
    return n ? n->parent : 0;
}

bool isSplit(const Dock::Tree& tree, NodeId id) {
    const Dock::Node* n = tree.getNode(id);
    return n && n->isSplit();
}

bool isLeaf(const Dock::Tree& tree, NodeId id) {
    const Dock::Node* n = tree.getNode(id);
    return n && n->isLeaf();
}

// True when `inner` is `outer` or lies below it.
bool isInside(const Dock::Tree& tree, NodeId inner, NodeId outer) {
    std::size_t guard = 4096;
    for (NodeId cur = inner; cur != 0 && guard--; cur = parentOf(tree, cur))
        if (cur == outer) return true;
    return false;
}

// Two different nodes that are the children of one split node: that node.
NodeId pairParent(const Dock::Tree& tree, NodeId a, NodeId b) {
    if (!exists(tree, a) || !exists(tree, b) || a == b) return 0;
    const NodeId p = parentOf(tree, a);
    if (p == 0 || p != parentOf(tree, b) || !isSplit(tree, p)) return 0;
    return p;
}

} // namespace

std::optional<Slots> adopt(const Dock::Tree& tree, NodeId space, const Slots& saved) {
    if (!isSplit(tree, space)) return std::nullopt;
    const NodeId central = tree.centralNode(space);
    if (!central) return std::nullopt;

    auto live = [&](NodeId id) { return exists(tree, id) ? id : NodeId(0); };
    const NodeId lt = live(saved.leftTop), lb = live(saved.leftBottom);
    const NodeId rt = live(saved.rightTop), rb = live(saved.rightBottom);
    const NodeId b = live(saved.bottom);
    for (NodeId id : {lt, lb, rt, rb, b})
        if (id == 0 || !tree.isNodeInTree(id, space) || id == central) return std::nullopt;
    if (!isLeaf(tree, b)) return std::nullopt;
    const NodeId left = pairParent(tree, lt, lb);
    const NodeId right = pairParent(tree, rt, rb);
    if (!left || !right) return std::nullopt;

    const NodeId centre = parentOf(tree, b);
    const Dock::Node* c = tree.getNode(centre);
    if (!c || c->isLeaf()) return std::nullopt;
    const NodeId sibling = c->child[0] == b ? c->child[1] : c->child[0];
    if (!exists(tree, sibling) || !isInside(tree, central, sibling)) return std::nullopt;

    Slots s;
    s.leftColumn = left;
    s.rightColumn = right;
    s.centreColumn = centre;
    s.leftTop = lt;
    s.leftBottom = lb;
    s.rightTop = rt;
    s.rightBottom = rb;
    s.bottom = b;
    s.editor = sibling;
    return s;
}

Slots buildDefault(Dock::Tree& tree, NodeId space, float width, float height) {
    tree.removeNode(space);
    tree.addNode(space, Dock::NodeFlags_DockSpace);
    tree.setNodeSize(space, width, height);

    Slots s;
    NodeId rest = 0, centre = 0;
    tree.splitNode(space, Dock::Dir::Left, 0.2f, &s.leftColumn, &rest);
    tree.splitNode(rest, Dock::Dir::Right, 0.25f, &s.rightColumn, &centre);
    s.centreColumn = centre;
    tree.splitNode(s.centreColumn, Dock::Dir::Down, 0.3f, &s.bottom, &s.editor);
    tree.splitNode(s.rightColumn, Dock::Dir::Up, 0.5f, &s.rightTop, &s.rightBottom);
    tree.splitNode(s.leftColumn, Dock::Dir::Up, 0.5f, &s.leftTop, &s.leftBottom);

    auto dockAll = [&](const std::vector<std::string>& names, NodeId node) {
        for (const std::string& n : names) tree.dockWindow(n, node);
    };
    dockAll(kLeftTopWindows, s.leftTop);
    dockAll(kLeftBottomWindows, s.leftBottom);
    dockAll({"Editor"}, s.editor);
    dockAll(kRightTopWindows, s.rightTop);
    dockAll(kRightBottomWindows, s.rightBottom);
    dockAll(kEditorWindows, s.editor);
    dockAll(kBottomWindows, s.bottom);
    tree.finish(space);
    return s;
}

NodeId editorDockNode(const Dock::Tree& tree, NodeId space, const Slots& slots) {
    const Dock::Node* e = tree.getNode(slots.editor);
    if (!e || e->isLeaf()) return slots.editor;
    const NodeId central = tree.centralNode(space);
    if (isLeaf(tree, central) && isInside(tree, central, slots.editor)) return central;
    return tree.firstLeaf(slots.editor);
}

bool track(Dock::Tree& tree, NodeId space, Slots& s) {
    if (!tree.getNode(space)) return false;
    if (NodeId p = pairParent(tree, s.leftTop, s.leftBottom)) s.leftColumn = p;
    if (NodeId p = pairParent(tree, s.rightTop, s.rightBottom)) s.rightColumn = p;
    if (NodeId p = pairParent(tree, s.bottom, s.editor)) s.centreColumn = p;

    bool repaired = false;
    auto resplit = [&](NodeId column, Dock::Dir dir, float ratio, NodeId& atDir, NodeId& other) {
        if ((exists(tree, atDir) && exists(tree, other)) || !isLeaf(tree, column)) return;
        NodeId a = 0, o = 0;
        tree.splitNode(column, dir, ratio, &a, &o);
        if (a && o) {
            atDir = a;
            other = o;
            repaired = true;
        }
    };
    resplit(s.leftColumn, Dock::Dir::Up, 0.5f, s.leftTop, s.leftBottom);
    resplit(s.rightColumn, Dock::Dir::Up, 0.5f, s.rightTop, s.rightBottom);
    resplit(s.centreColumn, Dock::Dir::Down, 0.3f, s.bottom, s.editor);
    if (repaired) tree.finish(space);
    return repaired;
}

Companions companionsFor(Dock::Tree& tree, NodeId space, const Slots& slots, NodeId editorNode) {
    Companions c;
    c.root = tree.rootOf(editorNode);
    if (!c.root) return c;
    auto live = [&](NodeId id) { return exists(tree, id) ? id : NodeId(0); };
    if (c.root == space) {
        c.layers = live(slots.leftBottom);
        c.library = live(slots.rightTop);
        c.properties = live(slots.rightBottom);
        c.zoneManager = live(slots.bottom);
        return c;
    }
    if (!isLeaf(tree, editorNode)) return c;
    NodeId rest = 0, rightPart = 0, editorPart = 0;
    tree.splitNode(editorNode, Dock::Dir::Left, 0.2f, &c.layers, &rest);
    tree.splitNode(rest, Dock::Dir::Right, 0.26f, &rightPart, &editorPart);
    NodeId upper = 0;
    tree.splitNode(editorPart, Dock::Dir::Down, 0.28f, &c.zoneManager, &upper);
    tree.splitNode(rightPart, Dock::Dir::Up, 0.5f, &c.library, &c.properties);
    tree.finish(c.root);
    return c;
}

bool shouldDockLoose(const Dock::Tree& tree, const std::string& window, NodeId slot, const Dock::Rect& mainArea) {
    if (!isLeaf(tree, slot)) return false;
    const Dock::WindowState* w = tree.window(window);
    if (!w || w->lastFrame == 0) return false;
    if (w->dock == slot) return false;
    if (w->dock != 0) return true;
    const Dock::Rect& f = w->floating;
    return f.w > 0 && f.h > 0 && mainArea.contains(f.cx(), f.cy());
}

std::string withoutDocumentWindows(const std::string& text) {
    static const std::regex documentRecord(R"re(^(tab \d+ |window )"###0x[0-9a-fA-F]+".*)re");
    std::istringstream in(text);
    std::string line, out;
    while (std::getline(in, line)) {
        if (std::regex_match(line, documentRecord)) continue;
        out += line;
        out += '\n';
    }
    return out;
}

std::string slotsLine(const Slots& slots) {
    std::string out = "ids=";
    bool first = true;
    for (NodeId id : slots.persisted()) {
        if (!first) out += ',';
        out += std::to_string(id);
        first = false;
    }
    return out;
}

std::optional<Slots> parseSlotsLine(const std::string& line) {
    if (line.rfind("ids=", 0) != 0) return std::nullopt;
    std::array<NodeId, 8> ids{};
    std::size_t pos = 4;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        std::size_t end = line.find(',', pos);
        if (i + 1 < ids.size() ? end == std::string::npos : end != std::string::npos) return std::nullopt;
        const std::string part = line.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        if (part.empty() || part.size() > 10 || part.find_first_not_of("0123456789") != std::string::npos)
            return std::nullopt;
        const unsigned long long v = std::stoull(part);
        if (v > 0xFFFFFFFFull) return std::nullopt;
        ids[i] = static_cast<NodeId>(v);
        pos = end + 1;
    }
    Slots s;
    s.setPersisted(ids);
    return s;
}

} // namespace DockSlots
