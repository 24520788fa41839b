#pragma once
// The window-free side of the Project Structure panel: its state, the tree
// it shows as read from disk (projects, their design files, excluded files
// and listed files that are missing), the selection and keys of its rows,
// and what its Rename File, Confirm Delete and Create New File dialogs do to
// files, projects and open documents. The panel (app/ui/ProjectTreePanel)
// only draws this and passes the person's clicks and keys in.
//
// Nothing of the tree is kept between frames: every frame reads each open
// project's folder and project file again, so files added, removed or
// renamed outside the program show at once. Interface thread only.
#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class DocumentManager;
class ProjectManager;

struct ProjectTreeState {
    std::string contextPath;          // file or project file whose context menu opened last
    char nameBuffer[256] = {};        // text field of the Rename File and Create New File dialogs
    bool renameRequested = false;     // one-frame requests: the next frame opens the dialog
    bool deleteRequested = false;
    bool createRequested = false;
    int newFileKind = 0;              // 0 schematic, 1 PCB, 2 simulation
    std::vector<std::string> pendingDeletions;
    std::set<std::string> selection;  // full paths of selected rows, byte-wise order
    std::string anchor;               // fixed end of a range selection
    std::string cursor;               // row the keys move from and Enter opens
    std::string scrollRequest;        // row to scroll into view once
    std::vector<std::string> rowsThisFrame;
    std::vector<std::string> rowsLastFrame;
    // The assembly banner's lookup: the active project key it last looked
    // at and the assembly it found for it.
    std::string bannerKey;
    std::string bannerAssemblyPath;
    // Refusal shown inside the Rename File / Create New File dialog.
    std::string dialogMessage;
};

// The panel's state (one per process, created empty on first use).
ProjectTreeState& projectTreeState();

// Copies text into the state's name field (at most 255 bytes, cut at a
// UTF-8 character boundary, NUL-terminated).
void setTreeNameBuffer(ProjectTreeState& state, const std::string& text);

// ---- Reading the tree from disk -------------------------------------------

// The design files a project file on disk lists, as written (relative to
// its folder or absolute); empty texts skipped, repeats taken once.
struct ProjectFileLists {
    std::vector<std::string> schematics;
    std::vector<std::string> pcbs;
    std::vector<std::string> simulations;
};

// All three lists empty when the file cannot be read or parsed, or has no
// DravolentProject root element.
ProjectFileLists readProjectFileLists(const std::string& projectFile);

// The design files (lexically normal full paths) that the other project
// files of the folder list: what those projects claim.
std::set<std::string> collectSiblingProjectFiles(const std::string& folder, const std::string& projectFile);

// Whether text ends with suffix, ASCII letters compared without case.
bool endsWithIgnoreCase(std::string_view text, std::string_view suffix);

// A listed text taken against a folder the way a path is appended: an
// absolute text replaces the folder. Lexically normal.
std::string resolveListedPath(const std::string& folder, const std::string& text);

// Whether both paths exist and are the same file on disk.
bool sameFileOnDisk(const std::string& a, const std::string& b);

// Whether the path exists; a status that cannot be read counts as absent.
bool pathExistsQuietly(const std::string& path);

// Icons of the tree, as UTF-8 text of the icon font's code points.
namespace TreeIcons {
inline constexpr const char* ActiveProject = "\xEF\x80\x85";  // U+F005
inline constexpr const char* Project = "\xEF\x95\x82";        // U+F542
inline constexpr const char* Schematic = "\xEF\x91\xB7";      // U+F477
inline constexpr const char* Pcb = "\xEF\x8B\x9B";            // U+F2DB
inline constexpr const char* Simulation = "\xEF\x88\x81";     // U+F201
inline constexpr const char* File = "\xEF\x85\x9B";           // U+F15B
inline constexpr const char* Open = "\xEF\x81\xBC";           // U+F07C
inline constexpr const char* Reload = "\xEF\x80\xA1";         // U+F021
inline constexpr const char* Rename = "\xEF\x81\x84";         // U+F044
inline constexpr const char* Folder = "\xEF\x81\xBB";         // U+F07B
inline constexpr const char* Delete = "\xEF\x8B\xAD";         // U+F2ED
inline constexpr const char* Link = "\xEF\x83\x81";           // U+F0C1
inline constexpr const char* Exclude = "\xEF\x81\x96";        // U+F056
inline constexpr const char* Include = "\xEF\x81\x95";        // U+F055
inline constexpr const char* Close = "\xEF\x80\x8D";          // U+F00D
inline constexpr const char* Assembly = "\xEF\x83\xA8";       // U+F0E8
} // namespace TreeIcons

enum class TreeFileKind { Schematic, Pcb, Simulation, Other };

// One design-file row.
struct TreeFileRow {
    std::string path;      // full path; the row's id
    std::string fileName;  // the file's name
    std::string label;     // shown name (a board's root schematic annotated)
    const char* icon = TreeIcons::File;
    TreeFileKind kind = TreeFileKind::Other;
    bool inProject = false;
    bool excluded = false;  // in the project's folder but not listed by it
};

