// Turning library files into registered records: footprint files, symbol
// libraries with their derived symbols and the footprints named beside them,
// the replacement rule that keeps the open project's own parts, and one
// file's own view of a symbol.
#include "library/ComponentStore.hpp"
#include "library/KicadLibraryStore.hpp"
#include "library/KicadLibraryStoreDetail.hpp"
#include "library/kicad/KicadFootprintReader.hpp"
#include "library/kicad/KicadLegacySymbolReader.hpp"
#include "library/kicad/KicadSymbolReader.hpp"

#include "documents/ProjectWorkspace.hpp"
#include "platform/AtomicFile.hpp"
#include "platform/PathContainment.hpp"

#include <algorithm>
#include <atomic>
#include <exception>
#include <optional>
#include <set>
#include <system_error>
#include <thread>

namespace fs = std::filesystem;
using KicadStoreDetail::pathText;
using KicadStoreDetail::toPath;

namespace {

constexpr std::size_t kMaxDerivationDepth = 64;


std::optional<fs::file_time_type> writeTimeOf(const std::string& key) {
    std::error_code ec;
    const fs::file_time_type t = fs::last_write_time(toPath(key), ec);
    if (ec) return std::nullopt;
    return t;
}

// Runs a reader; a reader that throws counts as one that failed.
bool readSymbols(const std::string& key, std::vector<KicadData::SymbolData>& out) {
    try {
        if (toPath(key).extension() == ".lib") return KicadData::loadLegacySymbolLibrary(key, out);
        return KicadData::loadSymbolLibraryFile(key, out);
    } catch (const std::exception&) {
        return false;
    }
}

bool readFootprints(const std::string& key, std::vector<KicadData::FootprintData>& out) {
    try {
        return KicadData::loadFootprintFile(key, out);
    } catch (const std::exception&) {
        return false;
    }
}

// Whether a file or folder exists; a failure other than "not found" is
// reported and counts as absent.
bool probe(const fs::path& path, bool wantFolder) {
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    if (ec && st.type() != fs::file_type::not_found) {
        KicadStoreDetail::post("Could not look for library file " + pathText(path) + ": " + ec.message(), 2);
        return false;
    }
    if (!fs::exists(st)) return false;
    return wantFolder ? fs::is_directory(st) : true;
}

void resolveChain(const std::string& name, std::map<std::string, SymbolPtr>& map, std::vector<std::string>& chain) {
    const auto it = map.find(name);
    if (it == map.end() || !it->second || it->second->resolved) return;
    KicadData::SymbolData c = *it->second;
    if (!c.extends.empty()) {
        const bool refused = chain.size() >= kMaxDerivationDepth || c.extends == name ||
                             std::find(chain.begin(), chain.end(), c.extends) != chain.end();
        if (!refused) {
            chain.push_back(name);
            resolveChain(c.extends, map, chain);
            chain.pop_back();
            const auto parent = map.find(c.extends);
            if (parent != map.end() && parent->second) {
                const KicadData::SymbolData& p = *parent->second;
                c.pins.insert(c.pins.end(), p.pins.begin(), p.pins.end());
                c.rectangles.insert(c.rectangles.end(), p.rectangles.begin(), p.rectangles.end());
                c.polylines.insert(c.polylines.end(), p.polylines.begin(), p.polylines.end());
                c.circles.insert(c.circles.end(), p.circles.begin(), p.circles.end());
                c.arcs.insert(c.arcs.end(), p.arcs.begin(), p.arcs.end());
                c.texts.insert(c.texts.end(), p.texts.begin(), p.texts.end());
                c.isPower = c.isPower || p.isPower;
                c.pinNamesHidden = p.pinNamesHidden;
                c.pinNumbersHidden = p.pinNumbersHidden;
                c.pinNameOffset = p.pinNameOffset;
            }
        }
    }
    c.resolved = true;
    map[name] = std::make_shared<const KicadData::SymbolData>(std::move(c));
}

} // namespace

void resolveDerivedSymbol(const std::string& name, std::map<std::string, SymbolPtr>& symbols) {
    std::vector<std::string> chain;
    resolveChain(name, symbols, chain);
}

