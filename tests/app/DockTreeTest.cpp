#include "app/DockTree.hpp"

#include <gtest/gtest.h>

using namespace Dock;

namespace {

constexpr NodeId kSpace = 0x9c2b4f11;  // a hashed id, as a dock space gets
const Rect kHost{0, 0, 1600, 1000};

// The default arrangement of the main window: left column 20 %, right column
// 25 % of the rest, bottom 30 % of the centre, both columns halved.
struct DefaultLayout {
    Tree tree;
    NodeId left = 0, right = 0, centre = 0, leftTop = 0, leftBottom = 0, rightTop = 0, rightBottom = 0, bottom = 0,
           editor = 0;

    DefaultLayout() {
        tree.addNode(kSpace, NodeFlags_DockSpace);
        tree.setNodeSize(kSpace, kHost.w, kHost.h);
        tree.splitNode(kSpace, Dir::Left, 0.2f, &left, &centre);
        tree.splitNode(centre, Dir::Right, 0.25f, &right, &centre);
        tree.splitNode(centre, Dir::Down, 0.3f, &bottom, &editor);
        tree.splitNode(right, Dir::Up, 0.5f, &rightTop, &rightBottom);
        tree.splitNode(left, Dir::Up, 0.5f, &leftTop, &leftBottom);
        tree.dockWindow("Project Structure", leftTop);
        tree.dockWindow("AI Copilot Panel", leftBottom);
        tree.dockWindow("Layers", leftBottom);
        tree.dockWindow("Properties", rightBottom);
        tree.dockWindow("DFM & DRC Check", rightTop);
        tree.dockWindow("Zone Manager", bottom);
        tree.dockWindow("Editor", editor);
        tree.finish(kSpace);
    }
    // One frame in which the named windows are drawn (all when empty).
    void frame(std::vector<std::string> drawn = {}) {
        tree.beginFrame();
        if (drawn.empty())
            drawn = {"Project Structure", "AI Copilot Panel", "Layers", "Properties", "DFM & DRC Check", "Zone Manager",
                     "Editor"};
        for (const auto& w : drawn) tree.markDrawn(w);
        tree.beginFrame();
        tree.layout(kSpace, kHost);
    }
};

} // namespace

TEST(DockTree, DefaultLayoutSplitsByRatioAndMovesCentralNode) {
    DefaultLayout d;
    d.frame();
    const Tree& t = d.tree;
    // Every split leaves a 4-pixel gap; the named side gets its ratio of the rest.
    EXPECT_EQ(t.nodeRect(d.left), (Rect{0, 0, 319, 1000}));          // round(1596 * 0.2)
    EXPECT_EQ(t.nodeRect(d.centre), (Rect{323, 0, 955, 1000}));      // round(1273 * 0.75)
    EXPECT_EQ(t.nodeRect(d.right), (Rect{1282, 0, 318, 1000}));
    EXPECT_EQ(t.nodeRect(d.editor), (Rect{323, 0, 955, 697}));       // round(996 * 0.7)
    EXPECT_EQ(t.nodeRect(d.bottom), (Rect{323, 701, 955, 299}));
    EXPECT_EQ(t.nodeRect(d.leftTop), (Rect{0, 0, 319, 498}));
    EXPECT_EQ(t.nodeRect(d.leftBottom), (Rect{0, 502, 319, 498}));

    EXPECT_EQ(t.centralNode(kSpace), d.editor);
    EXPECT_TRUE(t.getNode(kSpace)->isDockSpace());
    EXPECT_FALSE(t.getNode(kSpace)->isCentral());
    EXPECT_EQ(t.getNode(d.bottom)->parent, d.centre);
    EXPECT_EQ(t.rootOf(d.leftBottom), kSpace);
    EXPECT_TRUE(t.isNodeInTree(d.rightTop, kSpace));
    EXPECT_EQ(t.firstLeaf(kSpace), d.leftTop);
    EXPECT_EQ(t.leaves(kSpace).size(), 6u);
    EXPECT_EQ(t.windowNode("Layers"), d.leftBottom);
    EXPECT_EQ(t.splitterRect(kSpace), (Rect{319, 0, 4, 1000}));
}

