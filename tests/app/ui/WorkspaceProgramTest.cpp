// The built program run twice in a fresh home: the first start lays out the
// default panels and the restore reopens the saved session; the second start
// keeps a moved column border and reopens what the first one stored.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Process.hpp"
#include "support/GuiTestSupport.hpp"
#include "support/TestSupport.hpp"

namespace fs = std::filesystem;

namespace {

const fs::path kProgram = fs::path(DV_BIN_DIR) / "Dravolent";

platform::ProcessResult runProgram(const dvtest::TempDir& home, int frames) {
    platform::ProcessOptions options;
    options.extraEnv = {{"ASAN_OPTIONS", "detect_leaks=0"},
                        {"DV_KEEP_STDERR", "1"},
                        {"DV_QUIT_AFTER_FRAMES", std::to_string(frames)},
                        {"LIBGL_ALWAYS_SOFTWARE", "1"},
                        {"HOME", home.path().string()},
                        {"XDG_DATA_HOME", (home / "data").string()},
                        {"XDG_CONFIG_HOME", (home / "config").string()},
                        {"XDG_CACHE_HOME", (home / "cache").string()},
                        {"XDG_RUNTIME_DIR", (home / "run").string()}};
    options.timeout = std::chrono::seconds(90);
    return platform::runProcess({kProgram.string()}, options);
}

// The ratio of the top node of the saved dock layout (the left column's split).
std::string replaceRootRatio(const std::string& ini, const std::string& ratio, std::string* old = nullptr) {
    std::istringstream in(ini);
    std::string line, out;
    bool inLayout = false, done = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line[0] == '[') inLayout = line == "[DravolentDock][Layout]";
        if (inLayout && !done && line.rfind("node ", 0) == 0) {
            std::istringstream words(line);
            std::vector<std::string> w;
            for (std::string x; words >> x;) w.push_back(x);
            // node id parent flags axis ratio child0 child1 ...
            if (w.size() > 7 && w[2] == "0" && w[6] != "0") {
                if (old) *old = w[5];
                w[5] = ratio;
                line.clear();
                for (std::size_t i = 0; i < w.size(); ++i) line += (i ? " " : "") + w[i];
                done = true;
            }
        }
        out += line + "\n";
    }
    return out;
}

} // namespace

TEST(WorkspaceProgram, SessionAndLayoutComeBackAtTheNextStart) {
    if (!fs::exists(kProgram)) GTEST_SKIP() << "build the Dravolent target first";
    if (!std::getenv("DISPLAY")) DV_NO_DISPLAY("needs a display (run under Xvfb)");
    dvtest::TempDir home;
    const fs::path project = home / "Blinky";
    fs::copy(fs::path(DV_SOURCE_DIR) / "examples" / "Blinky", project, fs::copy_options::recursive);
    const fs::path configFile = home / "data" / "Dravolent" / "user_config.json";
    const fs::path iniFile = home / "data" / "Dravolent" / "imgui.ini";
    const std::string prj = (project / "Blinky.prjxml").string();
    const std::string sheet = (project / "Blinky.schxml").string();
    fs::create_directories(configFile.parent_path());
    dvtest::writeFile(configFile, nlohmann::json{{"session",
                                                  {{"openProjects", {prj, (home / "gone.prjxml").string()}},
                                                   {"openDocs", {sheet}},
                                                   {"windowX", 40},
                                                   {"windowY", 30},
                                                   {"windowW", 1300},
                                                   {"windowH", 900}}}}
                                      .dump(4));

    // First start: no settings file yet.
    const auto first = runProgram(home, 180);
    ASSERT_TRUE(first.started) << first.errorMessage;
    ASSERT_FALSE(first.timedOut);
    EXPECT_EQ(first.exitCode, 0) << first.stderrText;
    EXPECT_NE(first.stderrText.find("[Layout] built the default panel layout"), std::string::npos) << first.stderrText;
    EXPECT_NE(first.stderrText.find("[Session] restored 1 project(s), 1 document(s) queued"), std::string::npos)
        << first.stderrText;

    nlohmann::json config = nlohmann::json::parse(dvtest::readFile(configFile));
    const nlohmann::json& s = config["session"];
    EXPECT_EQ(s["openProjects"], nlohmann::json::array({prj}));  // the missing one is not kept
    EXPECT_EQ(s["openDocs"], nlohmann::json::array({sheet}));
    EXPECT_EQ(s["windowW"], 1300);
    EXPECT_EQ(s["windowH"], 900);
    for (const char* key : {"dockLeftColumnId", "dockRightColumnId", "dockCentreColumnId", "dockLeftTopId",
                            "dockLeftBottomId", "dockRightTopId", "dockRightBottomId", "dockBottomId"})
        EXPECT_NE(s.value(key, 0u), 0u) << key;

    // The person drags the left column's border to 35 % before quitting.
    const std::string ini = dvtest::readFile(iniFile);
    ASSERT_NE(ini.find("[DravolentDock][Layout]"), std::string::npos) << ini;
    ASSERT_NE(ini.find("[DravolentDock][Slots]"), std::string::npos) << ini;
    std::string oldRatio;
    dvtest::writeFile(iniFile, replaceRootRatio(ini, "0.35", &oldRatio));
    EXPECT_EQ(oldRatio.substr(0, 3), "0.2");

    const auto second = runProgram(home, 180);
    ASSERT_TRUE(second.started) << second.errorMessage;
    ASSERT_FALSE(second.timedOut);
    EXPECT_EQ(second.exitCode, 0) << second.stderrText;
    EXPECT_NE(second.stderrText.find("[Layout] adopted the saved panel layout"), std::string::npos)
        << second.stderrText;
    EXPECT_NE(second.stderrText.find("[Session] restored 1 project(s), 1 document(s) queued"), std::string::npos)
        << second.stderrText;
    std::string kept;
    replaceRootRatio(dvtest::readFile(iniFile), "x", &kept);
    EXPECT_EQ(kept, "0.349999994");  // written back as it was read
    config = nlohmann::json::parse(dvtest::readFile(configFile));
    EXPECT_EQ(config["session"]["openDocs"], nlohmann::json::array({sheet}));
    EXPECT_EQ(config["session"]["windowW"], 1300);
}
