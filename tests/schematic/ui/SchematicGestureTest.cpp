// Gestures on the real schematic canvas, driven frame by frame with the
// mouse: each ends as the stated undo steps, and undo gives back the exact
// sheet.
#include "schematic/ui/SchematicCanvasWindow.hpp"

#include "account/UserConfig.hpp"
#include "core/Notifications.hpp"
#include "schematic/SchematicDocument.hpp"
#include "schematic/SchematicFile.hpp"
#include "support/GuiTestSupport.hpp"
#include "support/TestSupport.hpp"

#include <gtest/gtest.h>
#include <imgui.h>

#include <functional>
#include <memory>
#include <string>

namespace {

class SchematicGestures : public ::testing::Test {
protected:
    void SetUp() override {
        win_ = std::make_unique<dvtest::GuiTestWindow>(1200, 800);
        if (!win_->ok()) DV_NO_DISPLAY(win_->error());
        UserConfig::instance().gridSnapEnabled = false;
        doc_ = std::make_unique<SchematicDocument>(std::string(DV_TEST_FIXTURES) + "/schematic/display.schxml");
        ASSERT_TRUE(doc_->load());
        frames(2);
        doc_->view.setZoom(0.6f);
        doc_->view.centerOn({1250, 1000});  // shows x 250..2250, y about 360..1640
        frames(1);
    }
    void TearDown() override {
        UserConfig::instance().gridSnapEnabled = true;
        Notifications::instance().clear();
    }

    void frames(int n) {
        win_->frames(n, [this] {
            ImGui::SetNextWindowPos(ImVec2(0, 0));
            ImGui::SetNextWindowSize(ImVec2(1200, 800));
            ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
            ImGui::Begin("Canvas", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
            ImGui::PopStyleVar();
            drawSchematicCanvasWindow(*doc_);
            ImGui::End();
        });
    }
    PointF screen(PointF world) const { return doc_->view.worldToScreen(world); }
    // Press at `from`, move in steps to `to`, release there.
    void drag(PointF from, PointF to) {
        const PointF a = screen(from), b = screen(to);
        win_->setMouse(a.x, a.y, false);
        frames(1);
        win_->setMouse(a.x, a.y, true);
        frames(1);
        for (int i = 1; i <= 4; ++i) {
            win_->setMouse(a.x + (b.x - a.x) * i / 4.f, a.y + (b.y - a.y) * i / 4.f, true);
            frames(1);
        }
        win_->setMouse(b.x, b.y, false);
        frames(2);
    }
    void click(PointF at) { drag(at, at); }
    std::string text() {
        dvtest::TempDir dir;
        const std::string path = (dir / "t.schxml").string();
        EXPECT_TRUE(writeSchematicXml(path, doc_->sheet, doc_->wires, doc_->graphics, doc_->sheetSetup,
                                      doc_->simulation, false));
        return dvtest::readFile(path);
    }

    std::unique_ptr<dvtest::GuiTestWindow> win_;
    std::unique_ptr<SchematicDocument> doc_;
};

TEST_F(SchematicGestures, ClickCtrlClickAndThePendingClick) {
    click({625, 625});  // U1's body
    EXPECT_EQ(doc_->editor.selectedComponents, std::set<std::string>{"U1"});
    doc_->editor.selectedComponents.insert("X1");
    click({625, 625});  // a press on one of several selected: released unmoved, it alone stays
    EXPECT_EQ(doc_->editor.selectedComponents, std::set<std::string>{"U1"});
    click({1900, 1500});  // empty page: the selection goes
    EXPECT_TRUE(doc_->editor.selectedComponents.empty());
    EXPECT_EQ(doc_->history.undoCount(), 0u);
}

TEST_F(SchematicGestures, DraggingAPartIsOneUndoStepThatUndoTakesBack) {
    const std::string before = text();
    const PointF start{doc_->sheet.findComponent("U1")->x, doc_->sheet.findComponent("U1")->y};
    drag({625, 625}, {665, 705});
    EXPECT_EQ(doc_->history.undoCount(), 1u);
    EXPECT_NEAR(doc_->sheet.findComponent("U1")->x, start.x + 40.f, 0.5f);
    EXPECT_NEAR(doc_->sheet.findComponent("U1")->y, start.y + 80.f, 0.5f);
    EXPECT_EQ(doc_->editor.editMode, CanvasEditor::ModeIdle);
    doc_->history.undo();
    EXPECT_EQ(text(), before);
}

TEST_F(SchematicGestures, BoxSelectionByWindowAndByCrossing) {
    // Left to right around X1 only: the window rule takes what lies wholly inside.
    drag({1500, 520}, {2010, 720});
    EXPECT_EQ(doc_->editor.selectedComponents, std::set<std::string>{"X1"});
    // Right to left from empty canvas into U1's body: crossing takes what it touches.
    drag({780, 640}, {640, 660});
    EXPECT_EQ(doc_->editor.selectedComponents, std::set<std::string>{"U1"});
    EXPECT_EQ(doc_->history.undoCount(), 0u);
}

TEST_F(SchematicGestures, PlacementToolsEndAsOneStepEach) {
    const size_t parts = doc_->sheet.components.size();
    doc_->tool = 2;  // label
    click({1900, 1500});
    EXPECT_EQ(doc_->sheet.components.size(), parts + 1);
    EXPECT_EQ(doc_->tool, 0);
    EXPECT_EQ(doc_->sheet.components.back().type, "NetLabel");
    doc_->tool = 5;  // rectangle: a click at each corner
    const size_t rects = doc_->graphics.rects.size();
    click({1950, 1050});
    click({2050, 1130});
    EXPECT_EQ(doc_->graphics.rects.size(), rects + 1);
    EXPECT_EQ(doc_->history.undoCount(), 2u);
    doc_->history.undo();
    doc_->history.undo();
    EXPECT_EQ(doc_->sheet.components.size(), parts);
    EXPECT_EQ(doc_->graphics.rects.size(), rects);
}

}  // namespace
