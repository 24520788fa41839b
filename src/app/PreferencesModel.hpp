#pragma once
// The preferences window without its drawing: the page table, the search
// filter over it, keyboard moves through the visible pages, the window's
// open/OK/Cancel life cycle and the snapshot of appearance settings that
// Cancel puts back. The interface (app/ui/PreferencesWindow) draws what this
// says and hands its side effects in as PreferenceEffects.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mechanical/View3DAppearance.hpp"

class UserConfig;

namespace prefs {

// UTF-8 of one code point (the icon font's glyphs, U+E000 .. U+F8FF).
std::string glyph(unsigned codePoint);

struct PreferencePage {
    int id = 0;
    unsigned icon = 0;      // code point of the icon font
    const char* label = "";
    const char* subtitle = "";  // empty: none
    const char* group = "";
    const char* keywords = "";
};

enum PageId : int {
    PageGeneral = 0,
    PageAppearance = 1,
    PageWorkspace = 2,
    PageGridSnap = 3,
    PageEditing = 4,
    PageKeyboardShortcuts = 5,
    PageSimulation = 6,
    PageLibraries = 7,
    PageViewer3D = 8,
    PageAiAssistant = 9,
    PagePartSources = 10,
    PageUpdates = 11,
};

inline constexpr int kPageCount = 12;
// The twelve pages in sidebar order.
const std::array<PreferencePage, kPageCount>& preferencePages();

// True when the search is empty, or its ASCII-lower-cased text occurs in the
// page's label, else in its keywords, else in its group (one needle, never
// split into words).
bool pagePassesSearch(const PreferencePage& page, std::string_view search);
// Ids of the pages that pass, in table order.
std::vector<int> visiblePages(std::string_view search);
// "Nothing matches \"<search>\"."
std::string noMatchText(std::string_view search);

// Arrow keys in the sidebar: one visible page down (+1) or up (-1), kept
// between the first and last visible pages; a selection that is not visible
// goes to the first visible page. Unchanged when nothing is visible.
int stepSelection(const std::vector<int>& visible, int current, int delta);
// The first page whose label contains the text (case-insensitively), when
// the text is longer than 2 characters; otherwise none.
std::optional<int> pageForText(std::string_view text);

// What Cancel puts back.
struct PreferenceSnapshot {
    std::string appTheme;
    std::string uiFontFamily;
    std::string uiFontPath;
    float uiFontSize = 18.0f;
    float uiIconScale = 1.0f;
    int uiDensity = 1;
    int uiCorners = 1;
    std::uint32_t uiAccent = 0;
    bool useMilUnit = true;
    std::string schCanvasTheme;
    bool multiMonitor = true;
    bool figurePixel = false;
    View3D::Appearance look3d;
};

// The agent figure's drawing style, kept in the configuration's
// velkanoStyle ("pixel" or "smooth").
bool figureStyleIsPixel(const UserConfig& config);
void setFigureStylePixel(UserConfig& config, bool pixel);

PreferenceSnapshot takeSnapshot(const UserConfig& config, const View3D::Appearance& look3d);

// Side effects of the preferences on the running interface. Each may be
// empty (tests, or a program without a window).
struct PreferenceEffects {
    std::function<void()> requestFontRebuild;
    std::function<void()> applyTheme;            // palette, background, appearance
    std::function<void(bool)> applyViewports;    // detachable panels
    std::function<void(const View3D::Appearance&)> restore3d;  // write back, store, redraw
    std::function<void(const std::string&)> commitAiKey;        // the AI key typed on page 9
    std::function<void()> saveConfig;
};

// Writes the snapshot back into the configuration and runs the effects:
// a font rebuild only when family, font file or icon size differ (the font
// size needs none); the canvas theme only when the snapshot holds one.
void restoreSnapshot(const PreferenceSnapshot& snapshot, UserConfig& config, const PreferenceEffects& effects);

// The window's state. One per process in the program (preferencesState()).
struct PreferencesState {
    bool open = false;
    int currentPage = PageGeneral;
    std::string searchText;       // at most 95 bytes
    bool focusRequested = false;
    bool aiPageVisited = false;
    std::string aiKeyBuffer;
    // Editing buffers of the pages.
    std::string customFontPath;
    std::array<std::string, 3> enginePaths;
    bool enginePathsLoaded = false;
    std::string presetName;       // at most 63 bytes
    std::optional<PreferenceSnapshot> snapshot;
};

PreferencesState& preferencesState();

// Opens the window: when it is not open yet, takes the snapshot, forgets the
// AI page visit and the loaded engine paths, empties the search and asks for
// focus. Opening an open window keeps its first snapshot.
void openPreferences(PreferencesState& state, const UserConfig& config, const View3D::Appearance& look3d);
void openPreferencesOnAiPage(PreferencesState& state, const UserConfig& config, const View3D::Appearance& look3d);
void openPreferencesAt(PreferencesState& state, const UserConfig& config, const View3D::Appearance& look3d,
                       std::string_view text);

// How the window was left this frame.
enum class CloseRequest { None, Ok, Cancel, PlatformClosed };

// OK: the AI key (when page 9 was shown) is committed and the configuration
// saved. Cancel and a closed platform window: the snapshot is restored (and
// saved). Either way the window closes and the snapshot is dropped.
void closePreferences(PreferencesState& state, CloseRequest how, UserConfig& config,
                      const PreferenceEffects& effects);

// Whether Escape acts as Cancel: the window (or a child) has focus, no item
// is active, and the page is not the key-recording page.
bool escapeCancels(bool windowFocused, bool anyItemActive, int currentPage);

} // namespace prefs
