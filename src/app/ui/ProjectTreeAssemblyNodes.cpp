// The assembly nodes of the Project Structure tree: the open assembly of
// separate projects at the top, a project's own assembly inside its node,
// the banner that offers the assembly the active project is a board of, the
// board rows and the assembly context menu. What they show comes from
// documents/ProjectTreeAssembly.
#include <imgui.h>

#include <filesystem>
#include <string>

#include "app/ui/GUIManager.hpp"
#include "app/ui/ProjectTreePanel.hpp"
#include "uikit/ui/ThemeWidgets.hpp"
#include "documents/ProjectManager.hpp"
#include "documents/ProjectTree.hpp"
#include "mechanical/ProjectTreeAssembly.hpp"
#include "mechanical/OpenAssembly.hpp"

namespace fs = std::filesystem;

namespace {

constexpr ImGuiTreeNodeFlags kLeafRow =
    ImGuiTreeNodeFlags_Leaf | ImGuiTreeNodeFlags_NoTreePushOnOpen | ImGuiTreeNodeFlags_SpanAvailWidth;

// Pushes the label colour; false for the normal text colour (nothing pushed).
bool pushTint(TreeTint tint) {
    ImVec4 colour;
    switch (tint) {
    case TreeTint::Normal: return false;
    case TreeTint::Disabled:
        ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
        return true;
    case TreeTint::Assembly: colour = ImVec4(0.78f, 0.62f, 1.0f, 1.0f); break;
    case TreeTint::Missing: colour = ImVec4(1.0f, 0.4f, 0.4f, 1.0f); break;
    case TreeTint::Active: colour = ImVec4(0.3f, 0.8f, 1.0f, 1.0f); break;
    }
    ImGui::PushStyleColor(ImGuiCol_Text, ensureTextContrast(colour, 4.5f));
    return true;
}

std::string withIcon(const char* icon, const char* text) { return std::string(icon) + text; }

} // namespace

void drawOpenAssemblyNode(GUIManager& gui) {
    const TreeOpenAssemblyNode node = describeOpenAssemblyNode();
    if (!node.shown) return;
    pushTint(TreeTint::Assembly);
    const bool open = ImGui::TreeNodeEx("##assembly-node",
                                        ImGuiTreeNodeFlags_DefaultOpen | ImGuiTreeNodeFlags_OpenOnArrow |
                                            ImGuiTreeNodeFlags_SpanAvailWidth,
                                        "%s %s", TreeIcons::Assembly, node.label.c_str());
    ImGui::PopStyleColor();
    if (ImGui::IsItemHovered()) {
        ImGui::SetTooltip("%s", node.tooltip.c_str());
        if (ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left)) gui.assemblyViewOpen = true;
    }
    if (ImGui::IsItemClicked(ImGuiMouseButton_Right)) ImGui::OpenPopup("AssemblyCtxTop");
    drawAssemblyContextMenu(gui, "AssemblyCtxTop", node.path);
    if (open) {
        drawAssemblyBoardRows(gui);
        ImGui::TreePop();
        ImGui::Separator();
    }
}

void drawAssemblyMembershipBanner(GUIManager& gui) {
    ProjectTreeState& state = projectTreeState();
    const std::string path = assemblyBannerPath(state, ProjectManager::instance());
    if (path.empty()) return;
    ImGui::TextDisabled("%s %s is a board of %s", TreeIcons::Assembly, fs::path(state.bannerKey).stem().string().c_str(),
                        fs::path(path).filename().string().c_str());
    ImGui::SameLine();
    if (ImGui::SmallButton("Open assembly")) gui.openAssemblyInBackground(path);
    ImGui::Separator();
}

void drawProjectAssemblyNode(const std::string& projectKey, GUIManager& gui) {
    const TreeProjectAssemblyNode node = describeProjectAssemblyNode(projectKey, ProjectManager::instance());
    if (!node.shown) return;
    const ImGuiTreeNodeFlags flags =
        node.isOpen
            ? ImGuiTreeNodeFlags_DefaultOpen | ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth
            : kLeafRow | ImGuiTreeNodeFlags_OpenOnArrow;
    pushTint(node.tint);
    const bool open = ImGui::TreeNodeEx("##assembly-node", flags, "%s %s", TreeIcons::Assembly, node.label.c_str());
    ImGui::PopStyleColor();
    if (ImGui::IsItemHovered()) {
        ImGui::SetTooltip("%s", node.tooltip.c_str());
        if (node.exists && ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left)) {
            if (node.isOpen)
                gui.assemblyViewOpen = true;
            else
                gui.openAssemblyInBackground(node.path);
        }
    }
    if (ImGui::IsItemClicked(ImGuiMouseButton_Right)) ImGui::OpenPopup("AssemblyCtx");
    drawAssemblyContextMenu(gui, "AssemblyCtx", node.path);
    if (node.isOpen && open) {
        drawAssemblyBoardRows(gui);
        ImGui::TreePop();
    }
}

void drawAssemblyBoardRows(GUIManager& gui) {
    ProjectManager& projects = ProjectManager::instance();
    for (const TreeAssemblyBoardRow& row : describeAssemblyBoards(projects)) {
        ImGui::PushID(row.id.c_str());
        const bool tinted = pushTint(row.tint);
        ImGui::TreeNodeEx("##board", kLeafRow, "%s %s", row.icon, row.label.c_str());
        if (tinted) ImGui::PopStyleColor();
        if (ImGui::IsItemHovered()) {
            ImGui::SetTooltip("%s", row.tooltip.c_str());
            if (row.exists && ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left)) {
                if (row.kind == TreeAssemblyBoardRow::Kind::Pcb)
                    gui.openFileInBackground(row.file);
                else if (row.kind == TreeAssemblyBoardRow::Kind::Project && !row.projectOpen)
                    gui.openProjectInBackground(row.file);
            }
        }
        if (row.projectOpen && !row.projectKey.empty() && ImGui::IsItemClicked(ImGuiMouseButton_Left)) {
            // The key the project is open under, which may be spelt otherwise
            // than the assembly's path to it.
            projects.setActiveProject(row.projectKey);
            gui.setOpenProjectPath(row.projectKey);
        }
        ImGui::PopID();
    }
    ImGui::TextDisabled("%s", assemblyConnectionsText().c_str());
    ImGui::SameLine();
    if (ImGui::SmallButton(withIcon(TreeIcons::Assembly, " Assembly view").c_str())) gui.assemblyViewOpen = true;
}

void drawAssemblyContextMenu(GUIManager& gui, const char* popupId, const std::string& assemblyPath) {
    if (!ImGui::BeginPopup(popupId)) return;
    OpenAssembly& assembly = OpenAssembly::instance();
    ImGui::TextDisabled("Assembly Actions");
    ImGui::Separator();
    if (ImGui::MenuItem(withIcon(TreeIcons::Assembly, " Show Assembly View").c_str()))
        gui.assemblyViewOpen = true;
    if (assembly.isOpen() && ImGui::MenuItem(withIcon(TreeIcons::Open, " Open All Boards").c_str())) {
        std::string problems;
        assembly.openBoardProjects(problems);
    }
    if (ImGui::MenuItem(withIcon(TreeIcons::Folder, " Open in File Manager").c_str())) revealInExplorer(assemblyPath);
    if (assembly.isOpen() && ImGui::MenuItem(withIcon(TreeIcons::Close, " Close Assembly").c_str()))
        gui.closeAssembly();
    ImGui::EndPopup();
}
