#include "app/ui/DockLayout.hpp"

#include <imgui_internal.h>

#include <algorithm>
#include <map>
#include <vector>

namespace Dock {

namespace {

constexpr uint32_t kSharedFlags = NodeFlags_NoSplit | NodeFlags_NoResize | NodeFlags_AutoHideTabBar |
                                  NodeFlags_NoTabBar | NodeFlags_HiddenTabBar | NodeFlags_NoCloseButton;

struct TabPress {
    std::string window;  // key of the tab pressed
    float barTop = 0, barBottom = 0;
    ImVec2 grab;         // mouse position relative to the node's corner
    ImVec2 size;         // size the window takes when it floats
};

struct BeginRecord {
    bool begun = false;
    int styleVars = 0;
};

struct State {
    Tree tree;
    int imguiFrame = -1;
    std::map<std::string, std::string> labels;     // window key -> name last begun with
    std::map<NodeId, uint32_t> spaceFlags;         // dock space -> flags for all its nodes
    std::map<NodeId, ImGuiID> hosts;               // dock space -> the window it is drawn in
    std::map<std::string, bool> wasDocked;         // window key -> docked in its last frame
    bool hasNextDock = false;
    NodeId nextDock = 0;
    bool nextDockFirstUseOnly = true;
    std::vector<BeginRecord> stack;
    TabPress tabPress;
    std::string pendingMove;  // just undocked by a tab drag: hand it to ImGui's window mover
    ImVec2 pendingGrab;
    std::string dragged;      // floating window that the mouse moved in the last frame
    bool splitterActive = false;
};

State& state() {
    static State s;
    return s;
}

ImVec2 toVec(float x, float y) { return ImVec2(x, y); }

uint32_t effectiveFlags(const Node& n) {
    State& s = state();
    auto it = s.spaceFlags.find(s.tree.rootOf(n.id));
    return n.flags | (it == s.spaceFlags.end() ? 0u : it->second);
}

// Once per Dear ImGui frame: advance the tree's frame, lay out floating
// groups and carry on a tab drag.
void ensureFrame() {
    State& s = state();
    const int f = ImGui::GetFrameCount();
    if (f == s.imguiFrame) return;
    s.imguiFrame = f;
    s.tree.beginFrame();
    s.splitterActive = false;
    for (NodeId root : s.tree.roots()) {
        const Node* n = s.tree.getNode(root);
        if (n && !n->isDockSpace()) s.tree.layout(root);
    }
    if (!ImGui::IsMouseDown(0) && !ImGui::IsMouseReleased(0)) s.dragged.clear();

    // A tab pulled away from its bar: the window floats and follows the mouse.
    if (!s.tabPress.window.empty()) {
        if (!ImGui::IsMouseDown(0)) {
            s.tabPress = {};
        } else {
            const ImVec2 m = ImGui::GetIO().MousePos;
            const float margin = ImGui::GetFrameHeight();
            if (m.y < s.tabPress.barTop - margin || m.y > s.tabPress.barBottom + margin) {
                const TabPress p = s.tabPress;
                s.tabPress = {};
                s.tree.undockWindow(p.window, {m.x - p.grab.x, m.y - p.grab.y, p.size.x, p.size.y});
                s.pendingMove = p.window;
                s.pendingGrab = p.grab;
            }
        }
    }
}

void drawSplitters(NodeId id) {
    State& s = state();
    const Node* n = s.tree.getNode(id);
    if (!n || n->isLeaf()) return;
    const Rect r = s.tree.splitterRect(id);
    if (r.w > 0 && r.h > 0) {
        ImGuiWindow* host = ImGui::GetCurrentWindow();
        const ImRect bb(r.x, r.y, r.x + r.w, r.y + r.h);
        const ImGuiID sid = host->GetID(("##dock_splitter_" + std::to_string(id)).c_str());
        ImGui::ItemAdd(bb, sid, nullptr, ImGuiItemFlags_NoNav);
        bool hovered = false, held = false;
        const bool resizable = !(effectiveFlags(*n) & NodeFlags_NoResize);
        if (resizable) ImGui::ButtonBehavior(bb, sid, &hovered, &held, ImGuiButtonFlags_FlattenChildren);
        if (hovered || held)
            ImGui::SetMouseCursor(n->axis == Axis::X ? ImGuiMouseCursor_ResizeEW : ImGuiMouseCursor_ResizeNS);
        if (held) {
            const ImVec2 m = ImGui::GetIO().MousePos;
            s.tree.dragSplitter(id, n->axis == Axis::X ? m.x : m.y);
            s.splitterActive = true;
        }
        if (hovered || held)
            host->DrawList->AddRectFilled(bb.Min, bb.Max,
                                          ImGui::GetColorU32(held ? ImGuiCol_SeparatorActive : ImGuiCol_SeparatorHovered));
    }
    n = s.tree.getNode(id);
    drawSplitters(n->child[0]);
    drawSplitters(n->child[1]);
}

void dropOrShowTargets(NodeId root) {
    State& s = state();
    if (s.dragged.empty() || s.tree.windowNode(s.dragged) != 0) return;
    const ImVec2 m = ImGui::GetIO().MousePos;
    const bool allowSplit = !(s.spaceFlags[root] & NodeFlags_NoSplit);
    const std::optional<DropTarget> hit = dropTargetAt(s.tree, root, m.x, m.y, allowSplit);
    if (ImGui::IsMouseReleased(0)) {
        if (hit) {
            s.tree.dockWindowAt(s.dragged, hit->leaf, hit->side);
            s.dragged.clear();
        }
        return;
    }
    const NodeId leaf = s.tree.leafAt(root, m.x, m.y);
    if (!leaf) return;
    const Node* n = s.tree.getNode(leaf);
    ImDrawList* fg = ImGui::GetForegroundDrawList();
    const ImU32 fill = ImGui::GetColorU32(ImGuiCol_DragDropTarget, 0.35f);
    const ImU32 box = ImGui::GetColorU32(ImGuiCol_Button);
    const ImU32 boxHot = ImGui::GetColorU32(ImGuiCol_ButtonActive);
    if (hit) {
        const Rect p = dropPreview(n->rect, hit->side);
        fg->AddRectFilled(toVec(p.x, p.y), toVec(p.x + p.w, p.y + p.h), fill);
    }
    for (const DropTarget& t : dropTargets(leaf, n->rect, allowSplit && !(n->flags & NodeFlags_NoSplit))) {
        const bool hot = hit && hit->side == t.side;
        fg->AddRectFilled(toVec(t.box.x, t.box.y), toVec(t.box.x + t.box.w, t.box.y + t.box.h), hot ? boxHot : box, 3.0f);
    }
}

// Dear ImGui puts new windows that never come to the front behind all
// others; a docked window must stay just above the window hosting its dock
// space (and below floating windows).
void keepAboveHost(ImGuiWindow* win, NodeId root) {
    State& s = state();
    auto it = s.hosts.find(root);
    if (it == s.hosts.end()) return;
    ImGuiWindow* host = ImGui::FindWindowByID(it->second);
    if (!host || host == win) return;
    const int wi = ImGui::FindWindowDisplayIndex(win);
    const int hi = ImGui::FindWindowDisplayIndex(host);
    if (wi < 0 || hi < 0 || wi > hi) return;
    ImGuiContext& g = *GImGui;
    if (hi + 1 < g.Windows.Size)
        ImGui::BringWindowToDisplayBehind(win, g.Windows[hi + 1]);
    else
        ImGui::BringWindowToDisplayFront(win);
}

// The tab bar of a docked window's node, drawn at the top of the window.
void drawTabBar(const Node& n, const std::string& key, bool* open) {
    State& s = state();
    const uint32_t flags = effectiveFlags(n);
    std::vector<std::string> tabs;
    for (const std::string& w : n.windows)
        if (s.tree.isOpen(w)) tabs.push_back(w);
    if (flags & (NodeFlags_NoTabBar | NodeFlags_HiddenTabBar)) return;
    if ((flags & NodeFlags_AutoHideTabBar) && tabs.size() < 2) return;
    if (!ImGui::BeginTabBar("##dock_tabs", ImGuiTabBarFlags_NoTooltip | ImGuiTabBarFlags_FittingPolicyResizeDown))
        return;
    const bool closable = open && !(flags & NodeFlags_NoCloseButton);
    for (const std::string& w : tabs) {
        auto label = s.labels.find(w);
        const std::string& name = label == s.labels.end() ? w : label->second;
        bool tabOpen = true;
        const bool mine = w == key;
        const bool selected =
            ImGui::BeginTabItem(name.c_str(), mine && closable ? &tabOpen : nullptr, mine ? ImGuiTabItemFlags_SetSelected : 0);
        if (ImGui::IsItemActivated() || ImGui::IsItemClicked(0)) {
            const ImVec2 m = ImGui::GetIO().MousePos;
            s.tree.selectWindow(w);
            s.tabPress.window = w;
            s.tabPress.barTop = ImGui::GetItemRectMin().y;
            s.tabPress.barBottom = ImGui::GetItemRectMax().y;
            s.tabPress.grab = ImVec2(std::min(m.x - n.rect.x, 120.0f), ImGui::GetFrameHeight() * 0.5f);
            s.tabPress.size = ImVec2(std::clamp(n.rect.w, 200.0f, 640.0f), std::clamp(n.rect.h, 150.0f, 480.0f));
        }
        if (selected) ImGui::EndTabItem();
        if (mine && !tabOpen && open) *open = false;
    }
    ImGui::EndTabBar();
}

} // namespace

Tree& tree() { return state().tree; }

void dockSpace(NodeId id, const Rect& rect, uint32_t flags) {
    ensureFrame();
    State& s = state();
    if (!s.tree.getNode(id)) s.tree.addNode(id, NodeFlags_DockSpace);
    s.spaceFlags[id] = flags & kSharedFlags;
    s.hosts[id] = ImGui::GetCurrentWindow()->ID;
    dropOrShowTargets(id);
    s.tree.layout(id, rect);
    drawSplitters(id);
}

void dockSpace(NodeId id, const ImVec2& size, uint32_t flags) {
    const ImVec2 pos = ImGui::GetCursorScreenPos();
    const ImVec2 avail = ImGui::GetContentRegionAvail();
    const ImVec2 sz(size.x > 0 ? size.x : std::max(1.0f, avail.x), size.y > 0 ? size.y : std::max(1.0f, avail.y));
    dockSpace(id, Rect{pos.x, pos.y, sz.x, sz.y}, flags);
    ImGui::Dummy(sz);
}

void setNextWindowDock(NodeId node, bool firstUseOnly) {
    State& s = state();
    s.hasNextDock = true;
    s.nextDock = node;
    s.nextDockFirstUseOnly = firstUseOnly;
}

bool beginDocked(const char* name, bool* open, ImGuiWindowFlags flags) {
    ensureFrame();
    State& s = state();
    const std::string key = windowKey(name);
    if (s.hasNextDock) {
        s.hasNextDock = false;
        if (!s.nextDockFirstUseOnly || !s.tree.hasWindow(key)) s.tree.dockWindow(key, s.nextDock);
    }
    if (open && !*open) {
        s.stack.push_back({false, 0});
        return false;
    }
    s.labels[key] = name;
    s.tree.markDrawn(key);

    const NodeId nodeId = s.tree.windowNode(key);
    const Node* n = s.tree.getNode(nodeId);
    if (n) {
        s.wasDocked[key] = true;
        // A hidden tab, or a node that gets its room from the next frame on.
        if (!n->visible || n->rect.w < 1 || n->rect.h < 1 || s.tree.shownWindow(nodeId) != key) {
            s.stack.push_back({false, 0});
            return false;
        }
        ImGui::SetNextWindowPos(toVec(n->rect.x, n->rect.y), ImGuiCond_Always);
        ImGui::SetNextWindowSize(toVec(n->rect.w, n->rect.h), ImGuiCond_Always);
        ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
        const ImGuiWindowFlags docked = flags | ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize |
                                        ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse |
                                        ImGuiWindowFlags_NoBringToFrontOnFocus;
        const bool visible = ImGui::Begin(name, nullptr, docked);
        ImGui::PopStyleVar();
        s.stack.push_back({true, 0});
        keepAboveHost(ImGui::GetCurrentWindow(), s.tree.rootOf(nodeId));
        if (visible) drawTabBar(*s.tree.getNode(nodeId), key, open);
        return visible;
    }

    // Floating inside the main window.
    const WindowState* ws = s.tree.window(key);
    const bool justUndocked = s.wasDocked[key];
    s.wasDocked[key] = false;
    if (justUndocked && ws && ws->floating.w > 0 && ws->floating.h > 0) {
        ImGui::SetNextWindowPos(toVec(ws->floating.x, ws->floating.y), ImGuiCond_Always);
        ImGui::SetNextWindowSize(toVec(ws->floating.w, ws->floating.h), ImGuiCond_Always);
    } else if (ws && ws->floating.w > 0 && ws->floating.h > 0) {
        ImGui::SetNextWindowPos(toVec(ws->floating.x, ws->floating.y), ImGuiCond_FirstUseEver);
        ImGui::SetNextWindowSize(toVec(ws->floating.w, ws->floating.h), ImGuiCond_FirstUseEver);
    } else {
        ImGui::SetNextWindowSize(ImVec2(400, 300), ImGuiCond_FirstUseEver);
    }
    const bool visible = ImGui::Begin(name, open, flags);
    s.stack.push_back({true, 0});
    ImGuiWindow* win = ImGui::GetCurrentWindow();
    s.tree.setFloatingRect(key, {win->Pos.x, win->Pos.y, win->Size.x, win->Size.y});
    ImGuiContext& g = *GImGui;
    if (s.pendingMove == key) {
        s.pendingMove.clear();
        if (ImGui::IsMouseDown(0)) {
            ImGui::StartMouseMovingWindow(win);
            g.ActiveIdClickOffset = s.pendingGrab;
        }
    }
    if (g.MovingWindow && g.MovingWindow->RootWindow == win) s.dragged = key;
    return visible;
}

void end() {
    State& s = state();
    if (s.stack.empty()) return;
    const BeginRecord r = s.stack.back();
    s.stack.pop_back();
    if (r.begun) ImGui::End();
    if (r.styleVars) ImGui::PopStyleVar(r.styleVars);
}

bool isMovingWindow() {
    const State& s = state();
    return GImGui->MovingWindow != nullptr || s.splitterActive || !s.pendingMove.empty() || !s.tabPress.window.empty();
}

bool isWindowShown(const std::string& name) {
    const State& s = state();
    const std::string key = windowKey(name);
    const WindowState* w = s.tree.window(key);
    if (!w || w->lastFrame == 0 || w->lastFrame + 1 < s.tree.frame()) return false;
    return w->dock == 0 || s.tree.shownWindow(w->dock) == key;
}

bool isWindowDocked(const std::string& name) { return state().tree.windowNode(name) != 0; }

std::string saveLayout() { return state().tree.saveText(); }

bool loadLayout(const std::string& text, std::string* error) { return state().tree.loadText(text, error); }

} // namespace Dock
