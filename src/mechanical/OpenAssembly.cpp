#include "mechanical/OpenAssembly.hpp"

#include <exception>
#include <filesystem>
#include <set>
#include <system_error>
#include <vector>

#include <pugixml.hpp>

#include "documents/DocumentManager.hpp"
#include "documents/OpenAssemblyPath.hpp"
#include "documents/ProjectFile.hpp"
#include "documents/ProjectManager.hpp"
#include "design/BoardStackXml.hpp"
#include "platform/AtomicFile.hpp"
#include "platform/PathContainment.hpp"

namespace fs = std::filesystem;

OpenAssembly& OpenAssembly::instance() {
    static OpenAssembly assembly;
    // The project code remembers the open assembly through this source.
    static const bool hooked = (OpenAssemblyPath::setSource([] { return assembly.filePath(); }), true);
    (void)hooked;
    return assembly;
}

bool OpenAssembly::isOpen() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return !path_.empty();
}

std::string OpenAssembly::filePath() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return path_;
}

AIAssembly::Assembly OpenAssembly::snapshot() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return model_;
}

int OpenAssembly::revision() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return revision_;
}

std::string OpenAssembly::projectFile() const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (path_.empty() || model_.project.empty()) return {};
    return AIAssembly::resolveAgainstFile(path_, model_.project);
}

std::string OpenAssembly::boardProjectFile(const AIAssembly::BoardEntry& board) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return AIAssembly::boardProjectFile(path_, model_, board);
}

std::string OpenAssembly::boardPcbFile(const AIAssembly::BoardEntry& board) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return AIAssembly::boardPcbFile(path_, model_, board);
}

bool OpenAssembly::boardProjectIsOpen(const AIAssembly::BoardEntry& board) const {
    const std::string project = boardProjectFile(board);
    return !project.empty() && !openProjectKeyOf(project).empty();
}

bool OpenAssembly::open(const std::string& path, std::string& message) {
    AIAssembly::Assembly model;
    if (!AIAssembly::readFile(path, model, message)) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    path_ = path;
    model_ = std::move(model);
    ++revision_;
    return true;
}

void OpenAssembly::close() {
    std::lock_guard<std::mutex> lock(mutex_);
    path_.clear();
    model_ = {};
    ++revision_;
}

bool OpenAssembly::create(const std::string& path, const std::string& name, const std::string& firstProject,
                          std::string& message) {
    AIAssembly::Assembly model;
    model.name = name.empty() ? fs::path(path).stem().string() : name;
    if (!firstProject.empty()) {
        AIAssembly::BoardEntry board;
        board.id = AIAssembly::newBoardId(model);
        board.name = fs::path(firstProject).stem().string();
        board.project = AIAssembly::makeRelative(path, firstProject);
        model.boards.push_back(std::move(board));
    }
    if (!AIAssembly::writeFile(path, model, message)) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    path_ = path;
    model_ = std::move(model);
    ++revision_;
    return true;
}

namespace {

// The board files and board stack of a project: from the project manager
// when the project is open there, else from its file.
bool projectBoards(const std::string& projectFile, std::vector<std::string>& pcbs, AIBoardStack::Stack& stack,
                   std::string& message) {
    const std::string key = openProjectKeyOf(projectFile);
    if (!key.empty()) {
        if (const ProjectManager::Project* p = ProjectManager::instance().findProject(key)) {
            pcbs = p->pcbs;
            stack = p->boardStack;
            return true;
        }
    }
    pugi::xml_document doc;
    const platform::FileReadResult bytes = platform::readFileText(fs::path(projectFile));
    if (!bytes.ok) {
        message = bytes.message;
        return false;
    }
    const pugi::xml_parse_result parsed = doc.load_buffer(bytes.text.data(), bytes.text.size());
    if (!parsed) {
        message = "cannot read " + projectFile + ": " + parsed.description();
        return false;
    }
    const pugi::xml_node root = doc.child("DravolentProject");
    if (!root) {
        message = projectFile + " is not a Dravolent project";
        return false;
    }
    const std::string folder = fs::path(projectFile).parent_path().string();
    for (const pugi::xml_node& f : root.child("PCBs").children("File")) {
        const std::string text = f.text().as_string();
        if (text.empty()) continue;
        const std::string board = resolveProjectFilePath(text, folder);
        bool seen = false;
        for (const std::string& b : pcbs) seen = seen || b == board;
        if (!seen) pcbs.push_back(board);
    }
    if (const pugi::xml_node s = root.child("BoardStack")) stack = readBoardStackXml(s);
    return true;
}

// Rewrites the Assembly element of a project file that is not open.
bool recordAssemblyInProjectFile(const std::string& projectFile, const std::string& assemblyFile,
                                 std::string& message) {
    pugi::xml_document doc;
    const platform::FileReadResult bytes = platform::readFileText(fs::path(projectFile));
    if (!bytes.ok || !doc.load_buffer(bytes.text.data(), bytes.text.size()) || !doc.child("DravolentProject")) {
        message = "cannot read " + projectFile;
        return false;
    }
    pugi::xml_node root = doc.child("DravolentProject");
    pugi::xml_node element = root.child("Assembly");
    if (!element) element = root.append_child("Assembly");
    element.remove_attribute("file");
    element.append_attribute("file") =
        projectRelativeText(assemblyFile, fs::path(projectFile).parent_path().string()).c_str();
    std::string error;
    if (!writeProjectFileAtomically(fs::path(projectFile), doc, &error)) {
        message = error;
        return false;
    }
    return true;
}

} // namespace

