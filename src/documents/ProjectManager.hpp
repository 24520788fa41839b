#pragma once
// The process-wide registry of open projects: every open project's record,
// the active project, the order in which projects were opened and the design
// files shown outside any project. Every operation that changes a project
// writes its project file at once (when it has one), so a project never has
// unsaved state and nothing is saved at exit. User-interface thread only; the
// manager has no lock, and references it hands out are valid until the next
// change on that thread.
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "design/AIBoardDefinition.hpp"
#include "design/BoardStack.hpp"
#include "design/MechanicalSettings.hpp"
#include "design/ErcSettings.hpp"

struct ProjectVariant {
    std::string name;
    std::string description;
};

// How a project reaches the part-library store while it loads. The library
// code installs these; members left empty do nothing.
struct ProjectLibraryLinks {
    // Scans the project's library folder (the flag: it is a project folder).
    std::function<void(const std::filesystem::path& folder, bool projectFolder)> scanFolder;
    // Loads a library listed by the project that lies outside that folder.
    std::function<void(const std::filesystem::path& file, bool forceReload)> loadFootprintLibrary;
    std::function<void(const std::filesystem::path& file)> loadSymbolLibrary;
    // Records the footprint a project schematic gives a symbol.
    std::function<void(const std::string& symbol, const std::string& footprint)> setSymbolFootprint;
};

class ProjectManager {
public:
    struct Project {
        std::string file;       // the project file; equal to its key; empty: never saved
        std::string folder;     // folder that holds the project file (base of relative paths)
        std::string libFolder;  // library folder relative to `folder` in use (as written, or the fallback)
        // The file's LibFolder text when it was refused for leaving the project
        // folder: libFolder then holds the fallback, and saving writes this back.
        std::string refusedLibFolder;
        std::vector<std::string> schematics;
        std::vector<std::string> pcbs;
        std::vector<std::string> simulations;
        std::map<std::string, std::string> pcbRoots;  // board path -> root schematic path
        std::set<std::string> libraryNames;           // file names inside the library folder
        // Library entries (path texts as written) refused for leaving the
        // project folder: never loaded, treated as missing, written back unchanged.
        std::vector<std::string> refusedLibraries;
        // What loading the project file warned about (also posted as notices).
        std::vector<std::string> loadWarnings;
        std::string assemblyFile;
        std::vector<ProjectVariant> variants;
        std::string activeVariant;
        AIBoardDefinition::Definition boardDefinition;  // derived from boardStack
        AIBoardStack::Stack boardStack;
        MechanicalSettings mechanical;
        ErcSettings erc;
    };

    static ProjectManager& instance();

    // ---- Registry and active project ----

    // Reads the project file into a project registered under `path` (exactly
    // as given; replaces one open under the same key), makes it active
    // without calling the change listener, and adds the key to openOrder.
    // False when the file cannot be read or parsed ("Failed to load project
    // file: " + path to standard error), and when its library folder cannot
    // be created (reported as an error notification); nothing changes then.
    // A library folder or library entry that leaves the project folder is
    // refused with a warning (loadWarnings) and never read from, but the
    // file's text is kept and saveProject writes it back unchanged.
    bool loadProject(const std::string& path);

    // Writes the project under `key` to its file through "<file>.saving".
    // False for an unknown key or a project without a file (nothing written),
    // and when the write fails: that is reported as an error notification and
    // the old file stays as it was. Success posts "Project saved: " + file.
    bool saveProject(const std::string& key);
    bool saveActiveProject();

    const Project* findProject(const std::string& key) const;
    Project* findProject(const std::string& key);
    const Project* activeProject() const;
    Project* activeProject();

    // Sets activeKey (not checked for being open), then calls changeListener.
    void setActiveProject(const std::string& key);

    // Removes the key from openOrder, saves and removes the project; when it
    // was active, the most recently opened remaining project becomes active
    // (without the change listener). Posts "Closed project: " + key, also for
    // a key that was not open. Touches no open document.
    void closeProject(const std::string& key);

