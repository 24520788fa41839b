#include "app/ui/PanelUtilities.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>

bool segmentedControl(const char* id, int& selected, const std::vector<std::string>& labels, float width) {
    ImGui::PushID(id);
    if (width <= 0.0f) width = ImGui::GetContentRegionAvail().x;
    const ImGuiStyle& style = ImGui::GetStyle();
    const float h = ImGui::GetFrameHeight();
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    ImDrawList* dl = ImGui::GetWindowDrawList();
    dl->AddRectFilled(origin, ImVec2(origin.x + width, origin.y + h), ImGui::GetColorU32(ImGuiCol_FrameBg),
                      style.FrameRounding);

    std::vector<float> natural;
    natural.reserve(labels.size());
    for (const std::string& l : labels) natural.push_back(ImGui::CalcTextSize(l.c_str(), nullptr, true).x + 2 * style.FramePadding.x);
    const std::vector<float> widths = segmentWidths(natural, width);

    bool changed = false;
    float x = origin.x;
    const ImVec4 accent = style.Colors[ImGuiCol_CheckMark];
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const float w = widths[i];
        ImGui::PushID(static_cast<int>(i));
        ImGui::SetCursorScreenPos(ImVec2(x, origin.y));
        const bool clicked = ImGui::InvisibleButton("##seg", ImVec2(std::max(1.0f, w), h));
        const bool hovered = ImGui::IsItemHovered();
        if (clicked && selected != static_cast<int>(i)) {
            selected = static_cast<int>(i);
            changed = true;
        }
        ImGui::PopID();
        const bool isSelected = selected == static_cast<int>(i);
        const ImVec2 a(x + 2, origin.y + 2), b(x + w - 2, origin.y + h - 2);
        const float rounding = std::max(style.FrameRounding - 1.0f, 0.0f);
        ImU32 textColour = ImGui::GetColorU32(ImGuiCol_Text);
        if (isSelected) {
            dl->AddRectFilled(a, b, ImGui::ColorConvertFloat4ToU32(ImVec4(accent.x, accent.y, accent.z, 0.85f)), rounding);
            textColour = IM_COL32(255, 255, 255, 255);
        } else if (hovered) {
            dl->AddRectFilled(a, b, ImGui::GetColorU32(ImGuiCol_FrameBgHovered), rounding);
        }
        const char* text = labels[i].c_str();
        const char* end = ImGui::FindRenderedTextEnd(text);
        const ImVec2 ts = ImGui::CalcTextSize(text, end);
        const float tx = std::max(x + (w - ts.x) / 2, x + style.FramePadding.x / 2);
        const float ty = origin.y + (h - ts.y) / 2;
        dl->PushClipRect(ImVec2(x, origin.y), ImVec2(x + w, origin.y + h), true);
        dl->AddText(ImVec2(tx, ty), textColour, text, end);
        dl->PopClipRect();
        x += w;
    }
    ImGui::SetCursorScreenPos(ImVec2(origin.x, origin.y + h));
    ImGui::Dummy(ImVec2(width, 0));
    ImGui::PopID();
    return changed;
}

void drawSectionHeading(const char* icon, const char* title, const char* subtitle) {
    const ImGuiStyle& style = ImGui::GetStyle();
    ImGui::SetWindowFontScale(1.35f);
    const ImVec4 accent = style.Colors[ImGuiCol_CheckMark];
    ImGui::TextColored(ImVec4(accent.x, accent.y, accent.z, 1.0f), "%s", icon ? icon : "");
    ImGui::SameLine(0, 12);
    ImGui::TextUnformatted(title ? title : "");
    ImGui::SetWindowFontScale(1.0f);
    if (subtitle && subtitle[0] != '\0') {
        ImGui::PushTextWrapPos(0.0f);
        ImGui::PushStyleColor(ImGuiCol_Text, style.Colors[ImGuiCol_TextDisabled]);
        ImGui::TextUnformatted(subtitle);
        ImGui::PopStyleColor();
        ImGui::PopTextWrapPos();
    }
    ImGui::Dummy(ImVec2(0, 6));
}

void keepWindowInWorkArea() {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    if (!window || !vp) return;
    if (ImGui::IsMouseDragging(ImGuiMouseButton_Left)) return;
    const WindowBox now{window->Pos.x, window->Pos.y, window->Size.x, window->Size.y};
    const WindowBox work{vp->WorkPos.x, vp->WorkPos.y, vp->WorkSize.x, vp->WorkSize.y};
    const WindowBox fixed = clampToWorkArea(now, work);
    if (fixed.w != now.w || fixed.h != now.h) ImGui::SetWindowSize(ImVec2(fixed.w, fixed.h));
    if (fixed.x != now.x || fixed.y != now.y) ImGui::SetWindowPos(ImVec2(fixed.x, fixed.y));
}
