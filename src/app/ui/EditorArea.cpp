#include "app/ui/EditorArea.hpp"

#include <cstdio>

#include <imgui.h>
#include <imgui_internal.h>

#include "AI/ui/AI_Copilot_Panel.hpp"
#include "account/UserConfig.hpp"
#include "app/DocumentKey.hpp"
#include "core/Notifications.hpp"
#include "app/PerfMonitor.hpp"
#include "app/ui/DockLayout.hpp"
#include "app/ui/GUIManager.hpp"
#include "app/ui/InterfaceFonts.hpp"
#include "documents/DocumentManager.hpp"
#include "library/CrossProbe.hpp"
#include "library/ui/LibraryManagerWindow.hpp"
#include "pcb/ui/PcbEditorPanels.hpp"
#include "schematic/ui/SchematicCanvasWindow.hpp"
#include "schematic/ui/PropertiesPanel.hpp"

namespace {

constexpr int kViewSchematic = 1;
constexpr int kViewBoard = 2;
constexpr int kView3d = 3;

// The 3-D viewer is not built in yet, so it is never shown.
bool viewer3dShown() { return false; }

ImGuiWindow* findDocumentWindow(const Document& doc) {
    return ImGui::FindWindowByName(documentWindowName(doc).c_str());
}

} // namespace

std::string documentWindowTitle(const Document& doc) {
    std::string title;
    if (doc.isSimulation()) title = "\xEF\x88\x81 ";  // U+F201
    title += doc.displayName;
    if (doc.modified) title += " *";
    return title;
}

std::string documentWindowId(const Document& doc) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "###%p", static_cast<const void*>(&doc));
    return buf;
}

std::string documentWindowName(const Document& doc) {
    std::string name = documentWindowTitle(doc) + documentWindowId(doc);
    if (name.size() > 255) {
        // Keep the identity part whole; only the title is shortened.
        const std::string id = documentWindowId(doc);
        name = documentWindowTitle(doc).substr(0, 255 - id.size()) + id;
    }
    return name;
}

std::string companionWindowName(const char* title, const char* idPrefix, const Document& doc) {
    return std::string(title) + "###" + idPrefix + "_" + documentKeyHex(documentKey(doc.path, doc.displayName));
}

bool documentInMainDockSpace(const Document& doc) {
    if (!findDocumentWindow(doc)) return true;  // a new document opens in the main dock space
    const std::string name = documentWindowName(doc);
    if (!Dock::isWindowDocked(name)) return false;
    const Dock::Tree& tree = Dock::tree();
    return tree.rootOf(tree.windowNode(name)) == GUIManager::instance().mainDockSpaceId();
}

bool documentWindowShown(const Document& doc) {
    return findDocumentWindow(doc) && Dock::isWindowShown(documentWindowName(doc));
}

std::shared_ptr<Document> GUIManager::mainDockDocument() const {
    const DocumentManager& dm = documents();
    auto usable = [](const std::shared_ptr<Document>& d) {
        return d && documentInMainDockSpace(*d) && documentWindowShown(*d);
    };
    if (lastFocusedMainDockDocument)
        for (const auto& d : dm.documents)
            if (d.get() == lastFocusedMainDockDocument && usable(d)) return d;
    if (auto active = dm.activeDocument(); usable(active)) return active;
    for (const auto& d : dm.documents)
        if (usable(d)) return d;
    return {};
}

bool GUIManager::companionsShownFor(const Document* doc) const {
    if (!doc) return false;
    if (!documentInMainDockSpace(*doc)) return true;
    if (crossProbeSource() == kView3d && viewer3dShown()) return false;
    const DocumentManager& dm = documents();
    if (dm.documents.empty()) return true;
    int shown = 0;
    for (const auto& d : dm.documents)
        if (d && documentInMainDockSpace(*d) && documentWindowShown(*d)) ++shown;
    if (shown <= 1) return true;
    const auto main = mainDockDocument();
    return main.get() == doc;
}

std::shared_ptr<Document> GUIManager::libraryPanelOwner(int kind) const {
    const DocumentManager& dm = documents();
    if (auto active = dm.activeDocument(); active && active->documentType() == kind) return active;
    for (const auto& d : dm.documents)
        if (d && d->documentType() == kind && documentWindowShown(*d)) return d;
    for (const auto& d : dm.documents)
        if (d && d->documentType() == kind) return d;
    return {};
}

