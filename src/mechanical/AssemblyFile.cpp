#include "mechanical/AssemblyFile.hpp"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <set>
#include <sstream>
#include <system_error>

#include <pugixml.hpp>

#include "platform/AtomicFile.hpp"
#include "platform/PathContainment.hpp"

namespace fs = std::filesystem;

namespace {

fs::path pathOf(const std::string& text) { return fs::path(platform::normaliseSeparators(text)); }

bool isAbsoluteText(const std::string& text) {
    if (text.empty()) return false;
    if (text[0] == '/' || text[0] == '\\') return true;
    // A drive letter followed by a separator (files written on Windows).
    return text.size() >= 3 && text[1] == ':' && (text[2] == '/' || text[2] == '\\') &&
           ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z'));
}

const char* kindName(int kind) {
    switch (kind) {
    case 0: return "direct";
    case 2: return "wire";
    default: return "cable";
    }
}

int kindOf(const std::string& text) {
    if (text == "direct") return 0;
    if (text == "wire") return 2;
    return 1;
}

void setIfAny(pugi::xml_node node, const char* name, const std::string& value) {
    if (!value.empty()) node.append_attribute(name) = value.c_str();
}

} // namespace

namespace AIAssembly {

bool boardIsNotDesignedHere(const BoardEntry& board) { return board.notDesignedHere(); }

bool readFile(const std::string& file, Assembly& model, std::string& message) {
    try {
        pugi::xml_document doc;
        // Read through the platform reader: a folder, pipe or device in the
        // file's place is refused instead of being sized or waited on.
        const platform::FileReadResult bytes = platform::readFileText(fs::path(file));
        if (!bytes.ok) {
            // Keep this reader's own wording: "cannot read <file>: <reason>".
            const std::string prefix = "could not read " + fs::path(file).string() + ": ";
            const bool hasPrefix = bytes.message.rfind(prefix, 0) == 0;
            message = "cannot read " + file + ": " + (hasPrefix ? bytes.message.substr(prefix.size()) : bytes.message);
            return false;
        }
        const pugi::xml_parse_result parsed = doc.load_buffer(bytes.text.data(), bytes.text.size());
        if (!parsed) {
            message = "cannot read " + file + ": " + parsed.description();
            return false;
        }
        const pugi::xml_node root = doc.child("DravolentAssembly");
        if (!root) {
            message = file + " is not a Dravolent assembly";
            return false;
        }
        Assembly a;
        a.name = root.attribute("name").value();
        a.project = root.attribute("project").value();
        for (const pugi::xml_node& b : root.child("Boards").children("Board")) {
            BoardEntry e;
            e.id = b.attribute("id").value();
            e.name = b.attribute("name").value();
            e.project = b.attribute("project").value();
            e.what = b.attribute("what").value();
            e.pinout = b.attribute("pinout").value();
            e.pcb = b.attribute("pcb").value();
            e.level = b.attribute("level").value();
            a.boards.push_back(std::move(e));
        }
        for (const pugi::xml_node& c : root.child("Connections").children("Connection")) {
            Connection x;
            x.id = c.attribute("id").value();
            x.kind = kindOf(c.attribute("kind").value());
            x.a = c.attribute("a").value();
            x.b = c.attribute("b").value();
            x.family = c.attribute("family").value();
            x.why = c.attribute("why").value();
            a.connections.push_back(std::move(x));
        }
        model = std::move(a);
        return true;
    } catch (const std::exception& e) {
        message = "cannot read " + file + ": " + e.what();
        return false;
    }
}

std::string fileText(const Assembly& model) {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("DravolentAssembly");
    root.append_attribute("version") = model.project.empty() ? "1" : "2";
    root.append_attribute("name") = model.name.c_str();
    setIfAny(root, "project", model.project);
    pugi::xml_node boards = root.append_child("Boards");
    for (const BoardEntry& b : model.boards) {
        pugi::xml_node n = boards.append_child("Board");
        n.append_attribute("id") = b.id.c_str();
        setIfAny(n, "name", b.name);
        setIfAny(n, "project", b.project);
        setIfAny(n, "pcb", b.pcb);
        setIfAny(n, "level", b.level);
        setIfAny(n, "what", b.what);
        setIfAny(n, "pinout", b.pinout);
    }
    pugi::xml_node connections = root.append_child("Connections");
    for (const Connection& c : model.connections) {
        pugi::xml_node n = connections.append_child("Connection");
        n.append_attribute("id") = c.id.c_str();
        n.append_attribute("kind") = kindName(c.kind);
        n.append_attribute("a") = c.a.c_str();
        n.append_attribute("b") = c.b.c_str();
        setIfAny(n, "family", c.family);
        setIfAny(n, "why", c.why);
    }
    std::ostringstream out;
    doc.save(out, "\t", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

bool writeFile(const std::string& file, const Assembly& model, std::string& message) {
    try {
        const platform::FileWriteResult r = platform::writeFileAtomic(fs::path(file), fileText(model), ".tmp");
        if (r.ok) return true;
        // The helper says "could not write/replace"; the assembly's callers
        // read "cannot write/replace".
        message = r.message;
        if (message.rfind("could not ", 0) == 0) message.replace(0, 9, "cannot");
        if (message.empty()) message = "cannot write " + file;
        return false;
    } catch (const std::exception& e) {
        message = "cannot write " + file + ": " + e.what();
        return false;
    }
}

std::string resolveAgainstFile(const std::string& assemblyFile, const std::string& text) {
    if (text.empty()) return {};
    fs::path p = pathOf(text);
    if (!isAbsoluteText(text)) p = pathOf(assemblyFile).parent_path() / p;
    return p.lexically_normal().string();
}

std::string makeRelative(const std::string& assemblyFile, const std::string& target) {
    const fs::path normal = pathOf(target).lexically_normal();
    const fs::path folder = pathOf(assemblyFile).parent_path().lexically_normal();
    if (folder.empty() || !normal.is_absolute() || !folder.is_absolute()) return normal.string();
    const fs::path rel = normal.lexically_relative(folder);
    return rel.empty() ? normal.string() : rel.string();
}

std::string boardProjectRef(const Assembly& model, const BoardEntry& board) {
    if (board.notDesignedHere()) return {};
    return board.project.empty() ? model.project : board.project;
}

std::string boardProjectFile(const std::string& assemblyFile, const Assembly& model, const BoardEntry& board) {
    const std::string ref = boardProjectRef(model, board);
    return ref.empty() ? std::string() : resolveAgainstFile(assemblyFile, ref);
}

std::string boardPcbFile(const std::string& assemblyFile, const Assembly& model, const BoardEntry& board) {
    if (board.pcb.empty()) return {};
    const std::string project = boardProjectFile(assemblyFile, model, board);
    if (project.empty()) return {};
    fs::path p = pathOf(board.pcb);
    if (!isAbsoluteText(board.pcb)) p = fs::path(project).parent_path() / p;
    return p.lexically_normal().string();
}

std::string newBoardId(const Assembly& model) {
    std::set<std::string> used;
    for (const BoardEntry& b : model.boards) used.insert(b.id);
    for (int n = 1;; ++n) {
        std::string id = "B" + std::to_string(n);
        if (!used.count(id)) return id;
    }
}

std::string findAssemblyOfProject(const std::string& projectFile) {
    if (projectFile.empty()) return {};
    std::error_code ec;
    const fs::path project(projectFile);
    {
        pugi::xml_document doc;
        const platform::FileReadResult bytes = platform::readFileText(project);
        if (bytes.ok && doc.load_buffer(bytes.text.data(), bytes.text.size())) {
            const std::string named =
                doc.child("DravolentProject").child("Assembly").attribute("file").value();
            if (!named.empty()) {
                fs::path p = pathOf(named);
                if (!isAbsoluteText(named)) p = project.parent_path() / p;
                p = p.lexically_normal();
                if (fs::is_regular_file(p, ec)) return p.string();
            }
        }
    }
    const std::string wanted = canonicalPathText(projectFile);
    fs::path folder = project.parent_path();
    if (folder.empty()) folder = ".";
    for (int depth = 0; depth < 3; ++depth) {
        std::vector<fs::path> candidates;
        fs::directory_iterator it(folder, ec), end;
        for (; !ec && it != end; it.increment(ec)) {
            std::error_code sec;
            if (it->path().extension() == ".asmxml" && it->is_regular_file(sec)) candidates.push_back(it->path());
        }
        std::sort(candidates.begin(), candidates.end());
        for (const fs::path& file : candidates) {
            Assembly model;
            std::string message;
            if (!readFile(file.string(), model, message)) continue;
            for (const BoardEntry& b : model.boards) {
                if (b.notDesignedHere()) continue;
                if (canonicalPathText(boardProjectFile(file.string(), model, b)) == wanted) return file.string();
            }
        }
        ec.clear();
        const fs::path parent = folder.parent_path();
        if (parent.empty() || parent == folder) break;
        folder = parent;
    }
    return {};
}

} // namespace AIAssembly

std::string canonicalPathText(const std::string& path) {
    if (path.empty()) return {};
    const fs::path p = pathOf(path);
    std::error_code ec;
    fs::path abs = fs::absolute(p, ec);
    if (!ec) {
        const fs::path c = fs::weakly_canonical(abs, ec);
        if (!ec) return c.lexically_normal().string();
    }
    return p.lexically_normal().string();
}

bool samePcbFile(const std::string& a, const std::string& b) {
    const fs::path na = pathOf(a).lexically_normal();
    const fs::path nb = pathOf(b).lexically_normal();
    if (na == nb) return true;
    const std::string fa = na.filename().string();
    if (fa.empty() || fa != nb.filename().string()) return false;
    return !na.has_parent_path() || !nb.has_parent_path();
}
