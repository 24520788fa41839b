// "Page Settings": the sheet of the active schematic (paper, border colour,
// title block, logo), edited in place; OK copies it to the project's other
// sheets (app/PageSettingsModel).
#include <imgui.h>

#include <memory>
#include <optional>
#include <string>

#include "account/UserConfig.hpp"
#include "core/Notifications.hpp"
#include "app/PageSettingsModel.hpp"
#include "app/ui/FileChoice.hpp"
#include "app/ui/GUIManager.hpp"
#include "uikit/ui/PictureTextureCache.hpp"
#include "uikit/ui/ThemeWidgets.hpp"
#include "documents/DocumentManager.hpp"
#include "documents/ProjectManager.hpp"
#include "schematic/SchematicDocument.hpp"
#include "schematic/SchematicTheme.hpp"

namespace {

constexpr const char* kPopup = "Page Settings";

// The sheet-border colour of the schematic canvas's colour set, for a border
// colour of 0 ("follow the theme").
ImVec4 themeBorderColour() { return ImGui::ColorConvertU32ToFloat4(currentSchematicTheme().pageBorder); }

bool textField(const char* label, std::string& value, ImGuiInputTextFlags flags = 0) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%s", value.c_str());
    const bool changed = ImGui::InputText(label, buffer, sizeof buffer, flags);
    if (changed && !(flags & ImGuiInputTextFlags_ReadOnly)) value = buffer;
    return changed;
}

// The sheet's logo picture is made again from its new text.
void resetLogo(const SchematicDocument& sheet) {
    pictureTextures().release(&sheet, PictureTextureCache::kTitleBlockLogoSlot);
}

// The active sheet's setup when the dialog opened, to tell whether it changed.
std::optional<SheetSetup>& setupAtOpening() {
    static std::optional<SheetSetup> setup;
    return setup;
}

void drawForm(SchematicDocument& sheet, FileChoice& logoChoice) {
    SheetSetup& s = sheet.sheetSetup;
    const ImVec4 cyan = ensureTextContrast(ImVec4(0, 1, 1, 1), 4.5f);
    ImGui::TextColored(cyan, "Paper Size & Colors");
    ImGui::Separator();
    int format = std::clamp(static_cast<int>(s.paper_size), 0, 3);
    if (ImGui::Combo("Format", &format, pagesettings::kFormats, 4)) s.paper_size = format;
    if (s.paper_size == 3) {
        float size[2] = {s.custom_width, s.custom_height};
        if (ImGui::InputFloat2("Width / Height", size, "%.3f")) {
            s.custom_width = size[0];
            s.custom_height = size[1];
        }
    }
    ImGui::TextUnformatted("Border Color:");
    ImGui::SameLine();
    ImVec4 border = s.border_color ? ImGui::ColorConvertU32ToFloat4(s.border_color) : themeBorderColour();
    if (ImGui::ColorEdit4("##BorderColor", &border.x, ImGuiColorEditFlags_NoInputs | ImGuiColorEditFlags_NoLabel))
        s.border_color = ImGui::ColorConvertFloat4ToU32(border);
    ImGui::TextUnformatted("Presets:");
    ImGui::SameLine();
    if (ImGui::SmallButton("Theme")) s.border_color = 0;
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("Follow the canvas theme (Preferences > Appearance > Schematic canvas)");
    for (const pagesettings::BorderPreset& p : pagesettings::borderPresets()) {
        ImGui::SameLine();
        if (ImGui::ColorButton(p.name, ImVec4(p.swatch[0], p.swatch[1], p.swatch[2], p.swatch[3])))
            s.border_color = p.value;
    }

    ImGui::Separator();
    ImGui::TextColored(cyan, "Title Block Information");
    ImGui::PushItemWidth(150);
    ImGui::InputFloat("Width", &s.title_width, 1.0f, 10.0f, "%.1f");
    ImGui::InputFloat("Height", &s.title_height, 1.0f, 10.0f, "%.1f");
    ImGui::PopItemWidth();
    textField("Title (Auto)", s.title, ImGuiInputTextFlags_ReadOnly);
    textField("Company", s.company);
    textField("Revision", s.revision);
    textField("Drawn By", s.drawn_by);
    textField("Date", s.date);
    textField("Comment 1", s.comment1);
    textField("Comment 2", s.comment2);
    textField("Comment 3", s.comment3);
    textField("Comment 4", s.comment4);

    ProjectManager& projects = ProjectManager::instance();
    if (!projects.activeKey.empty()) pagesettings::numberSheet(s, sheet.path, projects.activeSchematicFiles());
    ImGui::PushItemWidth(150);
    textField("Sheet No. (Auto)", s.sheet_num, ImGuiInputTextFlags_ReadOnly);
    ImGui::SameLine();
    textField("Total Sheets (Auto)", s.sheet_total, ImGuiInputTextFlags_ReadOnly);
    ImGui::PopItemWidth();

    ImGui::Separator();
    ImGui::TextUnformatted("Logo Image:");
    ImGui::SameLine();
    if (ImGui::Button("Import Logo...", ImVec2(150, 0)))
        logoChoice.ask({PathPrompt::Mode::OpenFile, "Open Logo", UserConfig::instance().lastImportDir,
                        {"*.png", "*.jpg", "*.jpeg", "*.bmp"}, "Image Files"},
                       [](const std::vector<std::string>& paths) {
                           if (paths.empty()) return;
                           auto doc = std::dynamic_pointer_cast<SchematicDocument>(
                               GUIManager::instance().documents().activeDocument());
                           UserConfig::instance().rememberImportDir(paths.front());
                           if (!doc) return;
                           const pagesettings::LogoImport r = pagesettings::importLogo(doc->sheetSetup, paths.front());
                           if (r.ok) resetLogo(*doc);
                           Notifications::instance().push(r.message, r.ok ? 1 : 3);
                       });
    if (!s.logo_base64.empty()) {
        ImGui::SameLine();
        if (ImGui::Button("Clear Logo")) {
            s.logo_base64.clear();
            resetLogo(sheet);
        }
    }
    ImGui::Separator();
    ImGui::Spacing();
}

} // namespace

