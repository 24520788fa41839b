#include "app/ui/AppCallbacks.hpp"

#include <memory>
#include <string>
#include <vector>

#include "AI/BlockStreaming.hpp"
#include "AI/DesignLedger.hpp"
#include "AI/LiveGraph.hpp"
#include "AI/SchematicBlocks.hpp"
#include "AI/ui/AI_Copilot_Panel.hpp"
#include "AI/ui/SchematicToolbar.hpp"
#include "account/UserConfig.hpp"
#include "pcb/BoardLayers.hpp"
#include "app/AppCallbacks.hpp"
#include "core/Notifications.hpp"
#include "app/ui/GUIManager.hpp"
#include "commands/update/UpdatePcbFromSchematic.hpp"
#include "documents/DocumentManager.hpp"
#include "documents/ProjectManager.hpp"
#include "library/KicadLibraryStore.hpp"
#include "schematic/ErcBridge.hpp"
#include "schematic/ProjectLibrary.hpp"
#include "schematic/SchematicDocument.hpp"
#include "schematic/ui/SchematicCanvasHooks.hpp"
#include "schematic/ui/LibraryPreview.hpp"
#include "mechanical/ui/Footprint3DPreview.hpp"
#include "simulation/SimEngines.hpp"
#include "simulation/SimulationControls.hpp"

namespace {

std::thread::id& recordedInterfaceThread() {
    static std::thread::id id;
    return id;
}

void askCopilot(GUIManager& gui, const std::string& text) {
    gui.showCopilot = true;
    gui.copilotPanel().askFromOutside(text);
}

AppCallbacks::SheetAccess sheetAccess(GUIManager& gui) {
    AppCallbacks::SheetAccess access;
    access.openSheet = [&gui](const std::string& path, const std::string& name) {
        return gui.documents().findOrOpenSchematic(path, name);
    };
    access.openDocuments = [&gui] { return gui.documents().documents; };
    access.loadSheet = AppCallbacks::loadSheetPrivately;
    return access;
}

SchERC::SheetResolver resolverFor(GUIManager& gui, std::shared_ptr<const SchERC::Report> report,
                                  AppCallbacks::SheetMode mode) {
    return AppCallbacks::makeSheetResolver(std::move(report), mode, sheetAccess(gui),
                                           AppCallbacks::PrivateSheetCache::instance());
}

void rebuildGraphFor(GUIManager& gui, const std::string& projectPath) {
    if (!projectPath.empty()) AIGraph::LiveGraph::instance().startRebuild(gui.documents(), projectPath);
}

} // namespace

std::thread::id interfaceThreadId() { return recordedInterfaceThread(); }

