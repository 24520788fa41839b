#include "app/ui/PreferencesWindow.hpp"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cstdlib>
#include <cstring>

#include "AI/ui/AiSettingsViews.hpp"
#include "account/UserConfig.hpp"
#include "app/PreferencesModel.hpp"
#include "app/ui/GUIManager.hpp"
#include "app/ui/InterfaceFonts.hpp"
#include "app/ui/KeyMappingsView.hpp"
#include "app/ui/PanelUtilities.hpp"
#include "app/ui/ThemePalettes.hpp"
#include "uikit/ui/ThemeWidgets.hpp"
#include "mechanical/View3DAppearance.hpp"

using prefs::glyph;

namespace {

bool g_focusSearch = false;
bool g_detachableWanted = false;

ImVec4 withAlpha(ImVec4 c, float a) {
    c.w = a;
    return c;
}

prefs::PreferenceEffects interfaceEffects() {
    prefs::PreferenceEffects e;
    e.requestFontRebuild = [] { requestFontRebuild(); };
    e.applyTheme = [] { applyAppTheme(); };
    e.applyViewports = [](bool on) { applyViewportsSetting(on); };
    e.restore3d = [](const View3D::Appearance& look) {
        View3D::sharedAppearance() = look;
        View3D::storeAppearance();
        View3D::requestRedraw();
    };
    e.commitAiKey = [](const std::string& key) { UserConfig::instance().setAiKey(key); };
    e.saveConfig = [] { UserConfig::instance().save(); };
    return e;
}

std::string upperAscii(const char* text) {
    std::string s(text);
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

void drawPageList(prefs::PreferencesState& st, const std::vector<int>& visible) {
    const ImGuiStyle& style = ImGui::GetStyle();
    const float F = ImGui::GetFrameHeight();
    const ImVec4 accent = style.Colors[ImGuiCol_CheckMark];
    const ImVec4 muted = style.Colors[ImGuiCol_TextDisabled];
    ImDrawList* dl = ImGui::GetWindowDrawList();
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(style.ItemSpacing.x, 0.0f));
    const char* previousGroup = nullptr;
    for (int id : visible) {
        const prefs::PreferencePage& page = prefs::preferencePages()[static_cast<std::size_t>(id)];
        if (!previousGroup || std::strcmp(previousGroup, page.group) != 0) {
            if (previousGroup) ImGui::Dummy(ImVec2(0, 6));
            ImGui::SetWindowFontScale(0.85f);
            ImGui::TextColored(muted, "%s", upperAscii(page.group).c_str());
            ImGui::SetWindowFontScale(1.0f);
            previousGroup = page.group;
        }
        ImGui::PushID(page.label);
        const ImVec2 p = ImGui::GetCursorScreenPos();
        const float w = std::max(1.0f, ImGui::GetContentRegionAvail().x);
        const float h = F + 6.0f;
        if (ImGui::InvisibleButton("##page", ImVec2(w, h))) st.currentPage = id;
        const bool hovered = ImGui::IsItemHovered();
        const bool selected = st.currentPage == id;
        if (selected) {
            dl->AddRectFilled(p, ImVec2(p.x + w, p.y + h), ImGui::ColorConvertFloat4ToU32(withAlpha(accent, 0.2f)),
                              style.ChildRounding);
            dl->AddRectFilled(ImVec2(p.x, p.y + 7), ImVec2(p.x + 3, p.y + h - 7),
                              ImGui::ColorConvertFloat4ToU32(withAlpha(accent, 1.0f)), style.FrameRounding * 0.5f);
        } else if (hovered) {
            dl->AddRectFilled(p, ImVec2(p.x + w, p.y + h),
                              ImGui::ColorConvertFloat4ToU32(withAlpha(style.Colors[ImGuiCol_FrameBgHovered], 0.6f)),
                              style.ChildRounding);
        }
        const std::string icon = glyph(page.icon);
        const ImVec2 iconSize = ImGui::CalcTextSize(icon.c_str());
        const ImVec2 labelSize = ImGui::CalcTextSize(page.label);
        dl->AddText(ImVec2(p.x + 12 + (20 - iconSize.x) * 0.5f, p.y + (h - iconSize.y) * 0.5f),
                    ImGui::ColorConvertFloat4ToU32(selected ? withAlpha(accent, 1.0f)
                                                            : ensureTextContrast(muted, 4.5f)),
                    icon.c_str());
        dl->AddText(ImVec2(p.x + 42, p.y + (h - labelSize.y) * 0.5f), ImGui::GetColorU32(ImGuiCol_Text), page.label);
        ImGui::PopID();
        ImGui::Dummy(ImVec2(0, 1));
    }
    ImGui::PopStyleVar();
    if (visible.empty()) {
        ImGui::PushTextWrapPos(0.0f);
        ImGui::TextColored(muted, "%s", prefs::noMatchText(st.searchText).c_str());
        ImGui::PopTextWrapPos();
    }
}

void drawSidebar(prefs::PreferencesState& st, float height) {
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(14, 16));
    ImGui::PushStyleColor(ImGuiCol_ChildBg, shadeWindowBg(-0.015f));
    ImGui::BeginChild("##PrefSidebar", ImVec2(236, height), false,
                      ImGuiWindowFlags_AlwaysUseWindowPadding | ImGuiWindowFlags_NoNavInputs |
                          ImGuiWindowFlags_NoScrollbar);
    ImGui::SetWindowFontScale(1.15f);
    ImGui::TextUnformatted("Settings");
    ImGui::SetWindowFontScale(1.0f);
    ImGui::Dummy(ImVec2(0, 4));

    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%s", st.searchText.c_str());
    ImGui::SetNextItemWidth(-FLT_MIN);
    if (g_focusSearch) {
        ImGui::SetKeyboardFocusHere();
        g_focusSearch = false;
    }
    const std::string hint = glyph(0xF002) + "  Search settings";
    const bool enter = ImGui::InputTextWithHint("##prefSearch", hint.c_str(), buffer, sizeof buffer,
                                                ImGuiInputTextFlags_EnterReturnsTrue);
    const bool searchActive = ImGui::IsItemActive();
    st.searchText = buffer;
    ImGui::Dummy(ImVec2(0, 6));

