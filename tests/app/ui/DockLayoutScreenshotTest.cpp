// The dock layer in a real window: node rectangles become windows on screen,
// tabs switch, a splitter drags, and a tab pulled out floats and docks again.
#include "app/ui/DockLayout.hpp"

#include "support/GuiTestSupport.hpp"
#include "support/TestSupport.hpp"

#include <gtest/gtest.h>
#include <imgui.h>

#include <cstdlib>

namespace {

constexpr Dock::NodeId kSpace = 0x5eed0d0c;
constexpr int kW = 1000, kH = 600;

struct Colour {
    const char* name;
    ImVec4 fill;
};
const Colour kRed{"Red###red", ImVec4(0.90f, 0.10f, 0.10f, 1)};
const Colour kBlue{"Blue###blue", ImVec4(0.10f, 0.20f, 0.90f, 1)};
const Colour kGreen{"Green###green", ImVec4(0.10f, 0.80f, 0.20f, 1)};

bool near(const std::array<uint8_t, 4>& px, const ImVec4& c) {
    auto close = [](uint8_t v, float f) { return std::abs(int(v) - int(f * 255.0f + 0.5f)) <= 6; };
    return close(px[0], c.x) && close(px[1], c.y) && close(px[2], c.z);
}

std::string describe(const std::array<uint8_t, 4>& px) {
    return std::to_string(px[0]) + "," + std::to_string(px[1]) + "," + std::to_string(px[2]);
}

class DockLayoutWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!dvtest::haveDisplay()) DV_NO_DISPLAY("no display: run under xvfb-run");
        win_ = std::make_unique<dvtest::GuiTestWindow>(kW, kH);
        ASSERT_TRUE(win_->ok()) << win_->error();
        Dock::tree().removeNode(kSpace);
        Dock::tree().addNode(kSpace, Dock::NodeFlags_DockSpace);
        Dock::tree().setNodeSize(kSpace, kW, kH);
        Dock::tree().splitNode(kSpace, Dock::Dir::Left, 0.5f, &left_, &right_);
        Dock::tree().dockWindow(kRed.name, left_);
        Dock::tree().dockWindow(kGreen.name, left_);
        Dock::tree().dockWindow(kBlue.name, right_);
        Dock::tree().finish(kSpace);
    }
    void TearDown() override {
        Dock::tree().removeNode(kSpace);
        win_.reset();
    }

    // One frame: the host window with the dock space, then the three windows.
    void frame() {
        win_->beginFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(kW, kH));
        ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
        ImGui::PushStyleColor(ImGuiCol_WindowBg, ImVec4(0.5f, 0.5f, 0.5f, 1));
        ImGui::Begin("Host", nullptr,
                     ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                         ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoBringToFrontOnFocus |
                         ImGuiWindowFlags_NoNavFocus);
        ImGui::PopStyleColor();
        ImGui::PopStyleVar();
        Dock::dockSpace(kSpace, Dock::Rect{0, 0, kW, kH}, Dock::NodeFlags_NoCloseButton);
        ImGui::End();
        for (const Colour* c : {&kRed, &kGreen, &kBlue}) {
            ImGui::PushStyleColor(ImGuiCol_WindowBg, c->fill);
            if (Dock::beginDocked(c->name)) ImGui::TextUnformatted(c->name);
            Dock::end();
            ImGui::PopStyleColor();
        }
        win_->endFrame();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    void shot(const char* name) {
        if (const char* dir = std::getenv("DV_SCREENSHOT_DIR")) win_->savePng(std::string(dir) + "/" + name);
    }
    // The middle of the first tab of a node's tab bar.
    ImVec2 firstTab(Dock::NodeId node) {
        const Dock::Rect r = Dock::tree().nodeRect(node);
        const ImGuiStyle& s = ImGui::GetStyle();
        return ImVec2(r.x + s.WindowPadding.x + 12, r.y + s.WindowPadding.y + ImGui::GetFontSize() * 0.5f + 2);
    }

    std::unique_ptr<dvtest::GuiTestWindow> win_;
    Dock::NodeId left_ = 0, right_ = 0;
};

} // namespace