// The row of a file: its icon by name (".schxml", ".simxml", ".pcbxml" in
// any letter case) and, for a board whose root schematic the active project
// records, the label "<name> [Root: <schematic name>]".
TreeFileRow describeFileRow(const std::string& path, bool inProject, bool excluded, const ProjectManager& projects);

// One project node.
struct TreeProjectNode {
    std::string projectFile;
    std::string folder;
    std::string title;                 // the project file's name
    bool active = false;               // the active project is this file
    std::vector<TreeFileRow> rows;     // schematics, then boards, then simulations, each sorted by path
    // Listed files that do not exist, each once however it is written: its
    // normal path relative to the project folder (full when outside it).
    std::vector<std::string> missing;
};

// The node of an existing project file: its folder's design files (those
// that other project files of the folder list are left out; extensions
// ".schxml" and ".pcbxml" exact, ".simxml" in any case), each marked
// excluded unless the project file lists it (texts compared in normal form
// against the folder), and the listed files that are missing.
TreeProjectNode buildProjectNode(const std::string& projectFile, const std::set<std::string>& claimed,
                                 const ProjectManager& projects);

// ---- Selection and keys ----------------------------------------------------

// Position of the first row equal to path, or -1.
int indexOfRow(const std::vector<std::string>& rows, const std::string& path);

// A click on a row (or a move onto it by keys) with the modifier state:
// Shift extends from the anchor over the rows in drawing order (Ctrl keeps
// what was selected), Ctrl toggles the row, a plain click selects it alone.
void selectProjectTreeRow(ProjectTreeState& state, const std::string& path, bool ctrl, bool shift);

// The keys of one frame, as the panel read them.
struct ProjectTreeKeys {
    bool focused = false;  // the panel (or a child of it) has the keyboard focus
    bool typing = false;   // a text field takes text input
    bool ctrl = false;
    bool shift = false;
    bool selectAll = false;  // Ctrl+A
    bool escape = false;
    bool up = false;    // with key repeat
    bool down = false;  // with key repeat
    bool home = false;
    bool end = false;
    bool enter = false;  // Enter or keypad Enter
    bool del = false;    // Delete
};

// The panel's key handling for one frame: Ctrl+A, Escape, Up, Down, Home,
// End, Enter (queues the cursor's file for opening) and Delete (prepares
// deleting the selection).
void handleProjectTreeKeys(ProjectTreeState& state, const ProjectTreeKeys& keys, DocumentManager& documents);

// ---- What the menus and dialogs do ------------------------------------------

// Prepares deleting `path` alone when it is not selected, else (and for an
// empty path) the whole selection; raises deleteRequested when anything is
// pending.
void requestDeleteFiles(ProjectTreeState& state, const std::string& path);

// The outcome of a dialog's confirm button.
struct TreeFileResult {
    bool done = false;         // the work was carried out
    bool closeDialog = true;   // false: a refusal shown in the dialog, which stays open
    std::string message;       // the refusal, or what went wrong
    std::string path;          // the file renamed to or created
};

// Empty when `name` may be used as the name of a file in a folder; else the
// refusal: no folder part ("/", "\"), not "." or "..", not empty.
std::string checkTreeFileName(const std::string& name);

// The Rename File dialog's OK: renames state.contextPath to the name in the
// name field inside the same folder (the old extension added when the new
// name has none). A name that is not a single file name, or that names an
// existing file, is refused and the dialog stays open; a project file keeps
// its ".prjxml". Then the projects that list the file list it under its new
// path (in place, keeping the order and the board-to-root-schematic links),
// an open document follows, the selection follows, and a renamed open
// project keeps being open under its new file.
TreeFileResult renameTreeFile(ProjectTreeState& state, DocumentManager& documents);

// The Confirm Delete dialog's "Yes, Delete": closes the files' tabs, removes
// each pending file (a file or link, never a folder) from disk, from the
// standalone files, from the project files of its folder (only entries that
// name this very file; written back through "<file>.saving") and from the
// open projects that list it, and from the selection.
TreeFileResult deletePendingFiles(ProjectTreeState& state, DocumentManager& documents);

// The Create New File dialog's Create: a new file of state.newFileKind named
// by the name field ("New_Design" when empty; the extension added unless the
// name ends with it in any letter case) beside state.contextPath's project
// file. An existing file is never replaced: the name is refused. The project
// is loaded afresh, lists the file, and the file is queued for opening.
TreeFileResult createTreeFile(ProjectTreeState& state, DocumentManager& documents);

// The text a new file of that kind starts with.
std::string newTreeFileText(int kind);

// Removes the File entries that name `deletedFile` (resolved against the
// project's folder) from the list that its extension selects, and writes the
// project file back through "<file>.saving" when one was removed. Returns the
// number removed, -1 when the project file could not be read or written.
int removeFileFromProjectFile(const std::string& projectFile, const std::string& deletedFile);

// "Exclude from Project" / "Un-Exclude from Project" of a row under the
// project `projectKey` (the active project when empty), by the file's
// extension (".schxml", ".pcbxml" exactly, ".simxml" in any case); other
// files are left alone. The project saves its file.
void excludeFromProject(const std::string& path, const std::string& projectKey);
void includeInProject(const std::string& path, const std::string& projectKey);

// Shows the file's folder in the desktop's file manager (not waited for).
void revealInExplorer(const std::string& path);