bool keepsProjectEntry(const std::string& heldSource, const std::string& newcomerSource,
                       const std::string& projectFolder) {
    if (heldSource.empty() || newcomerSource.empty() || projectFolder.empty() || heldSource == newcomerSource)
        return false;
    return projectFolderContaining(heldSource) == projectFolder &&
           projectFolderContaining(newcomerSource) != projectFolder;
}

// ---------------------------------------------------------------------------
// Footprints

bool KicadLibraryStore::registerFootprintLocked(const std::string& name, FootprintPtr footprint) {
    auto it = footprints.find(name);
    if (it != footprints.end() && it->second &&
        keepsProjectEntry(it->second->sourcePath, footprint->sourcePath, currentProjectFolder))
        return false;
    footprints[name] = std::move(footprint);
    return true;
}

bool KicadLibraryStore::loadFootprintLibrary(const std::string& path, bool forceReload) {
    const std::string key = canonicalKey(path);
    if (!forceReload) {
        std::lock_guard<std::recursive_mutex> lock(storeMutex);
        if (loadedFootprintFiles.count(key)) return true;
    }
    const std::string project = projectFolderContaining(key);
    std::optional<fs::file_time_type> writeTime;
    if (!project.empty()) writeTime = writeTimeOf(key);

    std::vector<KicadData::FootprintData> read;
    if (!takeReadAheadFootprints(key, read)) {
        ++parseCount;
        if (!readFootprints(key, read) || read.empty()) return false;
    }

    std::lock_guard<std::recursive_mutex> lock(storeMutex);
    loadedFootprintFiles.insert(key);
    const std::string stem = pathText(toPath(key).stem());
    std::vector<std::pair<std::string, FootprintPtr>> remembered;
    const bool oneFootprint = read.size() == 1;
    for (KicadData::FootprintData& f : read) {
        f.sourcePath = key;
        for (const KicadData::ModelData& model : f.models) ComponentStore::instance().queueKicad3dModel(model, "");
        // A one-footprint file is also known by its file name. When the two
        // names are the same, the second registration would only replace the
        // first with an equal record, so one record serves both.
        const bool byFile = oneFootprint;
        const bool sameName = byFile && f.name == stem;
        if (!f.name.empty()) {
            const std::string name = f.name;
            auto record = byFile && !sameName ? std::make_shared<const KicadData::FootprintData>(f)
                                              : std::make_shared<const KicadData::FootprintData>(std::move(f));
            if (!project.empty()) remembered.emplace_back(name, record);
            if (sameName && !project.empty()) remembered.emplace_back(stem, record);
            registerFootprintLocked(name, std::move(record));
        }
        if (byFile && !sameName) {
            KicadData::FootprintData renamed = std::move(f);
            renamed.name = stem;
            auto record = std::make_shared<const KicadData::FootprintData>(std::move(renamed));
            if (!project.empty()) remembered.emplace_back(stem, record);
            registerFootprintLocked(stem, std::move(record));
        }
    }
    if (!project.empty() && writeTime) projectFootprintCache[key] = {*writeTime, std::move(remembered)};
    ++revision;
    if (!startupLoading && project.empty() && !KicadStoreDetail::ListRewriteBatch::deferRewrite())
        saveIndividualFiles();
    return true;
}

void KicadLibraryStore::registerFootprints(const std::map<std::string, KicadData::FootprintData>& given) {
    std::lock_guard<std::recursive_mutex> lock(storeMutex);
    for (const auto& [name, footprint] : given) {
        if (!footprint.sourcePath.empty()) loadedFootprintFiles.insert(canonicalKey(footprint.sourcePath));
        KicadData::FootprintData copy = footprint;
        if (copy.name.empty()) copy.name = name;  // a footprint made in memory is known by its key
        registerFootprintLocked(name, std::make_shared<const KicadData::FootprintData>(std::move(copy)));
    }
    ++revision;
}

// ---------------------------------------------------------------------------
// Symbols

