#include "commands/update/UpdatePcbFromSchematic.hpp"

#include "commands/pcb/SchematicSync.hpp"
#include "commands/schematic/ComponentQueries.hpp"
#include "commands/update/NetMerge.hpp"
#include "documents/DocumentManager.hpp"
#include "documents/DocumentNotices.hpp"
#include "documents/ProjectManager.hpp"
#include "documents/ProjectWorkspace.hpp"
#include "library/KicadLibraryStore.hpp"
#include "pcb/LibraryLookup.hpp"
#include "pcb/PcbDocument.hpp"
#include "schematic/SchematicDocument.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <utility>

namespace fs = std::filesystem;

namespace {
std::function<void(const std::string&)>& boardUpdatedHook() {
    static std::function<void(const std::string&)> hook;
    return hook;
}
} // namespace

void setBoardUpdatedHook(std::function<void(const std::string& reason)> hook) { boardUpdatedHook() = std::move(hook); }

void boardUpdatedFromSchematic(const std::string& reason) {
    if (boardUpdatedHook()) boardUpdatedHook()(reason);
}

namespace {

std::string fileNameOf(const std::string& path) { return fs::path(path).filename().string(); }

std::string afterFirstColon(const std::string& name) {
    auto colon = name.find(':');
    return colon == std::string::npos ? name : name.substr(colon + 1);
}

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The project records the board with its root; the project's own change
// listener is not involved.
void recordRoot(const std::string& board, const std::string& root) {
    ProjectManager::instance().addPcbFile(board, root, {});
}

// The library footprint a component's footprint text names, looked up by the
// one library lookup of the board model. Empty when none.
std::shared_ptr<const KicadData::FootprintData> locateFootprint(const std::string& footprint) {
    if (footprint.empty()) return nullptr;
    return findLibraryFootprint(footprint);
}

// The loaded symbol for a name: exact, else the part after its ":", else
// one whose name without its library part matches.
std::shared_ptr<const KicadData::SymbolData> findSymbolLoosely(const std::string& name) {
    KicadLibraryStore& store = KicadLibraryStore::instance();
    if (auto s = store.findSymbol(name)) return s;
    const std::string bare = afterFirstColon(name);
    if (bare != name)
        if (auto s = store.findSymbol(bare)) return s;
    return nullptr;
}

// Records that this footprint belongs to the symbol, so that later updates
// can repair other components of that symbol.
void setSymbolFootprint(const std::string& symbolName, const std::string& footprint) {
    auto symbol = findSymbolLoosely(symbolName);
    if (!symbol || symbol->footprint == footprint) return;
    KicadData::SymbolData copy = *symbol;
    copy.footprint = footprint;
    KicadLibraryStore::instance().registerSymbol(std::move(copy));
}

std::string childPath(const std::string& parent, const std::string& value) {
    return childSheetPath(parent, value);
}

} // namespace

std::string footprintBaseName(const std::string& name) {
    std::string s = afterFirstColon(name);
    static const std::string bottom = "_BottomExtracted", top = "_TopExtracted";
    if (s.size() > bottom.size() && endsWith(s, bottom)) return s.substr(0, s.size() - bottom.size());
    if (s.size() > top.size() && endsWith(s, top)) return s.substr(0, s.size() - top.size());
    return s;
}

bool footprintNamesMatch(const std::string& a, const std::string& b) {
    if (a == b) return true;
    if (a.empty() || b.empty()) return false;
    return footprintBaseName(a) == footprintBaseName(b);
}

int placementColumns(int count) {
    if (count < 1) return 1;
    int c = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    while (c * c < count) ++c;
    while (c > 1 && (c - 1) * (c - 1) >= count) --c;
    return c;
}

// ---- choosing the board and its root ----

