#include "app/ui/MenuWindows.hpp"

#include <imgui.h>

#include "analysis/ui/AnalysisWindows.hpp"
#include "app/HomePaths.hpp"
#include "app/MenuModel.hpp"
#include "app/ui/GUIManager.hpp"
#include "app/ui/MenuActions.hpp"
#include "uikit/ui/PlannedFeatureWindow.hpp"
#include "uikit/ui/ThemeWidgets.hpp"
#include "uikit/ui/ToastsView.hpp"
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

// The results of Update Schematic to PCB, as toasts: a modal opened here was
// closed again at once when the updated board's tab took the focus.
void announceConversionResults(GUIManager& gui) {
    DocumentManager& docs = gui.documents();
    const std::string error = docs.takeConversionError();
    if (!error.empty()) Toasts::push(3, "Update PCB from schematic failed", error);
    const std::string success = docs.takeConversionSuccess();
    if (!success.empty()) Toasts::push(1, "Update PCB from schematic", success);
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
void drawPlannedShellWindows(GUIManager& gui) {
    MenuShellState& s = menuShellState();
    if (gui.showSimulation) {
        std::vector<std::string> details;
        if (const auto doc = gui.documents().activeDocument()) details.push_back("Active design: " + doc->name());
        drawPlannedFeatureWindow("SPICE Simulation###SimulationPanel", &gui.showSimulation,
                                 "Sets up and runs SPICE analyses of the active simulation sheet (operating point, "
                                 "DC sweep, AC, transient, noise) with ngspice, and plots the probed voltages and "
                                 "currents.",
                                 details);
    }
    if (s.autoWireShown)
        drawPlannedFeatureWindow("Auto Wire###AutoWire", &s.autoWireShown,
                                 "Draws the wires of the sheet's nets between the pins they connect, routed around "
                                 "the parts, and leaves the parts where they are.",
                                 {"Sheet: " + s.autoWireSheet});
    // The component library beside no document (a document has its own).
    if (!gui.documents().activeDocument() && gui.showLibraryPanel)
        drawComponentLibraryPanel(&gui.showLibraryPanel, false);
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
    announceConversionResults(gui);
    drawLogoutConfirmation(gui);
    drawBoardToolWindows(gui);
    drawFabricationWindows(gui);
    drawDesignToolWindows(gui);
    drawCreateProjectDialog(gui);
    drawPrintBoardDialog(gui);
    drawPlannedShellWindows(gui);
}