TEST(DockTree, TabsSelectionAndClosedWindows) {
    DefaultLayout d;
    d.frame();
    Tree& t = d.tree;
    EXPECT_EQ(t.getNode(d.leftBottom)->windows, (std::vector<std::string>{"AI Copilot Panel", "Layers"}));
    EXPECT_EQ(t.shownWindow(d.leftBottom), "AI Copilot Panel");  // the first docked is selected
    t.selectWindow("Layers");
    EXPECT_EQ(t.shownWindow(d.leftBottom), "Layers");

    // Layers closed: its tab stays but the copilot shows.
    d.frame({"Project Structure", "AI Copilot Panel", "Properties", "DFM & DRC Check", "Zone Manager", "Editor"});
    EXPECT_EQ(t.shownWindow(d.leftBottom), "AI Copilot Panel");
    EXPECT_EQ(t.windowNode("Layers"), d.leftBottom);

    // Both left-bottom windows closed: the node keeps its id but gives its room away.
    d.frame({"Project Structure", "Properties", "DFM & DRC Check", "Zone Manager", "Editor"});
    ASSERT_NE(t.getNode(d.leftBottom), nullptr);
    EXPECT_FALSE(t.getNode(d.leftBottom)->visible);
    EXPECT_EQ(t.nodeRect(d.leftTop), (Rect{0, 0, 319, 1000}));
    EXPECT_EQ(t.splitterRect(d.left).w, 0);
    // Everything on the left closed: the editor column widens, the central node stays.
    d.frame({"Properties", "DFM & DRC Check", "Zone Manager"});
    EXPECT_EQ(t.nodeRect(d.centre).x, 0);
    EXPECT_TRUE(t.getNode(d.editor)->visible);
    // Reopened: the remembered places come back.
    d.frame();
    EXPECT_EQ(t.nodeRect(d.leftBottom), (Rect{0, 502, 319, 498}));
    EXPECT_EQ(t.shownWindow(d.leftBottom), "Layers");  // the selection was kept
}

TEST(DockTree, WindowKeyFollowsTripleHash) {
    EXPECT_EQ(windowKey("Properties###Properties_1f"), "###Properties_1f");
    EXPECT_EQ(windowKey("Layers"), "Layers");
    Tree t;
    NodeId n = t.addNode(0, NodeFlags_DockSpace);
    t.dockWindow("Properties###Props_7", n);
    EXPECT_EQ(t.windowNode("Eigenschaften###Props_7"), n);  // another label, same window
    EXPECT_EQ(t.getNode(n)->windows.size(), 1u);
}

TEST(DockTree, UndockingLastWindowMergesSiblingIntoParent) {
    DefaultLayout d;
    d.frame();
    Tree& t = d.tree;
    // A tab out of a node with two windows: the node stays.
    t.undockWindow("Layers", {100, 100, 300, 200});
    EXPECT_EQ(t.windowNode("Layers"), 0u);
    EXPECT_EQ(t.window("Layers")->floating, (Rect{100, 100, 300, 200}));
    EXPECT_NE(t.getNode(d.leftBottom), nullptr);
    // The only window of left-top: left-top goes and the left column takes
    // left-bottom's windows under its own id; left-bottom's id goes too.
    t.undockWindow("Project Structure", {0, 0, 200, 200});
    EXPECT_EQ(t.getNode(d.leftTop), nullptr);
    EXPECT_EQ(t.getNode(d.leftBottom), nullptr);
    ASSERT_TRUE(t.getNode(d.left)->isLeaf());
    EXPECT_EQ(t.windowNode("AI Copilot Panel"), d.left);
    // The last window of the left column: the root takes the centre's split;
    // the central node survives.
    t.undockWindow("AI Copilot Panel", {0, 0, 200, 200});
    EXPECT_EQ(t.getNode(d.left), nullptr);
    EXPECT_EQ(t.getNode(kSpace)->child[0], d.centre);
    EXPECT_EQ(t.getNode(kSpace)->child[1], d.right);
    EXPECT_EQ(t.centralNode(kSpace), d.editor);
    EXPECT_EQ(t.getNode(kSpace)->axis, Axis::X);
    EXPECT_EQ(t.windowNode("Editor"), d.editor);
    d.frame();
    EXPECT_EQ(t.nodeRect(d.right), (Rect{1201, 0, 399, 1000}));  // right column: 25 % of the whole width now
}

TEST(DockTree, ClosedWindowKeepsItsNodeThroughPruning) {
    DefaultLayout d;
    d.frame({"Project Structure", "AI Copilot Panel", "Layers", "DFM & DRC Check", "Zone Manager", "Editor"});
    Tree& t = d.tree;  // Properties is closed
    t.undockWindow("DFM & DRC Check", {0, 0, 10, 10});
    EXPECT_EQ(t.getNode(d.rightTop), nullptr);  // right-top emptied and pruned
    EXPECT_EQ(t.windowNode("Properties"), d.right);  // right column took the closed Properties' node's place
}

