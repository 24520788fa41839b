#include "app/PreferencesModel.hpp"

#include <algorithm>

#include "account/UserConfig.hpp"
#include "uikit/WidgetMath.hpp"

namespace prefs {

namespace {

std::string lowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool containsLower(std::string_view haystack, const std::string& needleLower) {
    return lowerAscii(haystack).find(needleLower) != std::string::npos;
}

} // namespace

std::string glyph(unsigned cp) {
    std::string out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

const std::array<PreferencePage, kPageCount>& preferencePages() {
    static const std::array<PreferencePage, kPageCount> pages = {{
        {0, 0xF1DE, "General", "Units and autosave.", "General", "units mil millimeter mm autosave save interval"},
        {1, 0xF53F, "Appearance", "Theme, accent color, fonts, icon size and density.", "General",
         "theme dark light accent color colour font size icon density compact spacious corners rounded"},
        {2, 0xF0DB, "Workspace", "Panels, window and saved layouts.", "General",
         "panels multi monitor detach layout preset window reset dock"},
        {3, 0xF84C, "Grid & Snap", "What you see on the canvas and what things land on.", "Editing",
         "grid snap crosshair step spacing"},
        {4, 0xF044, "Editing", "Rotation and defaults for new boards.", "Editing",
         "rotate rotation angle trace width default"},
        {5, 0xF11C, "Keyboard Shortcuts", "Click a binding to record a new key combination.", "Editing",
         "hotkeys keyboard shortcuts keys bindings"},
        {6, 0xF201, "Simulation", "Defaults for new simulations and external engines.", "Tools",
         "spice ngspice xyce ltspice transient analysis stop time step engine"},
        {7, 0xF02D, "Libraries", "Where symbols and footprints come from, and which parts the Library panel shows.",
         "Tools", "library libraries symbol footprint kicad altium folder import source cache parts manager"},
        {8, 0xF1B2, "3D Viewer", "How the 3D preview draws the board.", "Tools",
         "3d board solder mask color colour pad silk finish enig hasl fab assembly pin 1"},
        {9, 0xE000, "AI Assistant", "Dravolent AI, and the credit you have left.", "Tools",
         "ai model provider key api openrouter endpoint credit"},
        {10, 0xF54E, "Part Sources", "Your DigiKey and Mouser keys: datasheets, packages and lifecycle by part number.",
         "Tools",
         "part sources digikey mouser lcsc api key client id secret catalogue catalog distributor datasheet package "
         "lifecycle obsolete nrnd"},
        {11, 0xF2F1, "Updates", "", "Tools", "version update"},
    }};
    return pages;
}

bool pagePassesSearch(const PreferencePage& page, std::string_view search) {
    if (search.empty()) return true;
    const std::string needle = lowerAscii(search);
    return containsLower(page.label, needle) || containsLower(page.keywords, needle) ||
           containsLower(page.group, needle);
}

std::vector<int> visiblePages(std::string_view search) {
    std::vector<int> ids;
    for (const PreferencePage& page : preferencePages())
        if (pagePassesSearch(page, search)) ids.push_back(page.id);
    return ids;
}

std::string noMatchText(std::string_view search) { return "Nothing matches \"" + std::string(search) + "\"."; }

int stepSelection(const std::vector<int>& visible, int current, int delta) {
    if (visible.empty()) return current;
    auto it = std::find(visible.begin(), visible.end(), current);
    if (it == visible.end()) return visible.front();
    const long index = std::clamp<long>(static_cast<long>(it - visible.begin()) + delta, 0,
                                        static_cast<long>(visible.size()) - 1);
    return visible[static_cast<std::size_t>(index)];
}

std::optional<int> pageForText(std::string_view text) {
    if (text.size() <= 2) return std::nullopt;
    for (const PreferencePage& page : preferencePages())
        if (matchesFilter(page.label, text)) return page.id;
    return std::nullopt;
}

bool figureStyleIsPixel(const UserConfig& config) { return config.velkanoStyle == "pixel"; }

void setFigureStylePixel(UserConfig& config, bool pixel) { config.velkanoStyle = pixel ? "pixel" : "smooth"; }

PreferenceSnapshot takeSnapshot(const UserConfig& config, const View3D::Appearance& look3d) {
    PreferenceSnapshot s;
    s.appTheme = config.appTheme;
    s.uiFontFamily = config.uiFontFamily;
    s.uiFontPath = config.uiFontPath;
    s.uiFontSize = config.uiFontSize;
    s.uiIconScale = config.uiIconScale;
    s.uiDensity = config.uiDensity;
    s.uiCorners = config.uiCorners;
    s.uiAccent = config.uiAccent;
    s.useMilUnit = config.useMilUnit;
    s.schCanvasTheme = config.schCanvasTheme;
    s.multiMonitor = config.multiMonitor;
    s.figurePixel = figureStyleIsPixel(config);
    s.look3d = look3d;
    return s;
}

void restoreSnapshot(const PreferenceSnapshot& s, UserConfig& config, const PreferenceEffects& effects) {
    const bool fontsDiffer =
        config.uiFontFamily != s.uiFontFamily || config.uiFontPath != s.uiFontPath || config.uiIconScale != s.uiIconScale;
    config.appTheme = s.appTheme;
    config.uiFontFamily = s.uiFontFamily;
    config.uiFontPath = s.uiFontPath;
    config.uiFontSize = s.uiFontSize;
    config.uiIconScale = s.uiIconScale;
    config.uiDensity = s.uiDensity;
    config.uiCorners = s.uiCorners;
    config.uiAccent = s.uiAccent;
    if (fontsDiffer && effects.requestFontRebuild) effects.requestFontRebuild();
    config.useMilUnit = s.useMilUnit;
    if (!s.schCanvasTheme.empty()) config.schCanvasTheme = s.schCanvasTheme;
    config.multiMonitor = s.multiMonitor;
    setFigureStylePixel(config, s.figurePixel);
    if (effects.applyTheme) effects.applyTheme();
    if (effects.applyViewports) effects.applyViewports(config.multiMonitor);
    if (effects.restore3d) effects.restore3d(s.look3d);
    if (effects.saveConfig) effects.saveConfig();
}

PreferencesState& preferencesState() {
    static PreferencesState state;
    return state;
}

void openPreferences(PreferencesState& state, const UserConfig& config, const View3D::Appearance& look3d) {
    if (!state.open) {
        state.snapshot = takeSnapshot(config, look3d);
        state.aiPageVisited = false;
        state.enginePathsLoaded = false;
        state.searchText.clear();
        state.focusRequested = true;
    }
    state.open = true;
}

void openPreferencesOnAiPage(PreferencesState& state, const UserConfig& config, const View3D::Appearance& look3d) {
    openPreferences(state, config, look3d);
    state.currentPage = PageAiAssistant;
}

void openPreferencesAt(PreferencesState& state, const UserConfig& config, const View3D::Appearance& look3d,
                       std::string_view text) {
    openPreferences(state, config, look3d);
    if (auto page = pageForText(text)) state.currentPage = *page;
}

void closePreferences(PreferencesState& state, CloseRequest how, UserConfig& config,
                      const PreferenceEffects& effects) {
    switch (how) {
    case CloseRequest::None:
        return;
    case CloseRequest::Ok:
        if (state.aiPageVisited && effects.commitAiKey) effects.commitAiKey(state.aiKeyBuffer);
        if (effects.saveConfig) effects.saveConfig();
        break;
    case CloseRequest::Cancel:
    case CloseRequest::PlatformClosed:
        if (state.snapshot) restoreSnapshot(*state.snapshot, config, effects);
        else if (effects.saveConfig) effects.saveConfig();
        break;
    }
    // The key typed on the AI page is not kept in memory once the window is gone.
    state.aiKeyBuffer.assign(state.aiKeyBuffer.size(), '\0');
    state.aiKeyBuffer.clear();
    state.aiPageVisited = false;
    state.snapshot.reset();
    state.open = false;
}

bool escapeCancels(bool windowFocused, bool anyItemActive, int currentPage) {
    return windowFocused && !anyItemActive && currentPage != PageKeyboardShortcuts;
}

} // namespace prefs
