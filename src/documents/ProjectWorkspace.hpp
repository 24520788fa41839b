#pragma once
// Services on the project workspace as a whole: the sheet hierarchy of the
// active project and small path helpers used across the program (the
// part-library cache folder, the normal form of a path text, the project
// that owns a library file, bracketed value lists). Closing and reloading
// documents are DocumentManager::closeWorkspace and DocumentManager::reload.
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

class DocumentManager;

// Normal sheet path -> its child sheet paths (normal form), in the order of
// the sheet's "HierarchicalSheet" items.
using SheetHierarchy = std::map<std::string, std::vector<std::string>>;

// The child sheet file a sheet item names: its value with the extension
// (from the last ".") replaced by ".schxml", beside the parent sheet.
std::string childSheetPath(const std::string& parentSheetPath, const std::string& sheetItemValue);

// The hierarchy of the active project's existing schematics: open documents
// are read as they are, the others loaded for the call. Sheets that are
// missing or do not load are left out.
SheetHierarchy sheetHierarchy(const DocumentManager& documents);
std::set<std::string> childSheetSet(const SheetHierarchy& hierarchy);
// Every schematic of the active project that another one includes.
std::set<std::string> subSheetPaths(const DocumentManager& documents);
// The sheet no other sheet includes (the one with most children when there
// are several, the first in path order on a tie); `fallback` when none.
std::string pickTopLevelSheet(const SheetHierarchy& hierarchy, const std::string& fallback);
std::string topLevelSchematic(const DocumentManager& documents, const std::string& fallback);
// Empty when the project lists no schematic; else the top-level sheet with
// the first listed schematic as fallback.
std::string projectRootSchematic(const DocumentManager& documents);

// DRAVOLENT_LIBRARY_CACHE when set and not empty; else ".dravolent/library_cache"
// in USERPROFILE, then HOME, then the user's home folder. Not created.
std::filesystem::path libraryCacheDir();

// The lexically normal form of a path text (the text itself on failure).
std::string normalizePathText(const std::string& path);

// The project folder that owns a library file or folder: the nearest of its
// folder, parent and grandparent that holds a ".prjxml" file, or that is the
// parent of a "lib_<name>" / "<name>_lib" folder. Empty for files in the
// library cache and when none is found. Any thread (the answers per folder
// are cached for the run).
std::string owningProjectFolder(const std::string& path);

// The nearest folder at or above a path that directly holds a ".prjxml"
// file, as text; empty when there is none. The walk starts at the path when
// it is an existing folder, else at its parent (always the parent for a
// library file or a project file); it ends empty at the file-system root and
// at the library cache folder. Answers are remembered for the run, so asking
// again costs no disk access. Any thread.
std::string projectFolderContaining(const std::string& path);

// "[a, b;c/d]" -> a, b, c, d (trimmed, empty pieces dropped); any other text
// -> itself alone; "" -> nothing.
std::vector<std::string> splitBracketList(const std::string& text);
