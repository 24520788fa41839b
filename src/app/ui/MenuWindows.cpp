#include "app/ui/MenuWindows.hpp"

#include <imgui.h>

#include "analysis/ui/AnalysisWindows.hpp"
#include "app/HomePaths.hpp"
#include "app/MenuModel.hpp"
#include "app/ui/GUIManager.hpp"
#include "app/ui/MenuActions.hpp"
#include "uikit/ui/PlannedFeatureWindow.hpp"
#include "uikit/ui/ThemeWidgets.hpp"
#include "blocks/ui/DesignBlocksWindows.hpp"
#include "documents/DocumentManager.hpp"
#include "fabrication/ui/FabricationWindows.hpp"
#include "library/ui/LibraryManagerWindow.hpp"
#include "pcb/PcbDocument.hpp"
#include "pcb/ui/BoardToolWindows.hpp"

namespace {

void centreNextWindow() {
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(ImVec2(vp->WorkPos.x + vp->WorkSize.x * 0.5f, vp->WorkPos.y + vp->WorkSize.y * 0.5f),
                            ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
}

// A centred 120-pixel "OK" that closes the current popup.
void centredOkButton() {
    const float w = 120.0f;
    ImGui::SetCursorPosX((ImGui::GetWindowContentRegionMax().x - w) * 0.5f);
    if (ImGui::Button("OK", ImVec2(w, 0))) ImGui::CloseCurrentPopup();
}

void drawConversionResults(GUIManager& gui) {
    MenuShellState& s = menuShellState();
    DocumentManager& docs = gui.documents();
    std::string error = docs.takeConversionError();
    if (!error.empty()) {
        s.conversionError = std::move(error);
        ImGui::OpenPopup("Conversion Failed");
    }
    std::string success = docs.takeConversionSuccess();
    if (!success.empty()) {
        s.conversionSuccess = std::move(success);
        ImGui::OpenPopup("Conversion Success");
    }

    centreNextWindow();
    ImGui::SetNextWindowSizeConstraints(ImVec2(400, 200), ImVec2(800, 600));
    if (ImGui::BeginPopupModal("Conversion Failed", nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
        ImGui::TextColored(ensureTextContrast(ImVec4(1.0f, 0.4f, 0.4f, 1.0f), 4.5f), "%s",
                           (iconUtf8(0xF06A) + " Conversion Errors:").c_str());
        ImGui::Separator();
        ImGui::BeginChild("ErrorList", ImVec2(ImGui::GetContentRegionAvail().x, 300), true,
                          ImGuiWindowFlags_HorizontalScrollbar);
        ImGui::TextUnformatted(s.conversionError.c_str());
        ImGui::EndChild();
        ImGui::Separator();
        centredOkButton();
        ImGui::EndPopup();
    }

    centreNextWindow();
    if (ImGui::BeginPopupModal("Conversion Success", nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
        ImGui::TextColored(ensureTextContrast(ImVec4(0.4f, 1.0f, 0.4f, 1.0f), 4.5f), "%s",
                           (iconUtf8(0xF058) + " Success").c_str());
        ImGui::Separator();
        ImGui::Dummy(ImVec2(0, 5));
        ImGui::TextUnformatted(s.conversionSuccess.c_str());
        ImGui::Dummy(ImVec2(0, 5));
        ImGui::Separator();
        centredOkButton();
        ImGui::EndPopup();
    }
}

void drawLogoutConfirmation(GUIManager& gui) {
    MenuShellState& s = menuShellState();
    if (!s.logoutConfirmRequested) return;
    if (!ImGui::IsPopupOpen("Confirm Logout")) ImGui::OpenPopup("Confirm Logout");
    centreNextWindow();
    if (ImGui::BeginPopupModal("Confirm Logout", nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
        ImGui::TextUnformatted((iconUtf8(0xF071) + " Sign out of this device?").c_str());
        ImGui::Separator();
        if (ImGui::Button("Sign out", ImVec2(120, 0))) {
            ShellCommands::signOut(gui);
            s.logoutConfirmRequested = false;
            ImGui::CloseCurrentPopup();
        }
        ImGui::SameLine();
        if (ImGui::Button("Cancel", ImVec2(120, 0))) {
            s.logoutConfirmRequested = false;
            ImGui::CloseCurrentPopup();
        }
        ImGui::EndPopup();
    }
}

void drawBoardToolWindows(GUIManager& gui) {
    MenuShellState& s = menuShellState();
    auto board = gui.documents().activePcb<PcbDocument>();
    if (!board || s.viewer3dShown) return;
    if (board->showDesignRules) drawDesignRulesManager(&board->showDesignRules, *board);
    if (board->showImpedanceCalculator) drawImpedanceCalculator(&board->showImpedanceCalculator, *board);
    if (board->showHighSpeedWorkbench) drawHighSpeedWorkbench(&board->showHighSpeedWorkbench, *board);
    if (board->showPowerAnalyzer) drawPowerAnalyzer(&board->showPowerAnalyzer, *board);
    if (board->showZoneManager)
        drawPlannedFeatureWindow("Zone Manager###ZoneManager", &board->showZoneManager,
                                 "The board's copper zones: their nets, layers, priorities and fill settings.",
                                 {"Board: " + board->name()});
}

void drawFabricationWindows(GUIManager& gui) {
    MenuShellState& s = menuShellState();
    DocumentManager& docs = gui.documents();
    stepFabricationGate(s.fabricationGate, docs.activeDocument(), ImGui::GetFrameCount(), s.fabricationOutputShown,
                        *ShellCommands::dfmPanelFlag(gui));
    if (!s.fabricationOutputShown) return;
    const auto doc = docs.activeDocument();
    if (!doc || doc->documentType() != 2) return;
    if (auto board = std::dynamic_pointer_cast<PcbDocument>(doc))
        drawFabricationOutputWindow(&s.fabricationOutputShown, *board);
    else
        s.fabricationOutputShown = false;
}

void drawDesignToolWindows(GUIManager& gui) {
    MenuShellState& s = menuShellState();
    DocumentManager& docs = gui.documents();
    if (s.designVariantsShown) drawDesignVariantsWindow(&s.designVariantsShown, docs);
    if (s.repeatChannelLayoutShown) drawRepeatChannelLayoutWindow(&s.repeatChannelLayoutShown, docs);
    if (s.designBlocksShown) drawDesignBlocksWindow(&s.designBlocksShown, docs);
    if (s.liveChecksShown) drawLiveChecksWindow(&s.liveChecksShown, docs);
}

void drawCreateProjectDialog(GUIManager& gui) {
    MenuShellState& s = menuShellState();
    if (s.createProjectRequest) {
        ImGui::OpenPopup("Create New Project##MainMenu");
        s.createProjectRequest = false;
        s.focusProjectName = true;
    }
    centreNextWindow();
    if (!ImGui::BeginPopupModal("Create New Project##MainMenu", nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return;
    ImGui::Text("Selected Path: %s", abbreviateHomePath(s.newProjectFolder).c_str());
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", s.newProjectFolder.c_str());
    ImGui::Dummy(ImVec2(0, 4));
    ImGui::TextUnformatted("Enter Project Name:");
    if (s.focusProjectName) {
        ImGui::SetKeyboardFocusHere();
        s.focusProjectName = false;
    }
    const bool entered = ImGui::InputText("##PrjName", s.newProjectName.data(), s.newProjectName.size(),
                                          ImGuiInputTextFlags_EnterReturnsTrue);
    if (ImGui::Button("Create", ImVec2(120, 0)) || entered) {
        ShellCommands::createProject(gui, s.newProjectFolder, std::string(s.newProjectName.data()));
        ImGui::CloseCurrentPopup();
    }
    ImGui::SameLine();
    if (ImGui::Button("Cancel", ImVec2(120, 0))) ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
}

void drawPrintBoardDialog(GUIManager& gui) {
    MenuShellState& s = menuShellState();
    if (s.printRequest) {
        s.printRequest = false;
        s.printDialogShown = true;
    }
    if (!s.printDialogShown) return;
    std::vector<std::string> lines;
    if (auto board = gui.documents().activePcb<PcbDocument>()) lines.push_back("Board: " + board->name());
    drawPlannedFeatureWindow("Print PCB to PDF###PrintBoardPdf", &s.printDialogShown,
                             "Prints the chosen board layers 1:1 to PDF pages, mirrored or in black and white, "
                             "with drill holes and the board outline.",
                             lines);
}

// Windows of the shell's own later features and of other subsystems' editors.
void drawPlannedShellWindows() {
    MenuShellState& s = menuShellState();
    if (s.symbolEditorShown)
        drawPlannedFeatureWindow("Symbol Library Editor###SymbolLibraryEditor", &s.symbolEditorShown,
                                 "Draws and edits library symbols: pins, shapes and properties, with AI help for "
                                 "pin tables.");
    if (s.footprintEditorShown)
        drawPlannedFeatureWindow("Footprint Editor###FootprintEditor", &s.footprintEditorShown,
                                 "Draws and edits footprints: pads, silkscreen and courtyard, with footprints from "
                                 "datasheets.");
    if (s.libraryManagerShown) drawLibraryManager(&s.libraryManagerShown);
}

} // namespace

void drawWindowsAfterMenuBar(GUIManager& gui) {
    drawConversionResults(gui);
    drawLogoutConfirmation(gui);
    drawBoardToolWindows(gui);
    drawFabricationWindows(gui);
    drawDesignToolWindows(gui);
    drawCreateProjectDialog(gui);
    drawPrintBoardDialog(gui);
    drawPlannedShellWindows();
}
