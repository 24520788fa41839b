#include "platform/AppPaths.hpp"

#include "PlatformTestHelpers.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <pwd.h>
#include <unistd.h>

using platformtest::ScopedEnv;

namespace {

namespace fs = std::filesystem;

unsigned modeOf(const fs::path& p) {
    struct stat st {};
    ::lstat(p.c_str(), &st);
    return st.st_mode & 07777;
}

TEST(AppPaths, ExecutableIsThisTestProgram) {
    fs::path exe = platform::executablePath();
    EXPECT_EQ(exe.filename(), "test_platform");
    EXPECT_TRUE(exe.is_absolute());
    EXPECT_TRUE(fs::is_regular_file(exe));
    EXPECT_EQ(platform::executableDir(), exe.parent_path());
}

struct FolderCase {
    const char* name;
    std::function<platform::FolderResult()> get;
    const char* variable;
    const char* homeRelative;  // under HOME when the variable is unset
    const char* leaf;
};

class UserFolders : public ::testing::TestWithParam<FolderCase> {};

TEST_P(UserFolders, FollowTheXdgVariableThenHome) {
    const FolderCase& c = GetParam();
    dvtest::TempDir dir;
    ScopedEnv home("HOME", (dir / "home").string());

    {
        ScopedEnv xdg(c.variable, (dir / "xdg").string());
        auto r = c.get();
        ASSERT_TRUE(r.ok) << r.message;
        EXPECT_EQ(r.path, dir / "xdg" / c.leaf);
        EXPECT_TRUE(fs::is_directory(r.path));
    }
    for (std::optional<std::string> value : {std::optional<std::string>(), std::optional<std::string>(""),
                                             std::optional<std::string>("relative/xdg")}) {
        ScopedEnv xdg(c.variable, value);  // unset, empty and relative values all fall back
        auto r = c.get();
        ASSERT_TRUE(r.ok) << r.message;
        EXPECT_EQ(r.path, dir / "home" / c.homeRelative / c.leaf);
        EXPECT_TRUE(fs::is_directory(r.path));
        EXPECT_EQ(modeOf(r.path), 0700u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    AppPaths, UserFolders,
    ::testing::Values(FolderCase{"Config", platform::configDir, "XDG_CONFIG_HOME", ".config", "Dravolent"},
                      FolderCase{"Data", platform::dataDir, "XDG_DATA_HOME", ".local/share", "Dravolent"},
                      FolderCase{"UserConfig", platform::userConfigDir, "XDG_DATA_HOME", ".local/share", "Dravolent"},
                      FolderCase{"Cache", platform::cacheDir, "XDG_CACHE_HOME", ".cache", "dravolent"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AppPaths, HomeComesFromThePasswordDatabaseWhenHomeIsUnset) {
    ScopedEnv home("HOME", std::nullopt);
    auto r = platform::homeDir();
    passwd* entry = ::getpwuid(::getuid());
    if (!entry) GTEST_SKIP() << "this user has no password-database entry";
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.path, fs::path(entry->pw_dir));
}

TEST(AppPaths, RuntimeFolderIsPrivate) {
    dvtest::TempDir dir;
    ScopedEnv home("HOME", (dir / "home").string());
    ScopedEnv data("XDG_DATA_HOME", std::nullopt);
    {
        ScopedEnv runtime("XDG_RUNTIME_DIR", (dir / "rt").string());
        auto r = platform::runtimeDir();
        ASSERT_TRUE(r.ok) << r.message;
        EXPECT_EQ(r.path, dir / "rt" / "dravolent");
        EXPECT_EQ(modeOf(r.path), 0700u);

        ::chmod(r.path.c_str(), 0755);  // our own folder, too open: tightened
        auto again = platform::runtimeDir();
        ASSERT_TRUE(again.ok) << again.message;
        EXPECT_EQ(modeOf(r.path), 0700u);
    }
    ScopedEnv runtime("XDG_RUNTIME_DIR", std::nullopt);
    auto r = platform::runtimeDir();
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.path, dir / "home" / ".local/share/Dravolent/run");
    EXPECT_EQ(modeOf(r.path), 0700u);
}

TEST(AppPaths, RuntimeFolderThatIsALinkOrSomeoneElsesIsRefused) {
    dvtest::TempDir dir;
    fs::create_directories(dir / "rt");
    fs::create_directories(dir / "elsewhere");
    ::chmod((dir / "elsewhere").c_str(), 0700);
    fs::create_directory_symlink(dir / "elsewhere", dir / "rt" / "dravolent");
    ScopedEnv runtime("XDG_RUNTIME_DIR", (dir / "rt").string());
    auto linked = platform::runtimeDir();
    EXPECT_FALSE(linked.ok);
    EXPECT_NE(linked.message.find("symbolic link"), std::string::npos) << linked.message;

    if (::geteuid() != 0) GTEST_SKIP() << "handing a folder to another user needs root";
    fs::remove(dir / "rt" / "dravolent");
    fs::create_directory(dir / "rt" / "dravolent");
    ASSERT_EQ(::chown((dir / "rt" / "dravolent").c_str(), 65534, 65534), 0);
    auto foreign = platform::runtimeDir();
    EXPECT_FALSE(foreign.ok);
    EXPECT_NE(foreign.message.find("another user"), std::string::npos) << foreign.message;
}

TEST(AppPaths, FolderCreationFailureIsExplained) {
    dvtest::TempDir dir;
    dvtest::writeFile(dir / "file", "x");
    auto r = platform::ensureFolder(dir / "file" / "sub");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message.rfind("could not create folder " + (dir / "file" / "sub").string(), 0), 0u) << r.message;
    EXPECT_NE(r.message.find("is not a folder"), std::string::npos);
}

TEST(AppPaths, CheckPrivateFolderChangesNothing) {
    dvtest::TempDir dir;  // made by mkdtemp: 0700 and ours
    EXPECT_TRUE(platform::checkPrivateFolder(dir.path()).ok);
    ::chmod(dir.path().c_str(), 0750);
    auto r = platform::checkPrivateFolder(dir.path());
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find("other users"), std::string::npos);
    EXPECT_EQ(modeOf(dir.path()), 0750u);
    EXPECT_FALSE(platform::checkPrivateFolder(dir / "missing").ok);
}

} // namespace
