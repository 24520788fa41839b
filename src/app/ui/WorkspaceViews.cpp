// The views request of the View menu (schematic, board and 3-D view side by
// side, or back as tabs), the board the 3-D view shows, and the assembly
// view window.
#include <imgui.h>
#include <imgui_internal.h>

#include <memory>
#include <string>
#include <vector>

#include "uikit/ui/ToastsView.hpp"
#include "app/ViewArrangement.hpp"
#include "app/ui/DockLayout.hpp"
#include "app/ui/EditorArea.hpp"
#include "app/ui/GUIManager.hpp"
#include "app/ui/WorkspaceLayout.hpp"
#include "documents/DocumentManager.hpp"
#include "documents/ProjectManager.hpp"
#include "mechanical/OpenAssembly.hpp"

namespace {

constexpr const char* k3dView = "3D View";

std::weak_ptr<Document>& boardShownIn3d() {
    static std::weak_ptr<Document> board;
    return board;
}

bool windowExists(const Document* doc) {
    return doc && ImGui::FindWindowByName(documentWindowName(*doc).c_str()) != nullptr;
}

} // namespace

void GUIManager::arrangeViews() {
    if (viewsRequest == 0) return;
    Dock::Tree& tree = Dock::tree();
    const DockSlots::Slots& slots = dockSlots();
    if (Dock::isMovingWindow() || mainDockSpaceId_ == 0 || !tree.getNode(slots.editor)) return;
    const int f = viewsRequestFrames++;

    DocumentManager& dm = documents();
    const ViewArrangement::Picked picked = ViewArrangement::pick(dm.documents, dm.activeIndex);
    const std::shared_ptr<Document> s = picked.schematic >= 0 ? dm.documents[std::size_t(picked.schematic)] : nullptr;
    const std::shared_ptr<Document> b = picked.board >= 0 ? dm.documents[std::size_t(picked.board)] : nullptr;

    if (viewsRequest == 2) {
        std::vector<std::string> names{k3dView};
        if (b) names.push_back(documentWindowName(*b));
        if (s) names.push_back(documentWindowName(*s));
        dockWindowsIntoEditor(names);
        tree.finish(mainDockSpaceId_);
        viewsRequest = 0;
        return;
    }

    if (f == 0) {
        ProjectManager& projects = ProjectManager::instance();
        if (!s) {
            // The project's top-level sheet; the first listed one stands in.
            const auto& sheets = projects.activeSchematicFiles();
            if (!sheets.empty()) dm.queueOpen(sheets.front());
        }
        if (!b && !projects.activeKey.empty()) {
            const auto& boards = projects.activePcbFiles();
            if (!boards.empty()) dm.queueOpen(boards.front());
        }
    }
    const bool sw = windowExists(s.get());
    const bool bw = windowExists(b.get());
    if (!(sw && bw)) {
        if (f < 300) return;
        if (!sw && !bw) {
            Toasts::push(2, "Views", "Nothing to set side by side: open a schematic or a board first.");
            viewsRequest = 0;
            return;
        }
    }
    const Dock::Node* editor = tree.getNode(slots.editor);
    if (editor && editor->isSplit() && f < 60) {
        std::vector<std::string> names{k3dView};
        if (bw) names.push_back(documentWindowName(*b));
        if (sw) names.push_back(documentWindowName(*s));
        dockWindowsIntoEditor(names);
        tree.finish(mainDockSpaceId_);
        return;
    }
    const Dock::NodeId e = DockSlots::editorDockNode(tree, mainDockSpaceId_, slots);
    const ViewArrangement::Split split = ViewArrangement::split(tree, e, sw, bw);
    if (sw) tree.dockWindow(documentWindowName(*s), split.schematic);
    if (bw) {
        tree.dockWindow(documentWindowName(*b), split.board);
        tree.dockWindow(k3dView, split.view3d);
    }
    tree.finish(mainDockSpaceId_);
    Toasts::push(0, "Views",
                 "Schematic, board and 3D side by side: pick a part in any of them and the others show it. "
                 "View > Views as Tabs puts them back.");
    viewsRequest = 0;
}

std::shared_ptr<Document> GUIManager::boardFor3dView() {
    DocumentManager& dm = documents();
    std::weak_ptr<Document>& remembered = boardShownIn3d();
    if (auto active = dm.activeDocument(); active && active->documentType() == 2) {
        remembered = active;
        return active;
    }
    if (auto board = remembered.lock())
        for (const auto& d : dm.documents)
            if (d == board) return board;
    for (const auto& d : dm.documents)
        if (d && d->documentType() == 2) {
            remembered = d;
            return d;
        }
    remembered.reset();
    return {};
}

void GUIManager::drawAssemblyView() {
    assemblyViewDrawn = false;
    if (!assemblyViewOpen) return;
    OpenAssembly& assembly = OpenAssembly::instance();
    if (!assembly.isOpen()) {
        assemblyViewOpen = false;
        return;
    }
    const AIAssembly::Assembly snapshot = assembly.snapshot();
    const std::string title =
        "\xEF\x83\xA8 " + (snapshot.name.empty() ? std::string("Assembly") : snapshot.name) + "###AssemblyView";
    Dock::setNextWindowDock(editorDockNode(), true);
    ImGui::SetNextWindowSize(ImVec2(900, 700), ImGuiCond_FirstUseEver);
    if (Dock::beginDocked(title.c_str(), &assemblyViewOpen)) {
        assemblyViewDrawn = true;
        // The copilot's system view of the assembly is not part of this
        // build; the window names the assembly's file.
        ImGui::TextUnformatted(assembly.filePath().c_str());
    }
    Dock::end();
}
