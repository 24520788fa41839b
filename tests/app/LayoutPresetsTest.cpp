#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/LayoutPresets.hpp"
#include "support/TestSupport.hpp"

namespace fs = std::filesystem;
using namespace LayoutPresets;

namespace {

TEST(LayoutPresets, FolderIsBesideTheConfigurationAndMadeOnDemand) {
    dvtest::TempDir dir;
    const fs::path folder = folderBeside(dir / "user_config.json");
    EXPECT_EQ(folder, dir / "layouts");
    EXPECT_TRUE(fs::is_directory(folder));
}

TEST(LayoutPresets, SaveListApplyAndRemove) {
    dvtest::TempDir dir;
    const fs::path folder = folderBeside(dir / "user_config.json");
    const fs::path ini = dir / "imgui.ini";
    dvtest::writeFile(ini, "[Window][Routing]\nPos=1,2\n");
    ASSERT_TRUE(saveFrom(folder, "beta", ini).ok);
    dvtest::writeFile(ini, "[Window][Alpha]\nPos=3,4\n");
    ASSERT_TRUE(saveFrom(folder, "Alpha", ini).ok);
    // Saving under an existing name replaces it.
    dvtest::writeFile(ini, "[Window][Alpha]\nPos=5,6\n");
    ASSERT_TRUE(saveFrom(folder, "Alpha", ini).ok);
    // Not listed: another extension case, a folder named like a preset.
    dvtest::writeFile(folder / "Layout.INI", "x");
    fs::create_directory(folder / "x.ini");
    EXPECT_EQ(list(folder), (std::vector<std::string>{"Alpha", "beta"}));

    dvtest::writeFile(ini, "current");
    const Loaded beta = applyTo(folder, "beta", ini);
    ASSERT_TRUE(beta.ok);
    EXPECT_EQ(beta.text, "[Window][Routing]\nPos=1,2\n");
    EXPECT_EQ(dvtest::readFile(ini), beta.text);  // the next start restores it too
    EXPECT_EQ(applyTo(folder, "Alpha", {}).text, "[Window][Alpha]\nPos=5,6\n");

    EXPECT_FALSE(applyTo(folder, "gone", ini).ok);
    EXPECT_EQ(dvtest::readFile(ini), beta.text);

    EXPECT_TRUE(remove(folder, "beta").ok);
    EXPECT_EQ(list(folder), (std::vector<std::string>{"Alpha"}));
    EXPECT_TRUE(list(dir / "missing").empty());
}

TEST(LayoutPresets, NamesThatLeaveTheFolderAreRefused) {
    dvtest::TempDir dir;
    const fs::path folder = folderBeside(dir / "user_config.json");
    const fs::path ini = dir / "imgui.ini";
    dvtest::writeFile(ini, "layout");
    dvtest::writeFile(dir / "victim.ini", "keep");
    for (const char* name : {"../victim", "", ".", "..", "a/b", "..\\victim", "/tmp/abs"}) {
        EXPECT_FALSE(isValidName(name)) << name;
        EXPECT_FALSE(saveFrom(folder, name, ini).ok) << name;
        EXPECT_FALSE(applyTo(folder, name, ini).ok) << name;
        EXPECT_FALSE(remove(folder, name).ok) << name;
    }
    EXPECT_EQ(dvtest::readFile(dir / "victim.ini"), "keep");
    EXPECT_EQ(dvtest::readFile(ini), "layout");
    EXPECT_TRUE(list(folder).empty());
    EXPECT_TRUE(isValidName("Routing (wide)"));
}

TEST(LayoutPresets, DockSectionRidesInTheSettingsText) {
    const std::string ini = "[Window][A]\nPos=1,1\n\n";
    const std::string dock = "DockTree 1\nnode 1 0 0 0 0.5 0 0 0 0 10 10 \"\"\n";
    const std::string with = withDockSection(ini, dock);
    EXPECT_EQ(dockSection(with), dock);
    EXPECT_NE(with.find("[Window][A]"), std::string::npos);
    // Writing again replaces the section instead of adding a second one.
    const std::string again = withDockSection(with, "DockTree 1\n");
    EXPECT_EQ(dockSection(again), "DockTree 1\n");
    EXPECT_EQ(again.find(kDockSectionHeader), again.rfind(kDockSectionHeader));
    EXPECT_EQ(dockSection(ini), "");
}

} // namespace
