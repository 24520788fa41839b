#pragma once
// Document: the base of every open design document (schematic, simulation,
// board). A document lives on the user-interface thread and is held by shared
// ownership; it may be destroyed on a background task, so destructors must
// not touch interface state.
#include <cstdint>
#include <string>
#include <vector>

class CommandHistory;

// A sheet item of a schematic that includes another sheet ("HierarchicalSheet"):
// its value names the child sheet's file, its designator text labels it.
struct SheetLink {
    std::string value;
    std::string label;
};

class Document {
public:
    // For a file: `path` is the text and `displayName` its file name.
    // Untitled: `path` is empty and `displayName` is the text itself.
    Document(const std::string& pathOrName, bool untitled);
    virtual ~Document();

    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // Reads the file at `path`. Returns false at once for an empty path. On
    // success clears `modified` and `untitled`, sets `displayName` to the file
    // name and returns true; a read failure or an exception returns false.
    virtual bool load() = 0;
    // Writes the document to `path`. Returns false at once when untitled or the
    // path is empty. On success clears `modified`, raises `changeCount`, calls
    // discardRecoveryCopies() and returns true; on failure changes nothing.
    virtual bool save() = 0;
    // Sets `path`, `displayName` (its file name) and clears `untitled`, then
    // returns save(). Kinds may override; the base does exactly that.
    virtual bool saveAs(const std::string& newPath);
    // 1 schematic (also a simulation), 2 board.
    virtual int documentType() const = 0;
    virtual bool isSimulation() const { return false; }
    // Raises `changeCount` by one whatever the value, then stores it.
    virtual void setModified(bool value);
    // Writes the document to `target` without touching path, name, modified
    // flag or change count. The base cannot write and returns false.
    virtual bool saveCopy(const std::string& target);

    // The undo history of this document, or nullptr for a kind without one.
    // Schematic and board documents return their own history.
    virtual CommandHistory* commandHistory() { return nullptr; }

    // The items of this schematic that include child sheets, in the order of
    // its component list. The base asks the sheetLinks function registered
    // for the document's kind (DocumentKinds); kinds without sheets have none.
    virtual std::vector<SheetLink> sheetLinks() const;

    // Loads the content of another file (a recovery copy) into this
    // document: `path` names that file only for the duration of load(), then
    // path, display name and untitled flag are put back. On success the
    // document is marked modified and remembers the file as its recovery
    // copy (recoveryPath, recoveryChangeCount). Exceptions count as failure.
    bool loadFrom(const std::string& otherPath);

    // A copy of the display name.
    std::string name() const { return displayName; }

    // Deletes the recovery copy named by `recoveryPath` and the file named by
    // `path` + ".autosave" (missing files are no error), then forgets them.
    void discardRecoveryCopies();

    // Fields (the editor area reads and writes the dock ids and panel flags;
    // the document itself never looks at them).
    std::string path;               // empty for an untitled document
    std::string displayName;        // tab title
    bool modified = false;          // unsaved changes exist
    bool untitled = false;          // never given a file
    bool dockPending = true;        // dock into the editor's central node next frame
    bool showProperties = true;     // "Properties" companion panel
    bool showLibrary = true;        // "Library" / "Footprints" companion panel
    bool showLayers = true;         // "Layers" panel (boards)
    bool showChecks = false;        // "DFM & DRC Check" panel (boards)
    std::uint32_t dockNode = 0;
    std::uint32_t layersDock = 0;
    std::uint32_t libraryDock = 0;
    std::uint32_t propertiesDock = 0;
    std::uint32_t zoneManagerDock = 0;
    // The revision counter: raised by every setModified call, every successful
    // save and every successful schematic load.
    std::uint64_t changeCount = 0;
    std::string recoveryPath;               // last recovery copy, empty when none
    std::uint64_t recoveryChangeCount = 0;  // changeCount at that copy; 0 when none
    std::uint64_t crossProbeSeen = 0;       // last cross-probe stamp this document took in
};

// The last component of a path; both '/' and '\' separate components, and a
// leading drive ("C:") is dropped. A path ending in a separator gives "".
std::string documentFileName(const std::string& path);

// True when the extension of the path's last component, lower-cased letter by
// letter, is ".simxml".
bool hasSimulationExtension(const std::string& path);

// The extension of the path's last component ("" when none), as the file
// system splits names: from the last '.', a leading-dot-only name has none.
std::string documentExtension(const std::string& path);
