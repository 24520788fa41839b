#include "app/ui/MenuActions.hpp"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <system_error>

#include "account/UserConfig.hpp"
#include "uikit/ui/ToastsView.hpp"
#include "app/HomePaths.hpp"
#include "core/Notifications.hpp"
#include "app/PerfMonitor.hpp"
#include "app/SheetProjects.hpp"
#include "uikit/ui/FileChooser.hpp"
#include "app/ui/GUIManager.hpp"
#include "uikit/ui/PlannedFeatureWindow.hpp"
#include "blocks/ui/DesignBlocksWindows.hpp"
#include "commands/update/UpdatePcbFromSchematic.hpp"
#include "documents/DocumentManager.hpp"
#include "documents/ProjectManager.hpp"
#include "documents/ProjectOpening.hpp"
#include "fabrication/SchematicPdfExport.hpp"
#include "fabrication/ui/FabricationWindows.hpp"
#include "mechanical/OpenAssembly.hpp"
#include "pcb/PcbDocument.hpp"
#include "pcb/OutlineImportRequest.hpp"
#include "commands/canvas/ClipboardOperations.hpp"
#include "schematic/SchematicDocument.hpp"
#include "schematic/SchematicWiring.hpp"

namespace fs = std::filesystem;

MenuShellState& menuShellState() {
    static MenuShellState state;
    return state;
}

bool* viewer3DOpenFlag() { return &menuShellState().viewer3dShown; }

