#include "app/ui/ThemePalettes.hpp"

#include <imgui.h>

#include "account/UserConfig.hpp"
#include "app/ui/InterfaceFonts.hpp"
#include "uikit/ui/ThemeWidgets.hpp"

namespace {

ImVec4 rgb(int r, int g, int b, float a) { return ImVec4(r / 255.0f, g / 255.0f, b / 255.0f, a); }
ImVec4 lerp(const ImVec4& a, const ImVec4& b, float t) {
    return ImVec4(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z), a.w + t * (b.w - a.w));
}

} // namespace

void applyLightPalette(ImGuiStyle& style) {
    ImGui::StyleColorsLight(&style);
    ImVec4* c = style.Colors;
    c[ImGuiCol_Text] = rgb(30, 33, 38, 1);
    c[ImGuiCol_TextDisabled] = rgb(92, 98, 108, 1);
    c[ImGuiCol_WindowBg] = rgb(226, 228, 232, 1);
    c[ImGuiCol_ChildBg] = rgb(0, 0, 0, 0);
    c[ImGuiCol_PopupBg] = rgb(236, 238, 241, 1);
    c[ImGuiCol_Border] = rgb(120, 128, 140, 0.4f);
    c[ImGuiCol_BorderShadow] = rgb(0, 0, 0, 0);
    c[ImGuiCol_FrameBg] = rgb(240, 241, 244, 1);
    c[ImGuiCol_FrameBgHovered] = rgb(232, 236, 243, 1);
    c[ImGuiCol_FrameBgActive] = rgb(221, 230, 244, 1);
    c[ImGuiCol_TitleBg] = rgb(210, 214, 220, 1);
    c[ImGuiCol_TitleBgActive] = rgb(198, 204, 213, 1);
    c[ImGuiCol_TitleBgCollapsed] = rgb(214, 218, 224, 0.85f);
    c[ImGuiCol_MenuBarBg] = rgb(213, 217, 223, 1);
    c[ImGuiCol_ScrollbarBg] = rgb(214, 217, 222, 0.6f);
    c[ImGuiCol_ScrollbarGrab] = rgb(160, 166, 176, 0.85f);
    c[ImGuiCol_ScrollbarGrabHovered] = rgb(138, 145, 156, 0.9f);
    c[ImGuiCol_ScrollbarGrabActive] = rgb(112, 120, 132, 1);
    c[ImGuiCol_CheckMark] = rgb(37, 108, 207, 1);
    c[ImGuiCol_SliderGrab] = rgb(37, 108, 207, 0.8f);
    c[ImGuiCol_SliderGrabActive] = rgb(28, 88, 172, 1);
    c[ImGuiCol_Button] = rgb(204, 209, 217, 1);
    c[ImGuiCol_ButtonHovered] = rgb(190, 197, 208, 1);
    c[ImGuiCol_ButtonActive] = rgb(37, 108, 207, 0.4f);
    c[ImGuiCol_Header] = rgb(37, 108, 207, 0.16f);
    c[ImGuiCol_HeaderHovered] = rgb(37, 108, 207, 0.26f);
    c[ImGuiCol_HeaderActive] = rgb(37, 108, 207, 0.36f);
    c[ImGuiCol_Separator] = rgb(120, 128, 140, 0.4f);
    c[ImGuiCol_SeparatorHovered] = rgb(37, 108, 207, 0.7f);
    c[ImGuiCol_SeparatorActive] = rgb(37, 108, 207, 1);
    c[ImGuiCol_ResizeGrip] = rgb(120, 128, 140, 0.25f);
    c[ImGuiCol_ResizeGripHovered] = rgb(37, 108, 207, 0.55f);
    c[ImGuiCol_ResizeGripActive] = rgb(37, 108, 207, 0.85f);
    c[ImGuiCol_TableHeaderBg] = rgb(208, 213, 220, 1);
    c[ImGuiCol_TableBorderStrong] = rgb(150, 158, 170, 1);
    c[ImGuiCol_TableBorderLight] = rgb(186, 192, 201, 1);
    c[ImGuiCol_TableRowBg] = rgb(0, 0, 0, 0);
    c[ImGuiCol_TableRowBgAlt] = rgb(0, 0, 0, 0.035f);
    c[ImGuiCol_TextSelectedBg] = rgb(37, 108, 207, 0.28f);
    c[ImGuiCol_DragDropTarget] = rgb(37, 108, 207, 1);
    c[ImGuiCol_NavWindowingDimBg] = rgb(30, 33, 38, 0.2f);
    c[ImGuiCol_ModalWindowDimBg] = rgb(30, 33, 38, 0.3f);
    // This interface library's tab slots: TabActive is the selected tab,
    // TabUnfocused / TabUnfocusedActive the dimmed ones.
    c[ImGuiCol_TabHovered] = c[ImGuiCol_HeaderHovered];
    c[ImGuiCol_Tab] = lerp(c[ImGuiCol_Header], c[ImGuiCol_TitleBgActive], 0.9f);
    c[ImGuiCol_TabActive] = lerp(c[ImGuiCol_HeaderActive], c[ImGuiCol_TitleBgActive], 0.6f);
    c[ImGuiCol_TabUnfocused] = lerp(c[ImGuiCol_Tab], c[ImGuiCol_TitleBg], 0.8f);
    c[ImGuiCol_TabUnfocusedActive] = lerp(c[ImGuiCol_TabActive], c[ImGuiCol_TitleBg], 0.4f);
}

void applyAppTheme() {
    ImGuiStyle& style = ImGui::GetStyle();
    if (UserConfig::instance().appTheme == "light")
        applyLightPalette(style);
    else
        ImGui::StyleColorsDark(&style);
    style.Colors[ImGuiCol_WindowBg].w = 1.0f;
    // Menus, popups and tooltips are opaque: what lies under them must not
    // show through their items.
    style.Colors[ImGuiCol_PopupBg].w = 1.0f;
    themeBackground = style.Colors[ImGuiCol_WindowBg];
    applyAppearance();
}
