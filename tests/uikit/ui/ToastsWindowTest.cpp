// Toasts and the accent-colour helpers drawn in a real window under Xvfb.
#include <gtest/gtest.h>

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <string>
#include <vector>

#include "uikit/ui/AccentColours.hpp"
#include "uikit/ui/ToastsView.hpp"
#include "support/GuiTestSupport.hpp"

namespace {

// The toast windows drawn in the last frame, top to bottom.
std::vector<ImGuiWindow*> toastWindows() {
    std::vector<ImGuiWindow*> out;
    for (ImGuiWindow* w : ImGui::GetCurrentContext()->Windows)
        if (std::string(w->Name).rfind("##toast_", 0) == 0 && w->WasActive) out.push_back(w);
    std::sort(out.begin(), out.end(), [](ImGuiWindow* a, ImGuiWindow* b) { return a->Pos.y < b->Pos.y; });
    return out;
}

class ToastsWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!win.ok()) DV_NO_DISPLAY(win.error());
        Toasts::clear();
    }
    void TearDown() override { Toasts::clear(); }
    void frame() { win.frames(1, [] { Toasts::draw(); }); }

    // Clicks the close button at the card's top right.
    void clickClose(const ImGuiWindow* card) {
        const ImGuiStyle& style = ImGui::GetStyle();
        const float x = card->Pos.x + 306.0f + ImGui::GetFontSize() * 0.5f;
        const float y = card->Pos.y + style.WindowPadding.y + ImGui::GetFontSize() * 0.5f;
        win.setMouse(x, y, false);
        frame();
        win.setMouse(x, y, true);
        frame();
        win.setMouse(x, y, false);
        frame();
        win.clearMouse();
    }

    dvtest::GuiTestWindow win{800, 600};
};

TEST_F(ToastsWindow, TheFiveNewestStackAtTheTopRight) {
    for (int i = 0; i < 7; ++i) Toasts::push(i == 0 ? Toasts::Error : Toasts::Info, "Toast " + std::to_string(i), i == 3 ? "" : "Some words");
    frame();
    frame();
    EXPECT_EQ(Toasts::count(), 5);
    const auto windows = toastWindows();
    ASSERT_EQ(windows.size(), 5u);
    EXPECT_FLOAT_EQ(windows[0]->Pos.x, 800.0f - 340.0f - 16.0f);
    EXPECT_FLOAT_EQ(windows[0]->Size.x, 340.0f);
    EXPECT_FLOAT_EQ(windows[0]->Pos.y, 12.0f);
    for (std::size_t i = 1; i < windows.size(); ++i)
        EXPECT_FLOAT_EQ(windows[i]->Pos.y, windows[i - 1]->Pos.y + windows[i - 1]->Size.y + 8.0f) << i;
    // Toast 3 has no text: one line only.
    EXPECT_LT(windows[1]->Size.y, windows[0]->Size.y);
}

TEST_F(ToastsWindow, AnErrorStaysUntilItsCloseButtonIsClicked) {
    Toasts::push(Toasts::Error, "Export failed", "The disk is full.");
    Toasts::push(Toasts::Success, "Saved", "");
    for (int i = 0; i < 5; ++i) frame();
    ASSERT_EQ(Toasts::count(), 2);
    const auto windows = toastWindows();
    ASSERT_EQ(windows.size(), 2u);
    clickClose(windows[0]);
    const auto left = Toasts::entries();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].title, "Saved");
}

TEST_F(ToastsWindow, LongTitlesAndTextsWrapInsideTheCard) {
    // Short and long titles, each with a long text: nothing is cut at the
    // card's edge, a long title takes more lines, and the close button keeps
    // its place at the top right.
    Toasts::push(Toasts::Warning, "Short", "A text long enough to need a second and a third line in a card this wide.");
    Toasts::push(Toasts::Warning,
                 "A title that runs on far longer than the card is wide, and goes on a little more",
                 "A text long enough to need a second and a third line in a card this wide.");
    frame();
    frame();
    const auto windows = toastWindows();
    ASSERT_EQ(windows.size(), 2u);
    for (const ImGuiWindow* w : windows) {
        EXPECT_FLOAT_EQ(w->Size.x, 340.0f);
        EXPECT_LE(w->ContentSize.x, w->Size.x - w->WindowPadding.x) << w->Name;
    }
    EXPECT_GT(windows[1]->Size.y, windows[0]->Size.y + ImGui::GetTextLineHeight()) << "the long title did not wrap";
    // The long title's close button still answers at the card's top right.
    clickClose(windows[1]);
    ASSERT_EQ(Toasts::count(), 1);
    EXPECT_EQ(Toasts::entries()[0].title, "Short");
}

TEST_F(ToastsWindow, AccentAndContrastHelpers) {
    win.frames(1, [] {
        ImGui::StyleColorsDark();
        ImGui::GetStyle().Colors[ImGuiCol_CheckMark] = ImVec4(0.1f, 0.2f, 0.3f, 0.7f);
        const ImVec4 tint = accentColorWithAlpha(0.18f);
        EXPECT_FLOAT_EQ(tint.x, 0.1f);
        EXPECT_FLOAT_EQ(tint.y, 0.2f);
        EXPECT_FLOAT_EQ(tint.z, 0.3f);
        EXPECT_FLOAT_EQ(tint.w, 0.18f);
        const ImU32 yellow = IM_COL32(250, 220, 40, 255);
        EXPECT_EQ(contrastColorU32(yellow, 4.5f), yellow);

        ImGui::StyleColorsLight();
        const ImVec4 darker = ImGui::ColorConvertU32ToFloat4(contrastColorU32(yellow, 4.5f));
        EXPECT_LT(darker.x, 250.0f / 255.0f);
        EXPECT_LT(darker.y, 220.0f / 255.0f);
        ImGui::StyleColorsDark();
    });
}

} // namespace