bool chooseBoardAndRoot(DocumentManager& documents, const std::string& boardPath, PcbUpdateContext& ctx) {
    ProjectManager& pm = ProjectManager::instance();
    std::shared_ptr<Document> active = documents.activeDocument();
    if (active && active->isSimulation()) active.reset();
    const bool activeIsSchematic = active && active->documentType() == 1;

    std::string board, root;
    if (!boardPath.empty()) {
        board = boardPath;
        root = pm.rootSchematicOfPcb(board);
    } else if (active && active->documentType() == 2) {
        board = active->path;
        root = pm.rootSchematicOfPcb(board);
    } else {
        const std::vector<std::string> boards = pm.activePcbFiles();
        if (activeIsSchematic) {
            for (const auto& b : boards) {
                if (pm.rootSchematicOfPcb(b) == active->path) {
                    board = b;
                    root = active->path;
                    break;
                }
            }
        }
        if (board.empty() && !boards.empty()) {
            board = boards.front();
            root = pm.rootSchematicOfPcb(board);
            if (activeIsSchematic) {
                const std::set<std::string> subs = subSheetPaths(documents);
                const std::string activeKey = normalizePathText(active->path);
                if (!subs.count(activeKey) && (root.empty() || normalizePathText(root) != activeKey)) {
                    root = active->path;
                    recordRoot(board, root);
                    DocumentNotices::toast(0, "Root schematic",
                                           "Converting from " + fileNameOf(root) +
                                               ", the sheet you are on. It is now this PCB's root schematic.");
                }
            }
        }
    }

    if (!board.empty() && !root.empty() && subSheetPaths(documents).count(normalizePathText(root))) {
        const std::string top = topLevelSchematic(documents, {});
        if (!top.empty() && normalizePathText(top) != normalizePathText(root)) {
            DocumentNotices::toast(
                2, "Root schematic corrected",
                fileNameOf(root) +
                    " is a sub-sheet of another schematic, so it cannot be this PCB's root — converting from it "
                    "would have taken that sheet alone.\nUsing " +
                    fileNameOf(top) + " instead. Right-click the PCB in Project Structure to choose a different one.");
            root = top;
            recordRoot(board, root);
        }
    }

    if (root.empty()) {
        if (board.empty()) {
            board = (fs::path(pm.activeProjectFolder()) / (pm.activeProjectName() + ".pcbxml")).string();
            const std::vector<std::string> schematics = pm.activeSchematicFiles();
            if (schematics.empty()) {
                DocumentNotices::toast(3, "Error", "No schematic files found in the project.");
                return false;
            }
            root = topLevelSchematic(documents, schematics.front());
            recordRoot(board, root);
        } else {
            DocumentNotices::toast(2, "Warning",
                                   "No Root Schematic mapped for this PCB.\nPlease right-click the PCB file in the "
                                   "Project Structure panel and select 'Set Root Schematic'.");
            return false;
        }
    }
    ctx.boardPath = board;
    ctx.root = root;
    return true;
}

// ---- collecting the sheets ----

bool collectSheets(DocumentManager& documents, PcbUpdateContext& ctx) {
    DocumentNotices::post("Converting Hierarchical schematics to PCB (Root: " + fileNameOf(ctx.root) + ")", 0);
    std::vector<std::string> stack{ctx.root};
    std::set<std::string> visited;
    while (!stack.empty()) {
        const std::string path = stack.back();
        stack.pop_back();
        const std::string key = normalizePathText(path);
        if (visited.count(key)) continue;
        if (!fs::exists(fs::path(path))) {
            DocumentNotices::post("[Skip] Schematic not found: " + path, 2);
            continue;
        }
        visited.insert(key);
        PcbUpdateSheet entry;
        const int open = documents.indexOfPath(path);
        if (open >= 0)
            entry.document =
                std::dynamic_pointer_cast<SchematicDocument>(documents.documents[static_cast<std::size_t>(open)]);
        if (entry.document) {
            // An open sheet is read as it stands in the editor; it is not
            // saved behind the person's back.
            entry.loadedHere = false;
        } else {
            auto doc = std::make_shared<SchematicDocument>(path);
            if (!doc->load()) {
                DocumentNotices::post("[Error] Failed to load schematic: " + path, 3);
                continue;
            }
            entry.document = doc;
            entry.loadedHere = true;
        }
        ctx.sheets.push_back(entry);
        for (const auto& c : entry.document->sheet.components)
            if (c.type == "HierarchicalSheet") stack.push_back(childPath(path, c.value));
    }
    if (ctx.sheets.empty()) {
        DocumentNotices::toast(3, "Error", "Could not load any schematic files from the project.");
        return false;
    }
    DocumentNotices::post("Loaded " + std::to_string(ctx.sheets.size()) + " schematic(s) for conversion.", 0);
    return true;
}

