#pragma once
// Native file and folder dialogs, shown with zenity (GTK) when it is on PATH
// and a display is there. Without them the calls return NoNativeDialog at
// once and the caller asks in the program itself (app/ui/PathPrompt).
//
// The calls block until the dialog closes; a caller on the interface thread
// runs them on a worker thread and keeps pumping window events meanwhile.
// Setting DV_NO_NATIVE_DIALOGS (to anything not empty) turns the native
// dialogs off, for tests and headless runs.
#include <string>
#include <vector>

namespace platform::dialogs {

enum class DialogStatus {
    Chosen,          // paths holds the choice
    Cancelled,       // the person closed the dialog without choosing
    NoNativeDialog,  // no zenity or no display: ask in the program instead
    Failed,          // zenity could not be run or reported an error; see message
};

struct DialogResult {
    DialogStatus status = DialogStatus::Cancelled;
    std::vector<std::string> paths;
    std::string message;

    bool chosen() const { return status == DialogStatus::Chosen && !paths.empty(); }
    // The first chosen path, or empty.
    std::string first() const { return paths.empty() ? std::string() : paths.front(); }
    // All chosen paths joined by the separator ("|" as several call sites expect).
    std::string joined(char separator = '|') const;
};

struct OpenFileRequest {
    std::string title;
    std::string defaultPath;             // a folder to start in, or a file to preselect
    std::vector<std::string> patterns;   // such as "*.kicad_sym"; empty allows any file
    std::string filterDescription;       // label of the patterns as one filter
    bool allowMultiple = false;
};

struct SaveFileRequest {
    std::string title;
    std::string defaultPath;             // folder, or folder and proposed file name
    std::vector<std::string> patterns;
    std::string filterDescription;
    bool confirmOverwrite = true;
};

struct FolderRequest {
    std::string title;
    std::string defaultPath;
};

// The separator zenity is asked to put between several chosen files: a
// control character that file names in practice never hold.
inline constexpr const char* kMultipleSeparator = "\x1f";

// zenity's argument vectors (argv[0] is "zenity"); pure, for testing.
std::vector<std::string> zenityOpenFileArgs(const OpenFileRequest& request);
std::vector<std::string> zenitySaveFileArgs(const SaveFileRequest& request);
std::vector<std::string> zenitySelectFolderArgs(const FolderRequest& request);

// Reads zenity's answer: exit 0 with paths on standard output is a choice
// (several split at kMultipleSeparator when multiple), exit 1 a cancel,
// anything else a failure.
DialogResult parseZenityOutput(int exitCode, const std::string& stdoutText, bool multiple);

// True when zenity is on PATH, DISPLAY or WAYLAND_DISPLAY is set, and
// DV_NO_NATIVE_DIALOGS is not.
bool nativeDialogsAvailable();

DialogResult openFile(const OpenFileRequest& request);
DialogResult saveFile(const SaveFileRequest& request);
DialogResult selectFolder(const FolderRequest& request);

} // namespace platform::dialogs
