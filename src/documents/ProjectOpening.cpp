#include "documents/ProjectOpening.hpp"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <system_error>

#include <nlohmann/json.hpp>

#include "documents/CopilotProjectHooks.hpp"
#include "documents/OpenAssemblyPath.hpp"
#include "account/Telemetry.hpp"
#include "account/UserConfig.hpp"
#include "documents/DocumentManager.hpp"
#include "documents/DocumentNotices.hpp"
#include "documents/ProjectManager.hpp"

namespace fs = std::filesystem;

namespace ProjectOpening {

namespace {

std::string fileName(const std::string& path) { return fs::path(path).filename().string(); }

void setCurrent(const SetCurrentProject& set, const std::string& path) {
    if (set) set(path);
}

std::string xmlEscaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
    return out;
}

} // namespace

std::string openProjectTitle(const std::string& path) { return "Opening Project: " + fileName(path); }
std::string openFileTitle(const std::string& path) { return "Opening File: " + fileName(path); }

bool openProject(const std::string& path, const SetCurrentProject& setCurrentProject) {
    try {
        std::error_code ec;
        const fs::file_status st = fs::status(fs::path(path), ec);
        if (ec && ec != std::errc::no_such_file_or_directory) {
            DocumentNotices::post("Could not open project " + path + ": " + ec.message(), 3);
            return false;
        }
        if (!fs::exists(st)) {
            DocumentNotices::post("Project path not found: " + path, 3);
            return false;
        }
        if (!fs::is_regular_file(st) || fs::path(path).extension().string() != ".prjxml") return false;

        setCurrent(setCurrentProject, path);
        if (!ProjectManager::instance().loadProject(path)) {
            DocumentNotices::post("Failed to open project: " + fileName(path), 3);
            return false;
        }
        Telemetry::track("project.open", nlohmann::json::object());
        DocumentNotices::post("Opened Project: " + fileName(path), 1);
        return true;
    } catch (const std::exception& e) {
        DocumentNotices::post("Failed to open project: " + fileName(path) + " (" + e.what() + ")", 3);
        return false;
    }
}

std::string openFile(DocumentManager& documents, const std::string& path, const SetCurrentProject& setCurrentProject) {
    documents.queueOpen(path);
    try {
        const fs::path folder = fs::path(path).parent_path();
        std::error_code ec;
        if (folder.empty() || !fs::is_directory(folder, ec)) return {};

        ProjectManager& projects = ProjectManager::instance();
        const std::string listed = projects.projectOfFile(path);
        if (!listed.empty()) {
            projects.setActiveProject(listed);
            setCurrent(setCurrentProject, listed);
            return listed;
        }
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            std::error_code e;
            if (!it->is_regular_file(e) || e || it->path().extension().string() != ".prjxml") continue;
            const std::string project = it->path().string();
            if (std::find(projects.openOrder.begin(), projects.openOrder.end(), project) == projects.openOrder.end()) {
                if (projects.loadProject(project))
                    DocumentNotices::post("Auto-loaded project: " + fileName(project), 0);
                else
                    return {};
            }
            projects.setActiveProject(project);
            setCurrent(setCurrentProject, project);
            return project;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "[PROJECT] looking for the project of %s: %s\n", path.c_str(), e.what());
    }
    return {};
}

std::string newProjectFileText(const std::string& libFolderName) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<DravolentProject version=\"1.2\">\n"
           "    <Settings>\n"
           "        <LibFolder>" +
           xmlEscaped(libFolderName) +
           "</LibFolder>\n"
           "    </Settings>\n"
           "    <Schematics></Schematics>\n"
           "    <PCBs></PCBs>\n"
           "    <Libraries></Libraries>\n"
           "</DravolentProject>\n";
}

