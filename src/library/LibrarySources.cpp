#include "library/LibrarySources.hpp"

#include <atomic>
#include <cctype>
#include <fstream>
#include <mutex>
#include <sstream>
#include <system_error>

#include "library/KicadLibraryStore.hpp"

namespace fs = std::filesystem;

namespace {

struct SourceState {
    std::mutex mutex;
    std::vector<LibrarySource> symbolFileSources;
    std::atomic<int> revision{1};
    std::atomic<bool> converting{false};
    std::string status;
};

SourceState& sourceState() {
    static SourceState s;
    return s;
}

std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

bool isUnitName(const std::string& name) {
    // Units of a symbol are named "<symbol>_<unit>_<style>".
    std::size_t end = name.size();
    for (int part = 0; part < 2; ++part) {
        std::size_t digits = 0;
        while (end > 0 && std::isdigit(static_cast<unsigned char>(name[end - 1]))) {
            --end;
            ++digits;
        }
        if (digits == 0 || end == 0 || name[end - 1] != '_') return false;
        --end;
    }
    return end > 0;
}

} // namespace

namespace LibraryManager {

WindowState& windowState() {
    static WindowState state;
    return state;
}

const std::vector<LibrarySource>& sources(KicadLibraryStore& store) {
    static std::vector<LibrarySource> list;
    static int builtRevision = 0;
    static std::vector<fs::path> builtFolders;
    SourceState& s = sourceState();
    std::vector<fs::path> folders;
    for (const std::string& f : store.scannedFolders()) folders.emplace_back(f);
    if (builtRevision == s.revision.load() && folders == builtFolders) return list;
    list.clear();
    for (const fs::path& folder : folders) {
        LibrarySource src;
        src.kind = 0;
        src.name = folder.filename().empty() ? folder.parent_path().filename().string() : folder.filename().string();
        src.path = folder.string();
        src.symbolCount = countSymbolsInFolder(folder);
        list.push_back(std::move(src));
    }
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        list.insert(list.end(), s.symbolFileSources.begin(), s.symbolFileSources.end());
    }
    builtRevision = s.revision.load();
    builtFolders = folders;
    return list;
}

} // namespace LibraryManager

int countKicadSymbols(const std::string& text) {
    static const std::string key = "(symbol \"";
    int count = 0;
    for (std::size_t pos = text.find(key); pos != std::string::npos; pos = text.find(key, pos + 1)) {
        const std::size_t start = pos + key.size();
        const std::size_t end = text.find('"', start);
        if (end == std::string::npos) break;
        if (!isUnitName(text.substr(start, end - start))) ++count;
    }
    return count;
}

int countSymbolsInFolder(const fs::path& folder) {
    std::error_code ec;
    int count = 0;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() == ".kicad_sym" && it->is_regular_file(ec)) count += countKicadSymbols(readText(it->path()));
    }
    return count;
}

void addLibraryFolderSource(KicadLibraryStore& store, const fs::path& folder) {
    store.scanFolder(folder.string());
    sourceState().revision.fetch_add(1);
}

void addSymbolFileSource(const std::vector<std::string>& files) {
    if (files.empty()) return;
    LibrarySource src;
    src.kind = 2;
    src.members = files;
    src.memberFiles = static_cast<int>(files.size());
    src.path = files.size() == 1 ? files.front() : fs::path(files.front()).parent_path().string();
    src.name = files.size() == 1 ? fs::path(files.front()).stem().string()
                                 : std::to_string(files.size()) + " symbol files";
    for (const std::string& f : files) src.symbolCount += countKicadSymbols(readText(f));
    SourceState& s = sourceState();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.symbolFileSources.push_back(std::move(src));
    }
    s.revision.fetch_add(1);
}

void removeLibrarySource(KicadLibraryStore& store, const LibrarySource& source) {
    SourceState& s = sourceState();
    if (source.kind == 0) {
        store.removeLibraryFolder(source.path);
    } else {
        std::lock_guard<std::mutex> lock(s.mutex);
        auto& list = s.symbolFileSources;
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (*it == source) {
                list.erase(it);
                break;
            }
        }
    }
    s.revision.fetch_add(1);
}

bool libraryConversionRunning() { return sourceState().converting.load(); }

std::string libraryStatusMessage() {
    SourceState& s = sourceState();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.status;
}

void setLibraryStatusMessage(const std::string& message) {
    SourceState& s = sourceState();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.status = message;
}