void GUIManager::drawPageSettings() {
    static FileChoice logoChoice;
    if (!showPageSettings) {
        // Closed by the window's own close button: edits made stay and count.
        if (setupAtOpening()) {
            if (auto sheet = std::dynamic_pointer_cast<SchematicDocument>(documents().activeDocument()))
                pagesettings::markIfChanged(*sheet, *setupAtOpening());
            setupAtOpening().reset();
        }
        return;
    }
    if (!ImGui::IsPopupOpen(kPopup)) ImGui::OpenPopup(kPopup);
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(ImVec2(vp->WorkPos.x + vp->WorkSize.x * 0.5f, vp->WorkPos.y + vp->WorkSize.y * 0.5f),
                            ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowSize(ImVec2(500, 650), ImGuiCond_FirstUseEver);
    if (!ImGui::BeginPopupModal(kPopup, &showPageSettings)) return;

    auto sheet = std::dynamic_pointer_cast<SchematicDocument>(documents().activeDocument());
    if (sheet) {
        if (!setupAtOpening()) setupAtOpening() = sheet->sheetSetup;
        drawForm(*sheet, logoChoice);
    } else {
        ImGui::TextColored(ensureTextContrast(ImVec4(1, 0, 0, 1), 4.5f), "No Active Schematic Document!");
    }
    logoChoice.draw();

    bool close = false;
    if (ImGui::Button("OK", ImVec2(120, 0))) {
        close = true;
        if (sheet) {
            if (setupAtOpening()) pagesettings::markIfChanged(*sheet, *setupAtOpening());
            ProjectManager& projects = ProjectManager::instance();
            const bool projectOpen = !projects.activeKey.empty();
            const pagesettings::ApplyResult r = pagesettings::applyToProject(
                *sheet, documents().documents, projectOpen ? projects.activeSchematicFiles() : std::vector<std::string>{},
                projectOpen);
            for (const SchematicDocument* changed : r.logoChanged) resetLogo(*changed);
            Notifications::instance().push(r.message, r.level);
        }
    }
    ImGui::SameLine();
    if (ImGui::Button("Cancel", ImVec2(120, 0))) {
        close = true;
        // The edits already made to the sheet stay; they are saved with it.
        if (sheet && setupAtOpening()) pagesettings::markIfChanged(*sheet, *setupAtOpening());
    }
    if (close) {
        showPageSettings = false;
        setupAtOpening().reset();
        ImGui::CloseCurrentPopup();
    }
    ImGui::EndPopup();
}