NewProject createNewProject(const std::string& folder, const std::string& name) {
    NewProject result;
    auto fail = [&](const std::string& message) {
        result.message = message;
        DocumentNotices::post(message, 3);
        return result;
    };
    std::string fileNameText = name.empty() ? std::string("Untitled_Project") : name;
    const std::string ext = ".prjxml";
    if (fileNameText.size() < ext.size() || fileNameText.compare(fileNameText.size() - ext.size(), ext.size(), ext) != 0)
        fileNameText += ext;
    // The name is one file inside the folder, never a path of its own.
    if (fileNameText.find_first_of("/\\") != std::string::npos || fileNameText == ext)
        return fail("Could not create project: \"" + name + "\" is not a plain file name");

    try {
        std::error_code ec;
        const fs::path dir(folder);
        if (!fs::exists(dir, ec)) {
            if (ec) return fail("Could not create project folder " + folder + ": " + ec.message());
            fs::create_directories(dir, ec);
            if (ec) return fail("Could not create project folder " + folder + ": " + ec.message());
        }
        const fs::path file = dir / fileNameText;
        const fs::file_status st = fs::symlink_status(file, ec);
        if (ec && ec != std::errc::no_such_file_or_directory)
            return fail("Could not create project file at " + file.string() + ": " + ec.message());
        if (fs::exists(st)) return fail("Project file already exists: " + fileNameText);

        const std::string libName = "lib_" + fs::path(fileNameText).stem().string();
        const fs::path lib = dir / libName;
        if (!fs::exists(lib, ec)) {
            fs::create_directories(lib, ec);
            if (ec) return fail("Could not create the library folder " + lib.string() + ": " + ec.message());
        }

        // Created exclusively ("x"): a file that appeared meanwhile is never
        // replaced, and a failed write leaves no half-written project behind.
        const std::string text = newProjectFileText(libName);
        std::FILE* out = std::fopen(file.c_str(), "wbx");
        if (!out) {
            if (fs::exists(file, ec)) return fail("Project file already exists: " + fileNameText);
            return fail("Could not create project file at " + file.string());
        }
        const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
        const bool closed = std::fclose(out) == 0;
        if (!written || !closed) {
            fs::remove(file, ec);
            return fail("Could not create project file at " + file.string());
        }
        result.created = true;
        result.projectFile = file.string();
        result.message = "Created new project: " + fileNameText;
        DocumentNotices::post(result.message, 1);
        return result;
    } catch (const std::exception& e) {
        return fail("Could not create project in " + folder + ": " + e.what());
    }
}

void clearCurrentProject(const SetCurrentProject& setCurrentProject) {
    CopilotProjectHooks::saveProjectState();
    setCurrent(setCurrentProject, std::string());
    CopilotProjectHooks::resetChatState();
}

void OpenProjectsMemory::update(UserConfig& config, bool signedIn, bool startedWithFile) {
    if (!signedIn || startedWithFile) return;

    const std::string assembly = OpenAssemblyPath::current();
    if (assembly != rememberedAssembly) {
        rememberedAssembly = assembly;
        if (assembly != config.openAssembly) {
            config.openAssembly = assembly;
            config.save();
        }
    }

    const std::vector<std::string>& order = ProjectManager::instance().openOrder;
    if (order == rememberedProjects) return;
    rememberedProjects = order;
    std::vector<std::string> existing;
    for (const std::string& key : order) {
        std::error_code ec;
        const bool there = fs::exists(fs::symlink_status(fs::path(key), ec));
        if (ec || !there) continue;
        if (std::find(existing.begin(), existing.end(), key) == existing.end()) existing.push_back(key);
    }
    if (existing != config.openProjects) {
        config.openProjects = std::move(existing);
        config.save();
    }
}

std::vector<std::string> restoreOpenProjects(const UserConfig& config) {
    std::vector<std::string> loaded;
    ProjectManager& projects = ProjectManager::instance();
    for (const std::string& key : config.openProjects) {
        std::error_code ec;
        if (key.empty() || !fs::is_regular_file(fs::path(key), ec)) continue;
        try {
            if (projects.loadProject(key)) loaded.push_back(key);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "[PROJECT] could not restore %s: %s\n", key.c_str(), e.what());
        }
    }
    return loaded;
}

} // namespace ProjectOpening
