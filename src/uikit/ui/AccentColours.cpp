#include "uikit/ui/AccentColours.hpp"

#include "uikit/ui/ThemeWidgets.hpp"

ImVec4 accentColorWithAlpha(float alpha) {
    ImVec4 c = ImGui::GetStyle().Colors[ImGuiCol_CheckMark];
    c.w = alpha;
    return c;
}

ImU32 contrastColorU32(ImU32 colour, float ratio) {
    if (!isLightBackground()) return colour;
    return ImGui::ColorConvertFloat4ToU32(ensureTextContrast(ImGui::ColorConvertU32ToFloat4(colour), ratio));
}
