#include "app/DockTree.hpp"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <locale>
#include <set>
#include <sstream>

namespace Dock {

namespace {

// Flags a split hands from the leaf it splits to the part that keeps its windows.
constexpr uint32_t kInheritedFlags = NodeFlags_CentralNode | NodeFlags_NoTabBar | NodeFlags_HiddenTabBar;

Rect withExtent(const Rect& r, Axis axis, float offset, float extent) {
    Rect out = r;
    if (axis == Axis::X) {
        out.x = r.x + offset;
        out.w = extent;
    } else {
        out.y = r.y + offset;
        out.h = extent;
    }
    return out;
}

} // namespace

std::string windowKey(const std::string& name) {
    const size_t pos = name.find("###");
    return pos == std::string::npos ? name : name.substr(pos);
}

// ---- drop targets -------------------------------------------------------------

std::vector<DropTarget> dropTargets(NodeId leaf, const Rect& r, bool allowSplit) {
    const float s = std::clamp(std::min(r.w, r.h) * 0.15f, 20.0f, 40.0f);
    const float gap = 4.0f;
    const float x = r.cx() - s * 0.5f, y = r.cy() - s * 0.5f;
    std::vector<DropTarget> out{{leaf, Dir::None, {x, y, s, s}}};
    if (allowSplit) {
        out.push_back({leaf, Dir::Left, {x - gap - s, y, s, s}});
        out.push_back({leaf, Dir::Right, {x + s + gap, y, s, s}});
        out.push_back({leaf, Dir::Up, {x, y - gap - s, s, s}});
        out.push_back({leaf, Dir::Down, {x, y + s + gap, s, s}});
    }
    return out;
}

Rect dropPreview(const Rect& r, Dir side, float ratio) {
    switch (side) {
    case Dir::Left: return {r.x, r.y, r.w * ratio, r.h};
    case Dir::Right: return {r.x + r.w * (1 - ratio), r.y, r.w * ratio, r.h};
    case Dir::Up: return {r.x, r.y, r.w, r.h * ratio};
    case Dir::Down: return {r.x, r.y + r.h * (1 - ratio), r.w, r.h * ratio};
    case Dir::None: break;
    }
    return r;
}

std::optional<DropTarget> dropTargetAt(const Tree& tree, NodeId root, float x, float y, bool allowSplit) {
    const NodeId leaf = tree.leafAt(root, x, y);
    if (!leaf) return std::nullopt;
    const Node* n = tree.getNode(leaf);
    const bool split = allowSplit && !(n->flags & NodeFlags_NoSplit);
    for (const DropTarget& t : dropTargets(leaf, n->rect, split))
        if (t.box.contains(x, y)) return t;
    return std::nullopt;
}

// ---- nodes ------------------------------------------------------------------

const Node* Tree::getNode(NodeId id) const {
    auto it = nodes_.find(id);
    return it == nodes_.end() ? nullptr : &it->second;
}

Node* Tree::node(NodeId id) {
    auto it = nodes_.find(id);
    return it == nodes_.end() ? nullptr : &it->second;
}

NodeId Tree::freeId() const {
    NodeId id = 1;
    while (nodes_.count(id)) ++id;
    return id;
}

NodeId Tree::addNode(NodeId id, uint32_t flags) {
    if (id == 0) id = freeId();
    if (nodes_.count(id)) removeNode(id);
    Node n;
    n.id = id;
    n.flags = flags;
    if (flags & NodeFlags_DockSpace) n.flags |= NodeFlags_CentralNode;
    nodes_[id] = n;
    return id;
}

void Tree::removeSubtree(NodeId id) {
    Node* n = node(id);
    if (!n) return;
    const NodeId c0 = n->child[0], c1 = n->child[1];
    for (const std::string& w : n->windows) {
        auto it = windows_.find(w);
        if (it != windows_.end()) it->second.dock = 0;
    }
    nodes_.erase(id);
    removeSubtree(c0);
    removeSubtree(c1);
}

// The parent takes the place of its remaining child: the child's windows or
// children move up and the child's id goes.
void Tree::mergeIntoParent(NodeId survivorId) {
    Node* s = node(survivorId);
    if (!s) return;
    Node* p = node(s->parent);
    if (!p) return;
    const Node survivor = *s;
    p->axis = survivor.axis;
    p->ratio = survivor.ratio;
    p->child[0] = survivor.child[0];
    p->child[1] = survivor.child[1];
    for (NodeId c : survivor.child)
        if (Node* cn = node(c)) cn->parent = p->id;
    p->windows = survivor.windows;
    p->selected = survivor.selected;
    p->flags |= survivor.flags & ~NodeFlags_DockSpace;
    p->visible = survivor.visible;
    for (const std::string& w : survivor.windows) windows_[w].dock = p->id;
    nodes_.erase(survivorId);
}

void Tree::removeNode(NodeId id) {
    Node* n = node(id);
    if (!n) return;
    const NodeId parent = n->parent;
    removeSubtree(id);
    if (Node* p = node(parent)) {
        const NodeId sibling = p->child[0] == id ? p->child[1] : p->child[0];
        p->child[0] = p->child[1] = 0;
        p->axis = Axis::None;
        mergeIntoParent(sibling);
    }
}

void Tree::setNodePos(NodeId id, float x, float y) {
    if (Node* n = node(id)) {
        n->rect.x = x;
        n->rect.y = y;
    }
}

void Tree::setNodeSize(NodeId id, float w, float h) {
    Node* n = node(id);
    if (!n) return;
    Node* p = node(n->parent);
    if (!p) {
        n->rect.w = w;
        n->rect.h = h;
        return;
    }
    const bool x = p->axis == Axis::X;
    const float total = (x ? p->rect.w : p->rect.h) - splitterSize;
    if (total <= 0) return;
    const float want = std::clamp(x ? w : h, 0.0f, total);
    const float share = want / total;
    p->ratio = p->child[0] == id ? share : 1.0f - share;
    layoutNode(p->id, p->rect);
}

void Tree::setNodeFlags(NodeId id, uint32_t flags) {
    if (Node* n = node(id)) n->flags = flags;
}

NodeId Tree::splitNode(NodeId id, Dir dir, float ratio, NodeId* outAtDir, NodeId* outOpposite) {
    if (outAtDir) *outAtDir = 0;
    if (outOpposite) *outOpposite = 0;
    Node* n = node(id);
    if (!n || !n->isLeaf() || dir == Dir::None || !std::isfinite(ratio)) return 0;
    ratio = std::clamp(ratio, 0.0f, 1.0f);
    const NodeId newId = addNode();
    const NodeId keepId = addNode();
    n = node(id);
    Node& created = nodes_[newId];
    Node& keeper = nodes_[keepId];
    created.parent = keeper.parent = id;
    keeper.windows = std::move(n->windows);
    keeper.selected = std::move(n->selected);
    keeper.flags = n->flags & kInheritedFlags;
    n->windows.clear();
    n->selected.clear();
    n->flags &= ~kInheritedFlags;
    for (const std::string& w : keeper.windows) windows_[w].dock = keepId;

    const bool first = dir == Dir::Left || dir == Dir::Up;
    n->axis = (dir == Dir::Left || dir == Dir::Right) ? Axis::X : Axis::Y;
    n->child[0] = first ? newId : keepId;
    n->child[1] = first ? keepId : newId;
    n->ratio = first ? ratio : 1.0f - ratio;
    layoutNode(id, n->rect);
    if (outAtDir) *outAtDir = newId;
    if (outOpposite) *outOpposite = keepId;
    return newId;
}

bool Tree::dockWindow(const std::string& name, NodeId nodeId) {
    const std::string key = windowKey(name);
    if (nodeId == 0) {
        detachWindow(key);
        windows_[key].dock = 0;
        return true;
    }
    Node* target = node(nodeId);
    if (!target || !target->isLeaf()) return false;
    if (windows_[key].dock != nodeId) {
        detachWindow(key);
        target->windows.push_back(key);
    }
    if (target->selected.empty()) target->selected = key;
    windows_[key].dock = nodeId;
    return true;
}

void Tree::detachWindow(const std::string& key) {
    auto it = windows_.find(key);
    if (it == windows_.end() || it->second.dock == 0) return;
    if (Node* n = node(it->second.dock)) {
        n->windows.erase(std::remove(n->windows.begin(), n->windows.end(), key), n->windows.end());
        if (n->selected == key) n->selected = n->windows.empty() ? std::string() : n->windows.front();
    }
    it->second.dock = 0;
}

void Tree::finish(NodeId root) {
    if (getNode(root)) layout(rootOf(root));
}

// ---- queries ----------------------------------------------------------------

NodeId Tree::rootOf(NodeId id) const {
    const Node* n = getNode(id);
    size_t guard = nodes_.size() + 1;
    while (n && n->parent && guard--) {
        const Node* p = getNode(n->parent);
        if (!p) break;
        n = p;
    }
    return n ? n->id : 0;
}

NodeId Tree::centralNode(NodeId root) const {
    const Node* n = getNode(root);
    if (!n) return 0;
    if (n->isCentral()) return n->id;
    for (NodeId c : n->child)
        if (NodeId found = centralNode(c)) return found;
    return 0;
}

NodeId Tree::firstLeaf(NodeId id) const {
    const Node* n = getNode(id);
    while (n && n->isSplit()) n = getNode(n->child[0]);
    return n ? n->id : 0;
}

std::vector<NodeId> Tree::roots() const {
    std::vector<NodeId> out;
    for (const auto& [id, n] : nodes_)
        if (n.parent == 0) out.push_back(id);
    return out;
}

std::vector<NodeId> Tree::leaves(NodeId root) const {
    std::vector<NodeId> out;
    std::vector<NodeId> stack{root};
    while (!stack.empty()) {
        const Node* n = getNode(stack.back());
        stack.pop_back();
        if (!n) continue;
        if (n->isLeaf()) {
            out.push_back(n->id);
        } else {
            stack.push_back(n->child[1]);
            stack.push_back(n->child[0]);
        }
    }
    return out;
}

NodeId Tree::windowNode(const std::string& name) const {
    auto it = windows_.find(windowKey(name));
    return it == windows_.end() ? 0 : it->second.dock;
}

bool Tree::hasWindow(const std::string& name) const { return windows_.count(windowKey(name)) > 0; }

const WindowState* Tree::window(const std::string& name) const {
    auto it = windows_.find(windowKey(name));
    return it == windows_.end() ? nullptr : &it->second;
}

std::string Tree::shownWindow(NodeId leaf) const {
    const Node* n = getNode(leaf);
    if (!n || !n->isLeaf()) return {};
    if (!n->selected.empty() && isOpen(n->selected) &&
        std::find(n->windows.begin(), n->windows.end(), n->selected) != n->windows.end())
        return n->selected;
    for (const std::string& w : n->windows)
        if (isOpen(w)) return w;
    return {};
}

void Tree::selectWindow(const std::string& name) {
    const std::string key = windowKey(name);
    if (Node* n = node(windowNode(key))) n->selected = key;
}

// ---- frames and layout -------------------------------------------------------

void Tree::markDrawn(const std::string& name) { windows_[windowKey(name)].lastFrame = frame_; }

bool Tree::isOpen(const std::string& name) const {
    const WindowState* w = window(name);
    return w && w->lastFrame != 0 && w->lastFrame + 1 >= frame_;
}

bool Tree::updateVisibility(NodeId id) {
    Node* n = node(id);
    if (!n) return false;
    if (n->isLeaf()) {
        n->visible = n->isCentral() || (n->isRoot() && n->isDockSpace()) ||
                     std::any_of(n->windows.begin(), n->windows.end(), [&](const std::string& w) { return isOpen(w); });
    } else {
        const bool a = updateVisibility(n->child[0]);
        const bool b = updateVisibility(n->child[1]);
        n = node(id);
        n->visible = a || b || (n->isRoot() && n->isDockSpace());
    }
    return n->visible;
}

void Tree::layout(NodeId root, const std::optional<Rect>& rect) {
    Node* n = node(root);
    if (!n) return;
    if (rect) n->rect = *rect;
    updateVisibility(root);
    layoutNode(root, node(root)->rect);
}

void Tree::layoutNode(NodeId id, const Rect& r) {
    Node* n = node(id);
    if (!n) return;
    n->rect = r;
    if (n->isLeaf()) return;
    const Node* a = getNode(n->child[0]);
    const Node* b = getNode(n->child[1]);
    const bool va = a && a->visible, vb = b && b->visible;
    const float extent = n->axis == Axis::X ? r.w : r.h;
    const NodeId c0 = n->child[0], c1 = n->child[1];
    if (va && vb) {
        const float total = std::max(0.0f, extent - splitterSize);
        const float first = std::floor(total * n->ratio + 0.5f);
        layoutNode(c0, withExtent(r, n->axis, 0, first));
        layoutNode(c1, withExtent(r, n->axis, first + splitterSize, total - first));
    } else if (vb) {
        layoutNode(c0, withExtent(r, n->axis, 0, 0));
        layoutNode(c1, r);
    } else {
        layoutNode(c0, r);
        layoutNode(c1, withExtent(r, n->axis, extent, 0));
    }
}

Rect Tree::nodeRect(NodeId id) const {
    const Node* n = getNode(id);
    return n ? n->rect : Rect{};
}

Rect Tree::splitterRect(NodeId split) const {
    const Node* n = getNode(split);
    if (!n || n->isLeaf()) return {};
    const Node* a = getNode(n->child[0]);
    const Node* b = getNode(n->child[1]);
    if (!a || !b || !a->visible || !b->visible) return {};
    const float first = n->axis == Axis::X ? a->rect.w : a->rect.h;
    return withExtent(n->rect, n->axis, first, splitterSize);
}

float Tree::dragSplitter(NodeId split, float pos) {
    Node* n = node(split);
    if (!n || n->isLeaf()) return 0.0f;
    const bool x = n->axis == Axis::X;
    const float total = (x ? n->rect.w : n->rect.h) - splitterSize;
    if (total <= 0) return n->ratio;
    float first = pos - (x ? n->rect.x : n->rect.y) - splitterSize * 0.5f;
    if (total < 2 * minNodeSize)
        first = total * 0.5f;
    else
        first = std::clamp(first, minNodeSize, total - minNodeSize);
    n->ratio = first / total;
    layoutNode(split, n->rect);
    return n->ratio;
}

NodeId Tree::leafAt(NodeId root, float x, float y) const {
    const Node* n = getNode(root);
    while (n && n->visible && n->rect.contains(x, y)) {
        if (n->isLeaf()) return n->id;
        const Node* a = getNode(n->child[0]);
        const Node* b = getNode(n->child[1]);
        if (a && a->visible && a->rect.contains(x, y))
            n = a;
        else if (b && b->visible && b->rect.contains(x, y))
            n = b;
        else
            return 0;  // on the splitter
    }
    return 0;
}

// ---- interaction --------------------------------------------------------------

void Tree::undockWindow(const std::string& name, const Rect& floating) {
    const std::string key = windowKey(name);
    detachWindow(key);
    WindowState& w = windows_[key];
    w.dock = 0;
    w.floating = floating;
    prune();
}

NodeId Tree::dockWindowAt(const std::string& name, NodeId target, Dir side, float ratio) {
    const std::string key = windowKey(name);
    Node* t = node(target);
    if (!t || !t->isLeaf()) return 0;
    if (side == Dir::None) {
        dockWindow(key, target);
    } else {
        detachWindow(key);
        NodeId created = 0;
        splitNode(target, side, ratio, &created, nullptr);
        if (!created) return 0;
        dockWindow(key, created);
        // Keep sizes sensible until the next layout pass.
        layout(rootOf(created));
    }
    selectWindow(key);
    prune();
    layout(rootOf(windowNode(key)));
    return windowNode(key);
}

void Tree::prune() {
    bool changed = true;
    while (changed) {
        changed = false;
        for (auto& [id, n] : nodes_) {
            if (!n.isLeaf() || !n.windows.empty() || n.isCentral()) continue;
            if (n.isRoot()) {
                if (n.isDockSpace()) continue;
                nodes_.erase(id);  // an empty floating group
            } else {
                const NodeId gone = id;
                Node& p = nodes_[n.parent];
                const NodeId sibling = p.child[0] == gone ? p.child[1] : p.child[0];
                p.child[0] = p.child[1] = 0;
                p.axis = Axis::None;
                nodes_.erase(gone);
                mergeIntoParent(sibling);
            }
            changed = true;
            break;
        }
    }
}

void Tree::setFloatingRect(const std::string& name, const Rect& r) { windows_[windowKey(name)].floating = r; }

void Tree::clear() {
    nodes_.clear();
    windows_.clear();
}

// ---- persistence ----------------------------------------------------------------
//
// DockTree 1
// node <id> <parent> <flags> <axis 0|1|2> <ratio> <child0> <child1> <x> <y> <w> <h> "<selected>"
// tab <node> "<window>"                          (in tab order)
// window "<window>" <dock> <x> <y> <w> <h>       (floating place)

std::string Tree::saveText() const {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << std::setprecision(9);
    out << "DockTree 1\n";
    for (const auto& [id, n] : nodes_) {
        out << "node " << id << ' ' << n.parent << ' ' << n.flags << ' ' << static_cast<int>(n.axis) << ' ' << n.ratio
            << ' ' << n.child[0] << ' ' << n.child[1] << ' ' << n.rect.x << ' ' << n.rect.y << ' ' << n.rect.w << ' '
            << n.rect.h << ' ' << std::quoted(n.selected) << '\n';
        for (const std::string& w : n.windows) out << "tab " << id << ' ' << std::quoted(w) << '\n';
    }
    for (const auto& [key, w] : windows_)
        out << "window " << std::quoted(key) << ' ' << w.dock << ' ' << w.floating.x << ' ' << w.floating.y << ' '
            << w.floating.w << ' ' << w.floating.h << '\n';
    return out.str();
}

bool Tree::loadText(const std::string& text, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    std::string magic;
    int version = 0;
    if (!(in >> magic >> version) || magic != "DockTree" || version != 1) return fail("not a dock layout");

    std::map<NodeId, Node> nodes;
    std::map<std::string, WindowState> windows;
    std::string word;
    while (in >> word) {
        if (word == "node") {
            Node n;
            int axis = 0;
            if (!(in >> n.id >> n.parent >> n.flags >> axis >> n.ratio >> n.child[0] >> n.child[1] >> n.rect.x >>
                  n.rect.y >> n.rect.w >> n.rect.h >> std::quoted(n.selected)))
                return fail("unreadable node record");
            if (n.id == 0 || axis < 0 || axis > 2 || !std::isfinite(n.ratio) || n.ratio < 0 || n.ratio > 1 ||
                !std::isfinite(n.rect.x) || !std::isfinite(n.rect.y) || !std::isfinite(n.rect.w) ||
                !std::isfinite(n.rect.h))
                return fail("invalid node " + std::to_string(n.id));
            n.axis = static_cast<Axis>(axis);
            if (!nodes.emplace(n.id, n).second) return fail("node " + std::to_string(n.id) + " appears twice");
        } else if (word == "tab") {
            NodeId id = 0;
            std::string w;
            if (!(in >> id >> std::quoted(w))) return fail("unreadable tab record");
            auto it = nodes.find(id);
            if (it == nodes.end() || w.empty()) return fail("tab of an unknown node");
            if (windows.count(w) && windows[w].dock != 0) return fail("window " + w + " is docked twice");
            it->second.windows.push_back(w);
            windows[w].dock = id;
        } else if (word == "window") {
            std::string w;
            NodeId dock = 0;
            Rect r;
            if (!(in >> std::quoted(w) >> dock >> r.x >> r.y >> r.w >> r.h)) return fail("unreadable window record");
            WindowState& ws = windows[w];
            if (ws.dock != dock) return fail("window " + w + " does not match its tab");
            ws.floating = r;
        } else {
            return fail("unknown record " + word);
        }
    }

    // The structure must be a set of trees whose links agree both ways.
    std::set<NodeId> seenAsChild;
    for (const auto& [id, n] : nodes) {
        const bool leaf = n.child[0] == 0 && n.child[1] == 0;
        if (!leaf) {
            if (n.child[0] == 0 || n.child[1] == 0 || n.child[0] == n.child[1] || n.axis == Axis::None)
                return fail("split node " + std::to_string(id) + " is incomplete");
            if (!n.windows.empty()) return fail("split node " + std::to_string(id) + " holds windows");
            for (NodeId c : n.child) {
                auto it = nodes.find(c);
                if (it == nodes.end() || it->second.parent != id || !seenAsChild.insert(c).second)
                    return fail("node " + std::to_string(c) + " is not a proper child of " + std::to_string(id));
            }
        }
        if (n.parent) {
            auto it = nodes.find(n.parent);
            if (it == nodes.end() || (it->second.child[0] != id && it->second.child[1] != id))
                return fail("node " + std::to_string(id) + " has a wrong parent");
        }
    }
    for (const auto& [id, n] : nodes) {  // no cycles: every walk up ends at a root
        NodeId cur = id;
        size_t steps = 0;
        while (cur && steps <= nodes.size()) {
            cur = nodes[cur].parent;
            ++steps;
        }
        if (cur) return fail("the node links form a cycle");
    }
    for (auto& [id, n] : nodes)
        if (!n.selected.empty() && std::find(n.windows.begin(), n.windows.end(), n.selected) == n.windows.end())
            n.selected = n.windows.empty() ? std::string() : n.windows.front();

    nodes_ = std::move(nodes);
    for (auto& [key, w] : windows_) w.dock = 0;
    for (auto& [key, w] : windows) {
        WindowState& mine = windows_[key];
        mine.dock = w.dock;
        mine.floating = w.floating;
    }
    return true;
}

} // namespace Dock
