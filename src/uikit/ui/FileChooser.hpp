#pragma once
// Asking the person for a file or a folder from the menus and shortcuts.
// The native dialog (platform/FileDialogs) runs on a worker thread while the
// interface goes on drawing; where no native dialog can be shown, the
// in-program path prompt asks instead. Either way the answer reaches the
// callback on the interface thread, from update() (called once per frame),
// and the chosen folder is remembered in the request's folder slot of the
// user configuration. One question at a time.
#include <functional>
#include <string>
#include <vector>

class UserConfig;

namespace FileChooser {

enum class Kind { OpenFile, OpenFiles, SaveFile, SelectFolder };

// Remembered-folder slots (user configuration): 0 lastOpenDir, 1
// lastSaveDir, 2 lastProjectDir, 3 lastImportDir, 4 lastExportDir; any
// other value uses lastUsedDir and remembers nothing of its own.
enum Slot : int { SlotOpen = 0, SlotSave = 1, SlotProject = 2, SlotImport = 3, SlotExport = 4, SlotLastUsed = -1 };

struct Request {
    Kind kind = Kind::OpenFile;
    std::string title;
    std::string start;                  // folder, file, or bare file name; empty: the slot's folder
    std::vector<std::string> patterns;  // empty allows any file
    std::string description;
    int slot = SlotLastUsed;
};

// The chosen paths; empty when cancelled or nothing could be asked.
using Callback = std::function<void(const std::vector<std::string>& paths)>;

// Asks. While another question is open the new one is refused: the
// callback gets an empty list at once and false is returned.
bool ask(const Request& request, Callback callback);
// Once per frame on the interface thread: hands a finished native answer to
// its callback, and draws the in-program prompt while it asks.
void update();
bool busy();
// Drops the open question: its callback gets an empty list. A native
// dialog still showing is left to close by itself; its answer is ignored.
void cancelPending();

// Where the dialog starts: a given start other than the slot's folder and
// lastUsedDir is used as it is (a bare file name goes into the slot's
// folder); otherwise the slot's folder when set, else lastUsedDir.
std::string startPathFor(const Request& request, const std::string& slotFolder, const std::string& lastUsedDir);

// Tests answer the questions themselves: the answerer is called at once
// with every request and its result goes to the callback (the folder is
// remembered as for a real answer). Pass an empty function to go back to
// real dialogs.
using Answerer = std::function<std::vector<std::string>(const Request& request)>;
void setAnswererForTests(Answerer answerer);

} // namespace FileChooser