    const std::vector<int> visible = prefs::visiblePages(st.searchText);
    if (enter && !visible.empty()) st.currentPage = visible.front();
    drawPageList(st, visible);

    if (ImGui::IsWindowFocused(ImGuiFocusedFlags_ChildWindows) && (searchActive || !ImGui::IsAnyItemActive())) {
        if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_DownArrow), true))
            st.currentPage = prefs::stepSelection(visible, st.currentPage, +1);
        if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_UpArrow), true))
            st.currentPage = prefs::stepSelection(visible, st.currentPage, -1);
    }

    const ImVec2 wp = ImGui::GetWindowPos(), ws = ImGui::GetWindowSize();
    ImGui::GetWindowDrawList()->AddLine(ImVec2(wp.x + ws.x - 0.5f, wp.y), ImVec2(wp.x + ws.x - 0.5f, wp.y + ws.y),
                                        subtleLineColor());
    ImGui::EndChild();
    ImGui::PopStyleColor();
    ImGui::PopStyleVar();
}

void drawKeyboardPage(GUIManager& gui) {
    const ImGuiStyle& style = ImGui::GetStyle();
    const ImVec4 accent = style.Colors[ImGuiCol_CheckMark];
    ImGui::PushStyleColor(ImGuiCol_Button, style.Colors[ImGuiCol_FrameBg]);
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, withAlpha(accent, 0.35f));
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, withAlpha(accent, 0.55f));
    ImGui::PushStyleColor(ImGuiCol_TableHeaderBg, shadeWindowBg(0.05f));
    ImVec4 line = style.Colors[ImGuiCol_Text];
    line.w = 0.08f;
    ImGui::PushStyleColor(ImGuiCol_TableBorderStrong, line);
    ImGui::PushStyleColor(ImGuiCol_TableBorderLight, line);
    ImGui::PushStyleColor(ImGuiCol_TableRowBgAlt, shadeWindowBg(0.02f));
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(10, 5));
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, std::max(4.0f, style.FrameRounding));
    drawKeyMappings(gui);
    ImGui::PopStyleVar(2);
    ImGui::PopStyleColor(7);
}

