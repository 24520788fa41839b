#pragma once
// The "Project Structure" panel: the open projects and the loose design files
// as a tree, with the open assembly, the context menus of projects, files and
// assemblies, and the Rename File, Confirm Delete and Create New File dialogs.
// Drawing only; what the tree holds and what its actions do to files is
// documents/ProjectTree.hpp. Interface thread, once per frame.
#include <set>
#include <string>

class DocumentManager;
class GUIManager;

// The panel and its dialogs for one frame (nothing while its shown flag is
// off). The window is named "Project Structure", as the dock layout expects.
void drawProjectStructurePanel(DocumentManager& documents, GUIManager& gui);

// One project node and its rows; `claimed` holds what the folder's other
// project files list.
void drawProjectNode(const std::string& projectFile, DocumentManager& documents, GUIManager& gui,
                     const std::set<std::string>& claimed);
// One design-file row (`projectKey` is the row's project, empty for a
// standalone file).
void drawProjectFileRow(const std::string& path, DocumentManager& documents, bool inProject, bool excluded,
                        const std::string& projectKey = {});

// The assembly nodes of the tree.
void drawOpenAssemblyNode(GUIManager& gui);
void drawAssemblyMembershipBanner(GUIManager& gui);
void drawProjectAssemblyNode(const std::string& projectKey, GUIManager& gui);
void drawAssemblyBoardRows(GUIManager& gui);
void drawAssemblyContextMenu(GUIManager& gui, const char* popupId, const std::string& assemblyPath);

// The three dialogs, in this order, after the panel's window has ended.
void drawProjectTreeDialogs(DocumentManager& documents);

// Puts a panel window back into its dock node: a docked window moved
// elsewhere, or a floating one whose centre lies inside the main viewport;
// nothing while a window is dragged, for a split or unknown node, or for an
// unknown window.
void dockWindowIntoNode(const char* windowName, unsigned dockId);
