#pragma once
// A Dear ImGui context of a test's own, without a window: the built-in
// font, the given display size and a sixtieth of a second per frame. The
// context that was current before comes back when it goes.
#include <imgui.h>

namespace schematic_test {

class InterfaceContext {
public:
    explicit InterfaceContext(ImVec2 displaySize) : previous_(ImGui::GetCurrentContext()) {
        ctx_ = ImGui::CreateContext();
        ImGui::SetCurrentContext(ctx_);
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = displaySize;
        io.DeltaTime = 1.0f / 60.0f;
        io.Fonts->AddFontDefault();
    }
    ~InterfaceContext() {
        ImGui::DestroyContext(ctx_);
        ImGui::SetCurrentContext(previous_);
    }
    InterfaceContext(const InterfaceContext&) = delete;
    InterfaceContext& operator=(const InterfaceContext&) = delete;

private:
    ImGuiContext* previous_ = nullptr;
    ImGuiContext* ctx_ = nullptr;
};

}  // namespace schematic_test
