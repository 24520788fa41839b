#pragma once
// The dock layout of the main window as plain data: a tree of dock nodes per
// root (the main dock space, or a group floating inside the main window).
// A split node divides its rectangle between two children, side by side
// (axis X) or stacked (axis Y), by a ratio; a leaf holds an ordered list of
// windows shown as tabs, one of them selected. Windows remember the node they
// were docked into even while closed, so reopening puts them back.
//
// The operations mirror Dear ImGui's dock builder (add, remove, split, dock
// window, finish) and add what dragging needs (undock, dock at a side, move a
// splitter) and persistence as text. The interface layer (app/ui/DockLayout)
// draws it; nothing here draws.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Dock {

using NodeId = uint32_t;  // 0 = none

// Node flags; the values follow Dear ImGui's docking flags.
enum NodeFlags : uint32_t {
    NodeFlags_None = 0,
    NodeFlags_NoSplit = 1u << 4,        // the person cannot split this node by dropping
    NodeFlags_NoResize = 1u << 5,       // splitters inside this node do not move
    NodeFlags_AutoHideTabBar = 1u << 6, // tab bar only when the node holds several windows
    NodeFlags_DockSpace = 1u << 10,     // the root of a dock space (0x400)
    NodeFlags_CentralNode = 1u << 11,   // the node that stays when others go (0x800)
    NodeFlags_NoTabBar = 1u << 12,      // never a tab bar
    NodeFlags_HiddenTabBar = 1u << 13,  // tab bar hidden (shown again by the person)
    NodeFlags_NoCloseButton = 1u << 15, // tabs carry no close button (0x8000)
};

// Split direction, as Dear ImGui's ImGuiDir: the side the new node goes to.
enum class Dir { None = -1, Left = 0, Right = 1, Up = 2, Down = 3 };
enum class Axis { None, X, Y };

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    bool contains(float px, float py) const { return px >= x && py >= y && px < x + w && py < y + h; }
    float cx() const { return x + w * 0.5f; }
    float cy() const { return y + h * 0.5f; }
    bool operator==(const Rect& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
};

struct Node {
    NodeId id = 0;
    NodeId parent = 0;
    NodeId child[2] = {0, 0};   // child[0] is left or top
    Axis axis = Axis::None;     // of a split
    float ratio = 0.5f;         // share of child[0]
    uint32_t flags = 0;
    std::vector<std::string> windows;  // tab order (window keys)
    std::string selected;              // the tab shown
    Rect rect;                         // laid out; for a floating root its place
    bool visible = true;               // laid out with room (has an open window, or is central)

    bool isLeaf() const { return child[0] == 0 && child[1] == 0; }
    bool isSplit() const { return !isLeaf(); }
    bool isRoot() const { return parent == 0; }
    bool isCentral() const { return flags & NodeFlags_CentralNode; }
    bool isDockSpace() const { return flags & NodeFlags_DockSpace; }
};

struct WindowState {
    NodeId dock = 0;          // node it is docked into (remembered while closed); 0 floating
    Rect floating;            // place while floating
    uint64_t lastFrame = 0;   // frame it was last drawn in; 0 never
};

// The key Dear ImGui identifies a window by: the part from "###" on when the
// name has one ("Properties###Props_1f" and "Props###Props_1f" are one
// window), else the whole name.
std::string windowKey(const std::string& name);

// Where a window dragged over a leaf can go: into it as a tab (Dir::None)
// or split off on a side. The five targets form a cross in the middle of
// the leaf; without splitting only the centre is offered.
struct DropTarget {
    NodeId leaf = 0;
    Dir side = Dir::None;
    Rect box;  // the target's square
};
std::vector<DropTarget> dropTargets(NodeId leaf, const Rect& leafRect, bool allowSplit);

// The rectangle the window would take when dropped there (for a preview).
Rect dropPreview(const Rect& leafRect, Dir side, float ratio = 0.5f);

class Tree;
// The target under the point among the visible leaves of the root, if any.
std::optional<DropTarget> dropTargetAt(const Tree& tree, NodeId root, float x, float y, bool allowSplit);

class Tree {
public:
    // Geometry of the laid-out tree.
    float splitterSize = 4.0f;   // gap between two children, where the splitter is
    float minNodeSize = 32.0f;   // a splitter never makes a side smaller

