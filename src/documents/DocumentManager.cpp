#include "documents/DocumentManager.hpp"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <system_error>
#include <utility>

#include "documents/DocumentKinds.hpp"
#include "documents/DocumentNotices.hpp"
#include "documents/Recovery.hpp"

namespace fs = std::filesystem;

namespace {

std::string forwardSlashes(std::string text)
{
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

// The canonical form of an existing file as text with forward slashes, or an
// empty text when it does not exist or the file system reports an error.
// A symbolic link or mount point counts as existing.
std::string canonicalKey(const std::string& path, bool& error)
{
    error = false;
    std::error_code ec;
    const fs::path p(forwardSlashes(path));
    const auto st = fs::symlink_status(p, ec);
    if (ec) {
        error = ec != std::errc::no_such_file_or_directory;
        return {};
    }
    if (!fs::exists(st))
        return {};
    const fs::path c = fs::canonical(p, ec);
    if (ec) {
        error = true;
        return {};
    }
    return forwardSlashes(c.string());
}

bool hasDrive(const std::string& p)
{
    return p.size() >= 2 && p[1] == ':' &&
           ((p[0] >= 'A' && p[0] <= 'Z') || (p[0] >= 'a' && p[0] <= 'z'));
}

} // namespace

DocumentManager::DocumentManager() : lastAutosave(std::chrono::steady_clock::now())
{
    saveDialog = nativeSaveDialog;
    recoveryCheck = [](DocumentManager& m, const std::string& path) {
        if (!m.recoveryDisabled && hasNewerAutosave(path))
            m.offerRecovery(path);
    };
}

DocumentManager::~DocumentManager()
{
    // Futures from std::async wait in their destructors; make the order plain:
    // finish the open task, then the releases.
    if (loadTask.valid())
        loadTask.wait();
    for (auto& task : pendingReleases)
        if (task.valid())
            task.wait();
}

std::shared_ptr<Document> DocumentManager::activeDocument() const
{
    if (activeIndex < 0 || activeIndex >= static_cast<int>(documents.size()))
        return {};
    return documents[static_cast<std::size_t>(activeIndex)];
}

int DocumentManager::indexOfPath(const std::string& path) const
{
    if (path.empty())
        return -1;
    const std::string key = forwardSlashes(path);
    bool error = false;
    std::string canon = canonicalKey(path, error);
    if (canon.empty())
        canon = key;

    for (std::size_t i = 0; i < documents.size(); ++i) {
        const auto& doc = documents[i];
        if (!doc)
            continue;
        if (doc->displayName == path)
            return static_cast<int>(i);
        if (doc->path.empty())
            continue;
        if (forwardSlashes(doc->path) == key)
            return static_cast<int>(i);
        bool tabError = false;
        const std::string tabCanon = canonicalKey(doc->path, tabError);
        if (tabError || tabCanon.empty())
            continue;
        if (tabCanon == canon)
            return static_cast<int>(i);
    }
    return -1;
}

void DocumentManager::queueOpen(const std::string& path)
{
    const int open = indexOfPath(path);
    if (open >= 0) {
        activeIndex = open;
        bringToFront = true;
        return;
    }
    if (std::find(openQueue.begin(), openQueue.end(), path) != openQueue.end())
        return;
    if (loading && documentFileName(path) == loadingName)
        return;
    openQueue.push_back(path);
}

void DocumentManager::pollBackgroundWork()
{
    pendingReleases.erase(
        std::remove_if(pendingReleases.begin(), pendingReleases.end(),
                       [](std::future<void>& task) {
                           return !task.valid() ||
                                  task.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
                       }),
        pendingReleases.end());

    if (loading) {
        if (!loadTask.valid()) {
            loading = false;
            return;
        }
        if (loadTask.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            return;
        std::shared_ptr<Document> doc;
        try {
            doc = loadTask.get();
        } catch (const std::exception& e) {
            loading = false;
            loadError = std::string("Error: ") + e.what();
            return;
        } catch (...) {
            loading = false;
            loadError = "Error: unknown error";
            return;
        }
        loading = false;
        if (doc) {
            documents.push_back(doc);
            activeIndex = static_cast<int>(documents.size()) - 1;
            bringToFront = true;
            try {
                if (recoveryCheck && !doc->path.empty())
                    recoveryCheck(*this, doc->path);
                if (auto after = DocumentKinds::makers(doc->documentType()).afterOpen)
                    after(doc);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "[DOCS] after opening %s: %s\n", doc->path.c_str(), e.what());
            } catch (...) {
                std::fprintf(stderr, "[DOCS] after opening %s: unknown error\n", doc->path.c_str());
            }
        } else {
            loadError = "Failed to load file: " + loadingName;
            DocumentNotices::post(loadError, 3);
        }
    }

    if (!loading && !openQueue.empty()) {
        std::string next = std::move(openQueue.front());
        openQueue.pop_front();
        loading = true;
        loadingName = documentFileName(next);
        loadError.clear();
        try {
            loadTask = std::async(std::launch::async, [p = std::move(next)]() { return openFromFile(p); });
        } catch (const std::exception& e) {  // no thread could be started
            loading = false;
            loadError = std::string("Error: ") + e.what();
        }
    }
}

void DocumentManager::addDocument(std::shared_ptr<Document> doc)
{
    if (!doc)
        return;
    if (doc->untitled) {
        doc->displayName = "Untitled " + std::to_string(untitledCounter);
        ++untitledCounter;
    }
    documents.push_back(std::move(doc));
    activeIndex = static_cast<int>(documents.size()) - 1;
}

void DocumentManager::addNewUntitled(std::shared_ptr<Document> doc)
{
    if (!doc)
        return;
    documents.push_back(std::move(doc));
    activeIndex = static_cast<int>(documents.size()) - 1;
    bringToFront = true;
}

void DocumentManager::newSchematic()
{
    auto make = DocumentKinds::makers(DocumentKinds::kSchematic).untitled;
    if (!make) {
        std::fprintf(stderr, "[DOCS] no schematic document kind is registered\n");
        return;
    }
    const std::string name = "Untitled-SCH-" + std::to_string(untitledCounter++);
    addNewUntitled(make(name));
}

void DocumentManager::newPcb()
{
    auto make = DocumentKinds::makers(DocumentKinds::kBoard).untitled;
    if (!make) {
        std::fprintf(stderr, "[DOCS] no board document kind is registered\n");
        return;
    }
    const std::string name = "Untitled-PCB-" + std::to_string(untitledCounter++);
    addNewUntitled(make(name));
}

std::shared_ptr<Document> DocumentManager::newSimulation()
{
    auto make = DocumentKinds::makers(DocumentKinds::kSchematic).untitledSimulation;
    if (!make) {
        std::fprintf(stderr, "[DOCS] no simulation document kind is registered\n");
        return {};
    }
    const std::string name = "Untitled-SIM-" + std::to_string(untitledCounter++);
    auto doc = make(name);
    addNewUntitled(doc);
    return doc;
}

void DocumentManager::releaseInBackground(std::shared_ptr<Document> doc)
{
    try {
        auto task = std::async(std::launch::async, [d = std::move(doc)]() mutable { d.reset(); });
        pendingReleases.push_back(std::move(task));
    } catch (const std::exception& e) {
        // No thread could be started: the document is released here instead.
        std::fprintf(stderr, "[DOCS] releasing a closed document in place: %s\n", e.what());
    }
}

void DocumentManager::closeTab(int index)
{
    if (index < 0 || index >= static_cast<int>(documents.size()))
        return;
    std::shared_ptr<Document> doc = documents[static_cast<std::size_t>(index)];
    if (doc) {
        DocumentNotices::post("Closed: " + doc->displayName, 0);
        doc->discardRecoveryCopies();
    }
    documents.erase(documents.begin() + index);
    if (doc)
        releaseInBackground(std::move(doc));

    if (documents.empty()) {
        activeIndex = -1;
    } else if (index == activeIndex) {
        activeIndex = std::min(index, static_cast<int>(documents.size()) - 1);
        bringToFront = true;
    } else if (index < activeIndex) {
        --activeIndex;
    }
}

void DocumentManager::renameOpenDocument(const std::string& oldPath, const std::string& newPath)
{
    const int index = indexOfPath(oldPath);
    if (index < 0)
        return;
    auto& doc = documents[static_cast<std::size_t>(index)];
    doc->path = newPath;
    doc->displayName = documentFileName(newPath);
    DocumentNotices::post("File renamed on disk: " + doc->displayName, 2);
}

bool DocumentManager::hasUnsavedChanges() const
{
    return std::any_of(documents.begin(), documents.end(),
                       [](const std::shared_ptr<Document>& d) { return d && d->modified; });
}

std::string DocumentManager::takeConversionError()
{
    return std::exchange(conversionError, std::string());
}

std::string DocumentManager::takeConversionSuccess()
{
    return std::exchange(conversionMessage, std::string());
}

std::shared_ptr<Document> DocumentManager::openFromFile(const std::string& path)
{
    const std::string ext = documentExtension(path);
    int type = 0;
    if (ext == ".schxml" || hasSimulationExtension(path))
        type = DocumentKinds::kSchematic;
    else if (ext == ".pcbxml")
        type = DocumentKinds::kBoard;
    if (type == 0) {
        DocumentNotices::post("Unsupported file type: " + path, 3);
        return {};
    }
    auto make = DocumentKinds::makers(type).fromPath;
    if (!make) {
        std::fprintf(stderr, "[DOCS] no document kind is registered for %s\n", path.c_str());
        return {};
    }
    std::shared_ptr<Document> doc = make(path);
    if (!doc || !doc->load())
        return {};
    return doc;
}

std::string relativePath(const std::string& pathText, const std::string& baseText)
{
    std::string p = pathText;
    std::string b = baseText;
    static const std::string kLongPrefix = "\\\\?\\";
    if (p.rfind(kLongPrefix, 0) == 0 && b.rfind(kLongPrefix, 0) == 0 &&
        hasDrive(p.substr(kLongPrefix.size())) && hasDrive(b.substr(kLongPrefix.size()))) {
        p.erase(0, kLongPrefix.size());
        b.erase(0, kLongPrefix.size());
    }
    // Drive letters are root names: they must match, and are then dropped.
    const bool pDrive = hasDrive(p);
    const bool bDrive = hasDrive(b);
    if (pDrive != bDrive)
        return {};
    if (pDrive) {
        if (p.compare(0, 2, b, 0, 2) != 0)
            return {};
        p.erase(0, 2);
        b.erase(0, 2);
    }
    const fs::path rel = fs::path(forwardSlashes(p)).lexically_relative(fs::path(forwardSlashes(b)));
    return rel.generic_string();
}
