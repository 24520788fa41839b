// The Project Structure panel's Rename File, Confirm Delete and Create New
// File dialogs, and the routine that puts panels back into their dock nodes.
#include <imgui.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/ui/DockLayout.hpp"
#include "app/ui/ProjectTreePanel.hpp"
#include "uikit/ui/ThemeWidgets.hpp"
#include "documents/DocumentManager.hpp"
#include "documents/ProjectTree.hpp"

namespace fs = std::filesystem;

namespace {

void redText(const char* text) {
    ImGui::PushStyleColor(ImGuiCol_Text, ensureTextContrast(ImVec4(1.0f, 0.0f, 0.0f, 1.0f), 4.5f));
    ImGui::TextUnformatted(text);
    ImGui::PopStyleColor();
}

// The dialog's text field, focused when the dialog opens; true on Enter.
bool nameField(const char* id, ProjectTreeState& state) {
    if (ImGui::IsWindowAppearing()) ImGui::SetKeyboardFocusHere();
    return ImGui::InputText(id, state.nameBuffer, sizeof(state.nameBuffer), ImGuiInputTextFlags_EnterReturnsTrue);
}

// A refusal stays in the dialog until the person changes the name or leaves.
void showRefusal(const ProjectTreeState& state) {
    if (state.dialogMessage.empty()) return;
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + 420.0f);
    redText(state.dialogMessage.c_str());
    ImGui::PopTextWrapPos();
}

void finish(ProjectTreeState& state, const TreeFileResult& result) {
    if (result.closeDialog) {
        state.dialogMessage.clear();
        ImGui::CloseCurrentPopup();
    } else {
        state.dialogMessage = result.message;
    }
}

void renameDialog(ProjectTreeState& state, DocumentManager& documents) {
    if (state.renameRequested) {
        ImGui::OpenPopup("Rename File");
        state.renameRequested = false;
        state.dialogMessage.clear();
    }
    if (!ImGui::BeginPopupModal("Rename File", nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return;
    ImGui::TextUnformatted("Enter new name:");
    const bool enter = nameField("##NewName", state);
    showRefusal(state);
    const bool ok = ImGui::Button("OK");
    ImGui::SameLine();
    if (ImGui::Button("Cancel")) {
        state.dialogMessage.clear();
        ImGui::CloseCurrentPopup();
    } else if (ok || enter) {
        finish(state, renameTreeFile(state, documents));
    }
    ImGui::EndPopup();
}

void deleteDialog(ProjectTreeState& state, DocumentManager& documents) {
    if (state.deleteRequested) {
        ImGui::OpenPopup("Confirm Delete");
        state.deleteRequested = false;
    }
    if (!ImGui::BeginPopupModal("Confirm Delete", nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return;
    const std::vector<std::string>& pending = state.pendingDeletions;
    if (pending.size() < 2) {
        const std::string& first = pending.empty() ? state.contextPath : pending.front();
        ImGui::Text("Delete: %s?", fs::path(first).filename().string().c_str());
    } else {
        ImGui::Text("Delete %d selected files?", static_cast<int>(pending.size()));
        ImGui::BeginChild("##FilesPendingDelete", ImVec2(420.0f, 120.0f), true);
        for (const std::string& path : pending) ImGui::TextUnformatted(fs::path(path).filename().string().c_str());
        ImGui::EndChild();
    }
    redText("Cannot be undone!");
    ImGui::TextDisabled("Open tabs for these files will close; unsaved changes will be discarded.");
    ImGui::Separator();
    if (ImGui::Button("Yes, Delete")) {
        deletePendingFiles(state, documents);
        ImGui::CloseCurrentPopup();
    }
    ImGui::SameLine();
    if (ImGui::Button("Cancel")) {
        state.pendingDeletions.clear();
        ImGui::CloseCurrentPopup();
    }
    ImGui::EndPopup();
}

void createDialog(ProjectTreeState& state, DocumentManager& documents) {
    if (state.createRequested) {
        ImGui::OpenPopup("Create New File");
        std::memset(state.nameBuffer, 0, sizeof(state.nameBuffer));
        state.createRequested = false;
        state.dialogMessage.clear();
    }
    if (!ImGui::BeginPopupModal("Create New File", nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return;
    static const char* const kKinds[] = {"Schematic", "PCB", "Simulation"};
    ImGui::Text("Name for %s:", kKinds[state.newFileKind == 1 ? 1 : state.newFileKind == 2 ? 2 : 0]);
    const bool enter = nameField("##NewFname", state);
    showRefusal(state);
    const bool create = ImGui::Button("Create");
    ImGui::SameLine();
    if (ImGui::Button("Cancel")) {
        state.dialogMessage.clear();
        ImGui::CloseCurrentPopup();
    } else if (create || enter) {
        finish(state, createTreeFile(state, documents));
    }
    ImGui::EndPopup();
}

} // namespace

void drawProjectTreeDialogs(DocumentManager& documents) {
    ProjectTreeState& state = projectTreeState();
    renameDialog(state, documents);
    deleteDialog(state, documents);
    createDialog(state, documents);
}

void dockWindowIntoNode(const char* windowName, unsigned dockId) {
    if (!windowName || !*windowName || dockId == 0) return;
    Dock::Tree& tree = Dock::tree();
    const Dock::Node* node = tree.getNode(dockId);
    if (!node || node->isSplit()) return;
    if (!tree.hasWindow(windowName) || Dock::isMovingWindow()) return;

    const Dock::NodeId current = tree.windowNode(windowName);
    if (current != 0) {
        if (current != dockId) tree.dockWindow(windowName, dockId);
        return;
    }
    // A floating window comes back only from inside the main window; one
    // left on another monitor stays there.
    const Dock::WindowState* window = tree.window(windowName);
    if (!window) return;
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    const float cx = window->floating.cx(), cy = window->floating.cy();
    if (cx >= viewport->Pos.x && cy >= viewport->Pos.y && cx < viewport->Pos.x + viewport->Size.x &&
        cy < viewport->Pos.y + viewport->Size.y)
        tree.dockWindow(windowName, dockId);
}
