#include "mechanical/ProjectTreeAssembly.hpp"

#include <filesystem>

#include "documents/ProjectManager.hpp"
#include "documents/ProjectTree.hpp"
#include "documents/ProjectWorkspace.hpp"
#include "mechanical/OpenAssembly.hpp"

namespace fs = std::filesystem;

namespace {

std::string fileNameOf(const std::string& path) { return fs::path(path).filename().string(); }

const char* const kDash = "\xE2\x80\x94";  // em dash

} // namespace

std::string assemblyNodeLabel(const std::string& name, const std::string& path) {
    const std::string file = fileNameOf(path);
    return name.empty() ? file : name + "  (" + file + ")";
}

TreeOpenAssemblyNode describeOpenAssemblyNode() {
    TreeOpenAssemblyNode node;
    OpenAssembly& assembly = OpenAssembly::instance();
    if (!assembly.isOpen() || !assembly.projectFile().empty()) return node;
    const AIAssembly::Assembly model = assembly.snapshot();
    node.shown = true;
    node.path = assembly.filePath();
    node.label = assemblyNodeLabel(model.name, node.path);
    node.tooltip = "Assembly of separate projects: " + std::to_string(model.boards.size()) + " board(s), " +
                   std::to_string(model.connections.size()) + " connection(s)\n" + node.path +
                   "\nDouble-click: the Assembly view";
    return node;
}

TreeProjectAssemblyNode describeProjectAssemblyNode(const std::string& projectKey, const ProjectManager& projects) {
    TreeProjectAssemblyNode node;
    node.path = projects.assemblyFile(projectKey);
    if (node.path.empty()) return node;
    node.shown = true;
    OpenAssembly& assembly = OpenAssembly::instance();
    node.exists = pathExistsQuietly(node.path);
    const std::string open = assembly.filePath();
    node.isOpen = !open.empty() && normalizePathText(open) == normalizePathText(node.path);
    node.label = node.isOpen ? assemblyNodeLabel(assembly.snapshot().name, node.path) : fileNameOf(node.path);
    if (!node.isOpen) node.label += node.exists ? " (not open)" : " (missing)";
    node.tint = node.exists ? TreeTint::Assembly : TreeTint::Missing;
    node.tooltip = "The project's assembly: which of its PCBs are the product, the boards bought for them and how "
                   "they are wired to each other.\n" +
                   node.path + "\nDouble-click: " + (node.isOpen ? "the Assembly view" : "open it");
    return node;
}

std::string assemblyBannerPath(ProjectTreeState& state, const ProjectManager& projects) {
    if (OpenAssembly::instance().isOpen()) return {};
    if (projects.activeKey != state.bannerKey) {
        state.bannerKey = projects.activeKey;
        if (state.bannerKey.empty() || !projects.assemblyFile(state.bannerKey).empty())
            state.bannerAssemblyPath.clear();
        else
            state.bannerAssemblyPath = AIAssembly::findAssemblyOfProject(state.bannerKey);
    }
    return state.bannerAssemblyPath;
}

std::vector<TreeAssemblyBoardRow> describeAssemblyBoards(const ProjectManager& projects) {
    OpenAssembly& assembly = OpenAssembly::instance();
    const AIAssembly::Assembly model = assembly.snapshot();
    const std::string activeKey = projects.activeKey;
    std::vector<TreeAssemblyBoardRow> rows;
    for (const AIAssembly::BoardEntry& board : model.boards) {
        TreeAssemblyBoardRow row;
        row.id = board.id;
        const std::string label = board.id + "  " + (board.name.empty() ? board.id : board.name);
        if (AIAssembly::boardIsNotDesignedHere(board)) {
            row.kind = TreeAssemblyBoardRow::Kind::NotDesignedHere;
            row.icon = TreeIcons::Pcb;
            row.label = label + "  (not designed here)";
            row.tint = TreeTint::Disabled;
            row.tooltip = board.what + "\n" +
                          (board.pinout.empty() ? "Its connectors are declared in the assembly."
                                                : "Its pinout is the published one for this board.");
        } else if (!board.pcb.empty()) {
            row.kind = TreeAssemblyBoardRow::Kind::Pcb;
            row.icon = TreeIcons::Pcb;
            row.file = assembly.boardPcbFile(board);
            row.exists = pathExistsQuietly(row.file);
            row.label = label + "  " + kDash + "  " + fileNameOf(board.pcb) + (row.exists ? "" : " (missing)");
            row.tint = row.exists ? TreeTint::Normal : TreeTint::Missing;
            const std::string root = projects.rootSchematicOfPcb(row.file);
            row.tooltip = row.file + "\nDrawn from: " + (root.empty() ? "(no root sheet set)" : fileNameOf(root)) +
                          "\n" + (board.project.empty() ? "Double-click: open the PCB." : board.project);
        } else {
            row.kind = TreeAssemblyBoardRow::Kind::Project;
            row.file = assembly.boardProjectFile(board);
            row.exists = pathExistsQuietly(row.file);
            row.projectOpen = row.exists && assembly.boardProjectIsOpen(board);
            if (row.projectOpen) row.projectKey = openProjectKeyOf(row.file);
            const bool active = row.projectOpen && !activeKey.empty() && sameFileOnDisk(activeKey, row.file);
            row.icon = row.projectOpen ? TreeIcons::Project : TreeIcons::Folder;
            row.label = label + "  " + kDash + "  " + fileNameOf(board.project) +
                        (row.projectOpen ? "" : row.exists ? " (not open)" : " (missing)");
            row.tint = !row.exists      ? TreeTint::Missing
                       : active         ? TreeTint::Active
                       : row.projectOpen ? TreeTint::Normal
                                         : TreeTint::Disabled;
            row.tooltip = row.file + "\n" +
                          (!row.exists        ? "The project is not there."
                           : row.projectOpen ? "Click: make it the active project."
                                             : "Double-click: open its project.");
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string assemblyConnectionsText() {
    return std::to_string(OpenAssembly::instance().snapshot().connections.size()) +
           " connection(s) between the boards";
}
