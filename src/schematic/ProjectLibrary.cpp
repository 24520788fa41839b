#include "schematic/ProjectLibrary.hpp"

#include "core/Notifications.hpp"
#include "library/KicadLibraryStore.hpp"
#include "platform/AtomicFile.hpp"
#include "platform/PathContainment.hpp"

#include <cstdlib>
#include <mutex>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::mutex hooksMutex;
ProjectLibraryHooks customHooks;

// Until the project code connects its hooks there is no active project.
std::string defaultProjectFolder() { return {}; }
fs::path defaultLibraryFolder() { return {}; }

fs::path libraryCacheFolder() {
    if (const char* env = std::getenv("DRAVOLENT_LIBRARY_CACHE"); env && *env) return fs::path(env);
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".dravolent" / "library_cache";
    return fs::path(".dravolent") / "library_cache";
}

std::vector<fs::path> defaultLibraryRoots() {
    std::vector<fs::path> roots;
    for (const std::string& folder : KicadLibraryStore::instance().scannedFolders()) roots.emplace_back(folder);
    roots.push_back(libraryCacheFolder());
    return roots;
}

ProjectLibraryHooks currentHooks() {
    std::lock_guard<std::mutex> lock(hooksMutex);
    return customHooks;
}

void warn(const std::string& message) { Notifications::instance().push(message, 2); }

// The path with links and "." / ".." resolved as far as it exists.
fs::path resolved(const fs::path& p) {
    std::error_code ec;
    fs::path abs = fs::absolute(p, ec);
    if (ec) return p.lexically_normal();
    fs::path c = fs::weakly_canonical(abs, ec);
    return ec ? abs.lexically_normal() : c;
}

bool insideAllowedFolder(const fs::path& file) {
    const fs::path f = resolved(file);
    std::vector<fs::path> roots = projectLibrarySourceRoots();
    const std::string project = activeProjectFolder();
    if (!project.empty()) roots.push_back(project);
    for (const fs::path& r : roots) {
        if (r.empty()) continue;
        if (platform::isInside(f, resolved(r))) return true;
    }
    return false;
}

bool sameBytes(const fs::path& a, const fs::path& b) {
    platform::FileReadResult ra = platform::readFileText(a), rb = platform::readFileText(b);
    return ra.ok && rb.ok && ra.text == rb.text;
}

} // namespace

std::string xmlDocumentText(const pugi::xml_document& doc) {
    std::ostringstream out;
    doc.save(out, "\t", pugi::format_default, pugi::encoding_auto);
    return out.str();
}

bool writeXmlFileAtomically(const fs::path& target, const pugi::xml_document& doc, std::string* error) {
    platform::FileWriteResult r = platform::writeFileAtomic(target, xmlDocumentText(doc), ".saving");
    if (!r.ok && error) *error = r.message;
    return r.ok;
}

bool loadXmlFile(const fs::path& path, pugi::xml_document& doc, std::string* error) {
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    if (!ec && fs::exists(st) && !fs::is_regular_file(st)) {
        if (error)
            *error = "could not read " + path.string() +
                     (fs::is_directory(st) ? ": it is a folder" : ": it is not a regular file");
        return false;
    }
    const pugi::xml_parse_result parsed = doc.load_file(path.c_str());
    if (!parsed && error) *error = parsed.description();
    return static_cast<bool>(parsed);
}

void setProjectLibraryHooks(ProjectLibraryHooks hooks) {
    std::lock_guard<std::mutex> lock(hooksMutex);
    customHooks = std::move(hooks);
}

void resetProjectLibraryHooks() { setProjectLibraryHooks({}); }

std::string activeProjectFolder() {
    auto h = currentHooks();
    return h.projectFolder ? h.projectFolder() : defaultProjectFolder();
}

fs::path activeLibraryFolder() {
    auto h = currentHooks();
    return h.libraryFolder ? h.libraryFolder() : defaultLibraryFolder();
}

void registerProjectLibraryFile(const std::string& fileName) {
    auto h = currentHooks();
    if (h.addLibraryFile) h.addLibraryFile(fileName);
}

std::vector<fs::path> projectLibrarySourceRoots() {
    auto h = currentHooks();
    return h.libraryRoots ? h.libraryRoots() : defaultLibraryRoots();
}

bool isProjectLibraryReference(const std::string& r) { return r.rfind("lib/", 0) == 0 || r.rfind("lib\\", 0) == 0; }

std::string referenceFileName(const std::string& r) {
    size_t cut = r.find_last_of("/\\");
    return cut == std::string::npos ? r : r.substr(cut + 1);
}

bool isAbsoluteReference(const std::string& r) {
    if (r.empty()) return false;
    if (r[0] == '/' || r[0] == '\\') return true;
    return r.size() >= 3 && std::isalpha(static_cast<unsigned char>(r[0])) && r[1] == ':' && (r[2] == '/' || r[2] == '\\');
}

std::string localizeToProjectLibrary(const std::string& reference, const fs::path& libraryFolder) {
    if (reference.empty()) return reference;
    if (isProjectLibraryReference(reference)) {
        std::string name = referenceFileName(reference);
        if (platform::isSingleFileName(name)) registerProjectLibraryFile(name);
        return reference;
    }
    const fs::path source(platform::normaliseSeparators(reference));
    const std::string name = source.filename().string();
    try {
        std::error_code ec;
        fs::file_status st = fs::status(source, ec);
        if (ec && !fs::status_known(st)) throw fs::filesystem_error("status", source, ec);
        if (!fs::exists(st)) return reference;
        if (!platform::isSingleFileName(name) || !fs::is_regular_file(st)) {
            warn("Localize skipped: " + name + " is not a library file.");
            return reference;
        }
        // A design may only pull in files from the project and the user's
        // libraries, never from elsewhere on the machine.
        if (!insideAllowedFolder(source)) {
            warn("Localize skipped: " + name + " lies outside the project and library folders.");
            return reference;
        }
        const fs::path dest = libraryFolder / name;
        const std::string local = "lib/" + name;
        if (fs::exists(dest)) {
            if (fs::equivalent(source, dest)) return local;
            if (sameBytes(source, dest)) {
                registerProjectLibraryFile(name);
                return local;
            }
            warn("Localize skipped: the project library already holds a different " + name + ".");
            return reference;
        }
        platform::FileReadResult bytes = platform::readFileText(source);
        if (!bytes.ok) throw std::runtime_error(bytes.message);
        platform::FileWriteResult w = platform::writeFileAtomic(dest, bytes.text, ".saving");
        if (!w.ok) throw std::runtime_error(w.message);
        registerProjectLibraryFile(name);
        return local;
    } catch (const std::exception&) {
        warn("Localize failed: " + name);
        return reference;
    }
}
