#pragma once
// The process-wide store of local part libraries. For now it holds the symbols
// registered with it and the folders that hold library files; scanning and
// parsing library files lands here later.
#include "library/KicadSymbolData.hpp"

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class KicadLibraryStore {
public:
    static KicadLibraryStore& instance();

    KicadLibraryStore() = default;
    KicadLibraryStore(const KicadLibraryStore&) = delete;
    KicadLibraryStore& operator=(const KicadLibraryStore&) = delete;

    // The symbol of that name, or an empty pointer. Thread-safe.
    std::shared_ptr<const KicadData::SymbolData> findSymbol(const std::string& name) const;

    // Makes a symbol known under its name (replacing one of the same name).
    void addSymbol(KicadData::SymbolData symbol);
    void removeSymbol(const std::string& name);
    void clearSymbols();

    // Folders that hold the user's library files. Files inside them may be
    // copied into a project's library folder.
    void addLibraryFolder(const std::filesystem::path& folder);
    std::vector<std::filesystem::path> libraryFolders() const;
    void clearLibraryFolders();

    // Registers the library folder of that project file and drops the one of
    // the project registered before; an empty path (or a file that cannot
    // be read as a project) leaves no project library folder. The folder is
    // the project's Settings/LibFolder below the project's own folder (a
    // name reaching outside it is refused), else "lib_<name>" when that
    // folder exists, else "<name>_lib". Any thread.
    void loadProjectLibraries(const std::string& projectFile);
    std::string projectFile() const;
    std::vector<std::filesystem::path> projectLibraryFolders() const;

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::shared_ptr<const KicadData::SymbolData>> symbols_;
    std::vector<std::filesystem::path> folders_;
    std::string projectFile_;
    std::vector<std::filesystem::path> projectFolders_;
};
