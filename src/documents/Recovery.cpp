#include "documents/Recovery.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <exception>
#include <system_error>
#include <utility>

#include "documents/DocumentKinds.hpp"
#include "documents/DocumentManager.hpp"
#include "documents/DocumentNotices.hpp"
#include "platform/AppPaths.hpp"

namespace fs = std::filesystem;

namespace {

std::atomic<unsigned> g_stampCounter{0};

std::string localTimeText(std::time_t t, const char* format) {
    std::tm tm{};
    if (!localtime_r(&t, &tm)) return {};
    char buf[64];
    const std::size_t n = std::strftime(buf, sizeof buf, format, &tm);
    return std::string(buf, n);
}

bool readTime(const fs::path& p, fs::file_time_type& out) {
    std::error_code ec;
    out = fs::last_write_time(p, ec);
    return !ec;
}

} // namespace

std::string documentKindExtension(int documentType, bool simulation) {
    if (simulation) return ".simxml";
    return documentType == 2 ? ".pcbxml" : ".schxml";
}

fs::path recoveryFolder() {
    const platform::FolderResult data = platform::dataDir();
    if (!data.ok) return {};
    return data.path / "recovery";
}

std::string recoveryStamp() {
    const unsigned n = ++g_stampCounter;
    return localTimeText(std::time(nullptr), "%Y%m%d-%H%M%S") + "-" + std::to_string(n);
}

fs::path recoveryCopyPath(const std::string& displayName, const std::string& extension, const std::string& stamp) {
    const fs::path folder = recoveryFolder();
    if (folder.empty()) return {};
    std::string name = displayName;
    for (char& c : name) {
        const unsigned char u = static_cast<unsigned char>(c);
        const bool keep = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '-';
        if (!keep) c = '_';
    }
    if (name.empty()) name = "untitled";
    return folder / (name + "-" + stamp + extension);
}

std::string autosavePath(const std::string& path) { return path + ".autosave"; }

std::vector<std::string> listRecoveryCopies() {
    std::vector<std::pair<fs::file_time_type, std::string>> found;
    const fs::path folder = recoveryFolder();
    std::error_code ec;
    if (folder.empty() || !fs::is_directory(folder, ec)) return {};
    try {
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            std::error_code e;
            if (!it->is_regular_file(e) || e) continue;
            const std::string ext = documentExtension(it->path().filename().string());
            if (ext != ".pcbxml" && ext != ".schxml" && ext != ".simxml") continue;
            const auto size = it->file_size(e);
            if (e || size == 0) continue;  // an empty copy holds nothing to recover
            fs::file_time_type t = fs::file_time_type::min();
            readTime(it->path(), t);
            found.emplace_back(t, it->path().string());
        }
    } catch (const std::exception&) {
        // the list ends where the walk failed
    }
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::string> paths;
    for (auto& [t, p] : found) paths.push_back(std::move(p));
    return paths;
}

std::string recoveryDisplayName(const std::string& path) {
    std::string text = documentFileName(path);
    const std::string ext = documentExtension(text);
    if (!ext.empty()) text.resize(text.size() - ext.size());
    for (int i = 0; i < 3; ++i) {
        const auto dash = text.rfind('-');
        if (dash == std::string::npos || dash == 0) break;
        text.resize(dash);
    }
    std::replace(text.begin(), text.end(), '_', ' ');
    return text.empty() ? "Untitled" : text;
}

std::string fileTimeText(const std::string& path) {
    fs::file_time_type t;
    if (!readTime(fs::path(path), t)) return {};
    const auto sys = std::chrono::file_clock::to_sys(t);
    return localTimeText(std::chrono::system_clock::to_time_t(
                             std::chrono::time_point_cast<std::chrono::system_clock::duration>(sys)),
                         "%H:%M, %d %b %Y");
}

bool hasNewerAutosave(const std::string& path) {
    if (path.empty()) return false;
    const fs::path copy(autosavePath(path));
    std::error_code ec;
    if (!fs::is_regular_file(copy, ec) || ec) return false;
    const auto size = fs::file_size(copy, ec);
    if (!ec && size == 0) return false;
    fs::file_time_type copyTime;
    if (!readTime(copy, copyTime)) return false;
    if (!fs::exists(fs::path(path), ec) || ec) return true;
    fs::file_time_type docTime;
    if (!readTime(fs::path(path), docTime)) return true;
    return copyTime > docTime;
}

// ---------------------------------------------------------------------------
// The document manager's auto-save pass and recovery operations

void DocumentManager::autosaveTick()
{
    if (!autosaveEnabled)
        return;
    const auto now = std::chrono::steady_clock::now();
    const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(now - lastAutosave).count();
    if (elapsed < autosaveIntervalSeconds)
        return;
    lastAutosave = now;
    autosaveNow();
}

