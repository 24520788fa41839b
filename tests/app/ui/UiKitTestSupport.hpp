#pragma once
// Shared pieces of the interface kit's window tests: a configuration folder
// of their own, the appearance settings put back after each test, and the
// start-up fonts as the GUI manager adds them.
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <imgui.h>

#include "account/UserConfig.hpp"
#include "app/ui/InterfaceFonts.hpp"
#include "support/TestSupport.hpp"

namespace uikit_test {

inline const char* kRobotoRegular = "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Regular.ttf";
inline const char* kRobotoBold = "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Bold.ttf";

// Points the user configuration at a fresh folder and restores the settings
// the kit reads when the test ends.
class ConfigSandbox {
public:
    ConfigSandbox() {
        for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME"}) {
            const char* v = std::getenv(name);
            saved_.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
        }
        ::setenv("XDG_DATA_HOME", (dir_ / "data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
        const UserConfig& c = UserConfig::instance();
        theme_ = c.appTheme;
        family_ = c.uiFontFamily;
        path_ = c.uiFontPath;
        size_ = c.uiFontSize;
        icon_ = c.uiIconScale;
        density_ = c.uiDensity;
        corners_ = c.uiCorners;
        accent_ = c.uiAccent;
        grid_ = c.gridVisible;
        snap_ = c.gridSnapEnabled;
        step_ = c.gridStepMils;
        cross_ = c.crosshairVisible;
        mil_ = c.useMilUnit;
    }
    ~ConfigSandbox() {
        UserConfig& c = UserConfig::instance();
        c.appTheme = theme_;
        c.uiFontFamily = family_;
        c.uiFontPath = path_;
        c.uiFontSize = size_;
        c.uiIconScale = icon_;
        c.uiDensity = density_;
        c.uiCorners = corners_;
        c.uiAccent = accent_;
        c.gridVisible = grid_;
        c.gridSnapEnabled = snap_;
        c.gridStepMils = step_;
        c.crosshairVisible = cross_;
        c.useMilUnit = mil_;
        for (const auto& [name, value] : saved_) {
            if (value) ::setenv(name, value->c_str(), 1);
            else ::unsetenv(name);
        }
    }
    const std::filesystem::path& dir() const { return dir_.path(); }

private:
    dvtest::TempDir dir_;
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
    std::string theme_, family_, path_;
    float size_ = 18, icon_ = 1, step_ = 25;
    int density_ = 1, corners_ = 1;
    std::uint32_t accent_ = 0;
    bool grid_ = true, snap_ = true, cross_ = false, mil_ = true;
};

// The start-up fonts in the current context: Roboto Regular and Bold at 18
// pixels, each with the icon font and the AI glyph merged in.
inline bool addStartupFonts(const std::string& assets) {
    ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    if (!std::filesystem::exists(kRobotoRegular)) return false;
    ImFontConfig cfg;
    if (!atlas->AddFontFromFileTTF(kRobotoRegular, 18.0f, &cfg, interfaceGlyphRanges())) return false;
    mergeInterfaceIcons(atlas, assets);
    if (atlas->AddFontFromFileTTF(kRobotoBold, 18.0f, &cfg, interfaceGlyphRanges())) mergeInterfaceIcons(atlas, assets);
    return true;
}

} // namespace uikit_test
