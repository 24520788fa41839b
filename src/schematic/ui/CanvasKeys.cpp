#include "schematic/ui/CanvasKeys.hpp"

#include <imgui.h>

#include "schematic/CanvasEditor.hpp"

bool rotateKeyPressed(const CanvasEditor& editor) {
    if (!editor.hasRotatableSelection()) return false;
    const ImGuiIO& io = ImGui::GetIO();
    if (io.WantTextInput || io.KeyCtrl || io.KeyShift || io.KeyAlt || io.KeySuper) return false;
    return ImGui::IsKeyPressed('R', false);  // the window system's key code of R
}