void GUIManager::drawEditorArea() {
    if (!showEditor) return;
    DocumentManager& dm = documents();

    if (dm.documents.empty()) {
        ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(10.0f, 10.0f));
        Dock::setNextWindowDock(editorDockNode(), true);
        if (Dock::beginDocked("Editor", &showEditor, ImGuiWindowFlags_NoCollapse)) {
            ImGui::TextDisabled("No document open. Use File > New or Open Project.");
        }
        Dock::end();
        ImGui::PopStyleVar();
        return;
    }

    const bool bringToFront = dm.bringToFront;
    dm.bringToFront = false;
    const int activeIndex = dm.activeIndex;
    std::vector<int> toClose;

    for (int i = 0; i < static_cast<int>(dm.documents.size()); ++i) {
        const std::shared_ptr<Document> doc = dm.documents[static_cast<std::size_t>(i)];
        if (!doc) continue;
        const std::string name = documentWindowName(*doc);
        if (doc->dockPending) {
            Dock::tree().dockWindow(name, editorDockNode());
            doc->dockPending = false;
        }
        if (bringToFront && i == activeIndex) {
            // A docked window comes to the front by becoming its node's tab.
            Dock::tree().selectWindow(name);
            ImGui::SetNextWindowFocus();
        }

        ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.0f, 0.0f));
        bool open = true;
        const bool shown = Dock::beginDocked(name.c_str(), &open, ImGuiWindowFlags_NoCollapse);
        // Only the document's own window goes without padding; the companion
        // panels begun inside it keep the style's.
        ImGui::PopStyleVar();
        if (shown) {
            const bool inMainDock = documentInMainDockSpace(*doc);
            if (ImGui::IsWindowFocused(ImGuiFocusedFlags_ChildWindows)) {
                if (dm.activeIndex != i) dm.activeIndex = i;
                setCrossProbeSource(doc->documentType() == 2 ? kViewBoard : kViewSchematic, doc);
                if (inMainDock) lastFocusedMainDockDocument = doc.get();
            }
            pushCanvasFont();
            // The canvas and its status text fill the window below the tab bar.
            ImGui::BeginChild("##canvas", ImVec2(0.0f, 0.0f), false,
                              ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse);
            if (doc->documentType() == 2) {
                PhaseTimer timer("\xC2\xB7\xC2\xB7 pcb canvas");
                drawPcbCanvasStatus(*doc);
            } else {
                PhaseTimer timer("\xC2\xB7\xC2\xB7 schematic canvas");
                drawSchematicCanvasWindow(*doc);
            }
            ImGui::EndChild();
            popCanvasFont();
            if (!inMainDock) {
                drawCompanionPanels(doc);
            } else if (!(crossProbeSource() == kView3d && viewer3dShown())) {
                int shown = 0;
                for (const auto& d : dm.documents)
                    if (d && documentInMainDockSpace(*d) && documentWindowShown(*d)) ++shown;
                if (shown <= 1 || mainDockDocument() == doc) drawCompanionPanels(doc);
            }
        }
        Dock::end();

        if (!open) {
            // A modified document is closed through the unsaved-changes question.
            if (doc->modified)
                requestCloseDocument(doc);
            else
                toClose.push_back(i);
        }
    }

    for (auto it = toClose.rbegin(); it != toClose.rend(); ++it) dm.close(*it);
}

void GUIManager::drawCompanionPanels(const std::shared_ptr<Document>& doc) {
    if (!doc) return;
    const bool board = doc->documentType() == 2;
    if (doc->showProperties) {
        const std::string name = companionWindowName("Properties", "Properties", *doc);
        PhaseTimer timer("\xC2\xB7\xC2\xB7 properties (document)");
        if (board)
            drawPcbPropertiesWindow(&doc->showProperties, *doc, name);
        else
            drawSchematicPropertiesWindow(&doc->showProperties, doc.get(), name);
    }
    if (board && doc->showLayers)
        drawPcbLayersWindow(&doc->showLayers, *doc, companionWindowName("Layers", "Layers", *doc));
    if (doc->showLibrary) drawComponentLibraryPanel(&doc->showLibrary, board);
    if (board && doc->showChecks)
        drawDfmCheckWindow(&doc->showChecks, *doc, companionWindowName("DFM & DRC Check", "DFM", *doc));
}

void GUIManager::applyFullEditorFocus() {
    // The full-size editors (the AI review, the symbol and footprint editors,
    // the library workspace) are not built in yet, so none can be frontmost.
    const bool frontmost = false;
    if (!frontmost) {
        restoreFocusedPanels();
        return;
    }
}

void GUIManager::restoreFocusedPanels() {
    if (!focus_.saved) return;
    if (focus_.savedWithoutDocument) {
        showLibraryPanel = focus_.library;
        showPropertiesPanel = focus_.properties;
    } else if (auto doc = focus_.document.lock()) {
        doc->showLibrary = focus_.library;
        doc->showProperties = focus_.properties;
    }
    focus_.saved = false;
    focus_.savedWithoutDocument = false;
    focus_.document.reset();
}
