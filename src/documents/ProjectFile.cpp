#include "documents/ProjectFile.hpp"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <exception>
#include <sstream>
#include <system_error>

#include "documents/DocumentManager.hpp"
#include "documents/DocumentNotices.hpp"
#include "documents/ProjectManager.hpp"
#include "design/BoardDefinitionXml.hpp"
#include "design/BoardStackXml.hpp"
#include "platform/AtomicFile.hpp"
#include "platform/CNumbers.hpp"
#include "platform/PathContainment.hpp"

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------
// Path rules

namespace {

fs::path fsPath(const std::string& text) { return fs::path(platform::normaliseSeparators(text)); }

bool isAbsoluteText(const std::string& text) {
    if (text.empty()) return false;
    if (text[0] == '/' || text[0] == '\\') return true;
    return text.size() >= 2 && text[1] == ':' &&
           ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z'));
}

fs::path weaklyCanonical(const fs::path& p, std::error_code& ec) {
    fs::path abs = fs::absolute(p, ec);
    if (ec) return {};
    fs::path c = fs::weakly_canonical(abs, ec);
    return ec ? fs::path() : c;
}

} // namespace

std::string resolveProjectFilePath(const std::string& text, const std::string& folder) {
    fs::path p = fsPath(text);
    if (!p.is_absolute() && !folder.empty()) p = fs::path(folder) / p;
    return p.lexically_normal().string();
}

std::string projectRelativeText(const std::string& path, const std::string& folder) {
    if (folder.empty()) return path;
    std::error_code ec;
    const fs::path p = weaklyCanonical(fsPath(path), ec);
    if (ec || p.empty()) return path;
    const fs::path base = weaklyCanonical(fs::path(folder), ec);
    if (ec || base.empty()) return path;
    const std::string rel = relativePath(p.string(), base.string());
    return rel.empty() || rel == "." ? path : rel;
}

bool staysInsideProjectFolder(const std::string& text) {
    if (isAbsoluteText(text)) return false;
    const fs::path normal = fsPath(text).lexically_normal();
    for (const fs::path& part : normal)
        if (part == "..") return false;
    return true;
}

bool pathIsWithin(const fs::path& path, const fs::path& folder) {
    std::error_code ec;
    const fs::path p = weaklyCanonical(path, ec);
    if (ec || p.empty()) return false;
    const fs::path f = weaklyCanonical(folder, ec);
    if (ec || f.empty()) return false;
    return platform::isSameOrInside(p, f);
}

// ---------------------------------------------------------------------------
// Atomic write

