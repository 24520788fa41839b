#include "app/HomePaths.hpp"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <unordered_map>

#include "documents/DocumentManager.hpp"

namespace fs = std::filesystem;

namespace {

std::unordered_map<std::string, std::string>& threadCache() {
    thread_local std::unordered_map<std::string, std::string> cache;
    return cache;
}

// Lexically normal form without a trailing separator ("/home/ann/" -> "/home/ann").
std::string normalForm(const fs::path& p) {
    std::string s = p.lexically_normal().string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

const char* envValue(const char* name) {
    const char* v = std::getenv(name);
    return (v && *v) ? v : nullptr;
}

} // namespace

std::string expandHomeTilde(const std::string& path) {
    const char* home = std::getenv("HOME");
    if (path.empty() || path[0] != '~' || !home) return path;
    return std::string(home) + path.substr(1);
}

std::string tildeRelativePath(const std::string& path, const std::string& home) {
    const std::string r = relativePath(path, home);
    if (r.empty()) return {};
    const fs::path rel(r);
    if (rel.begin() != rel.end() && *rel.begin() == "..") return {};
    if (r == ".") return "~";
    return (fs::path("~") / rel).string();
}

std::string abbreviateHomePath(const std::string& path) {
    if (path.empty()) return path;
    const char* homeEnv = std::getenv("HOME");
    const std::string key = path + "\n" + (homeEnv ? homeEnv : "");
    auto& cache = threadCache();
    if (const auto it = cache.find(key); it != cache.end()) return it->second;

    std::string result;
    const std::string normal = normalForm(path);
    const char* home = envValue("HOME");
    if (!home) home = envValue("USERPROFILE");
    if (home) {
        const std::string homeNormal = normalForm(home);
        result = tildeRelativePath(normal, homeNormal);
        if (result.empty()) {
            std::error_code e1, e2;
            const fs::path a = fs::weakly_canonical(fs::path(path), e1);
            const fs::path b = fs::weakly_canonical(fs::path(home), e2);
            if (!e1 && !e2) result = tildeRelativePath(normalForm(a), normalForm(b));
        }
    }
    if (result.empty()) result = path;
    if (cache.size() >= 512) cache.clear();  // the 513th distinct path starts afresh
    cache[key] = result;
    return result;
}

std::size_t homePathCacheSize() { return threadCache().size(); }
