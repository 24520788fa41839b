// The "Project Structure" panel: its frame, the project nodes, the design-file
// rows and their context menus.
#include "app/ui/ProjectTreePanel.hpp"

#include <imgui.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/ui/DockLayout.hpp"
#include "app/ui/GUIManager.hpp"
#include "uikit/ui/ThemeWidgets.hpp"
#include "documents/DocumentManager.hpp"
#include "documents/ProjectManager.hpp"
#include "documents/ProjectTree.hpp"

namespace fs = std::filesystem;

namespace {

const ImVec4 kActiveBlue(0.3f, 0.8f, 1.0f, 1.0f);
const ImVec4 kExcludedRed(1.0f, 0.4f, 0.4f, 1.0f);
const ImVec4 kMissingRed(1.0f, 0.0f, 0.0f, 1.0f);

void pushTextColour(const ImVec4& colour) { ImGui::PushStyleColor(ImGuiCol_Text, ensureTextContrast(colour, 4.5f)); }

std::string iconLabel(const char* icon, const char* text) { return std::string(icon) + text; }

bool keyPressed(ImGuiKey key, bool repeat) { return ImGui::IsKeyPressed(ImGui::GetKeyIndex(key), repeat); }

void fileNotFound(const std::string& path) {
    pushTextColour(kMissingRed);
    ImGui::Text("File not found: %s", path.c_str());
    ImGui::PopStyleColor();
}

ProjectTreeKeys readKeys() {
    const ImGuiIO& io = ImGui::GetIO();
    ProjectTreeKeys k;
    k.focused = ImGui::IsWindowFocused(ImGuiFocusedFlags_RootAndChildWindows);
    k.typing = io.WantTextInput;
    k.ctrl = io.KeyCtrl;
    k.shift = io.KeyShift;
    k.selectAll = io.KeyCtrl && keyPressed(ImGuiKey_A, false);
    k.escape = keyPressed(ImGuiKey_Escape, false);
    k.up = keyPressed(ImGuiKey_UpArrow, true);
    k.down = keyPressed(ImGuiKey_DownArrow, true);
    k.home = keyPressed(ImGuiKey_Home, false);
    k.end = keyPressed(ImGuiKey_End, false);
    k.enter = keyPressed(ImGuiKey_Enter, false) || keyPressed(ImGuiKey_KeyPadEnter, false);
    k.del = keyPressed(ImGuiKey_Delete, false);
    return k;
}

void drawProjectContextMenu(const std::string& projectFile, GUIManager& gui) {
    ProjectTreeState& state = projectTreeState();
    if (!ImGui::BeginPopup(("PrjCtx_" + projectFile).c_str())) return;
    ImGui::TextDisabled("Project Actions");
    ImGui::Separator();
    const struct {
        const char* icon;
        const char* label;
        int kind;
    } adds[] = {{TreeIcons::Schematic, " Add New Schematic", 0},
                {TreeIcons::Pcb, " Add New PCB", 1},
                {TreeIcons::Simulation, " Add New Simulation", 2}};
    for (const auto& a : adds)
        if (ImGui::MenuItem(iconLabel(a.icon, a.label).c_str())) {
            state.newFileKind = a.kind;
            state.createRequested = true;
        }
    ImGui::Separator();
    if (ImGui::MenuItem(iconLabel(TreeIcons::Rename, " Rename Project").c_str())) {
        setTreeNameBuffer(state, fs::path(projectFile).filename().string());
        state.renameRequested = true;
    }
    if (ImGui::MenuItem(iconLabel(TreeIcons::Folder, " Open in File Manager").c_str())) revealInExplorer(projectFile);
    if (ImGui::MenuItem(iconLabel(TreeIcons::Close, " Close Project").c_str())) gui.closeProjectFile(projectFile);
    ImGui::EndPopup();
}

void drawFileContextMenu(const TreeFileRow& row, DocumentManager& documents, const std::string& projectKey) {
    ProjectTreeState& state = projectTreeState();
    ProjectManager& projects = ProjectManager::instance();
    const std::string& path = row.path;
    if (!ImGui::BeginPopup(("FileCtx_" + path).c_str())) return;

    if (ImGui::MenuItem(iconLabel(TreeIcons::Open, " Open").c_str())) documents.queueOpen(path);
    if (ImGui::MenuItem(iconLabel(TreeIcons::Reload, " Reload").c_str())) {
        const int index = documents.indexOfPath(path);
        if (index != -1) documents.reload(index);
    }
    if (ImGui::MenuItem(iconLabel(TreeIcons::Rename, " Rename").c_str())) {
        setTreeNameBuffer(state, row.fileName);
        state.renameRequested = true;
    }
    if (ImGui::MenuItem(iconLabel(TreeIcons::Folder, " Open in File Manager").c_str())) revealInExplorer(path);
    ImGui::Separator();

    const std::size_t count = state.selection.size();
    if (!state.selection.count(path) || count <= 1) {
        if (ImGui::MenuItem(iconLabel(TreeIcons::Delete, " Delete...").c_str())) requestDeleteFiles(state, path);
        if (ImGui::IsItemHovered()) ImGui::SetTooltip("Shortcut: Delete");
    } else {
        const std::string label = iconLabel(TreeIcons::Delete, (" Delete " + std::to_string(count) + " Selected...").c_str());
        if (ImGui::MenuItem(label.c_str())) requestDeleteFiles(state, path);
    }

    if (row.inProject && endsWithIgnoreCase(row.fileName, ".pcbxml")) {
        ImGui::Separator();
        if (ImGui::BeginMenu(iconLabel(TreeIcons::Link, " Set Root Schematic").c_str())) {
            if (ImGui::MenuItem("None (Clear Mapping)")) projects.setRootSchematicOfPcb(path, std::string());
            ImGui::Separator();
            const std::vector<std::string> sheets = projects.activeSchematicFiles();
            for (std::size_t i = 0; i < sheets.size(); ++i) {
                ImGui::PushID(static_cast<int>(i));
                if (ImGui::MenuItem(fs::path(sheets[i]).filename().string().c_str()))
                    projects.setRootSchematicOfPcb(path, sheets[i]);
                ImGui::PopID();
            }
            ImGui::EndMenu();
        }
        ImGui::Separator();
    }
    if (row.inProject && !row.excluded) {
        if (ImGui::MenuItem(iconLabel(TreeIcons::Exclude, " Exclude from Project").c_str()))
            excludeFromProject(path, projectKey);
    } else if (row.inProject) {
        if (ImGui::MenuItem(iconLabel(TreeIcons::Include, " Un-Exclude from Project").c_str()))
            includeInProject(path, projectKey);
    } else if (ImGui::MenuItem(iconLabel(TreeIcons::Close, " Remove from List").c_str())) {
        projects.removeStandaloneFile(path);
    }
    ImGui::EndPopup();
}

} // namespace

