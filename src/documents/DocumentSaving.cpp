// Saving the active document: the dialog when one is needed, the write, and
// the project registration of the saved file.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <system_error>

#include "account/UserConfig.hpp"
#include "documents/DocumentManager.hpp"
#include "documents/DocumentNotices.hpp"
#include "documents/ProjectManager.hpp"
#include "documents/Recovery.hpp"
#include "platform/FileDialogs.hpp"
#include "platform/PathContainment.hpp"

namespace fs = std::filesystem;

std::string nativeSaveDialog(const DocumentManager::SaveDialogRequest& request)
{
    platform::dialogs::SaveFileRequest r;
    r.title = request.title;
    r.defaultPath = request.defaultPath;
    r.patterns = {request.pattern};
    r.filterDescription = request.filterDescription;
    const platform::dialogs::DialogResult result = platform::dialogs::saveFile(r);
    switch (result.status) {
    case platform::dialogs::DialogStatus::Chosen:
        return result.first();
    case platform::dialogs::DialogStatus::Cancelled:
        return {};
    case platform::dialogs::DialogStatus::NoNativeDialog:
        DocumentNotices::post("No file dialog is available to choose where to save", 2);
        return {};
    case platform::dialogs::DialogStatus::Failed:
        DocumentNotices::post("The file dialog failed: " + result.message, 3);
        return {};
    }
    return {};
}

namespace {

// The file, relative to the folder, when it lies inside it (both made
// absolute and weakly canonical); empty otherwise or on any error.
std::string relativeInside(const std::string& file, const std::string& folder)
{
    if (folder.empty())
        return {};
    std::error_code ec;
    const fs::path f = fs::weakly_canonical(fs::absolute(fs::path(file), ec), ec);
    if (ec)
        return {};
    const fs::path d = fs::weakly_canonical(fs::absolute(fs::path(folder), ec), ec);
    if (ec)
        return {};
    if (!platform::isInside(f, d))
        return {};
    return relativePath(f.string(), d.string());
}

} // namespace

bool DocumentManager::usesNativeSaveDialog() const
{
    using Dialog = std::string (*)(const SaveDialogRequest&);
    const Dialog* target = saveDialog.target<Dialog>();
    return target && *target == &nativeSaveDialog;
}

bool DocumentManager::saveNeedsDialog(bool saveAs) const
{
    const std::shared_ptr<Document> doc = activeDocument();
    return doc && (saveAs || doc->untitled);
}

DocumentManager::SaveDialogRequest DocumentManager::saveDialogRequest(bool saveAs) const
{
    SaveDialogRequest request;
    const std::shared_ptr<Document> doc = activeDocument();
    if (!doc)
        return request;
    const int type = doc->documentType();
    const bool simulation = doc->isSimulation();
    const std::string ext = documentKindExtension(type, simulation);
    request.title = saveAs ? "Save As..." : "Save";
    if (simulation) {
        request.filterDescription = "Simulation Files (*.simxml)";
        request.pattern = "*.simxml";
    } else if (type == 1) {
        request.filterDescription = "Schematic Files (*.schxml)";
        request.pattern = "*.schxml";
    } else if (type == 2) {
        request.filterDescription = "PCB Files (*.pcbxml)";
        request.pattern = "*.pcbxml";
    }
    std::string suggested = doc->path;
    if (doc->untitled) {
        suggested = doc->displayName;
        if (suggested.find(ext) == std::string::npos)
            suggested += ext;
    }
    const ProjectManager& projects = ProjectManager::instance();
    const UserConfig& config = UserConfig::instance();
    if (doc->untitled && simulation && !projects.activeKey.empty() && projects.activeProject())
        request.defaultPath = (fs::path(projects.activeProjectFolder()) / suggested).string();
    else if (doc->untitled && !config.lastSaveDir.empty())
        request.defaultPath = (fs::path(config.lastSaveDir) / suggested).string();
    else
        request.defaultPath = suggested;
    return request;
}

bool DocumentManager::saveActive(bool saveAs)
{
    const std::shared_ptr<Document> doc = activeDocument();
    if (!doc)
        return false;
    if (!saveNeedsDialog(saveAs))
        return writeSavedDocument(doc, false);

    std::string chosen;
    try {
        chosen = saveDialog ? saveDialog(saveDialogRequest(saveAs)) : std::string();
    } catch (const std::exception& e) {
        DocumentNotices::post(std::string("The file dialog failed: ") + e.what(), 3);
        chosen.clear();
    }
    return saveDocumentAs(doc, std::move(chosen));
}

bool DocumentManager::saveDocumentAs(const std::shared_ptr<Document>& doc, std::string chosen)
{
    if (!doc || chosen.empty() || std::find(documents.begin(), documents.end(), doc) == documents.end())
        return false;
    UserConfig::instance().rememberSaveDir(chosen);
    if (fs::path(chosen).extension().empty())
        chosen += documentKindExtension(doc->documentType(), doc->isSimulation());
    doc->path = chosen;
    doc->untitled = false;
    doc->displayName = documentFileName(chosen);
    return writeSavedDocument(doc, true);
}

bool DocumentManager::writeSavedDocument(const std::shared_ptr<Document>& doc, bool named)
{
    const int type = doc->documentType();
    const bool simulation = doc->isSimulation();
    bool written = false;
    if (type == 1 || type == 2) {
        try {
            written = doc->save();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "[DOCS] saving %s: %s\n", doc->path.c_str(), e.what());
            written = false;
        } catch (...) {
            written = false;
        }
    }
    if (!written) {
        DocumentNotices::post("Failed to save: " + doc->displayName, 3);
        DocumentNotices::toast(3, "Error", "Failed to save file.");
        return false;
    }

    // The kind's save clears the flag, counts the change and drops the
    // recovery copies; a saved document is never left looking unsaved.
    doc->modified = false;
    doc->discardRecoveryCopies();

    ProjectManager& projects = ProjectManager::instance();
    if (named && !simulation && (type == 1 || type == 2) && !projects.activeKey.empty()) {
        const ProjectManager::Project* active = projects.activeProject();
        if (active && !relativeInside(doc->path, active->folder).empty()) {
            if (type == 1)
                projects.addSchematicFile(doc->path, projects.activeKey);
            else
                projects.addPcbFile(doc->path, {}, projects.activeKey);
        }
    }
    if (simulation && !projects.activeKey.empty())
        projects.addSimulationFile(doc->path, {});
    return true;
}