namespace ShellCommands {

namespace {

std::string fileNameOf(const std::string& path) { return fs::path(path).filename().string(); }

std::string parentFolderOf(const std::string& path) { return fs::path(path).parent_path().string(); }

std::shared_ptr<SchematicDocument> activeSchematic(GUIManager& gui) {
    auto doc = gui.documents().activeDocument();
    if (!doc || doc->documentType() != 1) return {};
    return std::dynamic_pointer_cast<SchematicDocument>(doc);
}

std::shared_ptr<PcbDocument> activeBoard(GUIManager& gui) { return gui.documents().activePcb<PcbDocument>(); }

FileChooser::Request openRequest(const char* title, const std::string& start, std::vector<std::string> patterns,
                                 const char* description, int slot) {
    FileChooser::Request r;
    r.kind = FileChooser::Kind::OpenFile;
    r.title = title;
    r.start = start;
    r.patterns = std::move(patterns);
    r.description = description;
    r.slot = slot;
    return r;
}

} // namespace

// ---- Panels ----

bool* panelFlag(GUIManager& gui, int panel) {
    const auto doc = gui.documents().activeDocument();
    switch (panel) {
    case 0: return &gui.showProjectStructure;
    case 1: return &gui.showEditor;
    case 2: return doc ? &doc->showLibrary : &gui.showLibraryPanel;
    case 3: return doc ? &doc->showProperties : &gui.showPropertiesPanel;
    case 4: return &gui.showCopilot;
    default: return nullptr;
    }
}

bool* layersPanelFlag(GUIManager& gui) {
    const auto doc = gui.documents().activeDocument();
    return doc ? &doc->showLayers : &gui.showLayersPanel;
}

bool* dfmPanelFlag(GUIManager& gui) {
    const auto doc = gui.documents().activeDocument();
    return doc ? &doc->showChecks : &gui.showDfmPanel;
}

std::shared_ptr<PcbDocument> boardFor3dView(GUIManager& gui) {
    return std::dynamic_pointer_cast<PcbDocument>(gui.boardFor3dView());
}

// ---- Project and file jobs ----

void openProjectInBackground(GUIManager& gui, const std::string& projectFile) {
    gui.openProjectInBackground(projectFile);
}

void openAssemblyInBackground(GUIManager& gui, const std::string& assemblyFile) {
    gui.openAssemblyInBackground(assemblyFile);
}

void importKicadInBackground(GUIManager& gui, const std::string& projectFile, const std::string&) {
    gui.queueBackgroundJob("Importing " + fileNameOf(projectFile), [projectFile] {
        Notifications::instance().push(
            "Failed to import KiCad project: the KiCad importer is not built into this version yet (" +
                fileNameOf(projectFile) + ")",
            3);
    });
}

void importInBackground(GUIManager& gui, const std::string& path, const std::string&) {
    gui.queueBackgroundJob("Importing " + fileNameOf(path), [path] {
        Toasts::push(3, "Altium import failed",
                     fileNameOf(path) + ": the Altium importer is not built into this version yet.");
    });
}

void createProject(GUIManager& gui, const std::string& folder, const std::string& name) {
    std::error_code ec;
    fs::create_directories(fs::path(folder), ec);
    const ProjectOpening::NewProject made = ProjectOpening::createNewProject(folder, name);
    if (made.created) openProjectInBackground(gui, made.projectFile);
}

// ---- File ----

void newProject(GUIManager&) {
    FileChooser::Request r;
    r.kind = FileChooser::Kind::SelectFolder;
    r.title = "Select Folder for New Project";
    r.slot = FileChooser::SlotProject;
    FileChooser::ask(r, [](const std::vector<std::string>& paths) {
        if (paths.empty()) return;
        MenuShellState& s = menuShellState();
        s.newProjectFolder = paths.front();
        s.createProjectRequest = true;
        s.newProjectName.fill('\0');
    });
}

void openChosenFile(GUIManager& gui, const std::string& chosen) {
    if (chosen.empty()) return;
    std::error_code ec;
    fs::path absolute = fs::absolute(fs::path(chosen), ec);
    const std::string text = ec ? chosen : absolute.string();
    UserConfig::instance().rememberOpenDir(text);
    switch (routeForOpenedFile(text)) {
    case OpenedFileRoute::Project: openProjectInBackground(gui, text); return;
    case OpenedFileRoute::Assembly: openAssemblyInBackground(gui, text); return;
    case OpenedFileRoute::Document: break;
    }
    gui.documents().queueOpen(chosen);
    ProjectManager::instance().addStandaloneFile(text);
    UserConfig::instance().save();
    Notifications::instance().push("Opening file: " + fileNameOf(chosen), 0);
}

void openFile(GUIManager& gui) {
    FileChooser::ask(openRequest("Open File", UserConfig::instance().lastOpenDir,
                                 {"*.schxml", "*.pcbxml", "*.simxml", "*.prjxml", "*.asmxml"}, "Design Files",
                                 FileChooser::SlotOpen),
                     [&gui](const std::vector<std::string>& paths) {
                         if (!paths.empty()) openChosenFile(gui, paths.front());
                     });
}

void openProject(GUIManager& gui) {
    FileChooser::ask(openRequest("Open Project File", UserConfig::instance().lastProjectDir, {"*.prjxml"},
                                 "Project Files (*.prjxml)", FileChooser::SlotProject),
                     [&gui](const std::vector<std::string>& paths) {
                         if (paths.empty()) return;
                         UserConfig::instance().rememberProjectDir(paths.front());
                         openProjectInBackground(gui, paths.front());
                     });
}

void openAssembly(GUIManager& gui) {
    FileChooser::ask(openRequest("Open Assembly", UserConfig::instance().lastProjectDir, {"*.asmxml"},
                                 "Dravolent assembly (*.asmxml)", FileChooser::SlotProject),
                     [&gui](const std::vector<std::string>& paths) {
                         if (!paths.empty()) openAssemblyInBackground(gui, paths.front());
                     });
}

void importKicad(GUIManager& gui) {
    FileChooser::ask(openRequest("Select KiCad Project", UserConfig::instance().lastImportDir,
                                 {"*.kicad_pro", "*.pro"}, "KiCad Files", FileChooser::SlotImport),
                     [&gui](const std::vector<std::string>& paths) {
                         if (paths.empty()) return;
                         UserConfig::instance().rememberImportDir(paths.front());
                         importKicadInBackground(gui, paths.front(), parentFolderOf(paths.front()));
                     });
}

void importAltium(GUIManager& gui) {
    FileChooser::ask(openRequest("Select Altium Project or Document", UserConfig::instance().lastImportDir,
                                 {"*.PrjPcb", "*.PRJPCB", "*.prjpcb", "*.SchDoc", "*.SCHDOC", "*.schdoc", "*.PcbDoc",
                                  "*.PCBDOC", "*.pcbdoc", "*.SchLib", "*.PcbLib", "*.IntLib", "*.zip", "*.CMPcbDoc",
                                  "*.CMSchDoc"},
                                 "Altium Files", FileChooser::SlotImport),
                     [&gui](const std::vector<std::string>& paths) {
                         if (paths.empty()) return;
                         UserConfig::instance().rememberImportDir(paths.front());
                         importInBackground(gui, paths.front(), parentFolderOf(paths.front()));
                     });
}

void importOutline(GUIManager&) {
    const UserConfig& config = UserConfig::instance();
    const std::string start = !config.lastImportDir.empty() ? config.lastImportDir : config.lastSaveDir;
    FileChooser::ask(openRequest("Import CAD File (SVG/DXF)", start, {"*.svg", "*.dxf"}, "CAD Files",
                                 FileChooser::SlotImport),
                     [](const std::vector<std::string>& paths) {
                         if (paths.empty()) return;
                         UserConfig::instance().rememberImportDir(parentFolderOf(paths.front()));
                         setPendingOutlineImport(paths.front());
                     });
}

bool save(GUIManager& gui, bool saveAs) {
    DocumentManager& docs = gui.documents();
    const std::shared_ptr<Document> doc = docs.activeDocument();
    if (!doc) return false;
    if (docs.saveNeedsDialog(saveAs) && docs.usesNativeSaveDialog()) {
        // The file chooser asks as Open File does: zenity on a worker thread,
        // or the in-program path prompt where no native dialog can be shown.
        const DocumentManager::SaveDialogRequest asked = docs.saveDialogRequest(saveAs);
        FileChooser::Request r;
        r.kind = FileChooser::Kind::SaveFile;
        r.title = asked.title;
        r.start = asked.defaultPath;
        if (!asked.pattern.empty()) r.patterns = {asked.pattern};
        r.description = asked.filterDescription;
        r.slot = FileChooser::SlotSave;
        std::weak_ptr<Document> asking = doc;
        FileChooser::ask(r, [&gui, asking](const std::vector<std::string>& paths) {
            const std::shared_ptr<Document> target = asking.lock();
            if (paths.empty() || !target) return;
            if (gui.documents().saveDocumentAs(target, paths.front()))
                Notifications::instance().push("Document saved successfully", 1);
        });
        return false;
    }
    if (!docs.saveActive(saveAs)) return false;
    Notifications::instance().push("Document saved successfully", 1);
    return true;
}

void exportSchematicPdf(GUIManager& gui) {
    const auto active = activeSchematic(gui);
    if (!active) return;
    const UserConfig& config = UserConfig::instance();
    FileChooser::Request r;
    r.kind = FileChooser::Kind::SaveFile;
    r.title = "Export PDF";
    r.start = config.lastExportDir.empty() ? std::string("schematic.pdf")
                                           : (fs::path(config.lastExportDir) / "schematic.pdf").string();
    r.patterns = {"*.pdf"};
    r.description = "PDF Files";
    r.slot = FileChooser::SlotExport;
    std::weak_ptr<SchematicDocument> weakActive = active;
    FileChooser::ask(r, [&gui, weakActive](const std::vector<std::string>& paths) {
        const auto first = weakActive.lock();
        if (paths.empty() || !first) return;
        UserConfig::instance().rememberExportDir(paths.front());
        std::vector<std::shared_ptr<SchematicDocument>> sheets{first};
        if (!first->isSimulation())
            for (const auto& doc : gui.documents().documents) {
                if (!doc || doc == first || doc->documentType() != 1 || doc->isSimulation()) continue;
                if (auto sheet = std::dynamic_pointer_cast<SchematicDocument>(doc)) sheets.push_back(sheet);
            }
        const SchematicPdfResult result = exportSchematicPdf(sheets, paths.front());
        if (result.ok) {
            Toasts::push(0, "PDF exported", "Schematic saved to:\n" + paths.front());
        } else {
            std::fprintf(stderr, "[Error] Failed to export PDF.\n");
            Toasts::push(3, "Export Error",
                         "Failed to generate PDF file.\n" +
                             (result.message.empty() ? std::string("Please check logic or file permissions.")
                                                     : result.message));
        }
    });
}

void exportProject(GUIManager&, const std::string& format) {
    const char* what = format == "kicad" ? "KiCad project export" : format == "altium" ? "Altium project export"
                                                                                         : "EasyEDA project export";
    announceFeatureNotBuilt(what, "Writes the open project into a folder in that program's format.");
}

void closeDocument(GUIManager& gui) { gui.closeActiveDocument(); }

void closeProject(GUIManager& gui) { gui.closeProject(); }

void closeAssembly(GUIManager& gui) { gui.closeAssembly(); }

void exitProgram(GUIManager& gui) { gui.requestQuit(); }

// ---- Edit ----

bool undo(GUIManager& gui) {
    if (auto sheet = activeSchematic(gui)) {
        if (!sheet->history.canUndo()) return false;
        sheet->history.undo();
        sheet->refreshPending = true;
        return true;
    }
    if (auto board = activeBoard(gui)) return board->undo();
    return false;
}

bool redo(GUIManager& gui) {
    if (auto sheet = activeSchematic(gui)) {
        if (!sheet->history.canRedo()) return false;
        sheet->history.redo();
        sheet->refreshPending = true;
        return true;
    }
    if (auto board = activeBoard(gui)) return board->redo();
    return false;
}

bool cut(GUIManager& gui) {
    auto sheet = activeSchematic(gui);
    return sheet && ::cutSelection(*sheet);
}

bool copy(GUIManager& gui) {
    auto sheet = activeSchematic(gui);
    return sheet && ::copySelection(*sheet);
}

bool paste(GUIManager& gui) {
    auto sheet = activeSchematic(gui);
    return sheet && ::paste(*sheet);
}

bool deleteSelection(GUIManager& gui) {
    auto sheet = activeSchematic(gui);
    return sheet && ::deleteSelection(*sheet);
}

// ---- Tools ----

void runAutoWireJob(const std::shared_ptr<SchematicDocument>& sheet) {
    try {
        if (sheet) {
            sheet->rebuildNets();
            WiringDesign& design = wiringDesignRecord();
            design.projectName = "Active Schematic";
            design.description = "Local routing";
            design.components.clear();
            design.nets.clear();
            for (const PlacedComponent& c : sheet->sheet.components) {
                ComponentItem item;
                item.id = c.id;
                item.name = c.name;
                item.type = c.type;
                item.value = c.value;
                item.package = c.footprint;
                item.pool_symbol_name = c.sourceSymbol;
                item.pool_file = c.sourceFolderPath;
                item.pin_count = static_cast<int32_t>(c.pins.size());
                item.notes = c.comment;
                item.fillEditBuffers();
                design.components.push_back(std::move(item));
            }
            for (const auto& [name, net] : sheet->nets.nets) {
                WiringNet n;
                n.name = name;
                for (const SchematicPinRef& pin : net.pins) n.members.push_back(pin.reference + ":" + pin.pin);
                n.note = "Connected";
                design.nets.push_back(std::move(n));
            }
            routeSchematicWiring(design, {}, wiringLock(), wiringInProgress());
        }
    } catch (...) {
        // A failed wiring run leaves the sheet as it was; the status line goes.
    }
    menuShellState().autoWireRunning = false;
}

void autoWire(GUIManager& gui) {
    MenuShellState& s = menuShellState();
    if (s.autoWireRunning) return;
    auto sheet = activeSchematic(gui);
    if (!sheet) return;
    // The wiring engine is not built in: its window says what it will do,
    // and the job reads the sheet's nets for it.
    s.autoWireShown = true;
    s.autoWireSheet = sheet->name();
    s.autoWireRunning = true;
    gui.queueBackgroundJob("Auto Wire...", [sheet] { runAutoWireJob(sheet); });
}

void updateSchematicToPcb(GUIManager& gui, const std::string& requestedProject, const std::string& board) {
    std::string project = requestedProject.empty() ? gui.openProjectPath() : requestedProject;
    const auto doc = gui.documents().activeDocument();
    const std::string sheetPath = doc ? expandHomeTilde(doc->path) : std::string();
    if (project.empty() && !sheetPath.empty()) project = firstProjectFileIn(parentFolderOf(sheetPath));
    if (!project.empty() && project != gui.openProjectPath()) openProjectInBackground(gui, project);
    std::error_code ec;
    const bool projectExists =
        project.size() > 7 && project.compare(project.size() - 7, 7, ".prjxml") == 0 &&
        fs::exists(fs::path(expandHomeTilde(project)), ec);
    if (projectExists && !sheetPath.empty() && sheetInsideProject(sheetPath, project)) {
        updatePcbFromSchematic(gui.documents(), board);
        return;
    }
    gui.documents().saveActive(false);
    Toasts::push(2, "Project Required",
                 "Cannot convert a standalone Schematic to PCB.\nPlease create or open a Project (.prjxml) first to "
                 "manage connectivity and libraries.");
}

// ---- Account ----

void signOut(GUIManager& gui) { gui.signOut(); }

} // namespace ShellCommands

