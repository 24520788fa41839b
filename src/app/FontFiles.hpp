#pragma once
// Which font files the interface uses on this system, and the checks a font
// file passes before any font reader sees it.
//
// The interface fonts come from the assets folder first ("Roboto/static" and
// "fonts" in it) and otherwise from Debian's packages: Roboto from
// fonts-roboto, the faces the program names after Windows fonts from their
// closest Debian counterparts (Arial and Consolas from Liberation Sans and
// Liberation Mono, Segoe UI from Noto Sans, Tahoma from DejaVu Sans, Times
// New Roman from Liberation Serif), script fallbacks from the Noto fonts,
// and the icon font (Font Awesome 6 solid) from beside the program, where
// the build copies it from the per-user cache folder that tools/setup.sh
// fills.
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

// One entry of the interface font table.
struct InterfaceFont {
    std::string id;
    std::string label;
    std::string path;
};

// The table for an assets folder: only entries whose file exists, in the
// order roboto, roboto-medium, roboto-light, roboto-semicondensed,
// roboto-condensed, segoe-ui, arial, tahoma, consolas.
std::vector<InterfaceFont> buildInterfaceFontTable(const std::filesystem::path& assets);
// Roboto Regular: the assets copy, else the system's; the assets path when
// neither exists.
std::filesystem::path defaultRobotoPath(const std::filesystem::path& assets);
// fa-solid-900.ttf, the first that is a file of: beside the program
// (<program folder>/../share/dravolent/fonts, where the build copies it, so
// that every user of the build finds it), the assets folder's "fonts", then
// the npm package in the user's cache folder; empty when none is. An empty
// program or cache folder (unknown) is not looked in.
std::filesystem::path iconFontPathFrom(const std::filesystem::path& assets, const std::filesystem::path& programFolder,
                                       const std::filesystem::path& cacheFolder);
// iconFontPathFrom for this program and this user's cache folder.
std::filesystem::path iconFontPath(const std::filesystem::path& assets);
// A Times New Roman face (or its metric twin Liberation Serif); empty when
// none exists. A file-system error other than a missing file throws.
std::filesystem::path findTimesNewRoman(const std::filesystem::path& assets);
// The fallback font file of a script ("cjk", "hangul", "thai"); empty when
// none of its candidates exists or the script is unknown.
std::string scriptFallbackFile(const std::string& script);
const std::vector<std::string>& scriptFallbackCandidates(const std::string& script);

// Font files larger than this are refused.
inline constexpr std::size_t kMaxFontFileBytes = 128u << 20;

// The first four bytes are an OpenType signature: 00 01 00 00, "true",
// "OTTO" or "ttcf".
bool hasFontSignature(const unsigned char* data, std::size_t size);

// Structural check of a TrueType/OpenType file (or collection) before a font
// reader parses it: size limits, the table directory and every table inside
// the file, the tables the reader needs, their minimum lengths, glyph
// locations inside the glyph table and character-map subtables inside the
// character map; then the reader's own initialisation. Empty when the font
// is usable, else why not.
std::string checkFontData(const unsigned char* data, std::size_t size, int fontIndex = 0);

// Reads a whole font file (at most kMaxFontFileBytes); false when it cannot
// be read or is too large.
bool readFontFile(const std::filesystem::path& path, std::vector<unsigned char>& bytes);