void drawProjectFileRow(const std::string& path, DocumentManager& documents, bool inProject, bool excluded,
                        const std::string& projectKey) {
    ProjectTreeState& state = projectTreeState();
    const TreeFileRow row = describeFileRow(path, inProject, excluded, ProjectManager::instance());
    state.rowsThisFrame.push_back(path);

    const auto active = documents.activeDocument();
    const bool activeRow = active && !active->path.empty() && sameFileOnDisk(active->path, path);
    const bool selected = state.selection.count(path) > 0;

    const bool coloured = excluded || activeRow;
    if (coloured) pushTextColour(excluded ? kExcludedRed : kActiveBlue);
    ImGuiTreeNodeFlags flags =
        ImGuiTreeNodeFlags_Leaf | ImGuiTreeNodeFlags_NoTreePushOnOpen | ImGuiTreeNodeFlags_SpanAvailWidth;
    if (selected) flags |= ImGuiTreeNodeFlags_Selected;
    ImGui::TreeNodeEx(path.c_str(), flags, "%s %s", row.icon, row.label.c_str());
    if (coloured) ImGui::PopStyleColor();
    if (selected) ImGui::SetItemDefaultFocus();

    if (state.scrollRequest == path) {
        ImGui::SetScrollHereY(0.5f);
        state.scrollRequest.clear();
    }

    const ImGuiIO& io = ImGui::GetIO();
    const bool movedByKeys =
        ImGui::IsItemFocused() && (keyPressed(ImGuiKey_UpArrow, true) || keyPressed(ImGuiKey_DownArrow, true));
    if (movedByKeys)
        selectProjectTreeRow(state, path, false, false);
    else if (ImGui::IsItemClicked(ImGuiMouseButton_Left))
        selectProjectTreeRow(state, path, io.KeyCtrl, io.KeyShift);

    const std::string menu = "FileCtx_" + path;
    if (ImGui::IsItemClicked(ImGuiMouseButton_Right)) {
        if (!state.selection.count(path)) selectProjectTreeRow(state, path, false, false);
        state.contextPath = path;
        ImGui::OpenPopup(menu.c_str());
    }

    if (ImGui::BeginDragDropSource()) {
        ImGui::SetDragDropPayload("PROJECT_FILE_PATH", path.c_str(), path.size() + 1);
        ImGui::Text("%s %s", row.icon, row.label.c_str());
        ImGui::EndDragDropSource();
    }

    if (ImGui::IsItemHovered() && ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left)) documents.queueOpen(path);

    drawFileContextMenu(row, documents, projectKey);
}