MenuState gatherMenuState(GUIManager& gui, bool withUpdateTargets) {
    using namespace ShellCommands;
    MenuState s;
    MenuShellState& shell = menuShellState();
    DocumentManager& docs = gui.documents();
    const auto doc = docs.activeDocument();
    s.documentActive = doc != nullptr;
    s.schematicActive = doc && doc->documentType() == 1;
    s.pcbActive = doc && doc->documentType() == 2;
    s.simulationActive = doc && doc->isSimulation();
    s.openDocuments = static_cast<int>(docs.documents.size());
    s.assemblyOpen = OpenAssembly::instance().isOpen();
    s.projectOpen = !gui.openProjectPath().empty();
    if (s.schematicActive || s.pcbActive) {
        if (CommandHistory* history = doc->commandHistory()) {
            s.undoAvailable = history->canUndo();
            s.redoAvailable = history->canRedo();
        }
    }
    s.autoWireRunning = shell.autoWireRunning;
    s.boardFor3dView = boardFor3dView(gui) != nullptr;
    if (withUpdateTargets) {
        ProjectManager& projects = ProjectManager::instance();
        s.updateBoards =
            updateTargets(doc ? doc->path : std::string(), projects.openOrder, gui.openProjectPath(),
                          projects.activePcbFiles())
                .boards;
    }
    s.projectStructureShown = *panelFlag(gui, 0);
    s.editorPanelShown = *panelFlag(gui, 1);
    s.componentLibraryShown = *panelFlag(gui, 2);
    s.propertiesShown = *panelFlag(gui, 3);
    s.copilotShown = *panelFlag(gui, 4);
    s.libraryManagerShown = shell.libraryManagerShown;
    s.layersShown = *layersPanelFlag(gui);
    if (const auto board = activeBoard(gui)) {
        s.zoneManagerShown = board->showZoneManager;
        s.designRulesShown = board->showDesignRules;
        s.highSpeedWorkbenchShown = board->showHighSpeedWorkbench;
        s.powerAnalyzerShown = board->showPowerAnalyzer;
    }
    s.liveChecksShown = shell.liveChecksShown;
    s.viewer3dShown = shell.viewer3dShown;
    s.assemblyViewShown = gui.assemblyViewOpen;
    s.performanceShown = *performanceWindowFlag();
    s.designVariantsShown = shell.designVariantsShown;
    s.repeatChannelLayoutShown = shell.repeatChannelLayoutShown;
    s.designBlocksShown = shell.designBlocksShown;
    return s;
}

