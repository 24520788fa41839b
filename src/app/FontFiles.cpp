#include "app/FontFiles.hpp"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <system_error>

#include "platform/AppPaths.hpp"

#include "app/FontFilesTrueType.hpp"

namespace fs = std::filesystem;

namespace {

const char* const kRobotoSystemDir = "/usr/share/fonts/truetype/roboto/unhinted";

bool isFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

fs::path firstFile(const std::vector<fs::path>& candidates) {
    for (const fs::path& c : candidates)
        if (isFile(c)) return c;
    return {};
}

struct TableSpec {
    const char* id;
    const char* label;
    std::vector<fs::path> candidates;
};

std::vector<TableSpec> tableSpecs(const fs::path& assets) {
    const fs::path roboto = assets / "Roboto" / "static";
    const fs::path fonts = assets / "fonts";
    const fs::path sys(kRobotoSystemDir);
    return {
        {"roboto", "Roboto", {roboto / "Roboto-Regular.ttf", sys / "RobotoTTF" / "Roboto-Regular.ttf"}},
        {"roboto-medium", "Roboto Medium", {roboto / "Roboto-Medium.ttf", sys / "RobotoTTF" / "Roboto-Medium.ttf"}},
        {"roboto-light", "Roboto Light", {roboto / "Roboto-Light.ttf", sys / "RobotoTTF" / "Roboto-Light.ttf"}},
        {"roboto-semicondensed", "Roboto SemiCondensed", {roboto / "Roboto_SemiCondensed-Regular.ttf"}},
        {"roboto-condensed",
         "Roboto Condensed",
         {roboto / "Roboto_Condensed-Regular.ttf", sys / "RobotoCondensed-Regular.ttf"}},
        {"segoe-ui", "Segoe UI", {fonts / "segoeui.ttf", "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf"}},
        {"arial", "Arial", {fonts / "arial.ttf", "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"}},
        {"tahoma", "Tahoma", {fonts / "tahoma.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}},
        {"consolas",
         "Consolas (monospace)",
         {fonts / "consola.ttf", "/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf"}},
    };
}

// Existence that treats "not there" as absence and raises any other error.
bool existsStrict(const fs::path& p) {
    std::error_code ec;
    const bool found = fs::exists(p, ec);
    if (!ec) return found;
    if (ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory) return false;
    throw fs::filesystem_error("exists", p, ec);
}

std::uint16_t be16(const unsigned char* p) { return static_cast<std::uint16_t>((p[0] << 8) | p[1]); }
std::uint32_t be32(const unsigned char* p) {
    return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
           (static_cast<std::uint32_t>(p[2]) << 8) | p[3];
}

struct Table {
    std::uint64_t offset = 0, length = 0;
    bool present = false;
};

std::string checkCmap(const unsigned char* cmap, std::uint64_t len) {
    if (len < 4) return "character map too short";
    const std::uint16_t count = be16(cmap + 2);
    if (4 + 8ull * count > len) return "character map records outside the table";
    for (std::uint16_t i = 0; i < count; ++i) {
        const std::uint64_t off = be32(cmap + 4 + 8 * i + 4);
        if (off + 4 > len) return "character map subtable outside the table";
        const unsigned char* st = cmap + off;
        const std::uint64_t room = len - off;
        switch (be16(st)) {
        case 0:
            if (room < 262) return "character map subtable outside the table";
            break;
        case 4: {
            if (room < 14) return "character map subtable outside the table";
            const std::uint64_t stLen = be16(st + 2);
            const std::uint64_t segX2 = be16(st + 6);
            if (stLen > room || 16 + 4 * segX2 > stLen) return "character map subtable outside the table";
            break;
        }
        case 6: {
            if (room < 10) return "character map subtable outside the table";
            if (10 + 2ull * be16(st + 8) > room) return "character map subtable outside the table";
            break;
        }
        case 12:
        case 13: {
            if (room < 16) return "character map subtable outside the table";
            if (16 + 12ull * be32(st + 12) > room) return "character map subtable outside the table";
            break;
        }
        default:
            break;  // formats the reader does not use
        }
    }
    return {};
}

} // namespace

std::vector<InterfaceFont> buildInterfaceFontTable(const fs::path& assets) {
    std::vector<InterfaceFont> out;
    for (const TableSpec& spec : tableSpecs(assets)) {
        const fs::path file = firstFile(spec.candidates);
        if (!file.empty()) out.push_back({spec.id, spec.label, file.string()});
    }
    return out;
}

fs::path defaultRobotoPath(const fs::path& assets) {
    const fs::path local = assets / "Roboto" / "static" / "Roboto-Regular.ttf";
    const fs::path found = firstFile({local, fs::path(kRobotoSystemDir) / "RobotoTTF" / "Roboto-Regular.ttf"});
    return found.empty() ? local : found;
}

fs::path iconFontPathFrom(const fs::path& assets, const fs::path& programFolder, const fs::path& cacheFolder) {
    const char* const file = "fa-solid-900.ttf";
    std::vector<fs::path> candidates;
    if (!programFolder.empty())
        candidates.push_back(programFolder.parent_path() / "share" / "dravolent" / "fonts" / file);
    candidates.push_back(assets / "fonts" / file);
    if (!cacheFolder.empty())
        candidates.push_back(cacheFolder / "npm" / "node_modules" / "@fortawesome" / "fontawesome-free" / "webfonts" /
                             file);
    return firstFile(candidates);
}

fs::path iconFontPath(const fs::path& assets) {
    const platform::FolderResult cache = platform::cacheDir();
    return iconFontPathFrom(assets, platform::executableDir(), cache.ok ? cache.path : fs::path());
}

fs::path findTimesNewRoman(const fs::path& assets) {
    const fs::path candidates[] = {assets / "fonts" / "Times New Roman.ttf", assets / "fonts" / "times.ttf",
                                   "/usr/share/fonts/truetype/liberation/LiberationSerif-Regular.ttf"};
    for (const fs::path& c : candidates)
        if (existsStrict(c)) return c;
    return {};
}

const std::vector<std::string>& scriptFallbackCandidates(const std::string& script) {
    static const std::vector<std::string> cjk{
        "/System/Library/Fonts/Hiragino Sans GB.ttc", "/System/Library/Fonts/Supplemental/Arial Unicode.ttf",
        "/Library/Fonts/Arial Unicode.ttf", "C:/Windows/Fonts/msyh.ttc", "C:/Windows/Fonts/YuGothR.ttc",
        "C:/Windows/Fonts/meiryo.ttc", "C:/Windows/Fonts/simsun.ttc",
        "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", "/usr/share/fonts/noto-cjk/NotoSansCJK-Regular.ttc",
        "/usr/share/fonts/google-noto-cjk/NotoSansCJK-Regular.ttc",
        "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf", "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"};
    static const std::vector<std::string> hangul{
        "/System/Library/Fonts/AppleSDGothicNeo.ttc", "/System/Library/Fonts/Supplemental/AppleGothic.ttf",
        "/System/Library/Fonts/Supplemental/Arial Unicode.ttf", "C:/Windows/Fonts/malgun.ttf",
        "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", "/usr/share/fonts/noto-cjk/NotoSansCJK-Regular.ttc",
        "/usr/share/fonts/truetype/nanum/NanumGothic.ttf"};
    static const std::vector<std::string> thai{
        "/System/Library/Fonts/Supplemental/Thonburi.ttc", "/System/Library/Fonts/Supplemental/Arial Unicode.ttf",
        "C:/Windows/Fonts/leelawui.ttf", "C:/Windows/Fonts/tahoma.ttf",
        "/usr/share/fonts/truetype/noto/NotoSansThai-Regular.ttf", "/usr/share/fonts/truetype/tlwg/Garuda.ttf"};
    static const std::vector<std::string> none;
    if (script == "cjk") return cjk;
    if (script == "hangul") return hangul;
    if (script == "thai") return thai;
    return none;
}

std::string scriptFallbackFile(const std::string& script) {
    for (const std::string& c : scriptFallbackCandidates(script))
        if (isFile(c)) return c;
    return {};
}

bool hasFontSignature(const unsigned char* d, std::size_t size) {
    if (!d || size < 4) return false;
    return (d[0] == 0 && d[1] == 1 && d[2] == 0 && d[3] == 0) || std::memcmp(d, "true", 4) == 0 ||
           std::memcmp(d, "OTTO", 4) == 0 || std::memcmp(d, "ttcf", 4) == 0;
}

std::string checkFontData(const unsigned char* data, std::size_t size, int fontIndex) {
    if (!data || size < 12) return "file too short";
    if (size > kMaxFontFileBytes) return "file too large";
    if (!hasFontSignature(data, size)) return "not a TrueType/OpenType font";
    if (fontIndex < 0) return "no such font in the file";
    std::uint64_t base = 0;
    if (std::memcmp(data, "ttcf", 4) == 0) {
        const std::uint32_t count = be32(data + 8);
        if (static_cast<std::uint32_t>(fontIndex) >= count) return "no such font in the collection";
        if (12 + 4ull * (static_cast<std::uint64_t>(fontIndex) + 1) > size) return "collection header outside the file";
        base = be32(data + 12 + 4 * fontIndex);
        if (base + 12 > size) return "font outside the collection file";
    } else if (fontIndex != 0) {
        return "no such font in the file";
    }
    const unsigned char* sfnt = data + base;
    const std::uint16_t numTables = be16(sfnt + 4);
    if (base + 12 + 16ull * numTables > size) return "table directory outside the file";

    Table cmap, head, hhea, hmtx, maxp, loca, glyf, cff;
    for (std::uint16_t i = 0; i < numTables; ++i) {
        const unsigned char* rec = sfnt + 12 + 16 * i;
        Table t{be32(rec + 8), be32(rec + 12), true};
        if (t.offset + t.length > size) return "table outside the file";
        if (std::memcmp(rec, "cmap", 4) == 0) cmap = t;
        else if (std::memcmp(rec, "head", 4) == 0) head = t;
        else if (std::memcmp(rec, "hhea", 4) == 0) hhea = t;
        else if (std::memcmp(rec, "hmtx", 4) == 0) hmtx = t;
        else if (std::memcmp(rec, "maxp", 4) == 0) maxp = t;
        else if (std::memcmp(rec, "loca", 4) == 0) loca = t;
        else if (std::memcmp(rec, "glyf", 4) == 0) glyf = t;
        else if (std::memcmp(rec, "CFF ", 4) == 0) cff = t;
    }
    if (!cmap.present || !head.present || !hhea.present || !hmtx.present || !maxp.present)
        return "a required table is missing";
    if (head.length < 54 || hhea.length < 36 || maxp.length < 6) return "a required table is too short";
    const std::uint32_t numGlyphs = be16(data + maxp.offset + 4);
    const std::uint32_t numHMetrics = be16(data + hhea.offset + 34);
    if (numHMetrics == 0 || 4ull * numHMetrics > hmtx.length) return "horizontal metrics outside their table";
    if (glyf.present || loca.present) {
        if (!glyf.present || !loca.present) return "glyph tables incomplete";
        const bool longOffsets = be16(data + head.offset + 50) != 0;
        const std::uint64_t entry = longOffsets ? 4 : 2;
        if ((static_cast<std::uint64_t>(numGlyphs) + 1) * entry > loca.length) return "glyph locations outside their table";
        for (std::uint32_t g = 0; g <= numGlyphs; ++g) {
            const unsigned char* p = data + loca.offset + g * entry;
            const std::uint64_t at = longOffsets ? be32(p) : 2ull * be16(p);
            if (at > glyf.length) return "glyph outside the glyph table";
        }
    } else if (!cff.present) {
        return "no glyph outlines";
    }
    if (std::string e = checkCmap(data + cmap.offset, cmap.length); !e.empty()) return e;

    stbtt_fontinfo info;
    const int offset = stbtt_GetFontOffsetForIndex(data, fontIndex);
    if (offset < 0 || static_cast<std::uint64_t>(offset) != base) return "no such font in the file";
    if (!stbtt_InitFont(&info, data, offset)) return "the font reader refused the file";
    return {};
}

bool readFontFile(const fs::path& path, std::vector<unsigned char>& bytes) {
    bytes.clear();
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return false;
    const auto size = fs::file_size(path, ec);
    if (ec || size > kMaxFontFileBytes) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.resize(static_cast<std::size_t>(size));
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
        bytes.clear();
        return false;
    }
    return true;
}
