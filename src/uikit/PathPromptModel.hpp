#pragma once
// The rules of the in-program path prompt, the stand-in for a native file
// dialog when none can be shown: what the person typed is checked and turned
// into absolute paths here, without any drawing.
#include <string>
#include <vector>

namespace PathPrompt {

enum class Mode { OpenFile, OpenFiles, SaveFile, SelectFolder };

struct Request {
    Mode mode = Mode::OpenFile;
    std::string title;
    std::string defaultPath;            // folder, or folder and file name
    std::vector<std::string> patterns;  // such as "*.kicad_sym"; empty allows any file
    std::string filterDescription;
};

struct Check {
    bool ok = false;
    std::vector<std::string> paths;  // absolute, lexically normal
    std::string message;             // why not ok, for the person
    bool overwrites = false;         // SaveFile: the file exists already
};

// True when the file name matches one of the patterns ("*" any name,
// "*.ext" by extension, other patterns as globs with * and ?), compared
// without regard to case. An empty list matches everything.
bool matchesPatterns(const std::string& path, const std::vector<std::string>& patterns);

// "Boards (*.pcbxml)", "*.step *.stp", or "All files".
std::string filterLabel(const std::vector<std::string>& patterns, const std::string& description);

// Several paths typed into one line are separated by ';' or line breaks.
std::vector<std::string> splitTyped(const std::string& typed);

// Checks the typed text for the request:
// - "~" at the start stands for the home folder; a relative path is taken
//   from the default path's folder (or the working folder);
// - OpenFile/OpenFiles: each path names an existing file matching the patterns;
// - SaveFile: the folder exists, the path is not a folder, and the name
//   matches the patterns; a name without extension gets the first pattern's
//   extension ("board" -> "board.pcbxml");
// - SelectFolder: an existing folder.
Check checkTyped(const Request& request, const std::string& typed);

// The text the prompt starts with: the default path as given.
std::string initialText(const Request& request);

} // namespace PathPrompt