// ---- resolving the components ----

void resolveComponents(PcbUpdateContext& ctx) {
    for (int s = 0; s < static_cast<int>(ctx.sheets.size()); ++s) {
        SchematicDocument& doc = *ctx.sheets[static_cast<std::size_t>(s)].document;
        const std::string sheetFile = fileNameOf(doc.path);
        int repaired = 0;
        for (auto& c : doc.sheet.components) {
            if (isExcludedFromPcb(c)) continue;
            std::shared_ptr<const KicadData::FootprintData> found = locateFootprint(c.footprint);
            if (found) setSymbolFootprint(c.name, c.footprint);
            if (!found) {
                auto symbol = findSymbolLoosely(c.value);
                if (!symbol && !c.name.empty() && c.name != c.value) symbol = findSymbolLoosely(c.name);
                if (symbol && !symbol->footprint.empty() && symbol->footprint != c.footprint) {
                    c.footprint = symbol->footprint;
                    doc.setModified(true);
                    ++repaired;
                    found = locateFootprint(c.footprint);
                }
            }
            if (c.footprint.empty()) {
                ctx.missingAssignments += c.id + " (" + c.name + ") [" + sheetFile + "]\n";
                ctx.components.push_back({&c, s});
                continue;
            }
            const std::string& key = designatorKey(c);
            auto seen = ctx.firstSheetOfKey.find(key);
            if (seen == ctx.firstSheetOfKey.end()) {
                ctx.firstSheetOfKey[key] = s;
            } else if (seen->second != s) {
                DocumentNotices::post("[Warning] Duplicate designator '" + key + "' found across schematics. Sheet " +
                                          std::to_string(s) + " vs Sheet " + std::to_string(seen->second),
                                      2);
            }
            if (!found) {
                std::string shown = afterFirstColon(c.footprint);
                if (shown.size() >= 11 && endsWith(shown, ".kicad_mod")) shown = fs::path(shown).stem().string();
                ctx.notFound += c.id + " (" + shown + ") [" + sheetFile + "]\n";
            }
            ctx.components.push_back({&c, s});
        }
        if (repaired > 0 && !ctx.sheets[static_cast<std::size_t>(s)].loadedHere)
            ctx.repairedOpenSheets.push_back(sheetFile);
    }
    if (!ctx.repairedOpenSheets.empty()) {
        std::string names;
        for (const auto& n : ctx.repairedOpenSheets) names += (names.empty() ? "" : ", ") + n;
        DocumentNotices::post("Footprints filled in from their symbols on " + names +
                                  ": not saved; save the sheet to keep them.",
                              2);
    }
    if (!ctx.missingAssignments.empty() || !ctx.notFound.empty()) {
        std::string text = "Conversion Warnings:\n";
        if (!ctx.missingAssignments.empty()) text += "\n[Missing Assignments (Skipped)]\n" + ctx.missingAssignments;
        if (!ctx.notFound.empty()) text += "\n[Files Not Found (Skipped)]\n" + ctx.notFound;
        DocumentNotices::post(text, 2);
    }
}

// ---- the board phase ----

