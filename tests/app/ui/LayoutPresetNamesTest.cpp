// The layout presets the Workspace page offers: saved, listed and removed
// inside the "layouts" folder only, whatever name is typed.
#include <gtest/gtest.h>

#include <imgui.h>

#include <filesystem>
#include <string>
#include <vector>

#include "account/UserConfig.hpp"
#include "app/ui/WorkspaceLayout.hpp"
#include "support/TestSupport.hpp"
#include "UiKitTestSupport.hpp"

namespace fs = std::filesystem;

namespace {

class LayoutPresetNames : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = ImGui::GetCurrentContext();
        context_ = ImGui::CreateContext();
        ImGui::SetCurrentContext(context_);
        ini_ = (sandbox_.dir() / "imgui.ini").string();
        ImGui::GetIO().IniFilename = ini_.c_str();
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    }
    void TearDown() override {
        ImGui::GetIO().IniFilename = nullptr;
        ImGui::DestroyContext(context_);
        ImGui::SetCurrentContext(previous_);
    }
    uikit_test::ConfigSandbox sandbox_;
    std::string ini_;
    ImGuiContext* context_ = nullptr;
    ImGuiContext* previous_ = nullptr;
};

TEST_F(LayoutPresetNames, SavedListedAndRemovedInsideTheLayoutsFolder) {
    const fs::path folder = layoutPresetsFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.filename(), "layouts");
    EXPECT_EQ(folder.parent_path(), fs::path(UserConfig::configFilePath()).parent_path());
    ASSERT_TRUE(saveLayoutPreset("beta"));
    ASSERT_TRUE(saveLayoutPreset("Alpha"));
    ASSERT_TRUE(saveLayoutPreset("Alpha"));  // replaces
    dvtest::writeFile(folder / "Layout.INI", "x");
    fs::create_directory(folder / "x.ini");
    EXPECT_EQ(layoutPresetNames(), (std::vector<std::string>{"Alpha", "beta"}));
    EXPECT_TRUE(fs::is_regular_file(ini_));  // the settings file was written first
    EXPECT_FALSE(loadLayoutPreset("gone"));
    EXPECT_TRUE(removeLayoutPreset("beta"));
    EXPECT_EQ(layoutPresetNames(), (std::vector<std::string>{"Alpha"}));
}

TEST_F(LayoutPresetNames, NamesThatWouldLeaveTheFolderAreRefused) {
    const fs::path folder = layoutPresetsFolder();
    dvtest::writeFile(folder.parent_path() / "victim.ini", "keep");
    for (const char* name : {"../victim", "", ".", "..", "a/b", "..\\victim", "/tmp/abs"}) {
        EXPECT_FALSE(saveLayoutPreset(name)) << name;
        EXPECT_FALSE(loadLayoutPreset(name)) << name;
        EXPECT_FALSE(removeLayoutPreset(name)) << name;
    }
    EXPECT_EQ(dvtest::readFile(folder.parent_path() / "victim.ini"), "keep");
    EXPECT_TRUE(layoutPresetNames().empty());
}

} // namespace