void drawPage(GUIManager& gui, prefs::PreferencesState& st) {
    switch (st.currentPage) {
    case prefs::PageGeneral: drawGeneralPage(gui); break;
    case prefs::PageAppearance: drawAppearancePage(); break;
    case prefs::PageWorkspace: drawWorkspacePage(gui); break;
    case prefs::PageGridSnap: drawGridSnapPage(); break;
    case prefs::PageEditing: drawEditingPage(); break;
    case prefs::PageKeyboardShortcuts: drawKeyboardPage(gui); break;
    case prefs::PageSimulation: drawSimulationPage(); break;
    case prefs::PageLibraries: drawLibrariesPage(gui); break;
    case prefs::PageViewer3D: draw3dViewerPage(); break;
    case prefs::PageAiAssistant:
        if (!st.aiPageVisited) {
            st.aiKeyBuffer = UserConfig::instance().key;
            st.aiPageVisited = true;
        }
        drawAiProviderSettings(st.aiKeyBuffer);
        break;
    case prefs::PagePartSources: drawPartSourcesSettings(); break;
    case prefs::PageUpdates: drawUpdatesPage(gui); break;
    default: break;
    }
}

} // namespace

void openPreferences() {
    prefs::PreferencesState& st = prefs::preferencesState();
    if (!st.open) g_focusSearch = true;
    prefs::openPreferences(st, UserConfig::instance(), View3D::sharedAppearance());
}

void openPreferencesOnAiPage() {
    openPreferences();
    prefs::preferencesState().currentPage = prefs::PageAiAssistant;
}

void openPreferencesAt(const std::string& text) {
    prefs::PreferencesState& st = prefs::preferencesState();
    if (!st.open) g_focusSearch = true;
    prefs::openPreferencesAt(st, UserConfig::instance(), View3D::sharedAppearance(), text);
}

bool preferencesOpen() { return prefs::preferencesState().open; }

void applyViewportsSetting(bool on) {
    g_detachableWanted = detachableWindowsWantedFor(std::getenv("DV_SINGLE_VIEWPORT"), on);
}

