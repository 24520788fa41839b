#pragma once
// DocumentManager: the open design documents as ordered tabs with one active
// tab. Owned by the GUI manager; used on the user-interface thread only.
// Files open one at a time on a background task (queueOpen, then
// pollBackgroundWork every frame); closed documents are released on
// background tasks.
#include <chrono>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "documents/Document.hpp"
#include "documents/ProjectSheets.hpp"

class PcbDocument;

class DocumentManager {
public:
    DocumentManager();
    ~DocumentManager();  // waits for release tasks still running

    DocumentManager(const DocumentManager&) = delete;
    DocumentManager& operator=(const DocumentManager&) = delete;

    // The document on the active tab; empty when activeIndex is out of range.
    std::shared_ptr<Document> activeDocument() const;

    // The active document as a board when its documentType is 2, else empty.
    // A template so that this header needs only a declaration of PcbDocument;
    // the caller includes "pcb/PcbDocument.hpp".
    template <class Board = PcbDocument>
    std::shared_ptr<Board> activePcb() const
    {
        auto doc = activeDocument();
        if (!doc || doc->documentType() != 2)
            return {};
        return std::dynamic_pointer_cast<Board>(doc);
    }

    // Position of the tab holding that file (or, for untitled documents, that
    // display name); -1 when none. '\' and '/' compare alike; an existing
    // file also matches through its canonical form.
    int indexOfPath(const std::string& path) const;

    // Asks for a file to be opened: an open file's tab is activated and
    // brought to front; a path already queued, or with the file name of the
    // file being opened now, is ignored; otherwise it joins openQueue.
    void queueOpen(const std::string& path);

    // Once per frame: drops finished release tasks, takes the result of a
    // finished open task (new active tab, or "Failed to load file: " error),
    // and starts the next queued open.
    void pollBackgroundWork();
    void poll() { pollBackgroundWork(); }

    // Appends a document as the active tab (an untitled one is first named
    // "Untitled N"). Empty references are ignored. bringToFront unchanged.
    void addDocument(std::shared_ptr<Document> doc);

    // New untitled documents named "Untitled-SCH-", "Untitled-PCB-",
    // "Untitled-SIM-" + untitledCounter; each becomes the active tab with
    // bringToFront set. Made through the registered DocumentKinds makers.
    void newSchematic();
    void newPcb();
    std::shared_ptr<Document> newSimulation();

    // Closes a tab without asking to save ("Closed: " + name at level 0);
    // discards its recovery copies; releases it on a background task.
    void closeTab(int index);
    void close(int index) { closeTab(index); }
    // Closes the tabs of these files, highest position first, without saving
    // (a deletion from the project tree); files not open are passed over.
    // Defined with the project tree (ProjectTreeFiles.cpp).
    void closeFiles(const std::vector<std::string>& paths);

    // Follows a rename of an open file on disk ("File renamed on disk: ").
    void renameOpenDocument(const std::string& oldPath, const std::string& newPath);

    // True when any open document has unsaved changes.
    bool hasUnsavedChanges() const;
    bool hasModifiedDocuments() const { return hasUnsavedChanges(); }

    // Returns and clears the pending texts of the schematic-to-board update.
    std::string takeConversionError();
    std::string takeConversionSuccess();

    // ---- Saving ----

    // What the save dialog is asked: title ("Save" / "Save As..."), the
    // suggested place, one file pattern and its description.
    struct SaveDialogRequest {
        std::string title;
        std::string defaultPath;
        std::string pattern;
        std::string filterDescription;
    };

    // Saves the active document; with saveAs, or for an untitled document,
    // asks for the file first (saveDialog). True only when the file was
    // written. A failed write is reported ("Failed to save: " + name and an
    // "Error" toast) and leaves the document modified. A schematic or board
    // saved through the dialog into the active project's folder (or below)
    // joins the project; a simulation joins it after every save.
    bool saveActive(bool saveAs);

    // The two halves of saveActive, for a caller that asks for the file in
    // its own way (the shell's file chooser, which does not hold up the
    // frame loop and has the in-program prompt). Whether saving the active
    // document asks for a file (saveAs, or an untitled document), and what it
    // asks (without an active document: an empty request).
    bool saveNeedsDialog(bool saveAs) const;
    SaveDialogRequest saveDialogRequest(bool saveAs) const;
    // Saves `doc` (open here) to the chosen file as saveActive does after its
    // dialog: the extension is added when the name has none, the folder is
    // remembered, the document takes the file's name, and a schematic or
    // board inside the active project's folder joins the project. An empty
    // choice or a document no longer open saves nothing (false).
    bool saveDocumentAs(const std::shared_ptr<Document>& doc, std::string chosen);

    // The save dialog: returns the chosen path, empty when cancelled. The
    // default shows the native dialog; without one it reports that and
    // returns empty. The shell may put its own prompt here.
    std::function<std::string(const SaveDialogRequest&)> saveDialog;
    // True while saveDialog is still the default (nativeSaveDialog).
    bool usesNativeSaveDialog() const;

