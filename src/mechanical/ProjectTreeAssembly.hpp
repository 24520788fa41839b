#pragma once
// What the Project Structure tree shows of the open multi-board assembly: the
// node of an assembly of separate projects, the node of a project's own
// assembly, the banner naming the assembly that the active project is a board
// of, and one row per board with its state on disk and in the program. The
// panel draws these; everything is read through OpenAssembly's lock and the
// project manager, on the interface thread.
#include <cstddef>
#include <string>
#include <vector>

class ProjectManager;
struct ProjectTreeState;

// How a label is coloured.
enum class TreeTint { Normal, Disabled, Assembly, Missing, Active };

// "<name>  (<file name>)", or the file name alone for an unnamed assembly.
std::string assemblyNodeLabel(const std::string& name, const std::string& path);

// The node at the top of the tree: shown only for an open assembly that
// belongs to no project.
struct TreeOpenAssemblyNode {
    bool shown = false;
    std::string path;
    std::string label;
    std::string tooltip;
};
TreeOpenAssemblyNode describeOpenAssemblyNode();

// The node inside a project that names an assembly file.
struct TreeProjectAssemblyNode {
    bool shown = false;   // the project names an assembly file
    std::string path;
    bool exists = false;
    bool isOpen = false;  // it is the open assembly
    std::string label;    // with " (not open)" or " (missing)" when so
    std::string tooltip;
    TreeTint tint = TreeTint::Assembly;
};
TreeProjectAssemblyNode describeProjectAssemblyNode(const std::string& projectKey, const ProjectManager& projects);

// The banner's assembly: looked up again only when the active project key
// changed since the last call (empty while an assembly is open, without an
// active project, or when the project names an assembly of its own).
std::string assemblyBannerPath(ProjectTreeState& state, const ProjectManager& projects);

// One board of the open assembly.
struct TreeAssemblyBoardRow {
    enum class Kind { NotDesignedHere, Pcb, Project } kind = Kind::NotDesignedHere;
    std::string id;
    const char* icon = nullptr;
    std::string label;    // what follows the icon
    std::string tooltip;
    TreeTint tint = TreeTint::Normal;
    std::string file;         // the board file or project file
    bool exists = false;
    bool projectOpen = false;
    std::string projectKey;   // the key an open project is registered under
};
std::vector<TreeAssemblyBoardRow> describeAssemblyBoards(const ProjectManager& projects);

// "<n> connection(s) between the boards" of the open assembly.
std::string assemblyConnectionsText();
