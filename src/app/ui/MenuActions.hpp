#pragma once
// What the main menu bar and the global shortcuts do: the menu bar's own
// state, the state its enable rules read, and the operations behind every
// entry of the File, Edit, View and Tools menus. The menus and the keyboard
// reach the same operations here. Interface thread only.
#include <array>
#include <memory>
#include <string>

#include "app/MenuModel.hpp"
#include "app/ui/FabricationGate.hpp"

class GUIManager;
class PcbDocument;
class SchematicDocument;

// The menu bar's state for the whole run.
struct MenuShellState {
    // File > New > New Project: the folder chosen, the name typed, and the
    // request to open "Create New Project##MainMenu" on the next frame.
    std::string newProjectFolder;
    std::array<char, 256> newProjectName{};
    bool createProjectRequest = false;
    bool focusProjectName = false;
    // File > Export > Print PCB to PDF: opens the print dialog next frame.
    bool printRequest = false;
    bool printDialogShown = false;
    bool logoutConfirmRequested = false;
    // Tool windows.
    bool gerberViewerShown = false;
    bool viewer3dShown = false;
    bool fabricationOutputShown = false;
    bool designVariantsShown = false;
    bool repeatChannelLayoutShown = false;
    bool designBlocksShown = false;
    bool liveChecksShown = false;
    bool libraryManagerShown = false;
    bool symbolEditorShown = false;
    bool footprintEditorShown = false;
    // Tools > Auto Wire: a job is queued or running; its window is shown.
    bool autoWireRunning = false;
    bool autoWireShown = false;
    std::string autoWireSheet;  // the sheet it was last asked for
    FabricationGate fabricationGate;
};

MenuShellState& menuShellState();
// The 3-D viewer's shown flag, for other code that shows or hides it.
bool* viewer3DOpenFlag();

// The state the menus' rules read, from the shell as it is now. The boards
// of Update Schematic to PCB are read only with `withUpdateTargets` (they may
// need the project file read).
MenuState gatherMenuState(GUIManager& gui, bool withUpdateTargets = false);

// Runs a menu entry's command (`argument` as the entry carries it).
void performMenuCommand(GUIManager& gui, MenuCommand command, const std::string& argument = {});

namespace ShellCommands {

// ---- Panels ----
// The shown flag in force for a panel: 0 Project Structure, 1 Editor Panel,
// 4 AI Copilot Chat (the shell's own); 2 Component Library, 3 Properties
// (the active document's, else the shell's fallback). Null for others.
bool* panelFlag(GUIManager& gui, int panel);
bool* layersPanelFlag(GUIManager& gui);
bool* dfmPanelFlag(GUIManager& gui);
// The board the 3-D view shows (the shell decides which), as a board.
std::shared_ptr<PcbDocument> boardFor3dView(GUIManager& gui);

// ---- Project and file jobs (queued; they run a frame later) ----
void openProjectInBackground(GUIManager& gui, const std::string& projectFile);
void openAssemblyInBackground(GUIManager& gui, const std::string& assemblyFile);
void importKicadInBackground(GUIManager& gui, const std::string& projectFile, const std::string& folder);
void importInBackground(GUIManager& gui, const std::string& path, const std::string& folder);
void createProject(GUIManager& gui, const std::string& folder, const std::string& name);

// ---- File ----
void newProject(GUIManager& gui);
void openFile(GUIManager& gui);
// Where a path chosen in Open File goes (after the dialog).
void openChosenFile(GUIManager& gui, const std::string& chosen);
void openProject(GUIManager& gui);
void openAssembly(GUIManager& gui);
void importKicad(GUIManager& gui);
void importAltium(GUIManager& gui);
void importOutline(GUIManager& gui);
// Saves the active document; posts "Document saved successfully" when it
// was written. Where a file must be chosen (Save As, an untitled document)
// and the documents still use the native save dialog, the file chooser asks
// instead, zenity or, without it, the in-program path prompt, and the
// document is saved when the answer comes (false is returned meanwhile).
bool save(GUIManager& gui, bool saveAs);
void exportSchematicPdf(GUIManager& gui);
void exportProject(GUIManager& gui, const std::string& format);
void closeDocument(GUIManager& gui);
void closeProject(GUIManager& gui);
void closeAssembly(GUIManager& gui);
// Leaving the program: the one place that asks the main window to close.
void exitProgram(GUIManager& gui);

// ---- Edit (the schematic when one is active, else the board) ----
bool undo(GUIManager& gui);
bool redo(GUIManager& gui);
bool cut(GUIManager& gui);
bool copy(GUIManager& gui);
bool paste(GUIManager& gui);
bool deleteSelection(GUIManager& gui);

// ---- Tools ----
// With a schematic active: opens the Auto Wire window (the wiring engine is
// not built in; the window says what it will do) and queues the job below.
void autoWire(GUIManager& gui);
// The Auto Wire job's body: rebuilds the sheet's nets, fills the wiring
// design record from the sheet and runs the wiring routine. Exceptions end
// it quietly; it always clears the running flag.
void runAutoWireJob(const std::shared_ptr<SchematicDocument>& sheet);
void updateSchematicToPcb(GUIManager& gui, const std::string& requestedProject, const std::string& board);

// ---- Account ----
void signOut(GUIManager& gui);

} // namespace ShellCommands
