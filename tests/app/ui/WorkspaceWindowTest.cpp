// The workspace in real frames: the default panel layout on screen, the
// unsaved-changes dialog answered with the mouse, and the loading screen.
#include <gtest/gtest.h>

#include <imgui.h>
#include <imgui_internal.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/DockSlots.hpp"
#include "app/ui/ClosingDialog.hpp"
#include "app/ui/DockLayout.hpp"
#include "app/ui/GUIManager.hpp"
#include "documents/Document.hpp"
#include "documents/DocumentManager.hpp"
#include "documents/TextDocument.hpp"
#include "support/GuiTestSupport.hpp"
#include "support/TestSupport.hpp"

namespace {

constexpr int kW = 1200, kH = 800;

struct Colour {
    const char* window;
    ImVec4 fill;
};

bool near(const std::array<uint8_t, 4>& px, const ImVec4& c) {
    auto close = [](uint8_t v, float f) { return std::abs(int(v) - int(f * 255.0f + 0.5f)) <= 8; };
    return close(px[0], c.x) && close(px[1], c.y) && close(px[2], c.z);
}

std::string describe(const std::array<uint8_t, 4>& px) {
    return std::to_string(px[0]) + "," + std::to_string(px[1]) + "," + std::to_string(px[2]);
}

void saveShot(const dvtest::GuiTestWindow& win, const char* name) {
    if (const char* dir = std::getenv("DV_SCREENSHOT_DIR")) win.savePng(std::string(dir) + "/" + name);
}

} // namespace

TEST(WorkspaceWindow, DefaultLayoutShowsThePanelsWhereTheyBelong) {
    if (!dvtest::haveDisplay()) DV_NO_DISPLAY("no display: run under xvfb-run");
    dvtest::GuiTestWindow win(kW, kH);
    ASSERT_TRUE(win.ok()) << win.error();
    // The layout is process-wide: keep what other tests built and put it back.
    const std::string before = Dock::saveLayout();
    constexpr Dock::NodeId kSpace = 0x7e57d0c;
    const DockSlots::Slots slots = DockSlots::buildDefault(Dock::tree(), kSpace, kW, kH);

    const Colour panels[] = {
        {"Project Structure", ImVec4(0.10f, 0.70f, 0.20f, 1)},        // left-top
        {"AI Copilot Panel", ImVec4(0.85f, 0.80f, 0.10f, 1)},         // left-bottom
        {"Editor", ImVec4(0.10f, 0.25f, 0.85f, 1)},                   // editor slot
        {"DFM & DRC Check", ImVec4(0.80f, 0.20f, 0.80f, 1)},          // right-top
        {"Properties###Properties", ImVec4(0.85f, 0.15f, 0.10f, 1)},  // right-bottom
        {"Zone Manager", ImVec4(0.10f, 0.80f, 0.80f, 1)},             // bottom
    };
    auto frame = [&] {
        win.beginFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(kW, kH));
        ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
        ImGui::Begin("Host", nullptr,
                     ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                         ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoNavFocus);
        ImGui::PopStyleVar();
        Dock::dockSpace(kSpace, Dock::Rect{0, 0, kW, kH}, Dock::NodeFlags_NoCloseButton);
        ImGui::End();
        for (const Colour& c : panels) {
            ImGui::PushStyleColor(ImGuiCol_WindowBg, c.fill);
            if (Dock::beginDocked(c.window)) ImGui::TextUnformatted(" ");
            Dock::end();
            ImGui::PopStyleColor();
        }
        win.endFrame();
    };
    for (int i = 0; i < 4; ++i) frame();
    saveShot(win, "workspace-default-layout.png");

    // Each panel fills the middle of its slot, and the slots sit where a
    // fresh install has them: columns of 20 % and 25 %, the bottom 30 %.
    struct Probe {
        int x, y;
        const Colour& c;
    };
    const Probe probes[] = {
        {120, 250, panels[0]},   // left column, upper half
        {120, 650, panels[1]},   // left column, lower half
        {600, 300, panels[2]},   // centre, above the bottom slot
        {1080, 250, panels[3]},  // right column, upper half
        {1080, 650, panels[4]},  // right column, lower half
        {600, 700, panels[5]},   // centre, bottom 30 %
    };
    for (const Probe& p : probes)
        EXPECT_TRUE(near(win.pixel(p.x, p.y), p.c.fill)) << p.c.window << " at " << p.x << "," << p.y << ": "
                                                           << describe(win.pixel(p.x, p.y));
    const Dock::Rect left = Dock::tree().nodeRect(slots.leftColumn);
    const Dock::Rect bottom = Dock::tree().nodeRect(slots.bottom);
    EXPECT_NEAR(left.w, kW * 0.2f, 4.0f);
    EXPECT_NEAR(bottom.h, kH * 0.3f, 4.0f);
    // Project panel's right edge and the editor's left edge meet at the
    // column border (a splitter's width apart).
    EXPECT_TRUE(near(win.pixel(int(left.w) - 3, 250), panels[0].fill));
    EXPECT_TRUE(near(win.pixel(int(left.w) + 8, 250), panels[2].fill));

    Dock::tree().removeNode(kSpace);
    ASSERT_TRUE(Dock::loadLayout(before));
}