bool OpenAssembly::createFromProject(const std::string& projectFile, const std::string& path, const std::string& name,
                                     std::string& message) {
    try {
        std::vector<std::string> pcbs;
        AIBoardStack::Stack stack;
        if (!projectBoards(projectFile, pcbs, stack, message)) return false;

        AIAssembly::Assembly model;
        model.name = name.empty() ? fs::path(projectFile).stem().string() : name;
        model.project = AIAssembly::makeRelative(path, projectFile);
        const std::string folder = fs::path(projectFile).lexically_normal().parent_path().string();
        for (const std::string& pcb : pcbs) {
            AIAssembly::BoardEntry board;
            board.id = AIAssembly::newBoardId(model);
            std::string text = relativePath(fs::path(pcb).lexically_normal().string(), folder);
            if (text.empty()) text = pcb;
            board.pcb = platform::normaliseSeparators(text);
            board.name = fs::path(pcb).stem().string();
            for (const AIBoardStack::Level& level : stack.levels) {
                if (level.board.empty() || !samePcbFile(level.board, board.pcb)) continue;
                if (!level.name.empty()) board.name = level.name;
                break;
            }
            model.boards.push_back(std::move(board));
        }
        if (!AIAssembly::writeFile(path, model, message)) return false;

        const std::string key = openProjectKeyOf(projectFile);
        if (!key.empty()) {
            if (!ProjectManager::instance().setAssemblyFile(key, path)) {
                message = "the project could not be written";
                return false;
            }
        } else if (!recordAssemblyInProjectFile(projectFile, path, message)) {
            return false;
        }
        return open(path, message);
    } catch (const std::exception& e) {
        message = std::string("the assembly could not be created: ") + e.what();
        return false;
    }
}

int OpenAssembly::openBoardProjects(std::string& message) {
    std::string path;
    AIAssembly::Assembly model;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (path_.empty()) {
            message = "no assembly is open";
            return 0;
        }
        path = path_;
        model = model_;
    }
    ProjectManager& projects = ProjectManager::instance();
    const std::string activeBefore = projects.activeKey;
    auto note = [&message](const std::string& text) {
        if (!message.empty()) message += "; ";
        message += text;
    };
    std::set<std::string> met;
    int loaded = 0;
    for (const AIAssembly::BoardEntry& board : model.boards) {
        if (board.notDesignedHere()) continue;
        const std::string project = AIAssembly::boardProjectFile(path, model, board);
        if (project.empty() || !met.insert(canonicalPathText(project)).second) continue;
        if (!openProjectKeyOf(project).empty()) continue;
        std::error_code ec;
        const std::string ref = AIAssembly::boardProjectRef(model, board);
        if (!fs::is_regular_file(fs::path(project), ec)) {
            note(ref + " is missing");
            continue;
        }
        bool ok = false;
        try {
            ok = projects.loadProject(project);
        } catch (const std::exception&) {
            ok = false;
        }
        if (ok)
            ++loaded;
        else
            note(ref + " could not be opened");
    }
    if (loaded > 0 && !activeBefore.empty()) projects.setActiveProject(activeBefore);
    return loaded;
}

std::string openProjectKeyOf(const std::string& path) {
    if (path.empty()) return {};
    const std::string wanted = canonicalPathText(path);
    for (const std::string& key : ProjectManager::instance().openOrder)
        if (canonicalPathText(key) == wanted) return key;
    return {};
}