namespace {

std::shared_ptr<PcbDocument> openOrCreateBoard(DocumentManager& documents, const PcbUpdateContext& ctx) {
    const int open = documents.indexOfPath(ctx.boardPath);
    if (open >= 0) {
        documents.activeIndex = open;
        return std::dynamic_pointer_cast<PcbDocument>(documents.documents[static_cast<std::size_t>(open)]);
    }
    const bool existed = fs::exists(fs::path(ctx.boardPath));
    if (!existed) {
        std::ofstream out(ctx.boardPath, std::ios::binary);
        if (!out) {
            DocumentNotices::toast(3, "Error", "Cannot create PCB file on disk.");
            return nullptr;
        }
        out << "<?xml version=\"1.0\"?>\n<pcb_design>\n</pcb_design>";
        out.close();
        if (!out) {
            DocumentNotices::toast(3, "Error", "Cannot create PCB file on disk.");
            return nullptr;
        }
        recordRoot(ctx.boardPath, ctx.root);
    }
    auto board = std::make_shared<PcbDocument>(ctx.boardPath, false);
    board->displayName = fileNameOf(ctx.boardPath);
    if (existed && !board->load()) {
        DocumentNotices::toast(3, "Error", "Failed to load existing PCB file.");
        return nullptr;
    }
    documents.addDocument(board);
    return board;
}

void attachModels(PlacedFootprint& fp, const PlacedComponent& c, const fs::path& libFolder) {
    if (auto lib = findLibraryFootprint(c.footprint); lib && !lib->models.empty()) fp.models = lib->models;
    if (!fp.models.empty() || libFolder.empty()) return;
    for (const std::string& base : {afterFirstColon(c.footprint), c.type}) {
        if (base.empty()) continue;
        for (const char* ext : {".step", ".stp", ".STEP", ".STP", ".Step", ".Stp"}) {
            const fs::path candidate = libFolder / (base + ext);
            std::error_code ec;
            if (fs::exists(candidate, ec)) {
                FootprintModel m;
                m.path = candidate.string();
                fp.models = {m};
                return;
            }
        }
    }
}

void copyOutsideFootprintFiles(PcbDocument& board) {
    ProjectManager& pm = ProjectManager::instance();
    const fs::path libFolder = pm.activeLibraryFolder();
    if (libFolder.empty()) return;
    std::vector<std::string> copied;
    for (const auto& [name, fp] : board.footprints.snapshot()) {
        auto lib = findLibraryFootprint(fp.libName);
        if (!lib || lib->sourcePath.empty()) continue;
        const fs::path source(lib->sourcePath);
        std::error_code ec;
        if (source.extension() != ".kicad_mod" || !fs::is_regular_file(source, ec)) continue;
        if (!owningProjectFolder(source.string()).empty()) continue;
        const fs::path target = libFolder / source.filename();
        if (fs::exists(target, ec)) continue;
        fs::create_directories(libFolder, ec);
        ec.clear();
        if (!fs::copy_file(source, target, fs::copy_options::none, ec) || ec) continue;
        copied.push_back(source.filename().string());
    }
    for (const auto& n : copied) pm.addLibraryName(n);
    if (!copied.empty())
        DocumentNotices::post("Update PCB: " + std::to_string(copied.size()) +
                                  " land(s) from outside the project copied into its library",
                              0);
}

// Footprints that never come from a schematic: the board-cut footprint and
// footprints without a library footprint (logos and other built shapes).
bool keptRegardless(const PlacedFootprint& fp) { return fp.libName.empty() || isBoardCutName(fp.libName); }

} // namespace