void installStartupCallbacks(GUIManager& gui) {
    recordedInterfaceThread() = std::this_thread::get_id();

    // The schematic canvas toolbar.
    schematicCanvasHooks().drawToolbar = [](SchematicDocument& doc, ImVec2 pos, ImVec2 size) {
        drawSchematicToolbar(doc.tool, pos, size, doc.isSimulation());
    };
    // The agent's block arrangement stream and ratsnest marks on the canvas.
    setBlockStreamClock([] { return ImGui::GetTime(); });
    schematicCanvasHooks().advanceBlockStream = [&gui](SchematicDocument& doc, double time, float frameTime) {
        const bool running = isBlockStreamActive();
        streamBlockFrame(doc, time, frameTime);
        watchBlockStream(gui.documents().documents, time);
        // The glide moves parts without undo steps: the canvas draws anew.
        if (running || isBlockStreamActive()) doc.markCanvasChanged();
    };
    schematicCanvasHooks().pruneRatsnest = [](SchematicDocument& doc) {
        if (pruneAiRatsnest(doc.graphics, doc.sheet, doc.wires, doc.nets) > 0) doc.markCanvasChanged();
    };

    // The 3-D model view of the library preview and the properties window.
    footprint3DPreviewDrawer() = drawFootprint3DPreview;

    // The simulation window.
    Simulation_Controls::setAskCopilotHandler([&gui](const std::string& text) { askCopilot(gui, text); });
    Simulation_Controls::setModelRequestHandler(
        [&gui](const std::string& /*text*/, const Simulation_Controls::AiModelRequest& request) {
            gui.showCopilot = true;
            gui.copilotPanel().requestModelDraft(request);
        });
    Simulation_Controls::setRunStartedHandler([&gui](Document& simulation) {
        gui.copilotPanel().checkSimulationModels(simulation, UserConfig::instance().simCheckModelsOnRun);
    });
    Simulation_Controls::setNewSimulationHandler([&gui] { gui.documents().newSimulation(); });
    Simulation_Controls::setSimulateBlockHandler([&gui] { gui.startSimulateBlock(); });
    Simulation_Controls::setShowCopilotHandler([&gui] {
        gui.showCopilot = true;
        gui.copilotPanel().focusRequested = true;
    });

    // The active project (any thread).
    ProjectManager::instance().changeListener = [&gui](const std::string& key) {
        gui.setOpenProjectPath(key);
        // The project's libraries take precedence from now on; its own
        // library folder is loaded in full (already loaded files cost nothing).
        KicadLibraryStore& store = KicadLibraryStore::instance();
        store.loadProjectLibraries(key);
        for (const auto& folder : store.projectLibraryFolders()) store.scanFolder(folder.string(), true);
    };
    // The schematic files resolve pictures and library sources against the
    // active project, and saving copies the files they use into its library
    // folder. Asked when a sheet is read or written, so they follow every
    // change of the active project (also a project loaded without the listener).
    ProjectLibraryHooks library;
    library.projectFolder = [] { return ProjectManager::instance().activeProjectFolder(); };
    library.libraryFolder = [] { return ProjectManager::instance().activeLibraryFolder(); };
    library.addLibraryFile = [](const std::string& fileName) { ProjectManager::instance().addLibraryName(fileName); };
    setProjectLibraryHooks(std::move(library));

    // The live design graph follows a board that took the schematic.
    setBoardUpdatedHook([](const std::string& reason) { AIGraph::LiveGraph::instance().setProject(reason); });

    // The electrical rules check.
    ErcBridge::Callbacks erc;
    erc.currentReport = [&gui] { return SchERC::checkProject(gui.documents()); };
    erc.applyFixes = [&gui](const std::vector<SchERC::Item>& items, bool approved) {
        const auto report = ErcBridge::instance().lastReport().report;
        return AppCallbacks::applyErcFixes(
            items, approved, report, resolverFor(gui, report, AppCallbacks::SheetMode::OpenForEditing),
            SchERC::applyFixes,
            [&gui](const std::string& subject, const std::string& text) {
                gui.copilotPanel().rememberDecision(subject, text);
            });
    };
    erc.previewFixes = [&gui](const std::vector<SchERC::Item>& items) {
        const auto report = ErcBridge::instance().lastReport().report;
        return AppCallbacks::previewErcFixes(
            items, report, resolverFor(gui, report, AppCallbacks::SheetMode::PrivateLoading), SchERC::previewFix);
    };
    erc.rememberDecision = [&gui](const std::string& subject, const std::string& text) {
        gui.copilotPanel().rememberDecision(subject, text);
    };
    erc.askCopilot = [&gui](const std::string& text) { askCopilot(gui, text); };
    ErcBridge::instance().setCallbacks(std::move(erc));

    // The design ledger.
    AIDesignLedger::Ledger& ledger = AIDesignLedger::Ledger::instance();
    ledger.setNotifier([](const std::string& text) { Notifications::instance().push(text, 2); });
    ledger.attachJournal(AppCallbacks::makeJournalResolver(
        recordedInterfaceThread(),
        [](const std::string& path) { return ProjectManager::instance().projectOfFile(path); },
        [](const std::string& text) { Notifications::instance().push(text, 2); },
        AppCallbacks::offThreadWarningFlag()));
}

void installInitCallbacks(GUIManager& gui) {
    // Boards take their layer colours and copper count from the configuration;
    // they may be built on a loading thread, so they read the published copy.
    BoardLayers::setPreferencesSource([] {
        const UserConfig::WorkerView view = UserConfig::instance().workerView();
        LayerPreferences prefs;
        prefs.copperLayerCount = view.copperLayerCount;
        for (const auto& [id, layer] : view.layerConfigs)
            prefs.layerConfigs[std::to_string(id)] = {static_cast<uint32_t>(layer.color), layer.isVisible, layer.isLocked};
        return prefs;
    });
    SimEngines::setOnSettingsChanged([] { AppCallbacks::persistEngineSettings(UserConfig::instance()); });

    AI_Copilot_Panel& copilot = gui.copilotPanel();
    copilot.onGeneratedProject = [&gui](const std::string& path) {
        Notifications::instance().push("AI generated project: " + path + " \xE2\x80\x94 opening...", 1);
        gui.openProjectInBackground(path);
    };
    copilot.onReloadAfterLayout = [&gui](const std::string& path) {
        Notifications::instance().push("Auto-layout complete \xE2\x80\x94 reloading project...", 0);
        gui.openProjectInBackground(path);
    };
    // Read without a lock, as the project manager's list is only changed on
    // the interface thread.
    copilot.projectFolderProvider = [] {
        return AppCallbacks::firstOpenProject(ProjectManager::instance().openOrder);
    };
    copilot.onRebuildDesignGraph = [&gui] {
        gui.postToMainThread([&gui] {
            rebuildGraphFor(gui, AppCallbacks::graphProject(gui.openProjectPath(), ProjectManager::instance().openOrder));
        });
    };
    copilot.onRunSuggestedAction = [&gui](const std::string& name) {
        AppCallbacks::runSuggestedAction(
            name, [&gui](const std::string& title, const std::function<void()>& job) { gui.queueBackgroundJob(title, job); },
            [&gui] {
                updatePcbFromSchematic(gui.documents(), std::string());
                rebuildGraphFor(gui, gui.openProjectPath());
            });
    };
}
