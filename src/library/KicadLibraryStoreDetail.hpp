#pragma once
// Helpers shared by the source files of the library store; not for callers
// of the store.
#include <filesystem>
#include <string>
#include <system_error>

class KicadLibraryStore;

namespace KicadStoreDetail {

// A UTF-8 path text as a path.
inline std::filesystem::path toPath(const std::string& text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

// A path as UTF-8 text.
inline std::string pathText(const std::filesystem::path& p) {
    const std::u8string text = p.u8string();
    return std::string(text.begin(), text.end());
}

// File-system tests that treat an error as "no".
inline bool isFolder(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_directory(p, ec);
}

inline bool pathExists(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::exists(p, ec);
}

// The text with A-Z lowered; other bytes stay.
inline std::string lowerAscii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// True when path names folder itself or something below it, compared on
// path components: "/libs/A" covers "/libs/A/x" but not "/libs/AB". An empty
// folder or path covers nothing.
bool pathCovers(const std::string& folder, const std::string& path);

// Posts a status message of the store (2 warning, 3 error).
void post(const std::string& message, int level);

// Loads of many files in a row (a folder scan, the footprints beside a
// symbol library) rewrite the individual-files list once, when the outermost
// batch on this thread closes, rather than after every file.
class ListRewriteBatch {
public:
    explicit ListRewriteBatch(KicadLibraryStore& store);
    ~ListRewriteBatch();
    ListRewriteBatch(const ListRewriteBatch&) = delete;
    ListRewriteBatch& operator=(const ListRewriteBatch&) = delete;

    // Asks for the rewrite. True when a batch is open on this thread and
    // takes the request; false when the caller must rewrite at once.
    static bool deferRewrite();

private:
    KicadLibraryStore& store_;
};

// Guards the depth of nested symbol-library loads on this thread (a parent
// symbol's file loads its own parents' files, and so on).
class NestedLoad {
public:
    NestedLoad();
    ~NestedLoad();
    NestedLoad(const NestedLoad&) = delete;
    NestedLoad& operator=(const NestedLoad&) = delete;
    bool tooDeep() const;

    static constexpr int kMaxDepth = 32;
};

} // namespace KicadStoreDetail
