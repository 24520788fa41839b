#include "account/SecretStore.hpp"

#include "platform/SecretBox.hpp"
#include "support/TestSupport.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

struct FileId {
    ino_t inode = 0;
    long long mtimeNs = 0;
    bool exists = false;
    bool operator==(const FileId&) const = default;
};

FileId idOf(const fs::path& p) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0) return {};
    return {st.st_ino, static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec, true};
}

class SecretStoreTest : public ::testing::Test {
protected:
    void SetUp() override { SecretStore::useFolder(folder()); }
    void TearDown() override { SecretStore::useFolder(dir.path() / "unused"); }

    fs::path folder() const { return dir / "secrets"; }
    fs::path file() const { return folder() / "secrets.dpapi"; }
    // A new process: the store reads its file again.
    void restart() { SecretStore::useFolder(folder()); }

    dvtest::TempDir dir;
};

TEST_F(SecretStoreTest, EntriesSurviveARestartSealedInAPrivateFile) {
    EXPECT_EQ(SecretStore::get("account.token"), "");
    EXPECT_FALSE(fs::exists(file())) << "reading makes no file";
    ASSERT_TRUE(SecretStore::set("account.token", "tok-\xC3\xA9-123"));
    ASSERT_TRUE(SecretStore::set("mouser.api_key", "M0US3R"));
    EXPECT_EQ(SecretStore::storePath(), file());

    const std::string bytes = dvtest::readFile(file());
    EXPECT_EQ(bytes.find("M0US3R"), std::string::npos);
    EXPECT_EQ(bytes.find("mouser"), std::string::npos) << "names are sealed too";
    struct stat st {};
    ::stat(file().c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ::stat(folder().c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    restart();
    EXPECT_EQ(SecretStore::get("account.token"), "tok-\xC3\xA9-123");
    EXPECT_TRUE(SecretStore::has("mouser.api_key"));
    EXPECT_FALSE(SecretStore::has("digikey.client_id"));
    EXPECT_EQ(SecretStore::status().state, SecretStore::LoadState::Read);

    // The plaintext inside is the documented line format.
    const auto opened =
        platform::unprotectWithKeyFile(folder() / platform::kSecretKeyFileName, dvtest::readFile(file()));
    ASSERT_TRUE(opened.ok);
    EXPECT_EQ(opened.bytes, "account.token\tdG9rLcOpLTEyMw==\nmouser.api_key\tTTBVUzNS\n");
}

TEST(SecretStoreFormat, ParsesTheLineFormat) {
    struct Case {
        const char* what;
        std::string plaintext;
        std::map<std::string, std::string> entries;
    } cases[] = {
        {"one entry", "digikey.client_id\tYWJj\n", {{"digikey.client_id", "abc"}}},
        {"a line without a tab is skipped", "junk\nk\tdg==\n", {{"k", "v"}}},
        {"a line starting with a tab is skipped", "\tdg==\nk\tdg==\n", {{"k", "v"}}},
        {"the later of two lines wins", "k\tYQ==\nk\tYg==\n", {{"k", "b"}}},
        {"carriage-return line ends still read", "a\tYWJj\r\nb\tZGVm\r\n", {{"a", "abc"}, {"b", "def"}}},
        {"no line end after the last line", "a\tYWJj", {{"a", "abc"}}},
        {"a value decodes up to a stray character", "a\tYWJj ZGVm\n", {{"a", "abc"}}},
        {"an empty value enters as empty", "a\t\n", {{"a", ""}}},
        {"nothing", "", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(SecretStore::parse(c.plaintext), c.entries) << c.what;
}

TEST(SecretStoreFormat, SerialisesInNameOrderWithoutEmptyEntries) {
    const std::map<std::string, std::string> entries = {
        {"b", "xy"}, {"a", "x"}, {"c", ""}, {"", "lost"}, {"d", std::string("\0\xFF", 2)}};
    const std::string text = SecretStore::serialize(entries);
    EXPECT_EQ(text, "a\teA==\nb\teHk=\nd\tAP8=\n");
    auto back = SecretStore::parse(text);
    EXPECT_EQ(back.size(), 3u);
    EXPECT_EQ(back["d"], std::string("\0\xFF", 2));
}

TEST_F(SecretStoreTest, UnchangedValuesAndMissingNamesLeaveTheFileAlone) {
    EXPECT_TRUE(SecretStore::remove("not.there"));
    EXPECT_FALSE(fs::exists(file()));

    ASSERT_TRUE(SecretStore::set("a", "1"));
    ASSERT_TRUE(SecretStore::set("b", "2"));
    const FileId before = idOf(file());
    EXPECT_TRUE(SecretStore::set("a", "1"));
    EXPECT_TRUE(SecretStore::remove("not.there"));
    EXPECT_EQ(idOf(file()), before);

    // Removing the last entry removes the file; removing again is fine.
    EXPECT_TRUE(SecretStore::remove("a"));
    EXPECT_TRUE(fs::exists(file()));
    EXPECT_TRUE(SecretStore::set("b", ""));
    EXPECT_FALSE(fs::exists(file()));
    EXPECT_TRUE(SecretStore::remove("b"));
    restart();
    EXPECT_EQ(SecretStore::get("b"), "");
}

TEST_F(SecretStoreTest, AFailedWriteKeepsTheOldValueAndTheOldFile) {
    ASSERT_TRUE(SecretStore::set("ai.key", "old"));
    const std::string oldBytes = dvtest::readFile(file());
    fs::create_directory(file().string() + ".tmp");  // the temporary file cannot be made

    EXPECT_FALSE(SecretStore::set("ai.key", "new"));
    EXPECT_EQ(SecretStore::get("ai.key"), "old");
    EXPECT_EQ(dvtest::readFile(file()), oldBytes);
    const std::string why = SecretStore::status().writeMessage;
    EXPECT_NE(why.find("could not write"), std::string::npos) << why;
    EXPECT_EQ(why.find("new"), std::string::npos);

    fs::remove(file().string() + ".tmp");
    EXPECT_TRUE(SecretStore::set("ai.key", "new"));
    EXPECT_TRUE(SecretStore::status().writeMessage.empty());
}

// A store file that cannot be opened reads as empty, is never changed by
// reading, and is kept aside (not written over) by the first change.
TEST_F(SecretStoreTest, UnreadableFilesGiveAnEmptyStoreAndAreKeptAside) {
    ASSERT_TRUE(SecretStore::set("account.token", "mine"));
    const auto foreignKey = dir / "elsewhere" / "secretbox.key";
    const std::string foreign = platform::protectWithKeyFile(foreignKey, "account.token\tdGhlaXJz\n").bytes;

    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"damaged", std::string("DVSB\x01") + std::string(80, '\x7f'), "another key or has been damaged"},
        {"another user's key", foreign, "another key or has been damaged"},
        {"not ours at all", "{\"token\": \"x\"}", "not a sealed secret file"},
    };
    for (const Case& c : cases) {
        dvtest::writeFile(file(), c.bytes);
        fs::remove(file().string() + ".unreadable");
        restart();
        EXPECT_EQ(SecretStore::get("account.token"), "") << c.what;
        const SecretStore::Status status = SecretStore::status();
        EXPECT_EQ(status.state, SecretStore::LoadState::Unreadable) << c.what;
        EXPECT_NE(status.loadMessage.find("could not be read"), std::string::npos) << status.loadMessage;
        EXPECT_NE(status.loadMessage.find(c.reason), std::string::npos) << status.loadMessage;
        EXPECT_EQ(dvtest::readFile(file()), c.bytes) << "reading never changes the file";

        ASSERT_TRUE(SecretStore::set("account.token", "fresh")) << c.what;
        EXPECT_EQ(dvtest::readFile(file().string() + ".unreadable"), c.bytes) << c.what;
        restart();
        EXPECT_EQ(SecretStore::get("account.token"), "fresh") << c.what;
    }
}

TEST_F(SecretStoreTest, ARefusedKeyFileStopsChangesWithoutTouchingAnything) {
    ASSERT_TRUE(SecretStore::set("ai.key", "sk-1"));
    const fs::path key = folder() / platform::kSecretKeyFileName;
    ::chmod(key.c_str(), 0644);
    const std::string keyBytes = dvtest::readFile(key);
    const std::string storeBytes = dvtest::readFile(file());

    restart();
    EXPECT_EQ(SecretStore::get("ai.key"), "");
    EXPECT_NE(SecretStore::status().loadMessage.find("other users"), std::string::npos);
    EXPECT_FALSE(SecretStore::set("ai.key", "sk-2"));
    EXPECT_EQ(SecretStore::get("ai.key"), "");
    EXPECT_NE(SecretStore::status().writeMessage.find("other users"), std::string::npos);
    EXPECT_EQ(dvtest::readFile(key), keyBytes);
    EXPECT_EQ(dvtest::readFile(file()), storeBytes);
    EXPECT_FALSE(fs::exists(file().string() + ".unreadable"));

    ::chmod(key.c_str(), 0600);
    restart();
    EXPECT_EQ(SecretStore::get("ai.key"), "sk-1");
}

TEST_F(SecretStoreTest, AMissingKeyFileMakesTheOldStoreUnreadableNotLost) {
    ASSERT_TRUE(SecretStore::set("ai.key", "sk-1"));
    const std::string storeBytes = dvtest::readFile(file());
    fs::remove(folder() / platform::kSecretKeyFileName);
    restart();
    EXPECT_EQ(SecretStore::get("ai.key"), "");
    EXPECT_NE(SecretStore::status().loadMessage.find("does not exist"), std::string::npos);
    ASSERT_TRUE(SecretStore::set("ai.key", "sk-2"));
    EXPECT_EQ(dvtest::readFile(file().string() + ".unreadable"), storeBytes);
    restart();
    EXPECT_EQ(SecretStore::get("ai.key"), "sk-2");
}

} // namespace
