#pragma once
// The library sources the Library Manager lists and the preferences'
// Libraries page manages: folders of KiCad libraries registered with the
// library store, and KiCad symbol files added one by one. Also the Library
// Manager window's open state and the library cache folder.
// Interface thread, except where noted.
#include <filesystem>
#include <string>
#include <vector>

class KicadLibraryStore;

struct LibrarySource {
    int kind = 0;        // 0 a folder of KiCad libraries, 1 a library, 2 symbol files
    int subKind = 0;     // kind 1: 1 Altium, 2 online part repository, other KiCad
    std::string name;    // display name
    std::string path;    // may be empty
    int symbolCount = 0;
    int memberFiles = 0;
    std::vector<std::string> members;

    bool operator==(const LibrarySource&) const = default;
};

namespace LibraryManager {

// The Library Manager window's state: open flag, a focus request consumed on
// its next draw, and its mode (0 local libraries, 1 online catalogue).
struct WindowState {
    bool open = false;
    bool focusRequested = false;
    int mode = 0;
};
WindowState& windowState();

// The sources in order: the store's library folders, then the symbol-file
// sources. Rebuilt only when the sources changed since the last call.
const std::vector<LibrarySource>& sources(KicadLibraryStore& store);

} // namespace LibraryManager

// Symbols defined in a .kicad_sym text (top-level symbols only, not units).
int countKicadSymbols(const std::string& text);
// Symbols of the .kicad_sym files directly inside the folder.
int countSymbolsInFolder(const std::filesystem::path& folder);

// Adds a folder of KiCad libraries, or one source of symbol files.
void addLibraryFolderSource(KicadLibraryStore& store, const std::filesystem::path& folder);
void addSymbolFileSource(const std::vector<std::string>& files);
// Takes the source out of the lists; its files stay on disk.
void removeLibrarySource(KicadLibraryStore& store, const LibrarySource& source);

// Background conversion state of library imports and the last status text
// (any thread).
bool libraryConversionRunning();
std::string libraryStatusMessage();
void setLibraryStatusMessage(const std::string& message);

// The library cache folder is libraryCacheDir() of documents/ProjectWorkspace.hpp.
