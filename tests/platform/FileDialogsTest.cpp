#include "platform/FileDialogs.hpp"

#include "support/TestSupport.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <optional>

using namespace platform::dialogs;

namespace {

// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// A stand-in "zenity" that records its arguments, one per line, and answers
// with the given output and exit status.
void writeFakeZenity(const std::filesystem::path& dir, const std::string& output, int exitCode) {
    const auto script = dir / "zenity";
    dvtest::writeFile(script, "#!/bin/sh\n"
                              "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" +
                                  (dir / "args.txt").string() + "\"\n" + "printf '" + output + "'\n" + "exit " +
                                  std::to_string(exitCode) + "\n");
    ::chmod(script.c_str(), 0755);
}

} // namespace

TEST(FileDialogs, OpenArgumentsCarryTitleStartFiltersAndMultiple) {
    OpenFileRequest r;
    r.title = "Open \"Symbol\" Library";
    r.defaultPath = "/home/u/libs/";
    r.patterns = {"*.kicad_sym", "*.lib"};
    r.filterDescription = "Symbol libraries | KiCad";
    r.allowMultiple = true;
    EXPECT_EQ(zenityOpenFileArgs(r), (std::vector<std::string>{
                                         "zenity", "--file-selection", "--title=Open \"Symbol\" Library",
                                         "--filename=/home/u/libs/", "--multiple",
                                         std::string("--separator=") + kMultipleSeparator,
                                         "--file-filter=Symbol libraries / KiCad | *.kicad_sym *.lib",
                                         "--file-filter=All files | *"}));

    OpenFileRequest plain;
    EXPECT_EQ(zenityOpenFileArgs(plain), (std::vector<std::string>{"zenity", "--file-selection"}));
    plain.patterns = {"*.step"};
    EXPECT_EQ(zenityOpenFileArgs(plain).at(2), "--file-filter=*.step | *.step");
}

TEST(FileDialogs, SaveAndFolderArguments) {
    SaveFileRequest s;
    s.title = "Save Board";
    s.defaultPath = "/work/board.pcbxml";
    s.patterns = {"*.pcbxml"};
    s.filterDescription = "Boards";
    EXPECT_EQ(zenitySaveFileArgs(s), (std::vector<std::string>{"zenity", "--file-selection", "--title=Save Board",
                                                               "--filename=/work/board.pcbxml", "--save",
                                                               "--confirm-overwrite", "--file-filter=Boards | *.pcbxml",
                                                               "--file-filter=All files | *"}));
    s.confirmOverwrite = false;
    s.patterns.clear();
    EXPECT_EQ(zenitySaveFileArgs(s).back(), "--save");

    FolderRequest f{"Add Library Folder", "/data/"};
    EXPECT_EQ(zenitySelectFolderArgs(f), (std::vector<std::string>{"zenity", "--file-selection",
                                                                    "--title=Add Library Folder", "--filename=/data/",
                                                                    "--directory"}));
}

TEST(FileDialogs, ParsesZenityAnswers) {
    const std::string sep = kMultipleSeparator;
    DialogResult one = parseZenityOutput(0, "/a/b c.kicad_sym\n", false);
    EXPECT_EQ(one.status, DialogStatus::Chosen);
    EXPECT_EQ(one.paths, std::vector<std::string>{"/a/b c.kicad_sym"});

    DialogResult many = parseZenityOutput(0, "/a/x|y.lib" + sep + "/b/z.lib\n", true);
    EXPECT_EQ(many.paths, (std::vector<std::string>{"/a/x|y.lib", "/b/z.lib"}));  // '|' in a name survives
    EXPECT_EQ(many.joined(), "/a/x|y.lib|/b/z.lib");
    EXPECT_EQ(many.first(), "/a/x|y.lib");

    DialogResult cancelled = parseZenityOutput(1, "", false);
    EXPECT_EQ(cancelled.status, DialogStatus::Cancelled);
    EXPECT_FALSE(cancelled.chosen());
    EXPECT_EQ(parseZenityOutput(0, "\n", false).status, DialogStatus::Cancelled);

    DialogResult failed = parseZenityOutput(255, "", false);
    EXPECT_EQ(failed.status, DialogStatus::Failed);
    EXPECT_NE(failed.message.find("255"), std::string::npos);
}

TEST(FileDialogs, WithoutDisplayOrWhenSwitchedOffAskInProgram) {
    ScopedEnv display("DISPLAY", nullptr);
    ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    EXPECT_FALSE(nativeDialogsAvailable());
    EXPECT_EQ(openFile({}).status, DialogStatus::NoNativeDialog);
    EXPECT_EQ(saveFile({}).status, DialogStatus::NoNativeDialog);
    EXPECT_EQ(selectFolder({}).status, DialogStatus::NoNativeDialog);

    dvtest::TempDir dir;
    writeFakeZenity(dir.path(), "/x\\n", 0);
    ScopedEnv path("PATH", dir.path().c_str());
    ScopedEnv withDisplay("DISPLAY", ":99");
    EXPECT_TRUE(nativeDialogsAvailable());
    ScopedEnv off("DV_NO_NATIVE_DIALOGS", "1");
    EXPECT_FALSE(nativeDialogsAvailable());
}

TEST(FileDialogs, RunsZenityWithArgumentVectorAndReadsChoice) {
    dvtest::TempDir dir;
    ScopedEnv path("PATH", dir.path().c_str());
    ScopedEnv display("DISPLAY", ":99");
    ScopedEnv on("DV_NO_NATIVE_DIALOGS", nullptr);
    dvtest::writeFile(dir / "start" / "keep.txt", "");

    writeFakeZenity(dir.path(), "/p/one.lib\\037/p/two.lib\\n", 0);
    OpenFileRequest r;
    r.title = "Pick; $(touch pwned) `x`";
    r.defaultPath = (dir / "start").string();  // a folder: opened inside it
    r.allowMultiple = true;
    DialogResult res = openFile(r);
    ASSERT_EQ(res.status, DialogStatus::Chosen) << res.message;
    EXPECT_EQ(res.paths, (std::vector<std::string>{"/p/one.lib", "/p/two.lib"}));
    const std::string args = dvtest::readFile(dir / "args.txt");
    EXPECT_NE(args.find("--title=Pick; $(touch pwned) `x`\n"), std::string::npos) << args;
    EXPECT_NE(args.find("--filename=" + (dir / "start").string() + "/\n"), std::string::npos) << args;
    EXPECT_FALSE(std::filesystem::exists("pwned"));

    writeFakeZenity(dir.path(), "", 1);
    EXPECT_EQ(saveFile({"Save", "", {}, "", true}).status, DialogStatus::Cancelled);
    writeFakeZenity(dir.path(), "/d/folder\\n", 0);
    DialogResult folder = selectFolder({"Folder", ""});
    EXPECT_EQ(folder.first(), "/d/folder");
}