int DocumentManager::autosaveNow()
{
    int written = 0;
    for (const std::shared_ptr<Document>& doc : documents) {
        if (!doc)
            continue;
        if (!doc->modified) {
            if (!doc->recoveryPath.empty())
                doc->discardRecoveryCopies();
            continue;
        }
        std::string target;
        if (doc->untitled || doc->path.empty()) {
            target = doc->recoveryPath;
            if (target.empty()) {
                const fs::path p = recoveryCopyPath(
                    doc->displayName, documentKindExtension(doc->documentType(), doc->isSimulation()), recoveryStamp());
                target = p.string();
            }
        } else {
            target = autosavePath(doc->path);
        }
        if (target == doc->recoveryPath && doc->changeCount == doc->recoveryChangeCount)
            continue;

        bool ok = false;
        if (!target.empty()) {
            const fs::path folder = fs::path(target).parent_path();
            if (doc->untitled || doc->path.empty())
                platform::ensurePrivateFolder(folder);  // the copy holds the person's unsaved work
            else {
                std::error_code ec;
                fs::create_directories(folder, ec);
            }
            try {
                ok = doc->saveCopy(target);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "[DOCS] recovery copy of %s: %s\n", doc->displayName.c_str(), e.what());
                ok = false;
            } catch (...) {
                ok = false;
            }
        }
        if (!ok) {
            DocumentNotices::post("Auto-save could not write a recovery copy of " + doc->displayName, 2);
            continue;
        }
        if (!doc->recoveryPath.empty() && doc->recoveryPath != target) {
            std::error_code ec;
            fs::remove(fs::path(doc->recoveryPath), ec);
        }
        doc->recoveryPath = target;
        doc->recoveryChangeCount = doc->changeCount;
        ++written;
    }
    if (written > 0)
        DocumentNotices::post("Auto-saved a recovery copy of " + std::to_string(written) +
                                  (written == 1 ? " drawing" : " drawings") + " (your files are unchanged)",
                              0);
    return written;
}

bool DocumentManager::openRecoveredDrawing(const std::string& path)
{
    const int type = documentExtension(path) == ".pcbxml" ? DocumentKinds::kBoard : DocumentKinds::kSchematic;
    const DocumentKinds::Makers makers = DocumentKinds::makers(type);
    std::shared_ptr<Document> doc;
    try {
        if (makers.fromPath) {
            doc = makers.fromPath(path);
            if (doc && !doc->load())
                doc.reset();
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "[DOCS] reading %s: %s\n", path.c_str(), e.what());
        doc.reset();
    } catch (...) {
        doc.reset();
    }
    if (!doc) {
        DocumentNotices::post("Could not read the recovered drawing " + path, 3);
        return false;
    }
    doc->path.clear();
    doc->untitled = true;
    doc->displayName = recoveryDisplayName(path) + " (recovered)";
    doc->setModified(true);
    doc->recoveryPath = path;
    doc->recoveryChangeCount = doc->changeCount;
    documents.push_back(doc);
    activeIndex = static_cast<int>(documents.size()) - 1;
    bringToFront = true;
    if (type == DocumentKinds::kBoard && makers.afterOpen)
        makers.afterOpen(doc);
    return true;
}

bool DocumentManager::restoreFromAutosave(const std::string& path)
{
    auto dropOffer = [&] { recoveryOffers.erase(std::remove(recoveryOffers.begin(), recoveryOffers.end(), path), recoveryOffers.end()); };
    int index = -1;
    for (std::size_t i = 0; i < documents.size(); ++i)
        if (documents[i] && documents[i]->path == path) {
            index = static_cast<int>(i);
            break;
        }
    if (index < 0) {
        dropOffer();
        return false;
    }
    std::shared_ptr<Document>& slot = documents[static_cast<std::size_t>(index)];
    if (slot->modified) {
        // Edits made since the file was opened would be lost by the swap.
        DocumentNotices::post("Recovery copy of " + slot->displayName +
                                  " not restored: the open document has unsaved changes. Save or revert them first.",
                              2);
        return false;
    }
    dropOffer();

    const std::string copy = autosavePath(path);
    const DocumentKinds::Makers makers = DocumentKinds::makers(slot->documentType());
    std::shared_ptr<Document> fresh;
    try {
        if (makers.fromPath)
            fresh = makers.fromPath(path);
    } catch (const std::exception&) {
        fresh.reset();
    } catch (...) {
        fresh.reset();
    }
    if (!fresh || !fresh->loadFrom(copy)) {
        DocumentNotices::post("Could not read the recovery copy of " + slot->displayName + "; it is kept at " + copy, 3);
        return false;
    }
    std::shared_ptr<Document> old = std::exchange(slot, fresh);
    releaseInBackground(std::move(old));
    if (makers.afterOpen)
        makers.afterOpen(fresh);
    bringToFront = true;
    DocumentNotices::post("Recovered unsaved changes to " + fresh->displayName + " \xE2\x80\x94 save to keep them", 1);
    return true;
}

void DocumentManager::offerRecovery(const std::string& path)
{
    if (path.empty() || std::find(recoveryOffers.begin(), recoveryOffers.end(), path) != recoveryOffers.end())
        return;
    recoveryOffers.push_back(path);
}

void DocumentManager::discardAutosave(const std::string& path)
{
    recoveryOffers.erase(std::remove(recoveryOffers.begin(), recoveryOffers.end(), path), recoveryOffers.end());
    std::error_code ec;
    fs::remove(fs::path(autosavePath(path)), ec);
    for (const auto& doc : documents)
        if (doc && doc->path == path) {
            doc->recoveryPath.clear();
            doc->recoveryChangeCount = 0;
        }
}