    // ---- nodes (dock builder) --------------------------------------------
    const Node* getNode(NodeId id) const;
    // Adds a root leaf; id 0 picks a free id. An existing node of that id is
    // removed first. A dock-space root starts as the central node.
    NodeId addNode(NodeId id = 0, uint32_t flags = 0);
    // Removes the node and everything below it; its windows float. A removed
    // child's sibling takes its parent's place (the parent keeps its id).
    void removeNode(NodeId id);
    void setNodePos(NodeId id, float x, float y);
    // For a root: its size. For a child: the parent's ratio is set so the
    // child gets that size along the split (within the parent's last layout).
    void setNodeSize(NodeId id, float w, float h);
    void setNodeFlags(NodeId id, uint32_t flags);
    // Splits a leaf: the new node on side `dir` gets `ratio` of the room, the
    // other part inherits the leaf's windows and central flag. Returns the id
    // on `dir` (0 when the node is missing or not a leaf, or dir is None).
    NodeId splitNode(NodeId id, Dir dir, float ratio, NodeId* outAtDir = nullptr, NodeId* outOpposite = nullptr);
    // Docks the window as the last tab of the leaf, or floats it (node 0).
    // Unknown nodes and split nodes are refused (the window is left alone).
    bool dockWindow(const std::string& name, NodeId node);
    // Ends a building pass: lays out the root again from its last rectangle.
    void finish(NodeId root);

    // ---- queries ---------------------------------------------------------
    NodeId rootOf(NodeId id) const;
    bool isNodeInTree(NodeId id, NodeId root) const { return getNode(id) && rootOf(id) == root; }
    // The central node of the root's tree, or 0.
    NodeId centralNode(NodeId root) const;
    // The first leaf reached from the node by always taking child[0].
    NodeId firstLeaf(NodeId id) const;
    std::vector<NodeId> roots() const;
    std::vector<NodeId> leaves(NodeId root) const;
    // Node the window is docked into now (0 when floating or unknown).
    NodeId windowNode(const std::string& name) const;
    bool hasWindow(const std::string& name) const;
    const WindowState* window(const std::string& name) const;
    // The tab a leaf shows: its selected window when that is open, else its
    // first open window, else empty.
    std::string shownWindow(NodeId leaf) const;
    void selectWindow(const std::string& name);

    // ---- frames and layout ----------------------------------------------
    // Starts a frame: windows drawn in the previous frame count as open.
    void beginFrame() { ++frame_; }
    uint64_t frame() const { return frame_; }
    // The window was drawn in this frame (creates its record on first use).
    void markDrawn(const std::string& name);
    bool isOpen(const std::string& name) const;
    // Lays the root's tree out inside the rectangle (a dock space gets it
    // each frame; a floating root uses its own place when rect is omitted).
    void layout(NodeId root, const std::optional<Rect>& rect = std::nullopt);
    Rect nodeRect(NodeId id) const;
    // The rectangle of the gap between a split node's children.
    Rect splitterRect(NodeId split) const;
    // Moves a split's divider to the position (x for axis X, y for axis Y),
    // keeping both sides at least minNodeSize; returns the new ratio.
    float dragSplitter(NodeId split, float pos);
    // The visible leaf of the root under the point, or 0.
    NodeId leafAt(NodeId root, float x, float y) const;

    // ---- interaction -----------------------------------------------------
    // Takes the window out of its node to float at the rectangle. A leaf left
    // with no window that remembers it is pruned (see prune()).
    void undockWindow(const std::string& name, const Rect& floating);
    // Docks the window into the target leaf: as a tab (Dir::None) or into a
    // new node split off on that side with the given ratio. Selects it.
    // Returns the node it went into, or 0 when refused.
    NodeId dockWindowAt(const std::string& name, NodeId target, Dir side, float ratio = 0.5f);
    // Removes leaves that hold no window and that no closed window remembers,
    // other than central nodes and dock-space roots; each removed node's
    // sibling takes the parent's place. Floating roots that end up empty go.
    void prune();
    // Sets the floating place of a window (kept for persistence).
    void setFloatingRect(const std::string& name, const Rect& r);

    // ---- persistence -----------------------------------------------------
    std::string saveText() const;
    // Replaces the tree with the text's; on malformed text returns false and
    // leaves the tree as it was.
    bool loadText(const std::string& text, std::string* error = nullptr);

    void clear();

private:
    Node* node(NodeId id);
    NodeId freeId() const;
    void layoutNode(NodeId id, const Rect& r);
    bool updateVisibility(NodeId id);
    void detachWindow(const std::string& key);
    void mergeIntoParent(NodeId removed);
    void removeSubtree(NodeId id);

    std::map<NodeId, Node> nodes_;
    std::map<std::string, WindowState> windows_;
    uint64_t frame_ = 1;
};

} // namespace Dock