TEST(DockTree, DockingAtSidesAndAsTab) {
    DefaultLayout d;
    d.frame();
    Tree& t = d.tree;
    t.undockWindow("Layers", {0, 0, 300, 300});
    // As a tab of the editor slot.
    EXPECT_EQ(t.dockWindowAt("Layers", d.editor, Dir::None), d.editor);
    EXPECT_EQ(t.getNode(d.editor)->windows, (std::vector<std::string>{"Editor", "Layers"}));
    EXPECT_EQ(t.shownWindow(d.editor), "Layers");  // a dropped window is selected
    // Onto the right side of the editor: a new node with half the room; the
    // editor's part stays the central node.
    NodeId n = t.dockWindowAt("Layers", d.editor, Dir::Right, 0.5f);
    ASSERT_NE(n, 0u);
    d.frame();
    const Node* parent = t.getNode(t.getNode(n)->parent);
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->axis, Axis::X);
    const NodeId editorNow = t.windowNode("Editor");
    EXPECT_EQ(t.centralNode(kSpace), editorNow);
    EXPECT_EQ(t.nodeRect(editorNow).w, 476);  // round((955 - 4) * 0.5)
    EXPECT_EQ(t.nodeRect(n).x, t.nodeRect(editorNow).x + 476 + 4);
    // Refused: unknown or split targets.
    EXPECT_EQ(t.dockWindowAt("Layers", 12345, Dir::None), 0u);
    EXPECT_EQ(t.dockWindowAt("Layers", d.centre, Dir::Left), 0u);
}

TEST(DockTree, SplitterDragClampsToMinimumSize) {
    DefaultLayout d;
    d.frame();
    Tree& t = d.tree;
    EXPECT_NEAR(t.dragSplitter(kSpace, 402), 400.0f / 1596.0f, 1e-6);
    EXPECT_EQ(t.nodeRect(d.left).w, 400);
    EXPECT_EQ(t.nodeRect(d.leftTop).w, 400);  // children follow
    t.dragSplitter(kSpace, -50);
    EXPECT_EQ(t.nodeRect(d.left).w, t.minNodeSize);
    t.dragSplitter(kSpace, 5000);
    EXPECT_EQ(t.nodeRect(d.centre).w + t.nodeRect(d.right).w + t.splitterSize, t.minNodeSize);
    // setNodeSize on a child sets its parent's ratio.
    t.setNodeSize(d.bottom, 955, 200);
    EXPECT_EQ(t.nodeRect(d.bottom).h, 200);
}

TEST(DockTree, HitTestFindsVisibleLeaves) {
    DefaultLayout d;
    d.frame();
    const Tree& t = d.tree;
    EXPECT_EQ(t.leafAt(kSpace, 10, 10), d.leftTop);
    EXPECT_EQ(t.leafAt(kSpace, 10, 990), d.leftBottom);
    EXPECT_EQ(t.leafAt(kSpace, 800, 300), d.editor);
    EXPECT_EQ(t.leafAt(kSpace, 800, 900), d.bottom);
    EXPECT_EQ(t.leafAt(kSpace, 320, 300), 0u);  // on the splitter
    EXPECT_EQ(t.leafAt(kSpace, 1700, 300), 0u);
}

TEST(DockTree, RemoveNodeFloatsItsWindows) {
    DefaultLayout d;
    d.frame();
    Tree& t = d.tree;
    t.removeNode(d.right);  // a child: the centre takes the right column's place under its parent's id
    EXPECT_EQ(t.getNode(d.right), nullptr);
    EXPECT_EQ(t.windowNode("Properties"), 0u);
    EXPECT_EQ(t.centralNode(kSpace), d.editor);
    t.removeNode(kSpace);  // the whole dock space
    EXPECT_TRUE(t.roots().empty());
    EXPECT_EQ(t.windowNode("Editor"), 0u);
    EXPECT_TRUE(t.hasWindow("Editor"));
    // Adding it again starts as one central leaf.
    t.addNode(kSpace, NodeFlags_DockSpace);
    EXPECT_EQ(t.centralNode(kSpace), kSpace);
    EXPECT_EQ(t.splitNode(kSpace, Dir::None, 0.5f), 0u);
    EXPECT_EQ(t.splitNode(424242, Dir::Left, 0.5f), 0u);
}

TEST(DockTree, FloatingGroupsLayOutFromTheirOwnPlace) {
    Tree t;
    NodeId g = t.addNode(0);
    t.setNodePos(g, 100, 50);
    t.setNodeSize(g, 400, 300);
    NodeId a = 0, b = 0;
    t.splitNode(g, Dir::Up, 0.5f, &a, &b);
    t.dockWindow("A", a);
    t.dockWindow("B", b);
    t.markDrawn("A");
    t.markDrawn("B");
    t.finish(g);
    EXPECT_EQ(t.nodeRect(a), (Rect{100, 50, 400, 148}));
    EXPECT_EQ(t.nodeRect(b), (Rect{100, 202, 400, 148}));
    t.undockWindow("A", {});
    t.undockWindow("B", {});
    EXPECT_EQ(t.getNode(g), nullptr);  // an emptied floating group goes
}

