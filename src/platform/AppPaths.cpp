#include "platform/AppPaths.hpp"

#include "platform/ErrnoText.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

FolderResult failure(const std::filesystem::path& path, std::string message) {
    FolderResult r;
    r.path = path;
    r.message = std::move(message);
    return r;
}

FolderResult success(const std::filesystem::path& path) {
    FolderResult r;
    r.ok = true;
    r.path = path;
    return r;
}

// An absolute folder from an environment variable; empty when unset,
// empty or relative.
std::filesystem::path absoluteFromEnv(const char* name) {
    const char* value = std::getenv(name);
    if (!value || value[0] != '/') return {};
    return std::filesystem::path(value).lexically_normal();
}

// The XDG folder named by the variable, else home / fallback, plus the leaf.
FolderResult xdgFolder(const char* variable, const char* homeRelative, const char* leaf) {
    std::filesystem::path base = absoluteFromEnv(variable);
    if (base.empty()) {
        FolderResult home = homeDir();
        if (!home.ok) return home;
        base = home.path / homeRelative;
    }
    return ensureFolder(base / leaf);
}

} // namespace

std::filesystem::path executablePath() {
    std::error_code ec;
    auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : p;
}

std::filesystem::path executableDir() {
    auto p = executablePath();
    return p.empty() ? p : p.parent_path();
}

FolderResult homeDir() {
    if (auto home = absoluteFromEnv("HOME"); !home.empty()) return success(home);
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    int rc = ::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found);
    if (rc == 0 && found && found->pw_dir && found->pw_dir[0] == '/')
        return success(std::filesystem::path(found->pw_dir).lexically_normal());
    return failure({}, "could not find the home folder: HOME is not set and the user has no home folder "
                       "in the password database");
}

FolderResult configDir() { return xdgFolder("XDG_CONFIG_HOME", ".config", "Dravolent"); }
FolderResult dataDir() { return xdgFolder("XDG_DATA_HOME", ".local/share", "Dravolent"); }
FolderResult cacheDir() { return xdgFolder("XDG_CACHE_HOME", ".cache", "dravolent"); }
FolderResult userConfigDir() { return dataDir(); }

FolderResult runtimeDir() {
    if (auto runtime = absoluteFromEnv("XDG_RUNTIME_DIR"); !runtime.empty())
        return ensurePrivateFolder(runtime / "dravolent");
    FolderResult data = dataDir();
    if (!data.ok) return data;
    return ensurePrivateFolder(data.path / "run");
}

FolderResult ensureFolder(const std::filesystem::path& folder) {
    if (folder.empty()) return failure(folder, "could not create a folder: no path was given");
    std::filesystem::path built;
    for (const auto& part : folder.lexically_normal()) {
        if (part.empty()) continue;  // a trailing separator
        built /= part;
        if (::mkdir(built.c_str(), 0700) == 0) continue;
        int err = errno;
        struct stat st {};
        if (::stat(built.c_str(), &st) == 0) {
            if (S_ISDIR(st.st_mode)) continue;
            return failure(folder, "could not create folder " + folder.string() + ": " + built.string() +
                                       " is not a folder");
        }
        return failure(folder, "could not create folder " + folder.string() + ": " + errnoText(err));
    }
    return success(folder);
}

FolderResult checkPrivateFolder(const std::filesystem::path& folder) {
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0)
        return failure(folder, "the folder " + folder.string() + " cannot be used: " + errnoText(errno));
    if (S_ISLNK(st.st_mode))
        return failure(folder, "the folder " + folder.string() + " is a symbolic link; a private folder must be real");
    if (!S_ISDIR(st.st_mode)) return failure(folder, folder.string() + " is not a folder");
    if (st.st_uid != ::geteuid())
        return failure(folder, "the folder " + folder.string() + " belongs to another user");
    if (st.st_mode & 077)
        return failure(folder, "the folder " + folder.string() + " can be reached by other users");
    return success(folder);
}

FolderResult ensurePrivateFolder(const std::filesystem::path& folder) {
    FolderResult made = ensureFolder(folder);
    if (!made.ok) return made;
    FolderResult checked = checkPrivateFolder(folder);
    if (checked.ok) return checked;
    struct stat st {};
    // Our own folder with loose permissions: tighten it.
    if (::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077)) {
        if (::chmod(folder.c_str(), 0700) != 0)
            return failure(folder, "could not make folder " + folder.string() + " private: " + errnoText(errno));
        return checkPrivateFolder(folder);
    }
    return checked;
}

} // namespace platform
