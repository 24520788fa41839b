// The main dock space's slots: the default arrangement, adopting a saved
// layout, following and re-creating slots, companion slots and loose panels.
#include <gtest/gtest.h>

#include "app/DockSlots.hpp"

using Dock::Dir;
using Dock::NodeId;

namespace {

constexpr NodeId kSpace = 0xD0C5;
constexpr float kW = 1000, kH = 800;

struct Layout {
    Dock::Tree tree;
    DockSlots::Slots slots;
    Layout() {
        slots = DockSlots::buildDefault(tree, kSpace, kW, kH);
        tree.layout(kSpace, Dock::Rect{0, 0, kW, kH});
    }
    // Draws every window once so that the nodes count as shown.
    void show(std::initializer_list<const char*> names) {
        tree.beginFrame();
        for (const char* n : names) tree.markDrawn(n);
        tree.layout(kSpace, Dock::Rect{0, 0, kW, kH});
    }
};

} // namespace

TEST(DockSlots, DefaultLayoutPutsThePanelsWhereAFreshInstallHasThem) {
    Layout l;
    const DockSlots::Slots& s = l.slots;
    for (NodeId id : s.persisted()) EXPECT_NE(id, 0u);
    EXPECT_EQ(l.tree.windowNode("Project Structure"), s.leftTop);
    EXPECT_EQ(l.tree.windowNode("AI Copilot Panel"), s.leftBottom);
    EXPECT_EQ(l.tree.windowNode("Properties###Properties"), s.rightBottom);
    EXPECT_EQ(l.tree.windowNode("DFM & DRC Check"), s.rightTop);
    EXPECT_EQ(l.tree.windowNode("Zone Manager"), s.bottom);
    EXPECT_EQ(l.tree.windowNode("Editor"), s.editor);
    EXPECT_EQ(l.tree.centralNode(kSpace), s.editor);
    EXPECT_EQ(DockSlots::editorDockNode(l.tree, kSpace, s), s.editor);

    // Every slot shown: left 20 % of the width, right 25 % of the rest,
    // bottom 30 % of the centre column, each side column halved.
    l.show({"Project Structure", "AI Copilot Panel", "Properties###Properties", "DFM & DRC Check", "Zone Manager",
            "Editor"});
    const float gap = l.tree.splitterSize;
    const Dock::Rect left = l.tree.nodeRect(s.leftColumn);
    const Dock::Rect right = l.tree.nodeRect(s.rightColumn);
    const Dock::Rect editor = l.tree.nodeRect(s.editor);
    const Dock::Rect bottom = l.tree.nodeRect(s.bottom);
    EXPECT_NEAR(left.w, (kW - gap) * 0.2f, 1.0f);
    EXPECT_NEAR(right.w, (kW - gap - left.w - gap) * 0.25f, 1.0f);
    EXPECT_NEAR(right.x + right.w, kW, 0.5f);
    EXPECT_GT(editor.x, left.x + left.w);
    EXPECT_LT(editor.x + editor.w, right.x);
    EXPECT_NEAR(bottom.h, (kH - gap) * 0.3f, 1.0f);
    EXPECT_GT(bottom.y, editor.y);
    EXPECT_LT(l.tree.nodeRect(s.leftTop).y, l.tree.nodeRect(s.leftBottom).y);
    EXPECT_LT(l.tree.nodeRect(s.rightTop).y, l.tree.nodeRect(s.rightBottom).y);
}

TEST(DockSlots, SavedLayoutWithMovedBordersIsAdoptedAfterARestart) {
    Layout first;
    first.show({"Project Structure", "Properties###Properties", "Editor"});
    const float split = first.tree.nodeRect(first.slots.leftColumn).x + first.tree.nodeRect(first.slots.leftColumn).w;
    first.tree.dragSplitter(kSpace, split + 150.0f);  // the person widens the left column
    const float ratio = first.tree.getNode(kSpace)->ratio;

    Dock::Tree next;  // the next run reads the saved text
    ASSERT_TRUE(next.loadText(first.tree.saveText()));
    DockSlots::Slots saved;
    saved.setPersisted(first.slots.persisted());
    const auto adopted = DockSlots::adopt(next, kSpace, saved);
    ASSERT_TRUE(adopted.has_value());
    EXPECT_EQ(adopted->persisted(), first.slots.persisted());
    EXPECT_EQ(adopted->editor, first.slots.editor);
    EXPECT_FLOAT_EQ(next.getNode(kSpace)->ratio, ratio);
    EXPECT_EQ(next.windowNode("Project Structure"), first.slots.leftTop);
}