bool KicadLibraryStore::loadSymbolLibrary(const std::string& path) {
    const std::string key = canonicalKey(path);
    {
        std::lock_guard<std::recursive_mutex> lock(storeMutex);
        if (symbolFileIndex.count(key)) return true;
    }
    KicadStoreDetail::NestedLoad nesting;
    if (nesting.tooDeep()) {
        KicadStoreDetail::post("Library files nest too deeply; not loaded: " + key, 2);
        return false;
    }
    const std::string project = projectFolderContaining(key);
    std::optional<fs::file_time_type> writeTime;
    if (!project.empty()) writeTime = writeTimeOf(key);

    std::vector<KicadData::SymbolData> read;
    if (!takeReadAheadSymbols(key, read)) {
        ++parseCount;
        if (!readSymbols(key, read)) return false;
    }

    std::lock_guard<std::recursive_mutex> lock(storeMutex);
    SymbolLibraryFile entry;
    entry.path = key;
    entry.fileName = pathText(toPath(key).filename());
    // The records move into the local map; the footprint references stay
    // behind for the footprints loaded beside the library.
    std::map<std::string, KicadData::SymbolData> local;
    std::vector<KicadData::SymbolData> references(read.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        KicadData::SymbolData& s = read[i];
        entry.symbolNames.push_back(s.name);
        references[i].footprintName = s.footprintName;
        s.sourcePath = key;
        std::string name = s.name;
        local.insert_or_assign(std::move(name), std::move(s));
    }
    read.clear();
    symbolFileIndex[key] = std::move(entry);
    registerSymbolsLocked(local, key);
    if (!project.empty() && writeTime) {
        ProjectSymbolEntry cached{*writeTime, {}};
        for (const auto& [name, symbol] : local) {
            const auto held = symbols.find(name);
            if (held != symbols.end() && held->second && held->second->sourcePath == key)
                cached.symbols.push_back(held->second);
            else
                cached.symbols.push_back(std::make_shared<const KicadData::SymbolData>(symbol));
        }
        projectSymbolCache[key] = std::move(cached);
    }
    {
        KicadStoreDetail::ListRewriteBatch batch(*this);
        loadFootprintsBesideSymbols(key, references);
    }
    return true;
}

bool KicadLibraryStore::reloadSymbolLibrary(const std::string& path) {
    const std::string key = canonicalKey(path);
    {
        std::lock_guard<std::recursive_mutex> lock(storeMutex);
        symbolFileIndex.erase(key);
        ++revision;
    }
    return loadSymbolLibrary(key);
}

void KicadLibraryStore::registerSymbols(std::map<std::string, KicadData::SymbolData> given,
                                        const std::string& libraryKey) {
    std::lock_guard<std::recursive_mutex> lock(storeMutex);
    registerSymbolsLocked(given, libraryKey);
}

void KicadLibraryStore::registerSymbolsLocked(const std::map<std::string, KicadData::SymbolData>& given,
                                              const std::string& key) {
    for (const auto& [name, symbol] : given) {
        const std::string& newcomer = symbol.sourcePath.empty() ? key : symbol.sourcePath;
        const auto held = symbols.find(name);
        if (held != symbols.end() && held->second &&
            keepsProjectEntry(held->second->sourcePath, newcomer, currentProjectFolder))
            continue;
        symbols[name] = std::make_shared<const KicadData::SymbolData>(symbol);
        if (symbolNameSet.insert(name).second) symbolNameList.push_back(name);
    }
    // A parent missing from the store may be a file of its own beside the
    // library. Only a plain file name is looked for there.
    for (const auto& [name, symbol] : given) {
        const std::string& parent = symbol.extends;
        if (parent.empty() || key.empty() || symbols.count(parent)) continue;
        if (!platform::isSingleFileName(parent)) continue;
        const fs::path file = toPath(key).parent_path() / toPath(parent + ".kicad_sym");
        if (probe(file, false)) loadSymbolLibrary(pathText(file));
    }
    for (const auto& [name, symbol] : given) resolveDerivedSymbol(name, symbols);
    ++revision;
}