std::string projectFileText(const pugi::xml_document& document) {
    std::ostringstream out;
    document.save(out, "\t", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

bool writeProjectFileAtomically(const fs::path& target, const pugi::xml_document& document, std::string* error) {
    try {
        const platform::FileWriteResult r = platform::writeFileAtomic(target, projectFileText(document), ".saving");
        if (!r.ok && error) *error = r.message;
        return r.ok;
    } catch (const std::exception& e) {
        if (error) *error = "could not write " + target.string() + ".saving: " + e.what();
        return false;
    }
}

// ---------------------------------------------------------------------------
// ERC block

bool parseErcLevel(const std::string& text, int& level) {
    if (text == "error") {
        level = 2;
        return true;
    }
    if (text == "warning") {
        level = 1;
        return true;
    }
    if (text == "ignore") {
        level = 0;
        return true;
    }
    return false;
}

ErcSettings readErcSettingsXml(const pugi::xml_node& element) {
    ErcSettings s;
    if (!element) return s;
    if (const pugi::xml_attribute grid = element.attribute("grid")) {
        const auto v = platform::parseDouble(grid.value(), {.allowNonFinite = false, .allowSurroundingSpace = true});
        s.grid = v ? static_cast<float>(*v) : 0.0f;
    }
    for (const pugi::xml_node& sev : element.children("Severity")) {
        const std::string rule = sev.attribute("rule").value();
        int level = 0;
        if (rule.empty() || !parseErcLevel(sev.attribute("level").value(), level)) continue;
        s.severities[rule] = level;
    }
    if (const pugi::xml_node pin = element.child("PinMap")) {
        std::vector<std::int32_t> numbers;
        const std::string text = pin.text().as_string();
        std::size_t start = 0;
        for (;;) {
            const std::size_t comma = text.find(',', start);
            const std::string piece = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            const auto v = platform::parseInteger(piece, true);
            numbers.push_back(v ? static_cast<std::int32_t>(*v) : 0);
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
        if (numbers.size() == 144) {
            s.pinMap.assign(12, std::vector<std::int32_t>(12, 0));
            for (std::size_t i = 0; i < 144; ++i) s.pinMap[i / 12][i % 12] = numbers[i];
        }
    }
    for (const pugi::xml_node& ex : element.children("Exclusion")) {
        ErcExclusion e;
        e.key = ex.attribute("key").value();
        if (e.key.empty()) continue;
        e.rule = ex.attribute("rule").value();
        e.summary = ex.attribute("summary").value();
        e.by = ex.attribute("by").value();
        e.when = ex.attribute("when").value();
        e.note = ex.text().as_string();
        s.exclusions.push_back(std::move(e));
    }
    return s;
}

void writeErcSettingsXml(pugi::xml_node element, const ErcSettings& s) {
    if (s.grid > 0.0f) {
        char buf[64];
        const auto r = std::to_chars(buf, buf + sizeof buf, s.grid, std::chars_format::general, 9);
        element.append_attribute("grid") = std::string(buf, r.ptr).c_str();
    }
    for (const auto& [rule, level] : s.severities) {
        pugi::xml_node n = element.append_child("Severity");
        n.append_attribute("rule") = rule.c_str();
        n.append_attribute("level") = level == 2 ? "error" : level == 1 ? "warning" : "ignore";
    }
    if (s.pinMap.size() == 12) {
        std::string text;
        bool first = true;
        for (const auto& row : s.pinMap)
            for (std::int32_t v : row) {
                if (!first) text += ',';
                first = false;
                text += std::to_string(v);
            }
        element.append_child("PinMap").text().set(text.c_str());
    }
    for (const ErcExclusion& e : s.exclusions) {
        pugi::xml_node n = element.append_child("Exclusion");
        n.append_attribute("key") = e.key.c_str();
        n.append_attribute("rule") = e.rule.c_str();
        if (!e.by.empty()) n.append_attribute("by") = e.by.c_str();
        if (!e.when.empty()) n.append_attribute("when") = e.when.c_str();
        if (!e.summary.empty()) n.append_attribute("summary") = e.summary.c_str();
        if (!e.note.empty()) n.text().set(e.note.c_str());
    }
}

// ---------------------------------------------------------------------------
// Loading and saving

namespace {

void appendUnique(std::vector<std::string>& list, std::string value) {
    if (std::find(list.begin(), list.end(), value) == list.end()) list.push_back(std::move(value));
}

bool isDirectory(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

bool pathExists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(p, ec);
}

std::string defaultLibFolder(const fs::path& folder, const std::string& name) {
    if (isDirectory(folder / ("lib_" + name))) return "lib_" + name;
    return name + "_lib";
}

// Posts a warning of the project's loading and keeps it with the project.
void loadWarning(ProjectManager::Project& project, const std::string& text) {
    DocumentNotices::post(text, 2);
    project.loadWarnings.push_back(text);
}

// Loads the libraries the project file lists (file names kept in
// libraryNames). Libraries are read from inside the project folder only; an
// entry that leaves it is kept as written (refusedLibraries) but never read.
void loadLibraries(const pugi::xml_node& root, ProjectManager::Project& project, const fs::path& libraryFolder,
                   const ProjectLibraryLinks& links) {
    const std::string projectName = fs::path(project.file).filename().string();
    for (const pugi::xml_node& lib : root.child("Libraries").children("Library")) {
        const std::string text = lib.attribute("path").value();
        if (text.empty()) continue;
        const std::string name = fsPath(text).filename().string();
        if (!staysInsideProjectFolder(text) || !platform::isSingleFileName(name)) {
            appendUnique(project.refusedLibraries, text);
            loadWarning(project, "Library \"" + text + "\" in " + projectName +
                                     " lies outside the project folder and was not loaded; it stays in the "
                                     "project file and counts as missing");
            continue;
        }
        const fs::path joined = project.folder.empty() ? fsPath(text) : fs::path(project.folder) / fsPath(text);
        project.libraryNames.insert(name);

        bool inside = false;
        {
            std::error_code ec;
            const fs::path lib = fs::canonical(joined, ec);
            std::error_code ec2;
            const fs::path dir = fs::canonical(libraryFolder, ec2);
            inside = !ec && !ec2 && platform::isSameOrInside(lib, dir);
        }
        if (inside) continue;  // the folder scan has loaded it
        if (!pathExists(joined)) {
            loadWarning(project, "Library file referenced in project missing: " + joined.string());
            continue;
        }
        const std::string ext = joined.extension().string();
        if (ext == ".kicad_mod" && links.loadFootprintLibrary)
            links.loadFootprintLibrary(joined, false);
        else if (ext == ".kicad_sym" && links.loadSymbolLibrary)
            links.loadSymbolLibrary(joined);
    }
}

// Footprints the project's schematics give their symbols.
void gatherComponentFootprints(const ProjectManager::Project& project, const ProjectLibraryLinks& links) {
    if (!links.setSymbolFootprint) return;
    for (const std::string& sheet : project.schematics) {
        if (!pathExists(fs::path(sheet))) continue;
        pugi::xml_document doc;
        if (!doc.load_file(fs::path(sheet).c_str())) continue;
        for (const pugi::xml_node& c : doc.child("Schematic").child("Components").children("Component")) {
            const std::string name = c.attribute("name").value();
            const std::string footprint = c.attribute("footprint").value();
            if (!name.empty() && !footprint.empty()) links.setSymbolFootprint(name, footprint);
        }
    }
}

} // namespace

bool ProjectManager::loadProject(const std::string& path) {
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_file(fs::path(path).c_str());
    if (!parsed) {
        std::fprintf(stderr, "Failed to load project file: %s\n", path.c_str());
        return false;
    }

    Project project;
    project.file = path;
    project.folder = fs::path(path).parent_path().string();
    const std::string name = fs::path(path).stem().string();
    const fs::path folder(project.folder);

    const pugi::xml_node root = doc.child("DravolentProject");

    if (const pugi::xml_node stack = root.child("BoardStack"))
        project.boardStack = readBoardStackXml(stack);
    else if (const pugi::xml_node enclosure = root.child("Enclosure"))
        project.boardStack = stackFromDefinition(readBoardDefinitionXml(enclosure, kProjectFileDefinition));
    project.boardDefinition = deriveBoardDefinition(project.boardStack);

    if (const pugi::xml_node mech = root.child("Mechanical")) project.mechanical = readMechanicalXml(mech);

    const pugi::xml_node variants = root.child("Variants");
    for (const pugi::xml_node& v : variants.children("Variant")) {
        const std::string vname = v.attribute("name").value();
        if (!vname.empty()) project.variants.push_back({vname, v.attribute("description").value()});
    }
    project.activeVariant = variants.attribute("active").value();

    const std::string assembly = root.child("Assembly").attribute("file").value();
    if (!assembly.empty()) project.assemblyFile = resolveProjectFilePath(assembly, project.folder);

    if (const pugi::xml_node erc = root.child("ERC")) project.erc = readErcSettingsXml(erc);

    const pugi::xml_node libFolder = root.child("Settings").child("LibFolder");
    project.libFolder = libFolder ? libFolder.text().as_string() : defaultLibFolder(folder, name);
    if (!staysInsideProjectFolder(project.libFolder)) {
        // The person's setting stays in the file; the fallback is used only
        // while the project is open.
        const std::string fallback = defaultLibFolder(folder, name);
        loadWarning(project, "The library folder \"" + project.libFolder + "\" named in " +
                                 fs::path(path).filename().string() +
                                 " lies outside the project folder and was refused; using \"" + fallback +
                                 "\" instead (the project file keeps its setting)");
        project.refusedLibFolder = project.libFolder;
        project.libFolder = fallback;
    }

    const fs::path libraryFolder = folder / fsPath(project.libFolder);
    {
        std::error_code ec;
        if (!fs::is_directory(libraryFolder, ec)) {
            fs::create_directories(libraryFolder, ec);
            if (ec) {
                DocumentNotices::post("Could not open project " + fs::path(path).filename().string() +
                                          ": its library folder " + libraryFolder.string() +
                                          " could not be created (" + ec.message() + ")",
                                      3);
                return false;
            }
        }
    }

    for (const pugi::xml_node& f : root.child("Schematics").children("File")) {
        const std::string text = f.text().as_string();
        if (!text.empty()) appendUnique(project.schematics, resolveProjectFilePath(text, project.folder));
    }
    for (const pugi::xml_node& f : root.child("PCBs").children("File")) {
        const std::string text = f.text().as_string();
        if (text.empty()) continue;
        const std::string board = resolveProjectFilePath(text, project.folder);
        appendUnique(project.pcbs, board);
        const std::string rootText = f.attribute("root").value();
        if (!rootText.empty()) project.pcbRoots[board] = resolveProjectFilePath(rootText, project.folder);
    }
    for (const pugi::xml_node& f : root.child("Simulations").children("File")) {
        const std::string text = f.text().as_string();
        if (!text.empty()) appendUnique(project.simulations, resolveProjectFilePath(text, project.folder));
    }

    try {
        if (isDirectory(libraryFolder) && libraryLinks.scanFolder) libraryLinks.scanFolder(libraryFolder, true);
        loadLibraries(root, project, libraryFolder, libraryLinks);
        gatherComponentFootprints(project, libraryLinks);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "[PROJECT] libraries of %s: %s\n", path.c_str(), e.what());
    }

    projects[path] = std::move(project);
    activeKey = path;
    if (std::find(openOrder.begin(), openOrder.end(), path) == openOrder.end()) openOrder.push_back(path);
    return true;
}

bool ProjectManager::saveProject(const std::string& key) {
    const Project* p = findProject(key);
    if (!p || p->file.empty()) return false;
    const Project& project = *p;

    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("DravolentProject");
    root.append_attribute("version") = "1.2";
    const std::string& libFolderText = project.refusedLibFolder.empty() ? project.libFolder : project.refusedLibFolder;
    root.append_child("Settings").append_child("LibFolder").text().set(libFolderText.c_str());

    if (!project.boardStack.levels.empty() || project.boardStack.ceiling_mm > 0)
        writeBoardStackXml(root.append_child("BoardStack"), project.boardStack);
    if (project.boardDefinition.inForce && project.boardDefinition.outer.size() >= 3)
        writeBoardDefinitionXml(root.append_child("Enclosure"), project.boardDefinition, kProjectFileDefinition);
    if (project.mechanical.anySet()) writeMechanicalXml(root.append_child("Mechanical"), project.mechanical);
    if (project.erc.anySet()) writeErcSettingsXml(root.append_child("ERC"), project.erc);
    if (!project.variants.empty()) {
        pugi::xml_node variants = root.append_child("Variants");
        if (!project.activeVariant.empty()) variants.append_attribute("active") = project.activeVariant.c_str();
        for (const ProjectVariant& v : project.variants) {
            pugi::xml_node n = variants.append_child("Variant");
            n.append_attribute("name") = v.name.c_str();
            if (!v.description.empty()) n.append_attribute("description") = v.description.c_str();
        }
    }
    if (!project.assemblyFile.empty())
        root.append_child("Assembly").append_attribute("file") =
            projectRelativeText(project.assemblyFile, project.folder).c_str();

    pugi::xml_node schematics = root.append_child("Schematics");
    for (const std::string& s : project.schematics)
        schematics.append_child("File").text().set(projectRelativeText(s, project.folder).c_str());
    pugi::xml_node pcbs = root.append_child("PCBs");
    for (const std::string& b : project.pcbs) {
        pugi::xml_node f = pcbs.append_child("File");
        f.text().set(projectRelativeText(b, project.folder).c_str());
        if (auto it = project.pcbRoots.find(b); it != project.pcbRoots.end() && !it->second.empty())
            f.append_attribute("root") = projectRelativeText(it->second, project.folder).c_str();
    }
    if (!project.simulations.empty()) {
        pugi::xml_node sims = root.append_child("Simulations");
        for (const std::string& s : project.simulations)
            sims.append_child("File").text().set(projectRelativeText(s, project.folder).c_str());
    }
    pugi::xml_node libraries = root.append_child("Libraries");
    for (const std::string& name : project.libraryNames)
        libraries.append_child("Library").append_attribute("path") = (project.libFolder + "/" + name).c_str();
    for (const std::string& text : project.refusedLibraries)
        libraries.append_child("Library").append_attribute("path") = text.c_str();

    std::string error;
    if (!writeProjectFileAtomically(fs::path(project.file), doc, &error)) {
        DocumentNotices::post("Could not save project " + fs::path(project.file).filename().string() + ": " + error, 3);
        return false;
    }
    DocumentNotices::post("Project saved: " + project.file, 0);
    return true;
}
