// Reading the Project Structure tree from disk: project files' lists, the
// design files of each project's folder and the rows they become.
#include "documents/ProjectTree.hpp"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <pugixml.hpp>

#include "documents/ProjectManager.hpp"
#include "platform/PathContainment.hpp"

namespace fs = std::filesystem;

ProjectTreeState& projectTreeState() {
    static ProjectTreeState state;
    return state;
}

void setTreeNameBuffer(ProjectTreeState& state, const std::string& text) {
    std::size_t n = std::min(text.size(), sizeof(state.nameBuffer) - 1);
    // Never cut a UTF-8 character in half.
    while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    std::memcpy(state.nameBuffer, text.data(), n);
    std::memset(state.nameBuffer + n, 0, sizeof(state.nameBuffer) - n);
}

bool endsWithIgnoreCase(std::string_view text, std::string_view suffix) {
    if (text.size() < suffix.size()) return false;
    const std::string_view tail = text.substr(text.size() - suffix.size());
    for (std::size_t i = 0; i < suffix.size(); ++i) {
        char a = tail[i], b = suffix[i];
        if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
        if (a != b) return false;
    }
    return true;
}

std::string resolveListedPath(const std::string& folder, const std::string& text) {
    const fs::path listed(platform::normaliseSeparators(text));
    return (fs::path(folder) / listed).lexically_normal().string();
}

bool sameFileOnDisk(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty()) return false;
    std::error_code ec;
    const bool same = fs::equivalent(fs::path(a), fs::path(b), ec);
    return !ec && same;
}

bool pathExistsQuietly(const std::string& path) {
    if (path.empty()) return false;
    std::error_code ec;
    const bool there = fs::exists(fs::path(path), ec);
    return !ec && there;
}

ProjectFileLists readProjectFileLists(const std::string& projectFile) {
    ProjectFileLists lists;
    pugi::xml_document doc;
    if (!doc.load_file(fs::path(projectFile).c_str())) return lists;
    const pugi::xml_node root = doc.child("DravolentProject");
    if (!root) return lists;
    auto take = [&root](const char* section, std::vector<std::string>& out) {
        for (const pugi::xml_node& f : root.child(section).children("File")) {
            std::string text = f.text().as_string();
            if (text.empty() || std::find(out.begin(), out.end(), text) != out.end()) continue;
            out.push_back(std::move(text));
        }
    };
    take("Schematics", lists.schematics);
    take("PCBs", lists.pcbs);
    take("Simulations", lists.simulations);
    return lists;
}

namespace {

// The entries of a folder that are not folders; an error ends the listing
// and keeps what was gathered.
std::vector<fs::path> filesOf(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    fs::directory_iterator it(folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::error_code dec;
        if (it->is_directory(dec)) continue;
        files.push_back(it->path().lexically_normal());
    }
    return files;
}

TreeFileKind kindByExtension(const fs::path& file) {
    const std::string ext = file.extension().string();
    if (ext == ".schxml") return TreeFileKind::Schematic;
    if (ext == ".pcbxml") return TreeFileKind::Pcb;
    if (endsWithIgnoreCase(ext, ".simxml") && ext.size() == 7) return TreeFileKind::Simulation;
    return TreeFileKind::Other;
}

// Whether the list names the file: its texts are taken against the folder
// and compared in normal form, so "sub/../a.schxml" and "a.schxml" (or "\"
// separators) name one file.
bool listedBy(const std::vector<std::string>& list, const std::string& folder, const std::string& full) {
    return std::any_of(list.begin(), list.end(),
                       [&](const std::string& text) { return resolveListedPath(folder, text) == full; });
}

// How a missing listed file is shown: its normal path relative to the
// project folder, or the full normal path when it lies outside.
std::string missingRowText(const std::string& folder, const std::string& resolved) {
    const fs::path relative = fs::path(resolved).lexically_relative(fs::path(folder));
    if (relative.empty() || *relative.begin() == "..") return resolved;
    return relative.string();
}

} // namespace

std::set<std::string> collectSiblingProjectFiles(const std::string& folder, const std::string& projectFile) {
    std::set<std::string> claimed;
    for (const fs::path& entry : filesOf(fs::path(folder))) {
        if (entry.extension() != ".prjxml") continue;
        if (sameFileOnDisk(entry.string(), projectFile)) continue;
        const ProjectFileLists lists = readProjectFileLists(entry.string());
        for (const auto* list : {&lists.schematics, &lists.pcbs, &lists.simulations})
            for (const std::string& text : *list) claimed.insert(resolveListedPath(folder, text));
    }
    return claimed;
}

TreeFileRow describeFileRow(const std::string& path, bool inProject, bool excluded, const ProjectManager& projects) {
    TreeFileRow row;
    row.path = path;
    row.fileName = fs::path(path).filename().string();
    row.label = row.fileName;
    row.inProject = inProject;
    row.excluded = excluded;
    if (endsWithIgnoreCase(row.fileName, ".schxml")) {
        row.icon = TreeIcons::Schematic;
        row.kind = TreeFileKind::Schematic;
    } else if (kindByExtension(fs::path(path)) == TreeFileKind::Simulation) {
        row.icon = TreeIcons::Simulation;
        row.kind = TreeFileKind::Simulation;
    } else if (endsWithIgnoreCase(row.fileName, ".pcbxml")) {
        row.icon = TreeIcons::Pcb;
        row.kind = TreeFileKind::Pcb;
        const std::string root = projects.rootSchematicOfPcb(path);
        if (!root.empty()) row.label = row.fileName + " [Root: " + fs::path(root).filename().string() + "]";
    }
    return row;
}

TreeProjectNode buildProjectNode(const std::string& projectFile, const std::set<std::string>& claimed,
                                 const ProjectManager& projects) {
    TreeProjectNode node;
    node.projectFile = projectFile;
    const fs::path file(projectFile);
    node.folder = file.parent_path().lexically_normal().string();
    node.title = file.filename().string();
    node.active = !projects.activeKey.empty() && sameFileOnDisk(projects.activeKey, projectFile);

    const ProjectFileLists lists = readProjectFileLists(projectFile);

    std::vector<fs::path> groups[3];
    for (const fs::path& entry : filesOf(fs::path(node.folder))) {
        if (claimed.count(entry.string())) continue;
        switch (kindByExtension(entry)) {
        case TreeFileKind::Schematic: groups[0].push_back(entry); break;
        case TreeFileKind::Pcb: groups[1].push_back(entry); break;
        case TreeFileKind::Simulation: groups[2].push_back(entry); break;
        default: break;
        }
    }
    const std::vector<std::string>* listOf[3] = {&lists.schematics, &lists.pcbs, &lists.simulations};
    for (int g = 0; g < 3; ++g) {
        std::sort(groups[g].begin(), groups[g].end());
        for (const fs::path& entry : groups[g]) {
            const std::string full = entry.string();
            const bool excluded = !listedBy(*listOf[g], node.folder, full);
            node.rows.push_back(describeFileRow(full, true, excluded, projects));
        }
    }
    // One row per missing file, however many ways the project file writes it.
    std::set<std::string> missingSeen;
    for (const auto* list : listOf)
        for (const std::string& text : *list) {
            const std::string resolved = resolveListedPath(node.folder, text);
            if (pathExistsQuietly(resolved) || !missingSeen.insert(resolved).second) continue;
            node.missing.push_back(missingRowText(node.folder, resolved));
        }
    return node;
}
