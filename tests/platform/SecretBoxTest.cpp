#include "platform/SecretBox.hpp"

#include "PlatformTestHelpers.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using platformtest::ScopedEnv;

unsigned modeOf(const fs::path& p) {
    struct stat st {};
    ::lstat(p.c_str(), &st);
    return st.st_mode & 07777;
}

const std::string kSecret = "sk-or-v1-0123456789abcdef";

TEST(SecretBox, SealsAndOpensWithAFreshPrivateKeyFile) {
    dvtest::TempDir dir;
    const fs::path key = dir / "keys" / platform::kSecretKeyFileName;

    const auto sealed = platform::protectWithKeyFile(key, kSecret);
    ASSERT_TRUE(sealed.ok) << sealed.message;
    EXPECT_EQ(sealed.bytes.size(), kSecret.size() + platform::kSecretBoxOverhead);
    EXPECT_EQ(sealed.bytes.find(kSecret), std::string::npos);
    EXPECT_EQ(sealed.bytes.substr(0, 4), "DVSB");

    // The key: 32 bytes, owner-only, in an owner-only folder.
    EXPECT_EQ(fs::file_size(key), 32u);
    EXPECT_EQ(modeOf(key), 0600u);
    EXPECT_EQ(modeOf(key.parent_path()), 0700u);
    EXPECT_EQ(std::distance(fs::directory_iterator(key.parent_path()), fs::directory_iterator()), 1)
        << "no temporary file is left beside the key";

    const auto opened = platform::unprotectWithKeyFile(key, sealed.bytes);
    ASSERT_TRUE(opened.ok) << opened.message;
    EXPECT_EQ(opened.bytes, kSecret);

    // The same key again: a new nonce each time, both open.
    const std::string keyBytes = dvtest::readFile(key);
    const auto again = platform::protectWithKeyFile(key, kSecret);
    ASSERT_TRUE(again.ok);
    EXPECT_NE(again.bytes, sealed.bytes);
    EXPECT_EQ(dvtest::readFile(key), keyBytes) << "an existing key is never replaced";
    EXPECT_EQ(platform::unprotectWithKeyFile(key, again.bytes).bytes, kSecret);

    const auto empty = platform::protectWithKeyFile(key, "");
    ASSERT_TRUE(empty.ok);
    const auto emptyOpened = platform::unprotectWithKeyFile(key, empty.bytes);
    EXPECT_TRUE(emptyOpened.ok);
    EXPECT_EQ(emptyOpened.bytes, "");
}

TEST(SecretBox, DamagedForeignOrShortBlobsAreRefusedWithAReason) {
    dvtest::TempDir dir;
    const fs::path key = dir / "a.key";
    const fs::path other = dir / "b.key";
    const auto sealed = platform::protectWithKeyFile(key, kSecret);
    ASSERT_TRUE(sealed.ok);
    ASSERT_TRUE(platform::protectWithKeyFile(other, "x").ok);

    std::string flipped = sealed.bytes;
    flipped.back() ^= 0x01;
    std::string newer = sealed.bytes;
    newer[4] = 2;
    struct Case {
        const char* what;
        std::string blob;
        fs::path key;
        const char* reason;
    } cases[] = {
        {"one bit changed", flipped, key, "another key or has been damaged"},
        {"sealed with another key", sealed.bytes, other, "another key or has been damaged"},
        {"cut short", sealed.bytes.substr(0, 44), key, "not a sealed secret file"},
        {"a plain text file", "digikey.api_key\tc2VjcmV0\n", key, "not a sealed secret file"},
        {"a newer format", newer, key, "newer version"},
        {"nothing", "", key, "not a sealed secret file"},
    };
    for (const Case& c : cases) {
        const auto r = platform::unprotectWithKeyFile(c.key, c.blob);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_TRUE(r.bytes.empty()) << c.what;
        EXPECT_NE(r.message.find(c.reason), std::string::npos) << c.what << ": " << r.message;
    }
}