void KicadLibraryStore::loadFootprintsBesideSymbols(const std::string& libraryKey,
                                                    const std::vector<KicadData::SymbolData>& given) {
    const fs::path folder = toPath(libraryKey).parent_path();
    std::set<std::string> done;
    for (const KicadData::SymbolData& symbol : given) {
        const std::string& f = symbol.footprintName;
        if (f.empty()) continue;
        const auto colon = f.find(':');
        const std::string base = colon == std::string::npos ? f : f.substr(0, colon);
        const bool single = colon == std::string::npos && f.size() >= 11 &&
                            f.compare(f.size() - 10, 10, ".kicad_mod") == 0;
        if (!done.insert(base).second) continue;
        // A footprint reference names a file beside the library, never a path.
        if (!platform::isSingleFileName(base)) continue;
        const fs::path candidate = single ? folder / toPath(base) : folder / toPath(base + ".kicad_mod");
        if (probe(candidate, false)) {
            loadFootprintLibrary(pathText(candidate), false);
            continue;
        }
        if (single) continue;
        const fs::path pretty = folder / toPath(base + ".pretty");
        if (!probe(pretty, true)) continue;
        std::vector<std::string> files;
        std::error_code ec;
        for (fs::directory_iterator it(pretty, ec), end; !ec && it != end; it.increment(ec))
            if (it->path().extension() == ".kicad_mod") files.push_back(pathText(it->path()));
        if (ec) KicadStoreDetail::post("Could not list footprint folder " + pathText(pretty) + ": " + ec.message(), 2);
        for (const std::string& file : files) loadFootprintLibrary(file, false);
    }
}

// ---------------------------------------------------------------------------
// One file's own definition of a symbol

SymbolPtr KicadLibraryStore::symbolFromFile(const std::string& libraryPath, const std::string& name) {
    const std::string key = canonicalKey(libraryPath);
    {
        std::lock_guard<std::recursive_mutex> lock(storeMutex);
        const auto held = symbols.find(name);
        if (held != symbols.end() && held->second && held->second->sourcePath == key) return held->second;
        const auto cached = fileSymbolCache.find(key);
        if (cached != fileSymbolCache.end()) {
            const auto it = cached->second.find(name);
            return it == cached->second.end() ? nullptr : it->second;
        }
    }
    std::error_code ec;
    if (key.empty() || !fs::exists(toPath(key), ec) || ec) return nullptr;

    std::vector<KicadData::SymbolData> read;
    ++parseCount;
    const bool ok = readSymbols(key, read);
    std::map<std::string, SymbolPtr> own;
    if (ok) {
        std::map<std::string, SymbolPtr> work;
        for (KicadData::SymbolData& s : read) {
            s.sourcePath = key;
            const std::string symbolName = s.name;
            work[symbolName] = std::make_shared<const KicadData::SymbolData>(std::move(s));
        }
        std::vector<std::string> names;
        for (const auto& [n, s] : work) names.push_back(n);
        const fs::path folder = toPath(key).parent_path();
        for (const std::string& n : names) {
            std::string parent = work[n]->extends;
            for (std::size_t step = 0; step < kMaxDerivationDepth && !parent.empty() && !work.count(parent); ++step) {
                SymbolPtr found;
                {
                    std::lock_guard<std::recursive_mutex> lock(storeMutex);
                    const auto held = symbols.find(parent);
                    if (held != symbols.end()) found = held->second;
                }
                if (!found && platform::isSingleFileName(parent)) {
                    const fs::path sibling = folder / toPath(parent + ".kicad_sym");
                    std::error_code sec;
                    if (fs::is_regular_file(sibling, sec) && !sec) {
                        std::vector<KicadData::SymbolData> siblings;
                        ++parseCount;
                        if (readSymbols(pathText(sibling), siblings))
                            for (KicadData::SymbolData& s : siblings)
                                if (s.name == parent) {
                                    s.sourcePath = pathText(sibling);
                                    found = std::make_shared<const KicadData::SymbolData>(std::move(s));
                                    break;
                                }
                    }
                }
                if (!found) break;
                work[parent] = found;
                if (found->resolved) break;
                parent = found->extends;
            }
        }
        for (const std::string& n : names) resolveDerivedSymbol(n, work);
        for (const std::string& n : names) own[n] = work[n];
    }
    std::lock_guard<std::recursive_mutex> lock(storeMutex);
    auto& entry = fileSymbolCache[key];
    entry = std::move(own);
    const auto it = entry.find(name);
    return it == entry.end() ? nullptr : it->second;
}

