#include "app/ui/MenusExtra.hpp"

#include <imgui.h>

#include <memory>
#include <string>

#include "app/AboutInfo.hpp"
#include "app/MenuModel.hpp"
#include "core/KeyBindings.hpp"
#include "core/Notifications.hpp"
#include "app/PreferencesModel.hpp"
#include "app/UpdateCheck.hpp"
#include "app/ui/AboutWindow.hpp"
#include "app/ui/FeedbackDialog.hpp"
#include "app/ui/GUIManager.hpp"
#include "app/ui/MainMenuBar.hpp"
#include "app/ui/PreferencesWindow.hpp"
#include "app/ui/StartupFailureDialog.hpp"
#include "uikit/ui/ThemeWidgets.hpp"
#include "documents/Document.hpp"
#include "documents/DocumentManager.hpp"
#include "simulation/SpiceWindowFlags.hpp"

using prefs::glyph;

namespace {

std::string label(unsigned icon, const char* text) { return glyph(icon) + text; }

} // namespace

std::string GUIManager::latestVersion() const { return updates::currentNotice().version; }

bool GUIManager::hasNewerRelease() const { return updates::currentNotice().available; }

void GUIManager::startSimulateBlock() {
    Notifications::instance().push("Simulating a block of a sheet is not available in this build yet.", 2);
}

void drawSimulationMenu(GUIManager& gui) {
    if (!ImGui::BeginMenu(label(0xF201, " Simulation").c_str())) return;
    const std::shared_ptr<Document> active = gui.documents().activeDocument();
    const bool schematic = active && active->documentType() == 1;
    const bool simulation = active && active->isSimulation();

    if (ImGui::MenuItem(label(0xF067, " New Simulation (.simxml)").c_str())) {
        gui.documents().newSimulation();
        gui.showSimulation = true;
    }
    if (ImGui::MenuItem(label(0xF0C5, " Simulate a Block of This Sheet...").c_str(), nullptr, false,
                        schematic && !simulation))
        gui.startSimulateBlock();
    ImGui::Separator();
    // Checked while the panel's window is open; choosing it always leaves it open.
    const std::string run = bindingShortcutText(KeyBindings::instance(), "Simulation: Run");
    if (ImGui::MenuItem(label(0xF04B, " SPICE Simulation Panel").c_str(), run.c_str(), gui.showSimulation))
        gui.showSimulation = true;
    noteMenuItem(label(0xF04B, " SPICE Simulation Panel"));
    ImGui::Separator();
    if (ImGui::MenuItem(label(0xF46C, " Pre-flight Validation Checklist...").c_str(), nullptr, modelsPreflightOpen(),
                        simulation)) {
        gui.showSimulation = true;
        modelsPreflightOpen() = !modelsPreflightOpen();
    }
    if (ImGui::MenuItem(label(0xF2DB, " SPICE Model Editor...").c_str(), nullptr, modelEditorOpen(), simulation)) {
        gui.showSimulation = true;
        modelsPreflightOpen() = true;
        setModelEditorOpen(!modelEditorOpen());
    }
    ImGui::EndMenu();
}

void drawPreferencesMenu(GUIManager& gui) {
    if (ImGui::BeginMenu(label(0xF013, " Preferences").c_str())) {
        const std::string chord = chordText(KeyBindings::instance().binding(keyaction::FileSettings));
        if (ImGui::MenuItem(label(0xF1DE, " Preferences...").c_str(), chord.c_str())) openPreferences();
        if (ImGui::MenuItem(label(0xF54E, " Part Sources (API keys)...").c_str())) openPreferencesAt("Part Sources");
        ImGui::Separator();
        if (ImGui::MenuItem(label(0xF0E2, " Reset to Default Layout").c_str())) gui.resetLayout = true;
        ImGui::EndMenu();
    }
    if (KeyBindings::instance().isPressed(keyaction::FileSettings)) openPreferences();
}

void drawHelpMenu(GUIManager& gui) {
    const updates::Notice notice = updates::currentNotice();
    const ImVec4 orange = ensureTextContrast(ImVec4(1.0f, 0.65f, 0.0f, 1.0f), 4.5f);
    const std::string title =
        notice.available ? label(0xF059, " Help") + " " + glyph(0xF111) : label(0xF059, " Help");
    if (notice.available) ImGui::PushStyleColor(ImGuiCol_Text, orange);
    const bool open = ImGui::BeginMenu(title.c_str());
    if (notice.available) ImGui::PopStyleColor();
    if (!open) return;

    if (notice.available) {
        ImGui::PushStyleColor(ImGuiCol_Text, orange);
        const std::string update = label(0xF0AA, " Update to v") + notice.version + "...";
        if (ImGui::MenuItem(update.c_str())) openUrlWithShell(about::siteUrl("/download"));
        ImGui::PopStyleColor();
        ImGui::Separator();
    }
    if (ImGui::MenuItem(label(0xF02D, " Documentation").c_str())) openUrlWithShell(about::siteUrl("/docs/"));
    ImGui::Separator();
    if (ImGui::MenuItem(label(0xF188, " Report a Bug...").c_str())) gui.openFeedbackDialog(0);
    if (ImGui::MenuItem(label(0xF0EB, " Request a Feature...").c_str())) gui.openFeedbackDialog(1);
    ImGui::Separator();
    if (!notice.available && ImGui::MenuItem(label(0xF019, " Download Latest Version").c_str()))
        openUrlWithShell(about::siteUrl("/download"));
    if (ImGui::MenuItem(label(0xF05A, " About Dravolent EDA").c_str())) aboutWindowFlag() = true;
    ImGui::Separator();
    ImGui::TextDisabled("Version: v%s", about::kVersion);
    ImGui::EndMenu();
}

void drawMenuDialogs(GUIManager& gui) {
    drawPreferencesWindow(gui);
    drawAboutWindow(aboutWindowFlag());
    drawFeedbackDialog();
}
