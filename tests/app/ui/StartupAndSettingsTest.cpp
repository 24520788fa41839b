#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "account/UserConfig.hpp"
#include "app/ui/AssetPaths.hpp"
#include "app/ui/GUIManager.hpp"
#include "app/ui/StartupFailureDialog.hpp"
#include "support/TestSupport.hpp"

namespace fs = std::filesystem;

TEST(StartupFailureDialog, TextsForBothCauses) {
    const std::string gl = startupFailureText("Window creation failed \xE2\x80\x94 GLFW error 65543: no 3.3", true);
    EXPECT_EQ(gl.rfind("Dravolent EDA needs OpenGL 3.3 to draw its window", 0), 0u);
    EXPECT_NE(gl.find("Details: Window creation failed \xE2\x80\x94 GLFW error 65543: no 3.3\n\n"), std::string::npos);
    EXPECT_NE(gl.find("\n\nOpen the guide to updating the graphics driver?"), std::string::npos);

    EXPECT_EQ(startupFailureText("GLFW init failed", false),
              "Dravolent EDA could not start.\n\nDetails: GLFW init failed");
}

TEST(StartupFailureDialog, TerminalTextForBothCauses) {
    // The terminal gets the title, the reason and the details on lines of
    // their own, never the box's yes/no question; the driver guide's address
    // stands in for its button.
    struct Case {
        bool openGlMissing;
        bool namesGuide;
    };
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        const std::string text = startupFailureTerminalText("GLFW init failed", c.openGlMissing);
        EXPECT_EQ(text.rfind("Dravolent EDA could not start.\n", 0), 0u) << text;
        const std::string last = "\nDetails: GLFW init failed\n";
        ASSERT_GE(text.size(), last.size());
        EXPECT_EQ(text.substr(text.size() - last.size()), last) << text;
        EXPECT_EQ(text.find('?'), std::string::npos) << text;
        EXPECT_EQ(text.find(kGraphicsDriverGuideUrl) != std::string::npos, c.namesGuide) << text;
        EXPECT_EQ(text.find("OpenGL 3.3") != std::string::npos, c.openGlMissing) << text;
    }
}

TEST(StartupFailureDialog, EmptyEnvironmentValueStillSuppresses) {
    ::unsetenv("DV_NO_STARTUP_DIALOG");
    EXPECT_FALSE(startupDialogSuppressed());
    ::setenv("DV_NO_STARTUP_DIALOG", "", 1);
    EXPECT_TRUE(startupDialogSuppressed());
    // Shows nothing and returns at once.
    showStartupFailureDialog("x", true);
    ::unsetenv("DV_NO_STARTUP_DIALOG");
}

TEST(StartupFailureDialog, UnsafeAddressesAreNeverOpened) {
    for (const char* url : {"", "https://example.com/\"&calc", "file:///etc/passwd", "javascript:alert(1)",
                            "/usr/bin/xterm"})
        EXPECT_FALSE(openUrlWithShell(url)) << url;
}

TEST(GuiSettings, DetachableWindowsRule) {
    EXPECT_TRUE(detachableWindowsWantedFor(nullptr, true));
    EXPECT_FALSE(detachableWindowsWantedFor(nullptr, false));
    EXPECT_TRUE(detachableWindowsWantedFor("", true));
    EXPECT_TRUE(detachableWindowsWantedFor("0", true));
    EXPECT_FALSE(detachableWindowsWantedFor("1", true));
    EXPECT_FALSE(detachableWindowsWantedFor("yes", true));
}

TEST(GuiSettings, SavedWindowGeometryMustOverlapAMonitor) {
    const std::vector<MonitorArea> one{{0, 0, 1920, 1080}};
    const std::vector<MonitorArea> two{{0, 0, 1920, 1080}, {1920, 0, 2560, 1440}};
    EXPECT_TRUE(savedWindowFits(100, 100, 800, 600, one));
    EXPECT_FALSE(savedWindowFits(-100000, 100, 800, 600, one));      // never saved
    EXPECT_FALSE(savedWindowFits(100, 100, 200, 600, one));          // too narrow
    EXPECT_FALSE(savedWindowFits(100, 100, 800, 200, one));          // too low
    EXPECT_FALSE(savedWindowFits(2500, 100, 800, 600, one));         // on a removed monitor
    EXPECT_TRUE(savedWindowFits(2500, 100, 800, 600, two));
    EXPECT_FALSE(savedWindowFits(100, -40, 800, 600, one));          // top band above the screen
    EXPECT_TRUE(savedWindowFits(100, -39, 800, 600, one));
    EXPECT_FALSE(savedWindowFits(100, 100, 800, 600, {}));
}

TEST(AssetPaths, ResourcesFolderWinsOverAssetsBesideTheProgram) {
    dvtest::TempDir dir;
    const fs::path program = dir / "bin";
    fs::create_directories(program / "assets");
    EXPECT_EQ(findAssetsFolderFrom(program), program / "assets");
    fs::create_directories(dir / "Resources" / "assets");
    EXPECT_EQ(findAssetsFolderFrom(program), dir.path() / "Resources" / "assets");
}

TEST(AssetPaths, NoAssetsAnywhereGivesTheWorkingFolder) {
    dvtest::TempDir dir;
    if (fs::exists("/usr/share/dravolent/assets")) GTEST_SKIP() << "an installed copy is present";
    EXPECT_EQ(findAssetsFolderFrom(dir / "bin"), fs::current_path() / "assets");
    EXPECT_EQ(findAssetsFolderFrom(dir / "bin", {dir / "extra"}), fs::current_path() / "assets");
    fs::create_directories(dir / "extra");
    EXPECT_EQ(findAssetsFolderFrom(dir / "bin", {dir / "extra"}), dir / "extra");
}

TEST(UserConfigFile, RoundTripKeepsUnknownSectionsAndDefaults) {
    dvtest::TempDir dir;
    const fs::path file = dir / "user_config.json";
    dvtest::writeFile(file, R"({
        "future_section": {"kept": 1},
        "auth": {"email": "a@b.c", "token": 5},
        "session": {"windowX": 40, "multiMonitor": false, "lastProject": "/p/old.prjxml",
                    "autoSaveIntervalSec": "not a number", "unknownKey": true}
    })");
    UserConfig config;
    config.loadFrom(file.string());
    EXPECT_EQ(config.email, "a@b.c");
    EXPECT_EQ(config.token, "");                      // wrong type keeps the default
    EXPECT_EQ(config.windowX, 40);
    EXPECT_FALSE(config.multiMonitor);
    EXPECT_EQ(config.autoSaveIntervalSec, 300);
    EXPECT_EQ(config.openProjects, std::vector<std::string>{"/p/old.prjxml"});
    EXPECT_EQ(config.windowW, 1920);

    config.windowW = 1280;
    config.saveTo(file.string());
    const auto saved = nlohmann::json::parse(dvtest::readFile(file));
    EXPECT_EQ(saved["future_section"]["kept"], 1);
    EXPECT_EQ(saved["session"]["unknownKey"], true);
    EXPECT_EQ(saved["session"]["windowW"], 1280);
    EXPECT_FALSE(saved["session"].contains("lastProject"));
    EXPECT_EQ(saved["session"]["openProjects"][0], "/p/old.prjxml");

    UserConfig again;
    again.loadFrom(file.string());
    EXPECT_EQ(again.windowW, 1280);
    EXPECT_EQ(again.openProjects, config.openProjects);
}
