#include "app/ClosingFlow.hpp"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <set>
#include <system_error>
#include <utility>

#include <pugixml.hpp>

#include "documents/Document.hpp"
#include "documents/DocumentManager.hpp"

namespace fs = std::filesystem;

namespace Closing {

namespace {

bool isAbsoluteText(const std::string& text) {
    if (text.empty()) return false;
    if (text[0] == '/' || text[0] == '\\') return true;
    const unsigned char c = static_cast<unsigned char>(text[0]);
    return text.size() >= 2 && text[1] == ':' && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'));
}

// The weakly canonical text of a path, or empty when it cannot be had.
std::string canonicalText(const fs::path& p) {
    std::error_code ec;
    const fs::path c = fs::weakly_canonical(p, ec);
    if (ec) return {};
    return c.generic_string();
}

} // namespace

std::vector<int> documentsOfProject(const DocumentManager& documents, const std::string& projectFile) {
    std::vector<int> out;
    if (projectFile.empty()) return out;
    std::error_code ec;
    const fs::file_status st = fs::status(fs::path(projectFile), ec);
    if (ec && ec != std::errc::no_such_file_or_directory) {
        // An unreadable project file lists nothing rather than ending the program.
        std::fprintf(stderr, "[PROJECT] cannot read %s: %s\n", projectFile.c_str(), ec.message().c_str());
        return out;
    }
    if (!fs::exists(st)) return out;

    const fs::path folder = fs::path(projectFile).parent_path();
    std::set<std::string> listed;
    try {
        pugi::xml_document xml;
        if (xml.load_file(projectFile.c_str())) {
            const pugi::xml_node root = xml.child("DravolentProject");
            if (root) {
                for (const char* section : {"Schematics", "PCBs"}) {
                    for (const pugi::xml_node f : root.child(section).children("File")) {
                        std::string text = f.text().get();
                        if (text.empty()) continue;
                        std::replace(text.begin(), text.end(), '\\', '/');
                        const fs::path resolved = isAbsoluteText(text) ? fs::path(text) : folder / text;
                        const std::string c = canonicalText(resolved);
                        if (!c.empty()) listed.insert(c);
                    }
                }
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "[PROJECT] reading %s: %s\n", projectFile.c_str(), e.what());
    }

    const std::string folderText = canonicalText(folder.empty() ? fs::path(".") : folder);
    for (std::size_t i = 0; i < documents.documents.size(); ++i) {
        const auto& doc = documents.documents[i];
        if (!doc || doc->path.empty()) continue;
        const std::string c = canonicalText(fs::path(doc->path));
        if (c.empty()) continue;
        bool belongs = listed.count(c) > 0;
        if (!belongs && !folderText.empty()) {
            const std::string rel = fs::path(c).lexically_relative(fs::path(folderText)).generic_string();
            belongs = !rel.empty() && rel[0] != '.' && rel.find("..") == std::string::npos;
        }
        if (belongs) out.push_back(static_cast<int>(i));
    }
    return out;
}

Flow::Flow(DocumentManager& documents, Host host) : docs_(documents), host_(std::move(host)) {}

int Flow::indexOf(const Document* doc) const {
    if (!doc) return -1;
    for (std::size_t i = 0; i < docs_.documents.size(); ++i)
        if (docs_.documents[i].get() == doc) return static_cast<int>(i);
    return -1;
}

void Flow::requestQuit() {
    if (!docs_.hasModifiedDocuments()) {
        if (host_.closeMainWindow) host_.closeMainWindow();
        return;
    }
    requested_ = true;
    quit_ = true;
}

void Flow::closeDocument(const std::shared_ptr<Document>& doc) {
    const int index = indexOf(doc.get());
    if (index < 0) return;
    if (doc->modified) {
        requested_ = true;
        project_ = false;
        document_ = doc;
        return;
    }
    docs_.close(index);
}

void Flow::closeActiveDocument() {
    if (docs_.activeIndex < 0) return;
    const std::shared_ptr<Document> doc = docs_.activeDocument();
    if (!doc) return;
    closeDocument(doc);
}

void Flow::closeProject() {
    if (docs_.hasModifiedDocuments()) {
        requested_ = true;
        project_ = true;
        return;
    }
    docs_.closeWorkspace(true);
    if (host_.detachProject) host_.detachProject();
}

void Flow::closeProjectFile(const std::string& projectFile) {
    bool modified = false;
    for (int i : documentsOfProject(docs_, projectFile)) {
        const auto& d = docs_.documents[static_cast<std::size_t>(i)];
        if (d && d->modified) modified = true;
    }
    if (modified) {
        requested_ = true;
        project_ = false;
        namedProject_ = true;
        projectFile_ = projectFile;
        return;
    }
    closeDocumentsOf(projectFile);
}

Subject Flow::subject() const {
    if (!requested_) return Subject::None;
    if (quit_) return Subject::Quit;
    if (project_) return Subject::Project;
    if (namedProject_) return Subject::NamedProject;
    return Subject::Document;
}

std::string Flow::question() const {
    switch (subject()) {
    case Subject::None: return {};
    case Subject::Quit: return "You have unsaved documents. Save changes before exiting?";
    case Subject::Project: return "Save changes to all open documents before closing project?";
    case Subject::NamedProject: return "Save changes to all open documents before closing '" + projectFile_ + "'?";
    case Subject::Document: {
        const auto doc = document_.lock();
        const bool open = doc && indexOf(doc.get()) >= 0;
        return "Save changes to '" + (open ? doc->displayName : std::string("Unknown")) + "' before closing?";
    }
    }
    return {};
}

void Flow::clear() {
    requested_ = false;
    quit_ = false;
    namedProject_ = false;
    projectFile_.clear();
    document_.reset();
    project_ = false;
}

bool Flow::saveAll(const std::vector<std::shared_ptr<Document>>& list) {
    const std::shared_ptr<Document> wasActive = docs_.activeDocument();
    bool ok = true;
    for (const auto& doc : list) {
        if (!doc || !doc->modified) continue;  // nothing to lose
        const int index = indexOf(doc.get());
        if (index < 0) continue;
        docs_.activeIndex = index;
        bool written = false;
        try {
            written = docs_.saveActive(false);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "[DOCS] saving %s: %s\n", doc->displayName.c_str(), e.what());
        } catch (...) {
        }
        if (!written || doc->modified) {
            if (host_.notify) host_.notify("Not closed: '" + doc->displayName + "' was not saved", 2);
            ok = false;
            break;
        }
    }
    const int back = indexOf(wasActive.get());
    if (back >= 0) docs_.activeIndex = back;
    return ok;
}

void Flow::closeDocumentsOf(const std::string& projectFile) {
    std::vector<int> indices = documentsOfProject(docs_, projectFile);
    std::sort(indices.rbegin(), indices.rend());  // descending, so each index stays valid
    for (int i : indices) docs_.close(i);
    if (host_.closeProjectRecord) host_.closeProjectRecord(projectFile);
    const std::string current = host_.openProjectPath ? host_.openProjectPath() : std::string();
    if (!current.empty() && current == projectFile && host_.detachProject) host_.detachProject();
}

void Flow::closeAllOneByOne() {
    while (!docs_.documents.empty()) docs_.close(0);
}

Outcome Flow::answer(Answer a) {
    if (!requested_) return Outcome::NoRequest;
    const Subject s = subject();
    if (a == Answer::Cancel) {
        clear();
        return Outcome::Cancelled;
    }
    const std::string projectFile = projectFile_;
    const std::shared_ptr<Document> doc = document_.lock();
    clear();

    if (a == Answer::Save) {
        std::vector<std::shared_ptr<Document>> toSave;
        if (s == Subject::NamedProject) {
            for (int i : documentsOfProject(docs_, projectFile)) toSave.push_back(docs_.documents[static_cast<std::size_t>(i)]);
        } else if (s == Subject::Document) {
            if (doc) toSave.push_back(doc);
        } else {
            toSave = docs_.documents;
        }
        if (!saveAll(toSave)) return Outcome::SaveFailed;
    }

    switch (s) {
    case Subject::Quit:
        if (a == Answer::Discard) {
            // The next start must not offer what the person chose to drop.
            docs_.autosaveEnabled = false;
            for (const auto& d : docs_.documents)
                if (d) d->discardRecoveryCopies();
        }
        if (host_.closeMainWindow) host_.closeMainWindow();
        break;
    case Subject::Project:
        if (a == Answer::Save)
            docs_.closeWorkspace(true);
        else
            closeAllOneByOne();
        if (host_.detachProject) host_.detachProject();
        break;
    case Subject::NamedProject:
        closeDocumentsOf(projectFile);
        break;
    case Subject::Document:
        if (doc) {
            const int index = indexOf(doc.get());
            if (index >= 0) docs_.close(index);
        }
        break;
    case Subject::None:
        break;
    }
    return Outcome::Closed;
}

} // namespace Closing
