#include "app/ui/AboutWindow.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>

#include "uikit/ui/ToastsView.hpp"
#include "app/AboutInfo.hpp"
#include "app/PreferencesModel.hpp"
#include "app/ui/AssetPaths.hpp"
#include "uikit/ui/ImageTextures.hpp"
#include "app/ui/PillBadge.hpp"
#include "app/ui/StartupFailureDialog.hpp"
#include "uikit/ui/ThemeWidgets.hpp"

using prefs::glyph;

namespace {

constexpr const char* kPopup = "About Dravolent EDA";
constexpr float kWidth = 420.0f;

struct IconTexture {
    bool tried = false;
    unsigned int texture = 0;
};

IconTexture& icon() {
    static IconTexture t;
    return t;
}

// The modal's own left padding (the style's was put back after it began).
float padding() { return ImGui::GetCurrentWindow()->WindowPadding.x; }

void centred(float width) { ImGui::SetCursorPosX(padding() + std::max(0.0f, (kWidth - width) * 0.5f)); }

void centredText(const char* text, const ImVec4& colour) {
    centred(ImGui::CalcTextSize(text).x);
    ImGui::TextColored(colour, "%s", text);
}

// A text link: underlined when hovered; true when clicked.
bool textLink(const char* text) {
    const ImVec4 accent = ImGui::GetStyle().Colors[ImGuiCol_CheckMark];
    ImGui::TextColored(ensureTextContrast(ImVec4(accent.x, accent.y, accent.z, 1.0f), 4.5f), "%s", text);
    const bool hovered = ImGui::IsItemHovered();
    if (hovered) {
        ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
        const ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
        ImGui::GetWindowDrawList()->AddLine(ImVec2(a.x, b.y), b, ImGui::GetColorU32(ImGuiCol_CheckMark));
    }
    return hovered && ImGui::IsMouseClicked(ImGuiMouseButton_Left);
}

void loadIcon() {
    IconTexture& t = icon();
    if (t.tried) return;
    t.tried = true;
    const std::filesystem::path path = findAssetsFolder() / "icon.png";
    int w = 0, h = 0;
    t.texture = loadImageTexture(path.string(), w, h);
}

} // namespace

bool& aboutWindowFlag() {
    static bool shown = false;
    return shown;
}