    // The first open project (in key order) whose schematic, board or
    // simulation list holds the lexically normal form of `path`.
    std::string projectOfFile(const std::string& path) const;

    // ---- Views of the active project (empty results when none) ----

    std::string activeProjectName() const;  // "Untitled Project" without a file
    std::string activeProjectFolder() const;
    const std::vector<std::string>& activeSchematicFiles() const;
    const std::vector<std::string>& activePcbFiles() const;
    std::filesystem::path activeLibraryFolder() const;
    const std::set<std::string>& activeLibraryNames() const;
    std::string rootSchematicOfPcb(const std::string& pcbPath) const;
    std::string resolveAgainstActiveProject(const std::string& path) const;

    // ---- File lists ----

    // To the project under `key` when open, else the open project whose
    // folder is the file's folder, else the active project.
    void addSchematicFile(const std::string& path, const std::string& key = {});
    void addPcbFile(const std::string& path, const std::string& root = {}, const std::string& key = {});
    // To the project under `key` when open, else the active project.
    void addSimulationFile(const std::string& path, const std::string& key = {});
    // From the active project.
    void removeSchematicFile(const std::string& path);
    void removePcbFile(const std::string& path);
    void removeSimulationFile(const std::string& path);
    void setRootSchematicOfPcb(const std::string& pcbPath, const std::string& root);
    // A plain file name only; anything with a folder part is refused.
    void addLibraryName(const std::string& name);
    void addStandaloneFile(const std::string& path);
    void removeStandaloneFile(const std::string& path);

    // ---- Sections ----

    const AIBoardStack::Stack& activeBoardStack() const;
    const AIBoardDefinition::Definition& activeBoardDefinition() const;
    const MechanicalSettings& activeMechanical() const;
    // Key empty: the active project.
    ErcSettings ercSettings(const std::string& key = {}) const;
    std::vector<ProjectVariant> variants(const std::string& key = {}) const;
    std::string activeVariant(const std::string& key = {}) const;
    std::string assemblyFile(const std::string& key = {}) const;

    // The definition of the stack level that holds the board, from the
    // project listing the board (else the active project).
    bool boardDefinitionForFile(const std::string& boardFile, AIBoardDefinition::Definition& definition,
                                std::string& levelName, std::string& error) const;
    // Brings a model file into the active project ("mechanical" folder) and
    // returns its path relative to the project folder; empty with `error`.
    std::string importMechanicalModel(const std::string& source, std::string& error);

    void setActiveBoardStack(const AIBoardStack::Stack& stack);
    bool setBoardStack(const std::string& key, const AIBoardStack::Stack& stack);
    void setActiveBoardDefinition(const AIBoardDefinition::Definition& definition);
    void setActiveMechanical(const MechanicalSettings& settings);
    bool setErcSettings(const ErcSettings& settings, const std::string& key = {});
    bool setVariants(const std::string& key, const std::vector<ProjectVariant>& variants);
    bool setActiveVariant(const std::string& key, const std::string& name);
    bool setAssemblyFile(const std::string& key, const std::string& path);

    // Forgets every open project and the standalone files (tests, and a
    // fresh start); listeners and library links stay.
    void clear();

    std::string activeKey;                                                // empty: no project active
    std::map<std::string, Project> projects;                             // open projects by key
    std::function<void(const std::string& key)> changeListener;          // setActiveProject
    std::function<void(const std::string& key)> stackListener;           // board stack changes
    std::vector<std::string> openOrder;                                   // keys in the order first loaded
    std::vector<std::string> standaloneFiles;                             // files shown outside any project
    ProjectLibraryLinks libraryLinks;

private:
    Project* projectForKeyOrActive(const std::string& key);
    const Project* projectForKeyOrActive(const std::string& key) const;
    // Saves a project that has a file; true when written.
    bool saveIfFiled(const Project& project);
};