TEST_F(DockLayoutWindow, SplitNodesShowTheirWindowsSideBySide) {
    frames(3);
    shot("dock-split.png");
    // Left half red (first tab of the left node), right half blue; the
    // splitter gap between them shows the host.
    EXPECT_TRUE(near(win_->pixel(250, 300), kRed.fill)) << describe(win_->pixel(250, 300));
    EXPECT_TRUE(near(win_->pixel(750, 300), kBlue.fill)) << describe(win_->pixel(750, 300));
    EXPECT_TRUE(near(win_->pixel(499, 300), ImVec4(0.5f, 0.5f, 0.5f, 1))) << describe(win_->pixel(499, 300));
    // The tab bar is drawn at the top of each node.
    const ImVec2 tab = firstTab(left_);
    EXPECT_FALSE(near(win_->pixel(int(tab.x), int(tab.y)), kRed.fill)) << describe(win_->pixel(int(tab.x), int(tab.y)));
    EXPECT_TRUE(Dock::isWindowShown(kRed.name));
    EXPECT_FALSE(Dock::isWindowShown(kGreen.name));  // behind the red tab

    Dock::tree().selectWindow(kGreen.name);
    frames(2);
    EXPECT_TRUE(near(win_->pixel(250, 300), kGreen.fill)) << describe(win_->pixel(250, 300));
    EXPECT_TRUE(near(win_->pixel(750, 300), kBlue.fill));
}

TEST_F(DockLayoutWindow, ClickingATabSelectsItsWindow) {
    frames(3);
    // The second tab of the left node lies right of the first.
    const ImVec2 first = firstTab(left_);
    bool switched = false;
    for (float x = first.x + 30; x < 480 && !switched; x += 20) {
        win_->setMouse(x, first.y, true);
        frame();
        win_->setMouse(x, first.y, false);
        frames(2);
        switched = near(win_->pixel(250, 300), kGreen.fill);
    }
    EXPECT_TRUE(switched);
    EXPECT_EQ(Dock::tree().shownWindow(left_), Dock::windowKey(kGreen.name));
}

TEST_F(DockLayoutWindow, DraggingTheSplitterResizesBothSides) {
    frames(3);
    win_->setMouse(499, 300, false);
    frame();
    win_->setMouse(499, 300, true);
    frame();
    for (float x = 520; x <= 700; x += 60) {
        win_->setMouse(x, 300, true);
        frame();
    }
    win_->setMouse(700, 300, false);
    frames(2);
    shot("dock-splitter.png");
    EXPECT_TRUE(near(win_->pixel(650, 300), kRed.fill)) << describe(win_->pixel(650, 300));
    EXPECT_TRUE(near(win_->pixel(800, 300), kBlue.fill)) << describe(win_->pixel(800, 300));
    EXPECT_NEAR(Dock::tree().nodeRect(left_).w, 698, 2);
}

TEST_F(DockLayoutWindow, TabDraggedOutFloatsAndDocksAgain) {
    frames(3);
    const ImVec2 tab = firstTab(right_);
    win_->setMouse(tab.x, tab.y, false);
    frame();
    win_->setMouse(tab.x, tab.y, true);
    frame();
    // Pull the tab down, well away from the tab bar: the window floats.
    for (float dy = 20; dy <= 200; dy += 45) {
        win_->setMouse(tab.x, tab.y + dy, true);
        frame();
    }
    EXPECT_FALSE(Dock::isWindowDocked(kBlue.name));
    EXPECT_TRUE(Dock::isMovingWindow());
    // The right node is the dock space's central node: it stays, empty,
    // showing the host; the left node keeps its half.
    ASSERT_NE(Dock::tree().getNode(right_), nullptr);
    EXPECT_TRUE(Dock::tree().getNode(right_)->windows.empty());
    win_->setMouse(200, 80, true);  // move the floating window over the top-left
    frames(2);
    shot("dock-floating.png");
    EXPECT_TRUE(near(win_->pixel(800, 450), ImVec4(0.5f, 0.5f, 0.5f, 1))) << describe(win_->pixel(800, 450));
    EXPECT_TRUE(near(win_->pixel(250, 150), kBlue.fill)) << describe(win_->pixel(250, 150));
    EXPECT_TRUE(near(win_->pixel(100, 450), kRed.fill)) << describe(win_->pixel(100, 450));

    // Drag it over the middle target of the empty node and let go: it docks there.
    const Dock::Rect r = Dock::tree().nodeRect(right_);
    const ImVec2 target(r.cx(), r.cy());
    for (int i = 1; i <= 4; ++i) {
        win_->setMouse(200 + (target.x - 200) * i / 4, 80 + (target.y - 80) * i / 4, true);
        frame();
    }
    shot("dock-drop-targets.png");
    win_->setMouse(target.x, target.y, false);
    frames(3);
    shot("dock-redocked.png");
    EXPECT_TRUE(Dock::isWindowDocked(kBlue.name));
    EXPECT_TRUE(near(win_->pixel(250, 300), kRed.fill)) << describe(win_->pixel(250, 300));
    EXPECT_TRUE(near(win_->pixel(750, 300), kBlue.fill)) << describe(win_->pixel(750, 300));
}