TEST(DockSlots, LayoutMissingASlotIsNotAdopted) {
    {
        // The two right panels merged into one node: right-bottom is gone.
        Layout l;
        l.tree.removeNode(l.slots.rightBottom);
        EXPECT_FALSE(DockSlots::adopt(l.tree, kSpace, l.slots).has_value());
    }
    {
        // No saved ids (first start with someone else's settings file).
        Layout l;
        EXPECT_FALSE(DockSlots::adopt(l.tree, kSpace, DockSlots::Slots{}).has_value());
    }
    {
        // An unsplit dock space.
        Dock::Tree t;
        t.addNode(kSpace, Dock::NodeFlags_DockSpace);
        Layout l;
        EXPECT_FALSE(DockSlots::adopt(t, kSpace, l.slots).has_value());
    }
    {
        // The central node moved out of the bottom slot's sibling.
        Layout l;
        DockSlots::Slots swapped = l.slots;
        std::swap(swapped.leftTop, swapped.rightTop);
        EXPECT_FALSE(DockSlots::adopt(l.tree, kSpace, swapped).has_value());
    }
}

TEST(DockSlots, LostSideSlotsAreSplitAgainOutOfTheirColumn) {
    Layout l;
    l.show({"Project Structure", "AI Copilot Panel", "Layers", "Editor"});
    // Dragging the Project Structure panel out prunes its empty node; the
    // left column then holds left-bottom's windows itself.
    l.tree.undockWindow("Project Structure", Dock::Rect{400, 300, 200, 200});
    ASSERT_EQ(l.tree.getNode(l.slots.leftTop), nullptr);
    DockSlots::Slots s = l.slots;
    EXPECT_TRUE(DockSlots::track(l.tree, kSpace, s));
    EXPECT_NE(l.tree.getNode(s.leftTop), nullptr);
    EXPECT_NE(l.tree.getNode(s.leftBottom), nullptr);
    EXPECT_EQ(l.tree.getNode(s.leftTop)->parent, s.leftColumn);
    EXPECT_EQ(l.tree.windowNode("AI Copilot Panel"), s.leftBottom);  // the windows stay below
    EXPECT_FALSE(DockSlots::track(l.tree, kSpace, s));               // nothing more to repair

    // With the panels following their slots, the floating panel goes back.
    const Dock::Rect main{0, 0, kW, kH};
    l.show({"Project Structure", "AI Copilot Panel", "Editor"});
    EXPECT_TRUE(DockSlots::shouldDockLoose(l.tree, "Project Structure", s.leftTop, main));
    l.tree.dockWindow("Project Structure", s.leftTop);
    EXPECT_FALSE(DockSlots::shouldDockLoose(l.tree, "Project Structure", s.leftTop, main));
}

TEST(DockSlots, LoosePanelsOnlyWhenShownAndInsideTheMainArea) {
    Layout l;
    const Dock::Rect main{0, 0, kW, kH};
    // Never drawn: not a window yet.
    EXPECT_FALSE(DockSlots::shouldDockLoose(l.tree, "Properties###Properties", l.slots.leftTop, main));
    l.show({"Properties###Properties", "Editor"});
    // Docked in another node: pulled into the slot.
    EXPECT_TRUE(DockSlots::shouldDockLoose(l.tree, "Properties###Properties", l.slots.leftTop, main));
    // Floating outside the main area (another monitor): left alone.
    l.tree.undockWindow("Properties###Properties", Dock::Rect{1500, 100, 300, 300});
    EXPECT_FALSE(DockSlots::shouldDockLoose(l.tree, "Properties###Properties", l.slots.rightTop, main));
    l.tree.setFloatingRect("Properties###Properties", Dock::Rect{300, 100, 300, 300});
    EXPECT_TRUE(DockSlots::shouldDockLoose(l.tree, "Properties###Properties", l.slots.rightTop, main));
    // A split node or a missing one is no slot.
    EXPECT_FALSE(DockSlots::shouldDockLoose(l.tree, "Properties###Properties", l.slots.leftColumn, main));
    EXPECT_FALSE(DockSlots::shouldDockLoose(l.tree, "Properties###Properties", 0, main));
}

