#include "uikit/PathPromptModel.hpp"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace PathPrompt {

namespace {

std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return {};
    size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Glob match with '*' and '?', ignoring case.
bool glob(const char* p, const char* s) {
    const char* star = nullptr;
    const char* retry = nullptr;
    while (*s) {
        if (*p == '*') {
            star = p++;
            retry = s;
        } else if (*p == '?' || (*p && lower(*p) == lower(*s))) {
            ++p;
            ++s;
        } else if (star) {
            p = star + 1;
            s = ++retry;
        } else {
            return false;
        }
    }
    while (*p == '*') ++p;
    return *p == '\0';
}

// The extension of a "*.ext" pattern including the dot, or empty.
std::string patternExtension(const std::string& pattern) {
    if (pattern.size() < 3 || pattern[0] != '*' || pattern[1] != '.') return {};
    const std::string ext = pattern.substr(1);
    if (ext.find_first_of("*?") != std::string::npos) return {};
    return ext;
}

fs::path resolve(const Request& request, const std::string& typed) {
    std::string text = typed;
    if (!text.empty() && text[0] == '~' && (text.size() == 1 || text[1] == '/')) {
        const char* home = std::getenv("HOME");
        if (home && *home) text = std::string(home) + text.substr(1);
    }
    fs::path p(text);
    if (p.is_relative()) {
        fs::path base;
        std::error_code ec;
        if (!request.defaultPath.empty()) {
            fs::path d(request.defaultPath);
            base = fs::is_directory(d, ec) ? d : d.parent_path();
        }
        if (base.empty() || base.is_relative()) base = fs::current_path(ec) / base;
        p = base / p;
    }
    return p.lexically_normal();
}

} // namespace

bool matchesPatterns(const std::string& path, const std::vector<std::string>& patterns) {
    bool any = false;
    const std::string name = fs::path(path).filename().string();
    for (const auto& pat : patterns) {
        if (pat.empty()) continue;
        any = true;
        if (glob(pat.c_str(), name.c_str())) return true;
    }
    return !any;
}

std::string filterLabel(const std::vector<std::string>& patterns, const std::string& description) {
    std::string pats;
    for (const auto& p : patterns) {
        if (p.empty()) continue;
        if (!pats.empty()) pats += ' ';
        pats += p;
    }
    if (pats.empty()) return "All files";
    if (description.empty()) return pats;
    return description + " (" + pats + ")";
}

std::vector<std::string> splitTyped(const std::string& typed) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= typed.size()) {
        size_t end = typed.find_first_of(";\n", start);
        if (end == std::string::npos) end = typed.size();
        std::string part = trim(typed.substr(start, end - start));
        if (!part.empty()) out.push_back(std::move(part));
        start = end + 1;
    }
    return out;
}

Check checkTyped(const Request& request, const std::string& typed) {
    Check c;
    std::vector<std::string> parts;
    if (request.mode == Mode::OpenFiles)
        parts = splitTyped(typed);
    else if (!trim(typed).empty())
        parts.push_back(trim(typed));
    // A failed check hands back no paths, not the ones before the bad one.
    auto fail = [&c](std::string message) {
        c.paths.clear();
        c.overwrites = false;
        c.message = std::move(message);
        return c;
    };
    if (parts.empty())
        return fail(request.mode == Mode::SelectFolder ? "Type the path of a folder." : "Type the path of a file.");
    const std::string filter = filterLabel(request.patterns, request.filterDescription);
    std::error_code ec;
    for (const std::string& part : parts) {
        fs::path p = resolve(request, part);
        const std::string shown = p.string();
        switch (request.mode) {
        case Mode::OpenFile:
        case Mode::OpenFiles:
            if (!fs::exists(p, ec)) {
                return fail("There is no file " + shown + ".");
            }
            if (fs::is_directory(p, ec)) {
                return fail(shown + " is a folder; type the path of a file.");
            }
            if (!matchesPatterns(shown, request.patterns)) {
                return fail(p.filename().string() + " is not one of " + filter + ".");
            }
            break;
        case Mode::SaveFile: {
            if (part.back() == '/' || fs::is_directory(p, ec)) {
                return fail(shown + " is a folder; type a file name too.");
            }
            const fs::path folder = p.parent_path();
            if (!fs::is_directory(folder, ec)) {
                return fail("The folder " + folder.string() + " does not exist.");
            }
            if (!request.patterns.empty() && !p.has_extension()) {
                const std::string ext = patternExtension(request.patterns.front());
                if (!ext.empty()) p += ext;
            }
            if (!matchesPatterns(p.string(), request.patterns)) {
                return fail(p.filename().string() + " is not one of " + filter + ".");
            }
            c.overwrites = fs::exists(p, ec);
            break;
        }
        case Mode::SelectFolder:
            if (!fs::is_directory(p, ec)) {
                return fail("There is no folder " + shown + ".");
            }
            break;
        }
        c.paths.push_back(p.string());
    }
    c.ok = true;
    return c;
}

std::string initialText(const Request& request) { return request.defaultPath; }

} // namespace PathPrompt