TEST(SecretBox, OpeningNeverMakesAKeyFile) {
    dvtest::TempDir dir;
    const fs::path key = dir / "missing.key";
    const auto r = platform::unprotectWithKeyFile(key, std::string(60, 'x').replace(0, 5, "DVSB\x01"));
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find("does not exist"), std::string::npos) << r.message;
    EXPECT_FALSE(fs::exists(key));
}

// Key files that only this user may read are used; any other is refused by
// both directions and left exactly as it was.
TEST(SecretBox, KeyFilesOthersCouldReachAreRefused) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> spoil;
        const char* reason;
        bool needsRoot = false;
    } cases[] = {
        {"group readable", [](const fs::path& k) { ::chmod(k.c_str(), 0640); }, "other users"},
        {"world readable", [](const fs::path& k) { ::chmod(k.c_str(), 0604); }, "other users"},
        {"group writable", [](const fs::path& k) { ::chmod(k.c_str(), 0620); }, "other users"},
        {"short", [](const fs::path& k) { ::truncate(k.c_str(), 31); }, "32 bytes"},
        {"a symbolic link",
         [](const fs::path& k) {
             fs::rename(k, k.string() + ".real");
             fs::create_symlink(k.string() + ".real", k);
         },
         "symbolic link"},
        {"a folder",
         [](const fs::path& k) {
             fs::remove(k);
             fs::create_directory(k);
         },
         "not a regular file"},
        {"another user's", [](const fs::path& k) { (void)::chown(k.c_str(), 65534, 65534); }, "another user",
         true},
    };
    for (const Case& c : cases) {
        if (c.needsRoot && ::geteuid() != 0) continue;  // only root can give a file away
        dvtest::TempDir dir;
        const fs::path key = dir / "secretbox.key";
        const auto sealed = platform::protectWithKeyFile(key, kSecret);
        ASSERT_TRUE(sealed.ok) << c.what;
        c.spoil(key);
        struct stat before {};
        ::lstat(key.c_str(), &before);

        const auto opened = platform::unprotectWithKeyFile(key, sealed.bytes);
        EXPECT_FALSE(opened.ok) << c.what;
        EXPECT_NE(opened.message.find(c.reason), std::string::npos) << c.what << ": " << opened.message;
        const auto resealed = platform::protectWithKeyFile(key, kSecret);
        EXPECT_FALSE(resealed.ok) << c.what;
        EXPECT_EQ(resealed.message.find(kSecret), std::string::npos);

        struct stat after {};
        ::lstat(key.c_str(), &after);
        EXPECT_EQ(before.st_ino, after.st_ino) << c.what;
        EXPECT_EQ(before.st_mode, after.st_mode) << c.what;
        EXPECT_EQ(before.st_uid, after.st_uid) << c.what;
    }
}

TEST(SecretBox, DefaultKeyLivesInThePrivateSecretsFolderOfTheDataFolder) {
    dvtest::TempDir dir;
    ScopedEnv data("XDG_DATA_HOME", (dir / "data").string());
    const auto sealed = platform::protect(kSecret);
    ASSERT_TRUE(sealed.ok) << sealed.message;
    const fs::path key = dir / "data" / "Dravolent" / "secrets" / platform::kSecretKeyFileName;
    EXPECT_EQ(platform::defaultSecretKeyPath(), key);
    EXPECT_TRUE(fs::is_regular_file(key));
    EXPECT_EQ(modeOf(key), 0600u);
    EXPECT_EQ(modeOf(key.parent_path()), 0700u);
    EXPECT_EQ(platform::unprotect(sealed.bytes).bytes, kSecret);

    ScopedEnv elsewhere("XDG_DATA_HOME", (dir / "other").string());
    const auto foreign = platform::unprotect(sealed.bytes);
    EXPECT_FALSE(foreign.ok) << "another user's data folder has no key for it";
}

} // namespace