TEST(DockSlots, EditorNodeFollowsTheCentralLeafOfASplitEditorSlot) {
    Layout l;
    NodeId right = 0, left = 0;
    l.tree.splitNode(l.slots.editor, Dir::Right, 0.5f, &right, &left);
    EXPECT_EQ(DockSlots::editorDockNode(l.tree, kSpace, l.slots), left);  // the central part
    l.tree.setNodeFlags(left, 0);                                          // no central node below
    EXPECT_EQ(DockSlots::editorDockNode(l.tree, kSpace, l.slots), l.tree.firstLeaf(l.slots.editor));
}

TEST(DockSlots, CompanionSlotsInTheMainLayoutAndInATreeOfTheirOwn) {
    Layout l;
    const DockSlots::Companions main = DockSlots::companionsFor(l.tree, kSpace, l.slots, l.slots.editor);
    EXPECT_EQ(main.root, kSpace);
    EXPECT_EQ(main.layers, l.slots.leftBottom);
    EXPECT_EQ(main.library, l.slots.rightTop);
    EXPECT_EQ(main.properties, l.slots.rightBottom);
    EXPECT_EQ(main.zoneManager, l.slots.bottom);

    // An editor dragged out into a group of its own gets slots around it.
    const NodeId group = l.tree.addNode();
    l.tree.setNodePos(group, 50, 50);
    l.tree.setNodeSize(group, 900, 600);
    l.tree.dockWindow("Board###0x1234", group);
    const DockSlots::Companions own = DockSlots::companionsFor(l.tree, kSpace, l.slots, group);
    EXPECT_EQ(own.root, group);
    for (NodeId id : {own.layers, own.library, own.properties, own.zoneManager}) {
        EXPECT_NE(id, 0u);
        EXPECT_EQ(l.tree.rootOf(id), group);
        EXPECT_TRUE(l.tree.getNode(id)->isLeaf());
    }
    // Laid out with a panel shown in each slot.
    l.tree.beginFrame();
    l.tree.markDrawn("Board###0x1234");
    const char* panels[] = {"Layers###L", "DFM###D", "Properties###P", "Zones###Z"};
    const NodeId slots[] = {own.layers, own.library, own.properties, own.zoneManager};
    for (int i = 0; i < 4; ++i) {
        l.tree.dockWindow(panels[i], slots[i]);
        l.tree.markDrawn(panels[i]);
    }
    l.tree.layout(group);
    const Dock::Rect editor = l.tree.nodeRect(l.tree.windowNode("Board###0x1234"));
    EXPECT_LT(l.tree.nodeRect(own.layers).x, editor.x);
    EXPECT_GT(l.tree.nodeRect(own.properties).x, editor.x);
    EXPECT_LT(l.tree.nodeRect(own.library).y, l.tree.nodeRect(own.properties).y);
    EXPECT_GT(l.tree.nodeRect(own.zoneManager).y, editor.y);
}

TEST(DockSlots, PersistedTextDropsDocumentWindowsAndSlotIdsRoundTrip) {
    Layout l;
    l.tree.dockWindow("sheet.schxml###0x5581ab", l.slots.editor);
    const std::string text = DockSlots::withoutDocumentWindows(l.tree.saveText());
    EXPECT_EQ(text.find("0x5581ab"), std::string::npos);
    Dock::Tree copy;
    ASSERT_TRUE(copy.loadText(text));
    EXPECT_EQ(copy.windowNode("Project Structure"), l.slots.leftTop);
    EXPECT_FALSE(copy.hasWindow("###0x5581ab"));

    const std::string line = DockSlots::slotsLine(l.slots);
    const auto back = DockSlots::parseSlotsLine(line);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->persisted(), l.slots.persisted());
    for (const char* bad : {"", "ids=", "ids=1,2,3", "ids=1,2,3,4,5,6,7,8,9", "ids=1,2,3,4,5,6,7,x",
                            "ids=1,2,3,4,5,6,7,99999999999", "slots=1,2,3,4,5,6,7,8"})
        EXPECT_FALSE(DockSlots::parseSlotsLine(bad).has_value()) << bad;
}