void performMenuCommand(GUIManager& gui, MenuCommand command, const std::string& argument) {
    using namespace ShellCommands;
    MenuShellState& s = menuShellState();
    auto flip = [](bool* flag) {
        if (flag) *flag = !*flag;
    };
    auto flipBoard = [&gui](bool PcbDocument::*flag) {
        if (auto board = gui.documents().activePcb<PcbDocument>()) (*board).*flag = !((*board).*flag);
    };
    switch (command) {
    case MenuCommand::None: break;
    case MenuCommand::NewProject: newProject(gui); break;
    case MenuCommand::NewAssembly: gui.newAssembly(); break;
    case MenuCommand::NewSchematic: gui.documents().newSchematic(); break;
    case MenuCommand::NewPcb: gui.documents().newPcb(); break;
    case MenuCommand::NewSimulation: gui.documents().newSimulation(); break;
    case MenuCommand::OpenFile: openFile(gui); break;
    case MenuCommand::OpenProject: openProject(gui); break;
    case MenuCommand::OpenAssembly: openAssembly(gui); break;
    case MenuCommand::ImportKicad: importKicad(gui); break;
    case MenuCommand::ImportAltium: importAltium(gui); break;
    case MenuCommand::ImportOutline: importOutline(gui); break;
    case MenuCommand::Save: save(gui, false); break;
    case MenuCommand::SaveAs: save(gui, true); break;
    case MenuCommand::ExportSchematicPdf: exportSchematicPdf(gui); break;
    case MenuCommand::PrintPcbPdf: s.printRequest = true; break;
    case MenuCommand::FabricationOutputs:
    case MenuCommand::FabricationOutput:
        requestFabricationOutputs(s.fabricationGate, gui.documents().activeDocument());
        break;
    case MenuCommand::ExportKicad: exportProject(gui, "kicad"); break;
    case MenuCommand::ExportAltium: exportProject(gui, "altium"); break;
    case MenuCommand::ExportEasyEda: exportProject(gui, "easyeda"); break;
    case MenuCommand::PageSettings: gui.showPageSettings = true; break;
    case MenuCommand::CloseDocument: closeDocument(gui); break;
    case MenuCommand::CloseProject: closeProject(gui); break;
    case MenuCommand::CloseAssembly: closeAssembly(gui); break;
    case MenuCommand::Exit: exitProgram(gui); break;
    case MenuCommand::Undo: undo(gui); break;
    case MenuCommand::Redo: redo(gui); break;
    case MenuCommand::Cut: cut(gui); break;
    case MenuCommand::Copy: copy(gui); break;
    case MenuCommand::Paste: paste(gui); break;
    case MenuCommand::Delete: deleteSelection(gui); break;
    case MenuCommand::ToggleProjectStructure: flip(panelFlag(gui, 0)); break;
    case MenuCommand::ToggleEditorPanel: flip(panelFlag(gui, 1)); break;
    case MenuCommand::ToggleComponentLibrary: flip(panelFlag(gui, 2)); break;
    case MenuCommand::ToggleProperties: flip(panelFlag(gui, 3)); break;
    case MenuCommand::ToggleCopilot: flip(panelFlag(gui, 4)); break;
    case MenuCommand::ToggleLibraryManager: flip(&s.libraryManagerShown); break;
    case MenuCommand::ToggleLayers: flip(layersPanelFlag(gui)); break;
    case MenuCommand::ToggleZoneManager: flipBoard(&PcbDocument::showZoneManager); break;
    case MenuCommand::ToggleDesignRules: flipBoard(&PcbDocument::showDesignRules); break;
    case MenuCommand::ToggleHighSpeedWorkbench: flipBoard(&PcbDocument::showHighSpeedWorkbench); break;
    case MenuCommand::TogglePowerAnalyzer: flipBoard(&PcbDocument::showPowerAnalyzer); break;
    case MenuCommand::ToggleLiveChecks: flip(&s.liveChecksShown); break;
    case MenuCommand::Toggle3DViewer:
        if (boardFor3dView(gui)) flip(&s.viewer3dShown);
        break;
    case MenuCommand::ToggleAssemblyView: flip(&gui.assemblyViewOpen); break;
    case MenuCommand::ViewsSideBySide: gui.requestViewArrangement(true); break;
    case MenuCommand::ViewsAsTabs: gui.requestViewArrangement(false); break;
    case MenuCommand::TogglePerformance: flip(performanceWindowFlag()); break;
    case MenuCommand::SymbolLibraryEditor: s.symbolEditorShown = true; break;
    case MenuCommand::FootprintEditor: s.footprintEditorShown = true; break;
    case MenuCommand::ToggleDesignVariants: flip(&s.designVariantsShown); break;
    case MenuCommand::ToggleRepeatChannelLayout: flip(&s.repeatChannelLayoutShown); break;
    case MenuCommand::ToggleDesignBlocks: flip(&s.designBlocksShown); break;
    case MenuCommand::SaveSelectionAsBlock:
        s.designBlocksShown = true;
        startSaveSelectionAsBlock();
        break;
    case MenuCommand::AutoWire: autoWire(gui); break;
    case MenuCommand::UpdateSchematicToPcb: {
        const auto doc = gui.documents().activeDocument();
        updateSchematicToPcb(gui, projectClaimingSheet(doc ? doc->path : std::string(), ProjectManager::instance().openOrder),
                             argument);
        break;
    }
    case MenuCommand::ShowErc: gui.showErc = true; break;
    case MenuCommand::ShowDfmPanel: *dfmPanelFlag(gui) = true; break;
    case MenuCommand::GerberViewer:
        GerberViewer::openFiles();
        s.gerberViewerShown = true;
        break;
    }
}
