// The ERC panel and the findings' flags drawn in a windowless interface
// context: the flags land where the findings are, a request to show a
// finding moves the canvas once, a click on a flag selects its row, and the
// panel checks on first display and draws every dialog without a report
// that ran.
#include <gtest/gtest.h>

#include <imgui.h>

#include <string>

#include "documents/DocumentManager.hpp"
#include "documents/ProjectManager.hpp"
#include "schematic/CanvasView.hpp"
#include "schematic/ErcBridge.hpp"
#include "schematic/ErcPanelModel.hpp"
#include "schematic/SchematicDocument.hpp"
#include "schematic/ui/DrawListFixture.hpp"
#include "schematic/ui/ErcPanel.hpp"

namespace {

class ErcPanelUi : public schematic_test::DrawListFixture {
protected:
    void SetUp() override {
        reset();
        DrawListFixture::SetUp();
        view.setViewport({0.f, 0.f}, {1000.f, 800.f});
        view.zoom = 2.f;
    }
    void TearDown() override {
        DrawListFixture::TearDown();
        reset();
    }
    static void reset() {
        ErcBridge::instance().setCallbacks({});
        ErcBridge::instance().clearReport();
        ErcPanelState::instance() = ErcPanelState{};
        ProjectManager::instance().clear();
    }
    // Ends the frame and starts the next with the mouse at `mouse`, the left
    // button down or up, and the test window begun again.
    void nextFrame(ImVec2 mouse, bool leftDown) {
        ImGui::End();
        ImGui::EndFrame();
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = mouse;
        io.MouseDown[0] = leftDown;
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(1000, 800));
        ImGui::Begin("Test canvas", nullptr, ImGuiWindowFlags_NoDecoration);
        drawList_ = ImGui::GetWindowDrawList();
        drawList_->Flags = ImDrawListFlags_None;
    }
    // A report that ran, with two findings on the untitled sheet.
    void publishTwoFindings(const std::string& sheetName) {
        SchERC::Report r;
        r.state = SchERC::RunState::Ran;
        SchERC::Item a;
        a.key = "a";
        a.ruleId = "pin_not_connected";
        a.severity = 2;
        a.message = "Pin 3 of U1 is open";
        a.sheetName = sheetName;
        a.location = {100.f, 100.f};
        SchERC::Item b = a;
        b.key = "b";
        b.location = {300.f, 200.f};
        r.items = {a, b};
        ErcBridge::instance().publishReport(r, "");
        ErcPanelState::instance().checked = true;
    }
    CanvasView view;
    SchematicDocument doc{"Untitled-SCH-1", SchematicDocument::Untitled{}};
};

} // namespace

TEST_F(ErcPanelUi, FlagsSitOnTheFindingsOfThisSheetOnly) {
    publishTwoFindings(doc.displayName);
    const int before = vertexCount();
    drawErcMarkers(doc, view, drawList_, ImVec2(0, 0), ImVec2(1000, 800));
    const Box box = boxFrom(before);
    ASSERT_GT(vertexCount(), before);
    const float d = ercMarkerSize(view.zoom);
    EXPECT_NEAR(box.min.x, 200.f, 1.5f);  // the first flag's point, at zoom 2
    EXPECT_NEAR(box.max.y, 400.f, 1.5f);  // the second flag's point
    EXPECT_NEAR(box.max.x, 600.f + d, 1.5f);

    // Another sheet, a simulation, or markers switched off: nothing drawn.
    SchematicDocument other{"Untitled-SCH-2", SchematicDocument::Untitled{}};
    int mark = vertexCount();
    drawErcMarkers(other, view, drawList_, ImVec2(0, 0), ImVec2(1000, 800));
    EXPECT_EQ(vertexCount(), mark);
    ErcPanelState::instance().markersOnSheets = false;
    drawErcMarkers(doc, view, drawList_, ImVec2(0, 0), ImVec2(1000, 800));
    EXPECT_EQ(vertexCount(), mark);
}

TEST_F(ErcPanelUi, AShowRequestMovesTheCanvasOnceAndAClickOnAFlagSelectsIt) {
    publishTwoFindings(doc.displayName);
    view.zoom = 1.f;
    ErcBridge::instance().requestFocus("name:" + doc.displayName, {300.f, 200.f}, "b");
    drawErcMarkers(doc, view, drawList_, ImVec2(0, 0), ImVec2(1000, 800));
    EXPECT_FLOAT_EQ(view.zoom, 2.f);
    const PointF centre = view.worldToScreen({300.f, 200.f});
    EXPECT_FLOAT_EQ(centre.x, 500.f);
    EXPECT_FLOAT_EQ(centre.y, 400.f);

    // The flag of "a" lies at its screen point; press on it.
    const PointF a = view.worldToScreen({100.f, 100.f});
    const float d = ercMarkerSize(view.zoom);
    nextFrame(ImVec2(a.x + d * 0.5f, a.y - d * 0.5f), false);
    EXPECT_FALSE(drawErcMarkers(doc, view, drawList_, ImVec2(0, 0), ImVec2(1000, 800)));  // hovering only
    nextFrame(ImVec2(a.x + d * 0.5f, a.y - d * 0.5f), true);
    EXPECT_TRUE(drawErcMarkers(doc, view, drawList_, ImVec2(0, 0), ImVec2(1000, 800)));
    EXPECT_EQ(ErcPanelState::instance().selectedKey, "a");
    EXPECT_TRUE(ErcPanelState::instance().scrollToSelected);
    EXPECT_EQ(ErcBridge::instance().hoveredKey(), "a");
    EXPECT_FLOAT_EQ(view.worldToScreen({300.f, 200.f}).x, 500.f);  // the request is not carried out again
}

TEST_F(ErcPanelUi, ThePanelChecksOnFirstDisplayAndDrawsItsDialogs) {
    DocumentManager documents;
    bool open = true;
    drawErcPanel(&open, documents);
    const ErcBridge::Snapshot first = ErcBridge::instance().lastReport();
    ASSERT_TRUE(first.report);
    EXPECT_FALSE(first.report->ran());
    EXPECT_EQ(first.report->message, "No schematic sheet to check.");
    EXPECT_TRUE(ErcPanelState::instance().checked);

    // Later frames do not check again; the dialogs open from their requests
    // and the selected finding fills the detail pane.
    publishTwoFindings("Untitled-SCH-1");
    ErcPanelState& state = ErcPanelState::instance();
    state.selectedKey = "a";
    state.openExcludeDialog = true;
    state.excludeKey = "a";
    nextFrame(ImVec2(-1, -1), false);
    const auto runCount = ErcBridge::instance().lastReport().runCount;
    drawErcPanel(&open, documents);
    EXPECT_EQ(ErcBridge::instance().lastReport().runCount, runCount);
    EXPECT_FALSE(state.openExcludeDialog);
    state.openFixDialog = true;
    state.openRulesDialog = true;
    nextFrame(ImVec2(-1, -1), false);
    drawErcPanel(&open, documents);
    EXPECT_FALSE(state.openFixDialog);
    EXPECT_TRUE(open);
}
