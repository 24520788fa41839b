#pragma once
// Reopening what was open when the program last ran: the projects, the
// multi-board assembly, the stand-alone files and the documents, with the
// status text and progress the loading screen shows. Runs on a thread of its
// own; everything it changes goes through the steps it is given, so the
// program decides on which thread each one happens.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace SessionRestore {

// The saved session (the "session" lists of the user configuration).
struct Lists {
    std::vector<std::string> projects;
    std::string assembly;
    std::vector<std::string> standaloneFiles;
    std::vector<std::string> documents;
};

struct Steps {
    // Loads a project file; true when it loaded.
    std::function<bool(const std::string& path)> loadProject;
    // Opens the assembly; false with the reason in `error`.
    std::function<bool(const std::string& path, std::string& error)> openAssembly;
    std::function<void(const std::string& path)> addStandaloneFile;
    // Hands a document to the interface thread to be opened.
    std::function<void(const std::string& path)> openDocument;
    std::function<void(const std::string& text)> setStatus;
    std::function<void(float percent)> setProgress;
    std::function<void(const std::string& message, int level)> notify;
    // Asked between steps: true ends the restore where it is.
    std::function<bool()> stopRequested;
    // Holds the finished state for the given time (or less when stopping).
    std::function<void(std::chrono::milliseconds)> pause;
};

struct Result {
    bool finished = false;                     // ran to "Ready!" (not stopped)
    std::vector<std::string> loadedProjects;   // in order
    std::string lastLoadedProject;             // the open project afterwards ("" when none loaded)
    std::string openedAssembly;                // "" when none
    std::vector<std::string> standaloneFiles;  // the saved list without missing files
};

// Whether a file or folder is there; a path that cannot be queried (for
// example access denied) counts as absent rather than failing.
bool pathPresent(const std::string& path);

// The restore: projects (progress 0 to 30), the assembly, stand-alone files
// (40), documents (50 to 100, "Opening: " + file name each), "Ready!" held
// 300 ms. Missing entries are passed over and still count.
Result run(const Lists& lists, const Steps& steps);

} // namespace SessionRestore
