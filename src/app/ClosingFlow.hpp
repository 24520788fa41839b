#pragma once
// Closing what may hold unsaved edits: one document, the project workspace, a
// named project, or the whole program. When nothing affected is modified the
// closing happens at once; otherwise a request waits for the person's answer
// to "Unsaved Changes?" (drawn by the interface layer), and the answer is
// carried out here. Interface thread only; no drawing.
//
// A request for one document holds a weak reference to that document, so an
// answer never acts on whatever document has since taken its tab index. A
// "Yes, Save" answer goes on only when every save succeeded: a failed write
// or a cancelled save dialog ends the request with nothing closed.
#include <functional>
#include <memory>
#include <string>
#include <vector>

class Document;
class DocumentManager;

namespace Closing {

// What a request is about, in the dialog's order of priority.
enum class Subject { None, Quit, Project, NamedProject, Document };
enum class Answer { Save, Discard, Cancel };
// How an answer ended.
enum class Outcome {
    Closed,      // the answer was carried out
    Cancelled,   // "Cancel": nothing changed
    SaveFailed,  // a save failed or its dialog was cancelled: nothing closed
    NoRequest,   // there was nothing to answer
};

// What the flow needs of the program around it. Members left empty do nothing
// (openProjectPath then counts as no project).
struct Host {
    std::function<void()> closeMainWindow;                          // ends the frame loop
    std::function<void()> detachProject;                            // forgets the interface's project
    std::function<std::string()> openProjectPath;                   // the interface's project file
    std::function<void(const std::string& projectFile)> closeProjectRecord;  // drops the open project
    std::function<void(const std::string& message, int level)> notify;      // person-facing message
};

// The tab indices (ascending) of the open documents that belong to the
// project file: those its file lists under Schematics and PCBs, and those
// lying inside its folder (a relative path that neither is empty nor starts
// with "." and holds no ".."). A missing or unreadable project file lists
// nothing; paths that cannot be resolved are skipped.
std::vector<int> documentsOfProject(const DocumentManager& documents, const std::string& projectFile);

class Flow {
public:
    Flow(DocumentManager& documents, Host host);

    // ---- Raising requests (each closes at once when nothing is modified) ----

    // Quitting: closes the main window, or asks when a document is modified.
    void requestQuit();
    // Closing the document's tab (from its tab or a menu).
    void closeDocument(const std::shared_ptr<Document>& doc);
    // Closing the active document; nothing without one.
    void closeActiveDocument();
    // Closing the project workspace: every open document, then the project
    // is detached.
    void closeProject();
    // Closing one named project: its documents and its record.
    void closeProjectFile(const std::string& projectFile);

    // ---- The waiting request ----

    bool pending() const { return requested_; }
    Subject subject() const;
    // The dialog's line of text for the waiting request ("" when none).
    std::string question() const;
    // The document a one-document request is for (empty when it has gone).
    std::shared_ptr<Document> document() const { return document_.lock(); }
    const std::string& projectFile() const { return projectFile_; }

    // Carries out the answer and ends the request (every answer ends it).
    Outcome answer(Answer a);

private:
    void clear();
    // Saves each modified document of the list, in order; stops at the first
    // that is not written and returns false.
    bool saveAll(const std::vector<std::shared_ptr<Document>>& docs);
    void closeDocumentsOf(const std::string& projectFile);
    void closeAllOneByOne();
    int indexOf(const Document* doc) const;

    DocumentManager& docs_;
    Host host_;
    bool requested_ = false;
    bool quit_ = false;
    bool project_ = false;
    bool namedProject_ = false;
    std::string projectFile_;
    std::weak_ptr<Document> document_;
};

} // namespace Closing