void runBoardPhase(DocumentManager& documents, PcbUpdateContext& ctx) {
    std::shared_ptr<PcbDocument> board = openOrCreateBoard(documents, ctx);
    if (!board) return;
    ProjectManager& pm = ProjectManager::instance();
    BoardSyncSnapshot before = captureSyncSnapshot(*board);

    std::set<std::string> keys;
    for (const auto& e : ctx.components) keys.insert(designatorKey(*e.component));
    for (const auto& [name, fp] : board->footprints.snapshot())
        if (!keys.count(name) && !keptRegardless(fp)) board->footprints.remove(name);
    const std::map<std::string, PlacedFootprint> existing = board->footprints.snapshot();

    fs::path libFolder = pm.activeLibraryFolder();
    if (libFolder.empty() && !pm.activeProjectFolder().empty()) libFolder = fs::path(pm.activeProjectFolder()) / "lib";

    int toPlace = 0;
    {
        std::set<std::string> counted;
        for (const auto& e : ctx.components) {
            const std::string& key = designatorKey(*e.component);
            if (!counted.insert(key).second) continue;
            auto it = existing.find(key);
            if (it == existing.end() || !footprintNamesMatch(it->second.libName, e.component->footprint)) ++toPlace;
        }
    }
    const int columns = placementColumns(toPlace);

    int placed = 0;
    std::vector<std::string> kept;
    std::set<std::string> handled;
    for (const auto& e : ctx.components) {
        const PlacedComponent& c = *e.component;
        const std::string& key = designatorKey(c);
        if (!handled.insert(key).second) continue;
        const Vec2f grid{static_cast<float>(placed % columns) * 200.0f, static_cast<float>(placed / columns) * 200.0f};
        float rotation = 0;
        int32_t side = 0;
        bool fresh = false;
        auto it = existing.find(key);
        if (it == existing.end()) {
            if (board->footprints.placeFromLibrary(c.footprint, key, grid)) fresh = true;
            ++placed;
        } else if (!footprintNamesMatch(it->second.libName, c.footprint)) {
            // A footprint is only given up for one that can be placed.
            if (!locateFootprint(c.footprint)) {
                kept.push_back(key);
            } else {
                rotation = it->second.rotation;
                side = it->second.layer;
                board->footprints.remove(key);
                if (board->footprints.placeFromLibrary(c.footprint, key, Vec2f{it->second.x, it->second.y}))
                    fresh = true;
                ++placed;
            }
        }
        PlacedFootprint* fp = board->footprints.find(key);
        if (!fp) continue;
        {
            std::lock_guard<std::recursive_mutex> lock(board->footprints.mutex());
            fp->value = c.value;
            fp->variants = c.variants;
            if (fresh) fp->rotation = rotation;
        }
        if (fresh && fp->layer != side) board->footprints.flipFootprints({key});
        if (fresh || std::find(kept.begin(), kept.end(), key) == kept.end()) {
            std::lock_guard<std::recursive_mutex> lock(board->footprints.mutex());
            attachModels(*fp, c, libFolder);
        }
    }
    if (!kept.empty()) {
        std::string names;
        for (const auto& k : kept) names += (names.empty() ? "" : ", ") + k;
        DocumentNotices::post("Update PCB: kept the board footprints of " + names +
                                  ": their new footprints are not in the library.",
                              2);
    }

    copyOutsideFootprintFiles(*board);

    std::vector<std::shared_ptr<SchematicDocument>> sheets;
    for (auto& s : ctx.sheets) {
        s.document->nets.netsDirty = true;
        s.document->rebuildNets();
        sheets.push_back(s.document);
    }
    applySchematicNetsToBoard(*board, mergeSheetNets(sheets));
    applyBoardFitOnUpdate(*board);
    const std::vector<ProjectVariant> variants = pm.variants({});
    if (!variants.empty()) {
        std::vector<DesignVariant> list;
        for (const auto& v : variants) list.push_back({v.name, v.description});
        std::lock_guard<std::recursive_mutex> lock(board->footprints.mutex());
        board->footprints.designVariants = list;
    }
    const bool changed = recordSchematicSync(*board, std::move(before));

    board->setModified(true);
    board->zoneRefillPending = true;
    for (std::size_t i = 0; i < documents.documents.size(); ++i)
        if (documents.documents[i] == board) {
            documents.activeIndex = static_cast<int>(i);
            break;
        }
    const bool saved = documents.saveActive(false);
    if (!changed)
        documents.conversionMessage = fileNameOf(board->path) + " was already in step with the schematic: nothing on "
                                      "the board needed updating." +
                                      (saved ? " The board was saved." : "");
    else if (saved)
        documents.conversionMessage = "PCB Created/Updated and Saved Successfully!";
    if (!saved) documents.conversionError = changed ? "PCB Updated but failed to Auto-Save." : "Failed to save the PCB.";
    boardUpdatedFromSchematic("schematic was pushed to PCB");
    documents.bringToFront = true;
}

void updatePcbFromSchematic(DocumentManager& documents, const std::string& boardPath) {
    PcbUpdateContext ctx;
    if (!chooseBoardAndRoot(documents, boardPath, ctx)) return;
    if (!collectSheets(documents, ctx)) return;
    resolveComponents(ctx);
    runBoardPhase(documents, ctx);
}