    // ---- The workspace as a whole ----

    // Closes every open document (released on background tasks), empties
    // the open queue and leaves no active tab. Saves nothing: while any
    // document has unsaved changes it closes nothing and returns false
    // (with a warning), unless discardUnsaved says the person chose to drop
    // them.
    bool closeWorkspace(bool discardUnsaved = false);

    // Replaces the tab's document by a fresh read of its file. A document
    // with unsaved changes is kept (warning) unless discardUnsaved is set.
    // True when the tab now holds the fresh document.
    bool reload(int index, bool discardUnsaved = false);

    // ---- Recovery copies and auto-save ----

    // Once per frame: when the interval has passed since the last pass,
    // notes the time and runs autosaveNow (nothing while autosave is off).
    void autosaveTick();
    // Writes a recovery copy of every document whose changes moved since its
    // last copy (beside its file, or in the recovery folder when untitled)
    // and discards the copies of documents without unsaved changes. Returns
    // the number of copies written.
    int autosaveNow();
    // Opens a copy from the recovery folder as an untitled, modified drawing
    // named after the copy with " (recovered)". The copy stays on disk.
    bool openRecoveredDrawing(const std::string& path);
    // Replaces the open document of that exact path by the content of its
    // ".autosave" copy (same tab; marked modified). A document edited since
    // it was opened is not replaced (warning; the offer stays).
    bool restoreFromAutosave(const std::string& path);
    // Queues a path for the recovery offer unless empty or already queued.
    void offerRecovery(const std::string& path);
    // Drops the offer, deletes path + ".autosave" and makes the open
    // documents of that path forget their recovery copy.
    void discardAutosave(const std::string& path);

    // ---- Project sheets for checks ----

    // Every schematic sheet of the active project (hierarchy from the root
    // first, then the project's other schematics, then unsaved schematics),
    // or every open schematic without a project. Sheets open in the editor
    // are used as they are; others are loaded and handed to keepAlive.
    std::vector<ProjectSheet> collectCheckSheets(std::vector<std::shared_ptr<Document>>& keepAlive);
    // The open schematic of that path (or, for an empty path, the unsaved one
    // of that display name); else opens the file as a new tab. Empty when
    // the file is missing, fails to load, or has a newer recovery copy (then
    // it joins the open queue so that the copy is offered).
    std::shared_ptr<Document> findOrOpenSchematic(const std::string& path, const std::string& name);

    // The background open task's body: makes the document kind that the
    // extension names (".schxml", ".simxml" in any case, ".pcbxml") through
    // the DocumentKinds registry and loads it. Empty on failure; an unknown
    // extension posts "Unsupported file type: " + path at level 3.
    static std::shared_ptr<Document> openFromFile(const std::string& path);

    // Fields (the shell reads and writes several of them directly).
    std::vector<std::shared_ptr<Document>> documents;  // tabs in order
    int activeIndex = -1;                              // -1 when none
    int untitledCounter = 1;                           // one counter for every kind
    bool bringToFront = false;                         // read and cleared by the editor area
    bool loading = false;                              // an open task runs
    std::string loadingName;                           // file name being opened
    std::string loadError;                             // message of the last failed open
    std::future<std::shared_ptr<Document>> loadTask;   // the running open task
    std::deque<std::string> openQueue;                 // paths waiting to be opened
    bool autosaveEnabled = true;
    std::chrono::steady_clock::time_point lastAutosave;
    int autosaveIntervalSeconds = 300;
    std::vector<std::future<void>> pendingReleases;    // tasks releasing closed documents
    std::deque<std::string> recoveryOffers;            // paths whose recovery copy waits
    bool recoveryDisabled = false;
    std::string conversionError;
    std::string conversionMessage;

    // Called with the path of every freshly opened file, after it became a
    // tab. The default offers the file's ".autosave" copy (offerRecovery)
    // when it is newer than the file, unless recoveryDisabled is set.
    std::function<void(DocumentManager&, const std::string& path)> recoveryCheck;

private:
    void releaseInBackground(std::shared_ptr<Document> doc);
    void addNewUntitled(std::shared_ptr<Document> doc);
    // Writes the document where its path says and does the bookkeeping of a
    // save (`named`: the file was just chosen).
    bool writeSavedDocument(const std::shared_ptr<Document>& doc, bool named);
};

// The native save dialog (platform dialogs). Empty when cancelled; when no
// native dialog can be shown, or it fails, that is reported and the result
// is empty too.
std::string nativeSaveDialog(const DocumentManager::SaveDialogRequest& request);

// The lexical relative form of `path` against `base` (no disk access): empty
// when the roots differ, when one is absolute and the other is not; "." for
// equal paths; ".." for each remaining base component. A "\\?\X:" long-path
// prefix on both texts is dropped first.
std::string relativePath(const std::string& path, const std::string& base);
