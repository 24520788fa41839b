// The planned-feature window drawn in a real window under Xvfb: where it
// opens the first time (a cascade inside the area it is given), that the
// installed way of beginning windows is used, and that its texts wrap at
// the window's edge however narrow the window is.
#include <gtest/gtest.h>

#include <imgui.h>
#include <imgui_internal.h>

#include <string>
#include <vector>

#include "uikit/ui/PlannedFeatureWindow.hpp"
#include "support/GuiTestSupport.hpp"

namespace {

class PlannedWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!win.ok()) DV_NO_DISPLAY(win.error());
        setPlannedWindowFrame({});
    }
    void TearDown() override { setPlannedWindowFrame({}); }

    dvtest::GuiTestWindow win{1000, 700};
};

ImGuiWindow* window(const char* name) { return ImGui::FindWindowByName(name); }

} // namespace

TEST_F(PlannedWindow, NewWindowsCascadeInsideTheGivenAreaAndKeepTheirPlaceAfterwards) {
    setPlannedWindowArea(300, 100, 650, 560);
    const char* names[] = {"First###cascade-a", "Second###cascade-b", "Third###cascade-c"};
    bool open[] = {true, false, false};
    auto frame = [&] {
        win.frames(1, [&] {
            for (int i = 0; i < 3; ++i) drawPlannedFeatureWindow(names[i], &open[i], "What it will hold.");
        });
    };
    // Opened one after another, in separate frames, as menus open them.
    const int before = plannedWindowsCascaded();
    frame();
    open[1] = true;
    frame();
    open[2] = true;
    frame();
    EXPECT_EQ(plannedWindowsCascaded(), before + 3);
    std::vector<ImVec2> at;
    for (const char* n : names) {
        ImGuiWindow* w = window(n);
        ASSERT_NE(w, nullptr) << n;
        EXPECT_TRUE(w->Active) << n;
        // Inside the area, not at the top-left corner of the screen.
        EXPECT_GE(w->Pos.x, 300.0f) << n;
        EXPECT_GE(w->Pos.y, 100.0f) << n;
        EXPECT_LE(w->Pos.x + w->Size.x, 950.0f) << n;
        EXPECT_LE(w->Pos.y + w->Size.y, 660.0f) << n;
        at.push_back(w->Pos);
    }
    // Each newly opened one is offset from the one before by the same step.
    const float step = at[1].x - at[0].x;
    EXPECT_GT(step, 10.0f);
    EXPECT_FLOAT_EQ(at[1].y - at[0].y, step);
    EXPECT_FLOAT_EQ(at[2].x - at[1].x, step);
    EXPECT_FLOAT_EQ(at[2].y - at[1].y, step);

    // Closed, moved and opened again: it stays where it was put; the
    // cascade only places a window the first time.
    open[0] = false;
    frame();
    ImGui::SetWindowPos(names[0], ImVec2(40, 60));
    open[0] = true;
    frame();
    frame();
    EXPECT_FLOAT_EQ(window(names[0])->Pos.x, 40.0f);
    EXPECT_FLOAT_EQ(window(names[0])->Pos.y, 60.0f);
    EXPECT_EQ(plannedWindowsCascaded(), before + 3);
}

TEST_F(PlannedWindow, TheInstalledFrameBeginsAndEndsEveryOpenWindow) {
    int begun = 0, ended = 0;
    std::vector<std::string> names;
    PlannedWindowFrame frame;
    frame.begin = [&](const char* name, bool* open) {
        ++begun;
        names.push_back(name);
        return ImGui::Begin(name, open);
    };
    frame.end = [&] {
        ++ended;
        ImGui::End();
    };
    setPlannedWindowFrame(frame);
    bool shown = true, hidden = false;
    win.frames(2, [&] {
        drawPlannedFeatureWindow("Shown###framed-a", &shown, "Shown.");
        drawPlannedFeatureWindow("Hidden###framed-b", &hidden, "Not shown while closed.");
    });
    EXPECT_EQ(begun, 2);
    EXPECT_EQ(ended, 2);
    EXPECT_EQ(names, (std::vector<std::string>{"Shown###framed-a", "Shown###framed-a"}));

    // A frame that begins no window (a docked tab behind another) leaves no
    // place or size behind for the next window begun.
    frame.begin = [&](const char*, bool*) { return false; };
    frame.end = [] {};
    setPlannedWindowFrame(frame);
    win.frames(1, [&] {
        drawPlannedFeatureWindow("Behind###framed-c", &shown, "A tab behind another.");
        EXPECT_EQ(ImGui::GetCurrentContext()->NextWindowData.Flags, ImGuiNextWindowDataFlags_None);
        ImGui::Begin("Other###framed-d");
        ImGui::End();
    });
    EXPECT_EQ(window("Behind###framed-c"), nullptr);
}

TEST_F(PlannedWindow, LongTextsWrapAtTheEdgeOfANarrowWindow) {
    setPlannedWindowArea(0, 0, 1000, 700);
    bool open = true;
    const std::vector<std::string> details = {
        "Board: a board file whose name runs on well past the right edge of this small window.pcbxml",
        "Sheet: another line that is far longer than the narrow window it is shown in"};
    float previousHeight = 0.0f;
    for (const float width : {900.0f, 260.0f, 180.0f}) {
        win.frames(3, [&] {
            // As the person would drag its edge: the window exists from the
            // first frame on.
            if (window("Narrow###wrap")) ImGui::SetWindowSize("Narrow###wrap", ImVec2(width, 600));
            drawPlannedFeatureWindow("Narrow###wrap", &open,
                                     "A sentence describing what this window will hold, long enough to need "
                                     "several lines in a window this narrow.",
                                     details);
        });
        const ImGuiWindow* w = window("Narrow###wrap");
        ASSERT_NE(w, nullptr);
        ASSERT_FLOAT_EQ(w->Size.x, width);
        // Nothing reaches past the window's inner width: every line wrapped.
        EXPECT_LE(w->ContentSize.x, w->Size.x - 2.0f * w->WindowPadding.x + 1.0f) << width;
        // A narrower window takes more lines for the same texts.
        EXPECT_GT(w->ContentSize.y, previousHeight) << width;
        previousHeight = w->ContentSize.y;
    }
}