// ---------------------------------------------------------------------------
// Reading a folder's files ahead

void KicadLibraryStore::readAhead(const std::vector<std::string>& symbolFiles,
                                  const std::vector<std::string>& footprintFiles) {
    // Only files not loaded yet; legacy libraries are few and read by their load.
    struct Job {
        std::string key;
        bool symbols = false;
        bool ok = false;
        std::vector<KicadData::SymbolData> readSymbols;
        std::vector<KicadData::FootprintData> readFootprints;
    };
    std::vector<Job> jobs;
    {
        std::lock_guard<std::recursive_mutex> lock(storeMutex);
        for (const std::string& f : symbolFiles) {
            std::string key = canonicalKey(f);
            if (toPath(key).extension() == ".kicad_sym" && !symbolFileIndex.count(key))
                jobs.push_back({std::move(key), true});
        }
        for (const std::string& f : footprintFiles) {
            std::string key = canonicalKey(f);
            if (!loadedFootprintFiles.count(key)) jobs.push_back({std::move(key), false});
        }
    }
    if (jobs.size() < 2) return;

    // Each worker reads and parses whole files; a failure is left for the
    // file's own load to read again and report, in walk order.
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i = next++; i < jobs.size(); i = next++) {
            Job& job = jobs[i];
            const platform::FileReadResult text = platform::readFileText(toPath(job.key));
            if (!text.ok) continue;
            try {
                if (job.symbols) {
                    KicadData::readSymbolLibraryText(text.text, job.readSymbols);
                    job.ok = true;
                } else {
                    job.ok = KicadData::parseFootprints(text.text, job.readFootprints, 0.0f);
                }
            } catch (const std::exception&) {
                job.ok = false;
            }
        }
    };
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t count = std::min<std::size_t>(cores, jobs.size());
    std::vector<std::thread> workers;
    try {
        for (std::size_t t = 1; t < count; ++t) workers.emplace_back(work);
    } catch (const std::system_error&) {
        // Fewer threads only make the read-ahead slower.
    }
    work();
    for (std::thread& w : workers) w.join();

    std::lock_guard<std::mutex> lock(readAheadMutex);
    for (Job& job : jobs) {
        if (!job.ok) continue;
        parseCount += 1;
        if (job.symbols) readAheadSymbols[job.key] = std::move(job.readSymbols);
        else readAheadFootprints[job.key] = std::move(job.readFootprints);
    }
}

bool KicadLibraryStore::takeReadAheadSymbols(const std::string& key, std::vector<KicadData::SymbolData>& out) {
    std::lock_guard<std::mutex> lock(readAheadMutex);
    auto it = readAheadSymbols.find(key);
    if (it == readAheadSymbols.end()) return false;
    out = std::move(it->second);
    readAheadSymbols.erase(it);
    return true;
}

bool KicadLibraryStore::takeReadAheadFootprints(const std::string& key, std::vector<KicadData::FootprintData>& out) {
    std::lock_guard<std::mutex> lock(readAheadMutex);
    auto it = readAheadFootprints.find(key);
    if (it == readAheadFootprints.end()) return false;
    out = std::move(it->second);
    readAheadFootprints.erase(it);
    return true;
}

void KicadLibraryStore::clearReadAhead() {
    std::lock_guard<std::mutex> lock(readAheadMutex);
    readAheadSymbols.clear();
    readAheadFootprints.clear();
}

void KicadLibraryStore::loadLibraryFiles(const std::vector<std::string>& symbolFiles,
                                         const std::vector<std::string>& footprintFiles) {
    KicadStoreDetail::ListRewriteBatch batch(*this);
    readAhead(symbolFiles, footprintFiles);
    for (const std::string& file : symbolFiles) loadSymbolLibrary(file);
    for (const std::string& file : footprintFiles) loadFootprintLibrary(file, false);
    clearReadAhead();
}

void KicadLibraryStore::registerSymbol(KicadData::SymbolData symbol) {
    const std::string key = symbol.sourcePath;
    std::map<std::string, KicadData::SymbolData> one;
    std::string name = symbol.name;
    one.emplace(std::move(name), std::move(symbol));
    registerSymbols(std::move(one), key);
}
