#include "schematic/ui/CanvasKeys.hpp"

#include "schematic/CanvasEditor.hpp"

#include <gtest/gtest.h>
#include <imgui.h>

namespace {

// One frame of a windowless interface context with R down and the given
// modifiers.
class KeyFrame {
public:
    KeyFrame(bool rDown, bool ctrl) {
        previous_ = ImGui::GetCurrentContext();
        ctx_ = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(200, 200);
        io.DeltaTime = 1.f / 60.f;
        io.Fonts->AddFontDefault();
        io.Fonts->Build();
        io.KeysDown['R'] = rDown;
        io.KeyCtrl = ctrl;
        ImGui::NewFrame();
    }
    ~KeyFrame() {
        ImGui::EndFrame();
        ImGui::DestroyContext(ctx_);
        ImGui::SetCurrentContext(previous_);
    }

private:
    ImGuiContext* ctx_ = nullptr;
    ImGuiContext* previous_ = nullptr;
};

TEST(CanvasKeysTest, RotateKeyNeedsPlainRAndARotatableSelection) {
    CanvasEditor selected;
    selected.selectedComponents = {"R1"};
    CanvasEditor wiresOnly;
    wiresOnly.selectedWires = {1};
    struct Case {
        bool rDown, ctrl;
        const CanvasEditor* editor;
        bool expected;
    } cases[] = {
        {true, false, &selected, true},
        {true, true, &selected, false},    // Ctrl+R is another shortcut
        {false, false, &selected, false},
        {true, false, &wiresOnly, false},  // nothing rotatable
    };
    for (const Case& c : cases) {
        KeyFrame frame(c.rDown, c.ctrl);
        EXPECT_EQ(rotateKeyPressed(*c.editor), c.expected) << c.rDown << c.ctrl;
    }
}

}  // namespace
