#include "app/LayoutPresets.hpp"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

#include "account/UserConfig.hpp"
#include "platform/AtomicFile.hpp"
#include "platform/PathContainment.hpp"

namespace fs = std::filesystem;

namespace LayoutPresets {

namespace {

bool readFile(const fs::path& p, std::string& out) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return !in.bad();
}

} // namespace

fs::path folderBeside(const fs::path& configFile) {
    if (configFile.empty()) return {};
    fs::path dir = configFile.parent_path() / "layouts";
    std::error_code ec;
    fs::create_directories(dir, ec);
    return dir;
}

fs::path folder() { return folderBeside(UserConfig::configFilePath()); }

bool isValidName(std::string_view name) { return platform::isSingleFileName(name); }

fs::path presetFile(const fs::path& dir, std::string_view name) {
    if (dir.empty() || !isValidName(name)) return {};
    return dir / (std::string(name) + ".ini");
}

std::vector<std::string> list(const fs::path& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(dir, ec), end;
    if (ec) return names;
    for (; it != end; it.increment(ec)) {
        if (ec) break;
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        const fs::path& p = it->path();
        if (p.extension().string() != ".ini") continue;
        names.push_back(p.stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> list() { return list(folder()); }

Result saveFrom(const fs::path& dir, std::string_view name, const fs::path& settingsFile) {
    const fs::path target = presetFile(dir, name);
    if (target.empty()) return {false, "A preset name must be a plain file name."};
    std::string text;
    if (!readFile(settingsFile, text)) return {false, "could not read " + settingsFile.string()};
    const platform::FileWriteResult w = platform::writeFileAtomic(target, text);
    if (!w.ok) return {false, w.message};
    return {true, {}};
}

Loaded applyTo(const fs::path& dir, std::string_view name, const fs::path& settingsFile) {
    Loaded loaded;
    const fs::path source = presetFile(dir, name);
    std::error_code ec;
    if (source.empty() || !fs::is_regular_file(source, ec)) return loaded;
    if (!readFile(source, loaded.text)) return loaded;
    loaded.ok = true;
    if (!settingsFile.empty()) (void)platform::writeFileAtomic(settingsFile, loaded.text);
    return loaded;
}

Result remove(const fs::path& dir, std::string_view name) {
    const fs::path target = presetFile(dir, name);
    if (target.empty()) return {false, "A preset name must be a plain file name."};
    std::error_code ec;
    if (!fs::remove(target, ec) || ec) return {false, ec ? ec.message() : "no such preset"};
    return {true, {}};
}

std::string withDockSection(const std::string& iniText, const std::string& dockText) {
    // Drop an earlier dock section: from its header to the next header.
    std::string out;
    std::istringstream in(iniText);
    std::string line;
    bool skipping = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line[0] == '[') skipping = line.rfind(kDockSectionHeader, 0) == 0;
        if (!skipping) out += line + "\n";
    }
    while (!out.empty() && out.back() == '\n') out.pop_back();
    if (!out.empty()) out += "\n\n";
    out += kDockSectionHeader;
    out += "\n";
    std::istringstream dock(dockText);
    while (std::getline(dock, line))
        if (!line.empty() && line[0] != '[') out += line + "\n";
    out += "\n";
    return out;
}

std::string dockSection(const std::string& iniText) {
    std::istringstream in(iniText);
    std::string line, out;
    bool inside = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line[0] == '[') {
            inside = line.rfind(kDockSectionHeader, 0) == 0;
            continue;
        }
        if (inside && !line.empty()) out += line + "\n";
    }
    return out;
}

} // namespace LayoutPresets