void drawProjectNode(const std::string& projectFile, DocumentManager& documents, GUIManager& gui,
                     const std::set<std::string>& claimed) {
    ProjectTreeState& state = projectTreeState();
    ProjectManager& projects = ProjectManager::instance();
    const TreeProjectNode node = buildProjectNode(projectFile, claimed, projects);

    if (node.active) pushTextColour(kActiveBlue);
    const bool open = ImGui::TreeNodeEx(projectFile.c_str(),
                                        ImGuiTreeNodeFlags_DefaultOpen | ImGuiTreeNodeFlags_OpenOnArrow |
                                            ImGuiTreeNodeFlags_SpanAvailWidth,
                                        "%s %s", node.active ? TreeIcons::ActiveProject : TreeIcons::Project,
                                        node.title.c_str());
    if (node.active) ImGui::PopStyleColor();

    if (ImGui::IsItemClicked(ImGuiMouseButton_Left)) {
        projects.setActiveProject(projectFile);
        gui.setOpenProjectPath(projectFile);
    }
    if (ImGui::IsItemClicked(ImGuiMouseButton_Right)) {
        state.contextPath = projectFile;
        ImGui::OpenPopup(("PrjCtx_" + projectFile).c_str());
    }
    drawProjectContextMenu(projectFile, gui);

    if (!open) return;
    for (const TreeFileRow& row : node.rows) drawProjectFileRow(row.path, documents, true, row.excluded, projectFile);
    drawProjectAssemblyNode(projectFile, gui);
    for (const std::string& missing : node.missing) ImGui::TextDisabled("%s (Missing)", missing.c_str());
    ImGui::TreePop();
}

void drawProjectStructurePanel(DocumentManager& documents, GUIManager& gui) {
    bool* shown = &gui.showProjectStructure;
    if (!*shown) return;
    ProjectTreeState& state = projectTreeState();
    ProjectManager& projects = ProjectManager::instance();
    state.rowsThisFrame.clear();

    if (Dock::beginDocked("Project Structure", shown)) {
        drawOpenAssemblyNode(gui);
        drawAssemblyMembershipBanner(gui);

        // Copies: a menu of this frame may open or close projects.
        const std::vector<std::string> order = projects.openOrder;
        const std::vector<std::string> standalone = projects.standaloneFiles;
        for (const std::string& key : order) {
            if (!pathExistsQuietly(key)) {
                fileNotFound(key);
                continue;
            }
            const std::string folder = fs::path(key).parent_path().lexically_normal().string();
            drawProjectNode(key, documents, gui, collectSiblingProjectFiles(folder, key));
        }
        if (order.empty() && standalone.empty()) {
            ImGui::TextDisabled("No project or file loaded.");
            ImGui::TextDisabled("File > Open Project/File to start.");
        } else if (!standalone.empty()) {
            ImGui::Separator();
            ImGui::TextDisabled("Standalone Files");
            for (const std::string& path : standalone) {
                if (pathExistsQuietly(path))
                    drawProjectFileRow(path, documents, false, false);
                else
                    fileNotFound(path);
            }
        }
        handleProjectTreeKeys(state, readKeys(), documents);
    }
    Dock::end();

    state.rowsLastFrame = state.rowsThisFrame;
    drawProjectTreeDialogs(documents);
}
