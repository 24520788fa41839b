// The rails of hidden panels along the dock space's edges.
#include <imgui.h>
#include <imgui_internal.h>

#include <cstdio>

#include "app/PanelRails.hpp"
#include "app/ui/EditorArea.hpp"
#include "app/ui/GUIManager.hpp"
#include "app/ui/PanelRailsView.hpp"
#include "uikit/ui/ThemeWidgets.hpp"
#include "documents/DocumentManager.hpp"

namespace {

std::vector<RailButton>& railButtons() {
    static std::vector<RailButton> drawn;
    return drawn;
}

PanelRails::Rails& railsPresent() {
    static PanelRails::Rails present;
    return present;
}

void drawRailButtons(const std::vector<PanelRails::Entry>& entries, ImVec2 pos, bool vertical, float width) {
    const float button = width - 8.0f;
    for (const PanelRails::Entry& e : entries) {
        char label[256];
        if (vertical)
            std::snprintf(label, sizeof label, "%s##rail_%s", e.icon.c_str(), e.name.c_str());
        else
            std::snprintf(label, sizeof label, "%s  %s##rail_%s", e.icon.c_str(), e.name.c_str(), e.name.c_str());
        ImGui::SetCursorScreenPos(pos);
        const ImVec2 size = vertical ? ImVec2(button, button) : ImVec2(0.0f, button);
        if (readableButton(label, size) && e.flag) *e.flag = true;
        const ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
        railButtons().push_back({e.name, a.x, a.y, b.x - a.x, b.y - a.y});
        if (ImGui::IsItemHovered() && GImGui->HoveredIdTimer >= 0.10f)  // a short hover delay
            ImGui::SetTooltip("Show %s", e.name.c_str());
        if (vertical)
            pos.y += button + 4.0f;
        else
            pos.x += ImGui::GetItemRectSize().x + 4.0f;
    }
}

} // namespace

const std::vector<RailButton>& lastRailButtons() { return railButtons(); }

float panelRailWidth() { return PanelRails::railWidth(ImGui::GetFrameHeight()); }

Dock::Rect GUIManager::dockSpaceArea() const {
    const ImVec2 pos = ImGui::GetCursorScreenPos();
    const ImVec2 avail = ImGui::GetContentRegionAvail();
    return PanelRails::dockArea({pos.x, pos.y, avail.x, avail.y}, railsPresent(), panelRailWidth());
}

void GUIManager::drawPanelRails() {
    railButtons().clear();
    DocumentManager& dm = documents();
    const std::shared_ptr<Document> active = dm.activeDocument();
    const int kind = active ? active->documentType() : 0;
    const bool board = kind == 2;

    const std::string properties =
        active ? companionWindowName("Properties", "Properties", *active) : std::string("Properties###Properties");
    const std::string layers = active ? companionWindowName("Layers", "Layers", *active) : std::string("Layers");
    const std::string dfm =
        active ? companionWindowName("DFM & DRC Check", "DFM", *active) : std::string("DFM & DRC Check");
    bool* library = active ? &active->showLibrary : &showLibraryPanel;
    bool* props = active ? &active->showProperties : &showPropertiesPanel;
    bool* layersFlag = active ? &active->showLayers : &showLayersPanel;
    bool* dfmFlag = active ? &active->showChecks : &showDfmPanel;

    const std::vector<PanelRails::Entry> side = {
        {"\xEF\x81\xBB", &showProjectStructure, "Project", "Project Structure", true, 0},
        {"\xEF\x80\xAD", library, "Library", board ? "Footprints###Library_Pcb" : "Library###Library_Sch", false, 0},
        {"\xEF\x87\x9E", props, "Properties", properties, false, 0},
        {"\xEE\x80\x80", &showCopilot, "AI Copilot", "AI Copilot Panel", false, 0},
        {"\xEF\x97\xBD", layersFlag, "Layers", layers, false, 2},
        {"\xEF\x91\xAC", dfmFlag, "DFM Check", dfm, false, 2},
    };
    // The board's Zone Manager and Design Rules panels are not part of this
    // build, so the bottom rail has no entries yet.
    std::vector<PanelRails::Entry> bottom;

    const ImGuiViewport* vp = ImGui::GetMainViewport();
    const float workCentre = vp->WorkPos.x + vp->WorkSize.x * 0.5f;
    const PanelRails::Placement placed = PanelRails::place(
        side, bottom, kind,
        [](const std::string& window) -> std::optional<float> {
            const ImGuiWindow* w = ImGui::FindWindowByName(window.c_str());
            if (!w) return std::nullopt;
            return w->Pos.x + w->Size.x * 0.5f;
        },
        workCentre);
    const PanelRails::Rails drawn = PanelRails::drawnRails(placed, railsPresent());
    if (!drawn.left && !drawn.right && !drawn.bottom) return;

    const float width = panelRailWidth();
    const ImVec2 min = vp->WorkPos;
    const ImVec2 max(vp->WorkPos.x + vp->WorkSize.x, vp->WorkPos.y + vp->WorkSize.y);
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const ImGuiStyle& style = ImGui::GetStyle();
    const ImU32 fill = ImGui::GetColorU32(ImGuiCol_MenuBarBg);
    const ImU32 line = ImGui::GetColorU32(ImGuiCol_Border);

    ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(0, 0, 0, 0));
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, style.Colors[ImGuiCol_HeaderHovered]);
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, style.Colors[ImGuiCol_HeaderActive]);
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, 5.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(6.0f, 4.0f));

    const float sideBottom = placed.bottom.empty() ? max.y : max.y - width;
    if (drawn.left) {
        dl->AddRectFilled(min, ImVec2(min.x + width, sideBottom), fill);
        dl->AddLine(ImVec2(min.x + width - 0.5f, min.y), ImVec2(min.x + width - 0.5f, sideBottom), line);
        drawRailButtons(placed.left, ImVec2(min.x + 4.0f, min.y + 6.0f), true, width);
    }
    if (drawn.right) {
        const float x = max.x - width;
        dl->AddRectFilled(ImVec2(x, min.y), ImVec2(max.x, sideBottom), fill);
        dl->AddLine(ImVec2(x + 0.5f, min.y), ImVec2(x + 0.5f, sideBottom), line);
        drawRailButtons(placed.right, ImVec2(x + 4.0f, min.y + 6.0f), true, width);
    }
    if (drawn.bottom) {
        const float x0 = placed.left.empty() ? min.x : min.x + width;
        const float x1 = placed.right.empty() ? max.x : max.x - width;
        const float y = max.y - width;
        dl->AddRectFilled(ImVec2(x0, y), ImVec2(x1, max.y), fill);
        dl->AddLine(ImVec2(x0, y + 0.5f), ImVec2(x1, y + 0.5f), line);
        drawRailButtons(placed.bottom, ImVec2(x0 + 6.0f, y + 4.0f), false, width);
    }
    ImGui::PopStyleVar(2);
    ImGui::PopStyleColor(3);
}

void GUIManager::requestViewArrangement(bool sideBySide) {
    viewsRequest = sideBySide ? 1 : 2;
    viewsRequestFrames = 0;
}
