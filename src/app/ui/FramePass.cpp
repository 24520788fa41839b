// The frame pass: the per-frame upkeep of the documents and every window of
// the main program, in a fixed order, with the timed steps the Performance
// window shows.
#include <imgui.h>

#include <algorithm>
#include <memory>

#include "AI/ui/AI_Copilot_Panel.hpp"
#include "account/Telemetry.hpp"
#include "account/UserConfig.hpp"
#include "uikit/ui/PictureTextureCache.hpp"
#include "uikit/ui/ToastsView.hpp"
#include "app/PerfMonitor.hpp"
#include "app/ui/DockLayout.hpp"
#include "app/ui/GUIManager.hpp"
#include "app/ui/MainMenuBar.hpp"
#include "app/ui/McpApprovalDialog.hpp"
#include "app/ui/NotificationsView.hpp"
#include "core/Notifications.hpp"
#include "app/ui/ProjectTreePanel.hpp"
#include "documents/DocumentManager.hpp"
#include "schematic/ui/ErcPanel.hpp"
#include "schematic/ui/PropertiesPanel.hpp"

namespace {

constexpr const char* kPhaseUpkeep = "\xC2\xB7 async tasks + autosave + file watch";
constexpr const char* kPhaseDock = "\xC2\xB7 dockspace + companion slots";
constexpr const char* kPhaseMenu = "\xC2\xB7 menu bar";
constexpr const char* kPhaseProject = "\xC2\xB7 project panel";
constexpr const char* kPhaseProperties = "\xC2\xB7 properties panel";
constexpr const char* kPhaseEditor = "\xC2\xB7 editor (documents + companions)";
constexpr const char* kPhaseCopilot = "\xC2\xB7 AI copilot panel";
constexpr const char* kPhaseOverlays = "\xC2\xB7 snap + notifications + shortcuts";

} // namespace

void GUIManager::drawFrame() {
    runOnePostedTask();
    if (loading.load()) {
        // While the previous session is restored only the loading screen shows.
        drawLoadingScreen();
        return;
    }
    followActiveDocumentProject();
    tasks_.clearWaitingIfIdle();

    {
        PhaseTimer timer(kPhaseUpkeep);
        runUpkeep();
    }

    arrangeViews();
    drawDockSpaceHost();
    {
        PhaseTimer timer(kPhaseDock);
        // The dock space leaves room for the rails of hidden panels.
        Dock::dockSpace(mainDockSpaceId_, dockSpaceArea(), Dock::NodeFlags_NoCloseButton);
        updateDockLayout();
    }

    {
        PhaseTimer timer(kPhaseMenu);
        drawMainMenuBar(*this);
    }

    {
        PhaseTimer timer(kPhaseProject);
        drawProjectStructurePanel(*documents_, *this);
    }

    {
        PhaseTimer timer(kPhaseProperties);
        if (!documents_->activeDocument() && showPropertiesPanel)
            drawSchematicPropertiesWindow(&showPropertiesPanel, nullptr, "Properties###Properties");
    }

    {
        PhaseTimer timer(kPhaseEditor);
        drawEditorArea();
        drawEditorNotifications();
    }

    {
        PhaseTimer timer(kPhaseCopilot);
        bool open = showCopilot;
        copilot_->draw(&open);
        showCopilot = open;
    }

    drawErcPanelIfOpen();
    drawMcpApprovalDialog();
    drawAssemblyView();
    drawPanelRails();
    ImGui::End();  // the dock-space host

    drawUnsavedChangesDialog();
    drawPageSettings();
    drawRecoveryDialogs();

    {
        PhaseTimer timer(kPhaseOverlays);
        Toasts::draw();
        drawWaitingOverlay();
        handleGlobalShortcuts();
    }
}

void GUIManager::drawEditorNotifications() {
    // Over the editor area whatever it shows (a sheet, a board, the empty
    // placeholder); the whole dock space when the editor has no node.
    Dock::Rect r = editorDockNode() ? Dock::tree().nodeRect(editorDockNode()) : Dock::Rect{};
    if (r.w <= 0.0f || r.h <= 0.0f) {
        const ImGuiViewport* vp = ImGui::GetMainViewport();
        r = {vp->WorkPos.x, vp->WorkPos.y, vp->WorkSize.x, vp->WorkSize.y};
    }
    drawNotifications(Notifications::instance(), {r.x, r.y, r.w, r.h});
}

void GUIManager::runUpkeep() {
    documents_->pollBackgroundWork();
    documents_->autosaveTick();
    watchOpenFiles();
    pictureTextures().endFrame();
    followProjectAssembly();
    UserConfig& config = UserConfig::instance();
    openProjectsMemory_.update(config, !config.token.empty(), skipSessionRestore);
}

void GUIManager::drawErcPanelIfOpen() {
    if (showErc) drawErcPanel(&showErc, *documents_);
}

void GUIManager::drawDockSpaceHost() {
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(vp->WorkPos, ImGuiCond_Always, ImVec2(0.0f, 0.0f));
    ImGui::SetNextWindowSize(vp->WorkSize, ImGuiCond_Always);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.0f, 0.0f));
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize |
                                   ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse |
                                   ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoNavFocus;
    ImGui::Begin("MainDockSpace", nullptr, flags);
    ImGui::PopStyleVar(3);
    mainDockSpaceId_ = ImGui::GetID("DravolentDockSpace_v1");
}