TEST(WorkspaceWindow, UnsavedChangesDialogAnswersForItsDocument) {
    if (!dvtest::haveDisplay()) DV_NO_DISPLAY("no display: run under xvfb-run");
    dvtest::GuiTestWindow win(kW, kH);
    ASSERT_TRUE(win.ok()) << win.error();
    dvtest::TempDir dir;
    GUIManager& gui = GUIManager::instance();
    DocumentManager& dm = gui.documents();
    const std::size_t already = dm.documents.size();

    dvtest::writeFile(dir / "a.schxml", textDocumentFile("saved"));
    auto doc = std::make_shared<TextDocument>((dir / "a.schxml").string(), false, 1, false);
    ASSERT_TRUE(doc->load());
    doc->edit("edited");
    dm.addDocument(doc);

    auto frame = [&] {
        win.beginFrame();
        gui.drawUnsavedChangesDialog();
        win.endFrame();
    };
    gui.requestCloseDocument(doc);
    frame();
    frame();
    ImGuiWindow* popup = ImGui::FindWindowByName(kUnsavedChangesTitle);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->Active || popup->WasActive);
    saveShot(win, "workspace-unsaved-changes.png");

    // A click on "Yes, Save", the first of the three buttons in the last row.
    const ImGuiStyle& style = ImGui::GetStyle();
    const float y = popup->Pos.y + popup->Size.y - style.WindowPadding.y - ImGui::GetFrameHeight() * 0.5f;
    const float x = popup->Pos.x + style.WindowPadding.x + 50.0f;
    win.setMouse(x, y, false);
    frame();
    win.setMouse(x, y, true);
    frame();
    win.setMouse(x, y, false);
    frame();
    win.clearMouse();
    frame();

    EXPECT_FALSE(closingFlow().pending());
    EXPECT_EQ(dvtest::readFile(dir / "a.schxml"), textDocumentFile("edited"));
    EXPECT_EQ(dm.documents.size(), already);  // saved, then closed
    EXPECT_FALSE(popup->Active);
}

TEST(WorkspaceWindow, LoadingScreenDrawsItsProgressBar) {
    if (!dvtest::haveDisplay()) DV_NO_DISPLAY("no display: run under xvfb-run");
    dvtest::GuiTestWindow win(kW, kH);
    ASSERT_TRUE(win.ok()) << win.error();
    GUIManager& gui = GUIManager::instance();
    const float before = gui.progress.load();
    const std::string status = gui.statusText();
    gui.progress = 50.0f;
    gui.setStatusText("Opening: top.schxml");
    for (int i = 0; i < 2; ++i) {
        win.beginFrame();
        gui.drawLoadingScreen();
        win.endFrame();
    }
    saveShot(win, "workspace-loading.png");
    const int cx = kW / 2, cy = kH / 2;
    // Filled half of the bar, the empty track after it, the dark background.
    EXPECT_TRUE(near(win.pixel(cx - 150, cy + 63), ImVec4(80 / 255.f, 160 / 255.f, 1, 1)))
        << describe(win.pixel(cx - 150, cy + 63));
    EXPECT_TRUE(near(win.pixel(cx + 150, cy + 63), ImVec4(40 / 255.f, 40 / 255.f, 50 / 255.f, 1)))
        << describe(win.pixel(cx + 150, cy + 63));
    EXPECT_TRUE(near(win.pixel(20, 20), ImVec4(0.08f, 0.08f, 0.10f, 1))) << describe(win.pixel(20, 20));
    // The status line: light glyph pixels centred under the bar.
    int light = 0;
    for (int y = cy + 90; y < cy + 110; ++y)
        for (int x = cx - 100; x < cx + 100; ++x)
            if (win.pixel(x, y)[0] > 120) ++light;
    EXPECT_GT(light, 30);
    gui.progress = before;
    gui.setStatusText(status);
}