void drawAboutWindow(bool& shown) {
    if (!shown) return;
    if (!ImGui::IsPopupOpen(kPopup)) ImGui::OpenPopup(kPopup);
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(ImVec2(vp->WorkPos.x + vp->WorkSize.x * 0.5f, vp->WorkPos.y + vp->WorkSize.y * 0.5f),
                            ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    const ImGuiStyle& style = ImGui::GetStyle();
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, style.PopupRounding);
    ImGui::PushStyleVar(ImGuiStyleVar_PopupRounding, style.PopupRounding);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(24, 22));
    const bool open = ImGui::BeginPopupModal(kPopup, &shown,
                                             ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize |
                                                 ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse |
                                                 ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings);
    ImGui::PopStyleVar(3);
    if (!open) return;

    const ImVec4 accent(style.Colors[ImGuiCol_CheckMark].x, style.Colors[ImGuiCol_CheckMark].y,
                        style.Colors[ImGuiCol_CheckMark].z, 1.0f);
    const ImVec4 muted = ensureTextContrast(style.Colors[ImGuiCol_TextDisabled], 4.5f);
    loadIcon();
    if (icon().texture) {
        ImGui::SetCursorPosX(padding() + 166.0f);
        ImGui::Image(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(icon().texture)), ImVec2(88, 88),
                     ImVec2(0, 0), ImVec2(1, 1));
    } else {
        const std::string chip = glyph(0xF2DB);
        ImGui::SetWindowFontScale(2.4f);
        centredText(chip.c_str(), accent);
        ImGui::SetWindowFontScale(1.0f);
    }
    ImGui::Dummy(ImVec2(0, 2));
    ImGui::SetWindowFontScale(1.7f);
    const float nameWidth = ImGui::CalcTextSize("Dravolent").x + ImGui::CalcTextSize(" EDA").x;
    centred(nameWidth);
    ImGui::TextUnformatted("Dravolent");
    ImGui::SameLine(0, 0);
    ImGui::TextColored(accent, " EDA");
    ImGui::SetWindowFontScale(1.0f);
    centredText("Electronic design, from schematic to fabrication.", muted);

    ImGui::Dummy(ImVec2(0, 2));
    const std::string version = std::string("v") + about::kVersion;
    const float pills = ImGui::CalcTextSize(version.c_str()).x + 16 + 8 + ImGui::CalcTextSize(about::kBuildKind).x + 16;
    centred(pills);
    drawPillBadge(version.c_str(), accent);
    ImGui::SameLine(0, 8);
    drawPillBadge(about::kBuildKind, style.Colors[ImGuiCol_TextDisabled]);

    ImGui::Dummy(ImVec2(0, 6));
    ImGui::PushStyleColor(ImGuiCol_ChildBg, shadeWindowBg(0.035f));
    ImGui::PushStyleColor(ImGuiCol_Border, subtleLineColor());
    ImGui::PushStyleVar(ImGuiStyleVar_ChildBorderSize, 1.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(16, 12));
    ImGui::PushStyleVar(ImGuiStyleVar_ChildRounding, style.ChildRounding);
    const float rowH = ImGui::GetTextLineHeightWithSpacing();
    ImGui::BeginChild("##AboutBox", ImVec2(kWidth, rowH * 5 + 24 - style.ItemSpacing.y), true,
                      ImGuiWindowFlags_AlwaysUseWindowPadding | ImGuiWindowFlags_NoScrollbar |
                          ImGuiWindowFlags_NoScrollWithMouse);
    const std::string build = about::buildDate() + ", " + about::buildTime();
    const std::string platform = about::platformText();
    struct Row {
        const char* label;
        const char* value;
    } rows[] = {{"Version", about::kVersion}, {"Build", build.c_str()}, {"Edition", about::kBuildKind},
                {"Platform", platform.c_str()}};
    const float valueX = ImGui::GetStyle().WindowPadding.x + 96.0f;
    for (const Row& r : rows) {
        ImGui::TextColored(muted, "%s", r.label);
        ImGui::SameLine(valueX);
        ImGui::TextUnformatted(r.value);
    }
    ImGui::TextColored(muted, "Website");
    ImGui::SameLine(valueX);
    if (textLink(about::kMakerDomain)) openUrlWithShell(about::siteUrl());
    ImGui::EndChild();
    ImGui::PopStyleVar(3);
    ImGui::PopStyleColor(2);

    ImGui::Dummy(ImVec2(0, 4));
    ImGui::SetCursorPosX(padding());
    ImGui::PushTextWrapPos(padding() + kWidth);
    ImGui::TextColored(muted, "%s", about::builtWithText().c_str());
    ImGui::PopTextWrapPos();
    if (ImGui::IsItemHovered()) {
        ImGui::BeginTooltip();
        for (const about::Component& c : about::builtWith()) ImGui::Text("%s: %s", c.name, c.use);
        ImGui::EndTooltip();
    }
    const char* notices = "Open-source notices and source code";
    centred(ImGui::CalcTextSize(notices).x);
    if (textLink(notices)) openUrlWithShell(about::siteUrl("/legal/open-source"));
    ImGui::Dummy(ImVec2(0, 2));
    centredText(about::kCopyright, muted);

    ImGui::Dummy(ImVec2(0, 8));
    const float bw = (kWidth - 2 * style.ItemSpacing.x) / 3.0f;
    ImGui::SetCursorPosX(padding());
    if (subtleButton((glyph(0xF0C5) + "  Copy info").c_str(), ImVec2(bw, 0))) {
        ImGui::SetClipboardText(about::copyInfoText().c_str());
        Toasts::push(0, "Copied", "Version info copied to the clipboard.");
    }
    ImGui::SameLine();
    if (subtleButton((glyph(0xF0AC) + "  Website").c_str(), ImVec2(bw, 0))) openUrlWithShell(about::siteUrl());
    ImGui::SameLine();
    ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(accent.x, accent.y, accent.z, 0.9f));
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, accent);
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, ImVec4(accent.x, accent.y, accent.z, 0.75f));
    ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1, 1, 1, 1));
    const bool closeClicked = ImGui::Button("Close", ImVec2(bw, 0));
    ImGui::PopStyleColor(4);
    if (closeClicked || ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), true)) {
        shown = false;
        ImGui::CloseCurrentPopup();
    }
    ImGui::EndPopup();
}