void drawPreferencesWindow(GUIManager& gui) {
    prefs::PreferencesState& st = prefs::preferencesState();
    if (!st.open) return;
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    const float W = vp->WorkSize.x, H = vp->WorkSize.y;
    const ImVec2 maxSize(std::max(W - 40.0f, 480.0f), std::max(H - 40.0f, 360.0f));
    const ImVec2 appearSize(std::min(maxSize.x, 1040.0f), std::min(maxSize.y, 700.0f));
    const ImVec2 minSize(std::min(maxSize.x, 780.0f), std::min(maxSize.y, 520.0f));
    ImGui::SetNextWindowSizeConstraints(minSize, maxSize);
    ImGui::SetNextWindowSize(appearSize, ImGuiCond_Appearing);
    ImGui::SetNextWindowPos(ImVec2(vp->WorkPos.x + W * 0.5f, vp->WorkPos.y + H * 0.5f), ImGuiCond_Appearing,
                            ImVec2(0.5f, 0.5f));
    if (st.focusRequested) {
        ImGui::SetNextWindowFocus();
        st.focusRequested = false;
    }

    const ImGuiStyle& style = ImGui::GetStyle();
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, style.PopupRounding);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 1.0f);
    ImGui::PushStyleColor(ImGuiCol_Border, withAlpha(style.Colors[ImGuiCol_Text], 0.18f));
    bool windowOpen = true;
    const std::string title = glyph(0xF013) + " Preferences###Preferences";
    const bool visible =
        ImGui::Begin(title.c_str(), &windowOpen,
                     ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoScrollbar |
                         ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NoCollapse);
    ImGui::PopStyleColor();
    ImGui::PopStyleVar(3);

    prefs::CloseRequest request = prefs::CloseRequest::None;
    if (visible) {
        if (!ImGui::IsMouseDragging(ImGuiMouseButton_Left)) keepWindowInWorkArea();
        const float F = ImGui::GetFrameHeight();
        const float J = F + 28.0f;
        const ImVec2 winPos = ImGui::GetWindowPos(), winSize = ImGui::GetWindowSize();

        drawSidebar(st, -J);
        ImGui::SameLine(0, 0);

        ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(30, 22));
        ImGui::BeginChild("##PrefPage", ImVec2(0, -J), false, ImGuiWindowFlags_AlwaysUseWindowPadding);
        const prefs::PreferencePage& page = prefs::preferencePages()[static_cast<std::size_t>(
            std::clamp(st.currentPage, 0, prefs::kPageCount - 1))];
        const std::string icon = glyph(page.icon);
        drawSectionHeading(icon.c_str(), page.label, page.subtitle[0] ? page.subtitle : nullptr);
        ImGui::PushTextWrapPos(0.0f);
        drawPage(gui, st);
        ImGui::PopTextWrapPos();
        ImGui::EndChild();
        ImGui::PopStyleVar();

        // The close button floats over the page area's top-right corner.
        ImGui::SetCursorPos(ImVec2(winSize.x - 22.0f - F, 12.0f));
        ImGui::BeginChild("##closePrefsOverlay", ImVec2(F, F), false,
                          ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoScrollbar |
                              ImGuiWindowFlags_NoNavInputs);
        ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(0, 0, 0, 0));
        ImGui::PushStyleColor(ImGuiCol_ButtonHovered, style.Colors[ImGuiCol_FrameBgHovered]);
        const std::string close = glyph(0xF00D) + "##closePrefs";
        if (readableButton(close.c_str(), ImVec2(F, F))) request = prefs::CloseRequest::Cancel;
        if (ImGui::IsItemHovered()) ImGui::SetTooltip("Close without saving (Esc)");
        ImGui::PopStyleColor(2);
        ImGui::EndChild();

        // Footer.
        ImDrawList* dl = ImGui::GetWindowDrawList();
        const ImVec2 a(winPos.x, winPos.y + winSize.y - J), b(winPos.x + winSize.x, winPos.y + winSize.y);
        dl->AddRectFilled(a, b, ImGui::ColorConvertFloat4ToU32(shadeWindowBg(-0.015f)), style.ChildRounding,
                          ImDrawFlags_RoundCornersBottom);
        dl->AddLine(a, ImVec2(b.x, a.y), subtleLineColor());
        const float textH = ImGui::GetTextLineHeight();
        ImGui::SetCursorPos(ImVec2(20.0f, winSize.y - J + (J - textH) * 0.5f));
        const std::string note = glyph(0xF05A) + "  Changes preview immediately. Cancel puts them back.";
        ImGui::TextColored(ensureTextContrast(style.Colors[ImGuiCol_TextDisabled], 4.5f), "%s", note.c_str());
        ImGui::SetCursorPos(ImVec2(winSize.x - 220.0f - style.ItemSpacing.x - 20.0f, winSize.y - J + (J - F) * 0.5f));
        if (subtleButton("Cancel", ImVec2(110, 0))) request = prefs::CloseRequest::Cancel;
        ImGui::SameLine();
        if (primaryButton("OK", ImVec2(110, 0))) request = prefs::CloseRequest::Ok;

        if (request == prefs::CloseRequest::None &&
            ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false) &&
            prefs::escapeCancels(ImGui::IsWindowFocused(ImGuiFocusedFlags_RootAndChildWindows),
                                 ImGui::IsAnyItemActive(), st.currentPage))
            request = prefs::CloseRequest::Cancel;
    }
    ImGui::End();

    if (request == prefs::CloseRequest::None && !windowOpen) request = prefs::CloseRequest::PlatformClosed;
    prefs::closePreferences(st, request, UserConfig::instance(), interfaceEffects());
}
