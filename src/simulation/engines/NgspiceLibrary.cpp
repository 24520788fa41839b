#include "simulation/engines/NgspiceLibrary.hpp"

#include <algorithm>
#include <system_error>

#include "platform/AppPaths.hpp"

namespace {

constexpr const char* kLibraryFile = "libngspice.so.0";
constexpr const char* kSystemCodeModelFolder = "/usr/lib/x86_64-linux-gnu/ngspice";

} // namespace

std::vector<std::string> NgspiceLibrary::defaultCandidates() {
    std::vector<std::string> list;
    std::filesystem::path folder = platform::executableDir();
    if (!folder.empty()) list.push_back((folder / kLibraryFile).string());
    list.push_back(kLibraryFile);
    list.push_back("libngspice.so");
    return list;
}

bool NgspiceLibrary::load(const std::vector<std::string>& extraPaths) {
    if (ngSpice_Init) return true;

    std::vector<std::string> all = extraPaths;
    all.insert(all.end(), candidates.begin(), candidates.end());
    bool opened = false;
    for (const auto& path : all) {
        if (openModule(path)) {
            opened = true;
            break;
        }
    }
    if (!opened) {
        loadError = kNotFoundText;
        return false;
    }
    loadError.clear();

    // Every look-up is made, so the error names the last one missing.
    bool ok = bindEntry("ngSpice_Init", ngSpice_Init);
    ok = bindEntry("ngSpice_Circ", ngSpice_Circ) && ok;
    ok = bindEntry("ngSpice_Command", ngSpice_Command) && ok;
    ok = bindEntry("ngSpice_running", ngSpice_running) && ok;
    ok = bindEntry("ngGet_Vec_Info", ngGet_Vec_Info) && ok;
    if (!ok) {
        unload();
        return false;
    }
    return true;
}

void NgspiceLibrary::unload() {
    module.close();
    ngSpice_Init = nullptr;
    ngSpice_Circ = nullptr;
    ngSpice_Command = nullptr;
    ngSpice_running = nullptr;
    ngGet_Vec_Info = nullptr;
}

bool NgspiceLibrary::openModule(const std::string& path) {
    // A path that names no file is passed over quietly; only names left to
    // the system's search, and files that exist, go to the loader.
    std::error_code ec;
    if (path.find('/') != std::string::npos && !std::filesystem::exists(path, ec)) {
        loadError = "dlopen [" + path + "]: No such file or directory";
        return false;
    }
    platform::LibraryOpenResult opened = platform::DynamicLibrary::open({path});
    if (!opened.ok) {
        std::string reason = opened.failures.empty() ? opened.message : opened.failures.front();
        // The platform reports "<candidate>: <reason>"; keep the reason only.
        if (reason.rfind(path + ": ", 0) == 0) reason.erase(0, path.size() + 2);
        loadError = "dlopen [" + path + "]: " + reason;
        return false;
    }
    module = std::move(opened.library);
    return true;
}

std::filesystem::path programFolder() {
    std::filesystem::path folder = platform::executableDir();
    if (!folder.empty()) return folder;
    std::error_code ec;
    folder = std::filesystem::current_path(ec);
    return ec ? std::filesystem::path() : folder;
}

std::vector<std::filesystem::path> defaultCodeModelFolders() {
    std::vector<std::filesystem::path> folders;
    std::filesystem::path program = programFolder();
    if (!program.empty()) folders.push_back(program / "ngspice");
    folders.emplace_back(kSystemCodeModelFolder);
    return folders;
}

std::filesystem::path findCodeModelFolder(const std::vector<std::filesystem::path>& folders) {
    for (const auto& folder : folders)
        if (!listCodeModelFiles(folder).empty()) return folder;
    return {};
}

std::vector<std::string> listCodeModelFiles(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        std::size_t dot = name.rfind('.');
        // "." and ".." and a name whose only dot leads it have no extension.
        if (dot == std::string::npos || dot == 0) continue;
        if (name.compare(dot, std::string::npos, ".cm") != 0) continue;
        std::error_code typeError;
        if (it->is_directory(typeError)) continue;
        names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    return names;
}

int loadCodeModels(const std::filesystem::path& folder, const std::function<void(const std::string&)>& sendCommand) {
    std::vector<std::string> names = listCodeModelFiles(folder);
    // ngspice opens each file by the path it is given, so the full path is
    // passed; no process-wide library search folder is changed. Its command
    // reader splits at blanks unless a word is in single quotes.
    for (const auto& name : names) {
        std::string path = (folder / name).string();
        if (path.find_first_of(" \t") != std::string::npos) path = "'" + path + "'";
        sendCommand("codemodel " + path);
    }
    return static_cast<int>(names.size());
}
