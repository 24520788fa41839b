#pragma once
// The release values the program shows about itself (About window, Help
// menu, Updates page, feedback reports) and the maker's web addresses.
#include <string>
#include <string_view>
#include <vector>

namespace about {

inline constexpr const char* kVersion = "2.0.4";
inline constexpr const char* kBuildKind = "Release";
inline constexpr const char* kMakerSite = "https://dravolent.com";
inline constexpr const char* kMakerDomain = "dravolent.com";
inline constexpr const char* kCopyright = "\xC2\xA9 2024-2025 Dravolent. All rights reserved.";

// The operating system's name ("Linux").
std::string osName();
// "Linux x86_64" (the processor the program was built for).
std::string platformText();
// The date and time the program was built, as the compiler gives them
// ("Mar 14 2025", "09:26:53").
std::string buildDate();
std::string buildTime();
// "Dravolent EDA 2.0.4 (Release) | Built <date> | <platform>".
std::string copyInfoText();
// The maker's web site followed by the path ("/download", "/docs/").
std::string siteUrl(std::string_view path = {});

// What this build is made with or calls, as the About window names it: the
// libraries it links, the programs it starts and the fonts it draws with,
// each with what it does here.
struct Component {
    const char* name;
    const char* use;
};
const std::vector<Component>& builtWith();
// "Built with " and the names, in order, as one sentence.
std::string builtWithText();

// True when `candidate` is a newer dotted version than `current`
// ("2.0.10" > "2.0.9"); a leading "v" is ignored, missing parts count as 0,
// and a text that is not a version is never newer.
bool isNewerVersion(std::string_view candidate, std::string_view current);

} // namespace about
