#include "platform/AtomicFile.hpp"

#include "PlatformTestHelpers.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::vector<std::string> folderEntries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

unsigned modeOf(const fs::path& p) {
    struct stat st {};
    ::stat(p.c_str(), &st);
    return st.st_mode & 07777;
}

TEST(AtomicFile, WritesNewAndReplacesExistingFilesLeavingNoTemporary) {
    dvtest::TempDir dir;
    const std::string bytes("binary\0data\r\n", 13);
    auto created = platform::writeFileAtomic(dir / "board.pcbxml", bytes);
    ASSERT_TRUE(created.ok) << created.message;
    EXPECT_EQ(dvtest::readFile(dir / "board.pcbxml"), bytes);

    ::chmod((dir / "board.pcbxml").c_str(), 0640);
    auto replaced = platform::writeFileAtomic(dir / "board.pcbxml", "second", ".tmp");
    ASSERT_TRUE(replaced.ok) << replaced.message;
    EXPECT_EQ(dvtest::readFile(dir / "board.pcbxml"), "second");
    EXPECT_EQ(modeOf(dir / "board.pcbxml"), 0640u);
    EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{"board.pcbxml"});

    ASSERT_TRUE(platform::writeFileAtomic(dir / "empty.txt", "").ok);
    EXPECT_EQ(fs::file_size(dir / "empty.txt"), 0u);
}

TEST(AtomicFile, StaleOrPlantedTemporaryIsReplacedNotFollowed) {
    dvtest::TempDir dir;
    dvtest::writeFile(dir / "victim", "keep me");
    dvtest::writeFile(dir / "a.txt.saving", "left by a crash");
    ASSERT_TRUE(platform::writeFileAtomic(dir / "a.txt", "one").ok);
    fs::create_symlink(dir / "victim", dir / "a.txt.saving");
    ASSERT_TRUE(platform::writeFileAtomic(dir / "a.txt", "two").ok);
    EXPECT_EQ(dvtest::readFile(dir / "a.txt"), "two");
    EXPECT_EQ(dvtest::readFile(dir / "victim"), "keep me");
    EXPECT_EQ(folderEntries(dir.path()), (std::vector<std::string>{"a.txt", "victim"}));
}

TEST(AtomicFile, WritingThroughALinkKeepsTheLink) {
    dvtest::TempDir dir;
    dvtest::writeFile(dir / "real" / "settings.json", "old");
    fs::create_symlink("real/settings.json", dir / "link1");  // relative target
    fs::create_symlink(dir / "link1", dir / "link2");         // a chain
    auto r = platform::writeFileAtomic(dir / "link2", "new");
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_TRUE(fs::is_symlink(dir / "link1"));
    EXPECT_TRUE(fs::is_symlink(dir / "link2"));
    EXPECT_EQ(fs::read_symlink(dir / "link1"), "real/settings.json");
    EXPECT_EQ(dvtest::readFile(dir / "real" / "settings.json"), "new");
    EXPECT_EQ(folderEntries(dir / "real"), std::vector<std::string>{"settings.json"});

    fs::create_symlink("not-yet", dir / "dangling");
    ASSERT_TRUE(platform::writeFileAtomic(dir / "dangling", "made").ok);
    EXPECT_TRUE(fs::is_symlink(dir / "dangling"));
    EXPECT_EQ(dvtest::readFile(dir / "not-yet"), "made");
}

struct FailureCase {
    const char* name;
    const char* expectedPrefix;
    // Prepares the folder; returns the path to write.
    fs::path (*prepare)(const fs::path& dir);
};

class WriteFailures : public ::testing::TestWithParam<FailureCase> {};

TEST_P(WriteFailures, OldFileStaysAndTemporaryGoes) {
    dvtest::TempDir dir;
    const FailureCase& c = GetParam();
    fs::path target = c.prepare(dir.path());
    auto before = folderEntries(dir.path());
    auto r = platform::writeFileAtomic(target, "new bytes");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message.rfind(c.expectedPrefix + target.string(), 0), 0u) << r.message;
    EXPECT_EQ(folderEntries(dir.path()), before);
    if (fs::exists(dir / "keep")) {
        EXPECT_EQ(dvtest::readFile(dir / "keep"), "old bytes");
    }
}

INSTANTIATE_TEST_SUITE_P(
    AtomicFile, WriteFailures,
    ::testing::Values(
        FailureCase{"MissingFolder", "could not write ",
                    [](const fs::path& d) { return d / "no-such-folder" / "f.txt"; }},
        FailureCase{"TemporaryBlockedByAFolder", "could not write ",
                    [](const fs::path& d) {
                        dvtest::writeFile(d / "keep", "old bytes");
                        dvtest::writeFile(d / "keep.saving" / "inside", "x");
                        return d / "keep";
                    }},
        FailureCase{"TargetIsAFolder", "could not replace ",
                    [](const fs::path& d) {
                        dvtest::writeFile(d / "target" / "inside", "x");
                        return d / "target";
                    }},
        FailureCase{"LinkLoop", "could not write ",
                    [](const fs::path& d) {
                        fs::create_symlink(d / "loop2", d / "loop1");
                        fs::create_symlink(d / "loop1", d / "loop2");
                        return d / "loop1";
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AtomicFile, ReadOnlyFolderFailsWithoutHarm) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    dvtest::TempDir dir;
    dvtest::writeFile(dir / "ro" / "keep", "old bytes");
    ::chmod((dir / "ro").c_str(), 0500);
    auto r = platform::writeFileAtomic(dir / "ro" / "keep", "new");
    ::chmod((dir / "ro").c_str(), 0700);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message.rfind("could not write " + (dir / "ro" / "keep").string(), 0), 0u);
    EXPECT_EQ(dvtest::readFile(dir / "ro" / "keep"), "old bytes");
}

TEST(AtomicFile, ReadFileText) {
    dvtest::TempDir dir;
    const std::string bytes("a\0b\n", 4);
    dvtest::writeFile(dir / "f", bytes);
    auto ok = platform::readFileText(dir / "f");
    ASSERT_TRUE(ok.ok);
    EXPECT_EQ(ok.text, bytes);

    auto missing = platform::readFileText(dir / "missing");
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.message.rfind("could not read " + (dir / "missing").string(), 0), 0u);
    auto folder = platform::readFileText(dir.path());
    EXPECT_FALSE(folder.ok);
    EXPECT_NE(folder.message.find("folder"), std::string::npos);
}

TEST(AtomicFile, ReadFileTextRefusesPipesAndDevicesWithoutBlocking) {
    dvtest::TempDir dir;
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    for (const fs::path& p : {dir / "pipe", fs::path("/dev/zero")}) {
        auto r = platform::readFileText(p);
        EXPECT_FALSE(r.ok) << p;
        EXPECT_TRUE(r.text.empty());
        EXPECT_NE(r.message.find("not a regular file"), std::string::npos) << r.message;
    }
}

} // namespace
