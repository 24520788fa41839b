#include "app/SessionRestore.hpp"

#include <exception>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace SessionRestore {

bool pathPresent(const std::string& path) {
    if (path.empty()) return false;
    std::error_code ec;
    const fs::file_status st = fs::status(fs::path(path), ec);
    return !ec && fs::exists(st);
}

Result run(const Lists& lists, const Steps& steps) {
    Result result;
    auto status = [&](const std::string& text) {
        if (steps.setStatus) steps.setStatus(text);
    };
    auto progress = [&](float p) {
        if (steps.setProgress) steps.setProgress(p);
    };
    auto stopping = [&] { return steps.stopRequested && steps.stopRequested(); };

    status("Restoring projects...");
    progress(0.0f);
    if (!lists.projects.empty()) {
        const float step = 30.0f / static_cast<float>(lists.projects.size());
        float counter = 0.0f;
        for (const std::string& entry : lists.projects) {
            if (stopping()) return result;
            if (pathPresent(entry)) {
                const std::string path = fs::path(entry).lexically_normal().string();
                bool loaded = false;
                try {
                    loaded = steps.loadProject && steps.loadProject(path);
                } catch (const std::exception&) {
                    loaded = false;  // the project manager reports its own errors
                }
                if (loaded) {
                    result.loadedProjects.push_back(path);
                    result.lastLoadedProject = path;
                }
            }
            counter += step;
            progress(counter);
        }
    }

    if (stopping()) return result;
    if (!lists.assembly.empty() && pathPresent(lists.assembly) && steps.openAssembly) {
        std::string error;
        if (steps.openAssembly(lists.assembly, error))
            result.openedAssembly = lists.assembly;
        else if (steps.notify)
            steps.notify("Could not reopen the assembly " + lists.assembly + ": " + error, 2);
    }

    status("Loading standalone files...");
    progress(40.0f);
    for (const std::string& file : lists.standaloneFiles) {
        if (stopping()) return result;
        if (!pathPresent(file)) continue;  // dropped from the list
        result.standaloneFiles.push_back(file);
        if (steps.addStandaloneFile) steps.addStandaloneFile(file);
    }

    status("Opening documents...");
    progress(50.0f);
    if (!lists.documents.empty()) {
        const float step = 50.0f / static_cast<float>(lists.documents.size());
        float counter = 50.0f;
        for (const std::string& doc : lists.documents) {
            if (stopping()) return result;
            if (pathPresent(doc)) {
                status("Opening: " + fs::path(doc).filename().string());
                if (steps.openDocument) steps.openDocument(doc);
            }
            counter += step;
            progress(counter);
        }
    }

    status("Ready!");
    progress(100.0f);
    if (steps.pause && !stopping()) steps.pause(std::chrono::milliseconds(300));
    result.finished = true;
    return result;
}

} // namespace SessionRestore
