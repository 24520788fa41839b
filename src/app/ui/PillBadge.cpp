#include "app/ui/PillBadge.hpp"

#include <algorithm>

#include "uikit/ui/ThemeWidgets.hpp"

void drawPillBadge(const char* text, const ImVec4& colour) {
    const ImVec2 ts = ImGui::CalcTextSize(text);
    const ImVec2 pos = ImGui::GetCursorScreenPos();
    const float frameH = ImGui::GetFrameHeight();
    const float top = pos.y + (frameH - ts.y - 4.0f) / 2.0f;
    const ImGuiStyle& style = ImGui::GetStyle();
    ImDrawList* dl = ImGui::GetWindowDrawList();
    dl->AddRectFilled(ImVec2(pos.x, top), ImVec2(pos.x + ts.x + 16.0f, top + ts.y + 4.0f),
                      ImGui::ColorConvertFloat4ToU32(ImVec4(colour.x, colour.y, colour.z, 0.18f)),
                      style.FrameRounding > 0.0f ? 999.0f : 0.0f);
    const ImVec4 textColour = ensureTextContrast(colour, 4.5f);
    dl->AddText(ImVec2(pos.x + 8.0f, top + 2.0f), ImGui::ColorConvertFloat4ToU32(textColour), text);
    ImGui::Dummy(ImVec2(ts.x + 16.0f, frameH));
}

bool accentButton(const char* label, const ImVec2& size) {
    const ImVec4 a = ImGui::GetStyle().Colors[ImGuiCol_CheckMark];
    auto cap = [](float v) { return std::min(1.0f, v); };
    ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(a.x, a.y, a.z, 0.9f));
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, ImVec4(cap(a.x + 0.08f), cap(a.y + 0.08f), cap(a.z + 0.08f), 1.0f));
    ImGui::PushStyleColor(ImGuiCol_ButtonActive,
                          ImVec4(std::max(0.0f, a.x - 0.08f), std::max(0.0f, a.y - 0.08f), std::max(0.0f, a.z - 0.08f), 1.0f));
    ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1, 1, 1, 1));
    const bool clicked = readableButton(label, size);
    ImGui::PopStyleColor(4);
    return clicked;
}