TEST(DockTree, TextRoundTripKeepsTreeWindowsAndPlaces) {
    DefaultLayout d;
    d.tree.dockWindow("Odd \"name\" with \\ and ###Key_1", d.bottom);
    d.tree.undockWindow("Layers", {12.5f, 40, 320, 240});
    d.tree.dragSplitter(kSpace, 333);
    d.frame();
    const std::string text = d.tree.saveText();

    Tree copy;
    std::string error;
    ASSERT_TRUE(copy.loadText(text, &error)) << error;
    EXPECT_EQ(copy.saveText(), text);
    EXPECT_EQ(copy.windowNode("Other label###Key_1"), d.bottom);
    EXPECT_EQ(copy.window("Layers")->floating, (Rect{12.5f, 40, 320, 240}));
    EXPECT_EQ(copy.centralNode(kSpace), d.editor);
    for (const auto& w : {"Project Structure", "AI Copilot Panel", "Properties", "DFM & DRC Check", "Zone Manager", "Editor"})
        copy.markDrawn(w);
    copy.layout(kSpace, kHost);
    for (NodeId leaf : d.tree.leaves(kSpace)) EXPECT_EQ(copy.nodeRect(leaf), d.tree.nodeRect(leaf)) << leaf;
}

TEST(DockTree, MalformedTextIsRefusedAndTreeKept) {
    DefaultLayout d;
    const std::string before = d.tree.saveText();
    const std::vector<std::string> bad = {
        "",
        "DockTree 2\n",
        "DockTree 1\nnode 1 0 0 0 0.5 0 0 0 0 1 1 \"\"\nnode 1 0 0 0 0.5 0 0 0 0 1 1 \"\"\n",  // twice
        "DockTree 1\nnode 1 0 0 1 0.5 2 3 0 0 1 1 \"\"\nnode 2 1 0 0 0.5 0 0 0 0 1 1 \"\"\n",   // missing child 3
        "DockTree 1\nnode 1 2 0 0 0.5 0 0 0 0 1 1 \"\"\nnode 2 1 0 0 0.5 0 0 0 0 1 1 \"\"\n",   // parents disagree
        "DockTree 1\nnode 1 0 0 0 1.5 0 0 0 0 1 1 \"\"\n",                                     // ratio out of range
        "DockTree 1\ntab 9 \"W\"\n",                                                           // unknown node
        "DockTree 1\nnode 1 0 0 0 0.5 0 0 0 0 1 1 \"\"\ntab 1 \"W\"\nwindow \"W\" 0 0 0 0 0\n",  // window disagrees
        "DockTree 1\nnode 1 0 0 0 0.5 0 0 0 0 1 1 \"\"\nbogus\n",
        "DockTree 1\nnode 1 0 0 0 nan 0 0 0 0 1 1 \"\"\n",
    };
    for (const std::string& text : bad) {
        std::string error;
        EXPECT_FALSE(d.tree.loadText(text, &error)) << text;
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(d.tree.saveText(), before);
    }
}

TEST(DockTree, DropTargetsFormACrossInTheLeaf) {
    DefaultLayout d;
    d.frame();
    const Rect editor = d.tree.nodeRect(d.editor);  // 323,0 955x697: targets of 40 px
    const float cx = editor.cx(), cy = editor.cy();
    struct Case {
        float x, y;
        Dir side;
    };
    for (const Case& c : {Case{cx, cy, Dir::None}, Case{cx - 44, cy, Dir::Left}, Case{cx + 44, cy, Dir::Right},
                          Case{cx, cy - 44, Dir::Up}, Case{cx, cy + 44, Dir::Down}}) {
        auto t = dropTargetAt(d.tree, kSpace, c.x, c.y, true);
        ASSERT_TRUE(t) << c.x << "," << c.y;
        EXPECT_EQ(t->leaf, d.editor);
        EXPECT_EQ(t->side, c.side);
    }
    EXPECT_FALSE(dropTargetAt(d.tree, kSpace, cx + 100, cy, true));  // between targets
    EXPECT_FALSE(dropTargetAt(d.tree, kSpace, cx - 44, cy, false));  // no splitting: centre only
    EXPECT_TRUE(dropTargetAt(d.tree, kSpace, cx, cy, false));
    d.tree.setNodeFlags(d.editor, d.tree.getNode(d.editor)->flags | NodeFlags_NoSplit);
    EXPECT_FALSE(dropTargetAt(d.tree, kSpace, cx - 44, cy, true));
    EXPECT_EQ(dropPreview({0, 0, 100, 50}, Dir::Right), (Rect{50, 0, 50, 50}));
    EXPECT_EQ(dropPreview({0, 0, 100, 50}, Dir::Up), (Rect{0, 0, 100, 25}));
}
