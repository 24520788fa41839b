#include "platform/MessageDialog.hpp"

#include "PlatformTestHelpers.hpp"

#include <gtest/gtest.h>

using platform::MessageKind;
using platformtest::ScopedEnv;

namespace {

namespace fs = std::filesystem;

TEST(MessageDialog, WithoutADisplayTheMessageGoesToStandardError) {
    ScopedEnv display("DISPLAY", std::nullopt);
    ScopedEnv wayland("WAYLAND_DISPLAY", "");
    EXPECT_FALSE(platform::graphicalDialogsAvailable());

    testing::internal::CaptureStderr();
    EXPECT_FALSE(platform::showMessage("Export", "The file <b>x</b> was not written.", MessageKind::Error));
    EXPECT_TRUE(platform::askYesNo("Save", "Save changes?", true));
    EXPECT_FALSE(platform::askYesNo("Save", "Save changes?", false));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("[platform] Error: Export: The file <b>x</b> was not written."), std::string::npos) << err;
    EXPECT_NE(err.find("[platform] Question: Save: Save changes?"), std::string::npos) << err;
}

// Puts a recording zenity first on PATH and pretends a display is there.
class WithZenity : public ::testing::Test {
protected:
    void SetUp() override {
        platformtest::writeArgumentRecorder(dir_ / "bin" / "zenity", log(), extraScript());
        path_.emplace("PATH", (dir_ / "bin").string() + ":/usr/bin:/bin");
        display_.emplace("DISPLAY", ":dv-test");
    }
    virtual std::string extraScript() const { return ""; }
    fs::path log() const { return dir_ / "args"; }
    dvtest::TempDir dir_;
    std::optional<ScopedEnv> path_, display_;
    ScopedEnv wayland_{"WAYLAND_DISPLAY", std::nullopt};
};

TEST_F(WithZenity, EachKindUsesItsDialogAndShowsTextLiterally) {
    const std::pair<MessageKind, const char*> kinds[] = {
        {MessageKind::Info, "--info"}, {MessageKind::Warning, "--warning"}, {MessageKind::Error, "--error"}};
    for (auto [kind, option] : kinds) {
        fs::remove(log());
        EXPECT_TRUE(platform::showMessage("A <i>title</i>", "Line & \"text\"\n$(id)", kind));
        EXPECT_EQ(dvtest::readFile(log()),
                  std::string(option) + "\n--no-markup\n--title=A <i>title</i>\n--text=Line & \"text\"\n$(id)\n");
    }
}

TEST_F(WithZenity, QuestionAnswersFollowTheExitCode) {
    struct Case {
        const char* exitCode;
        bool defaultAnswer;
        bool expected;
    };
    for (Case c : {Case{"0", false, true}, Case{"1", true, false}, Case{"5", true, true}, Case{"5", false, false}}) {
        ScopedEnv code("DV_FAKE_EXIT", c.exitCode);
        testing::internal::CaptureStderr();
        EXPECT_EQ(platform::askYesNo("Delete", "Delete it?", c.defaultAnswer), c.expected) << c.exitCode;
        testing::internal::GetCapturedStderr();
    }
    EXPECT_EQ(dvtest::readFile(log()), "--question\n--no-markup\n--title=Delete\n--text=Delete it?\n");
}

class WithBrokenZenity : public WithZenity {
    std::string extraScript() const override { return "echo 'Gtk-WARNING: cannot open display: :dv-test' >&2\n"; }
};

TEST_F(WithBrokenZenity, AnUnreachableDisplayFallsBackToStandardError) {
    ScopedEnv code("DV_FAKE_EXIT", "1");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(platform::showMessage("Title", "Body", MessageKind::Info));
    EXPECT_TRUE(platform::askYesNo("Title", "Continue?", true));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("[platform] Information: Title: Body"), std::string::npos) << err;
}

} // namespace
