#include "platform/ZipArchive.hpp"

#include "support/TestSupport.hpp"

#include <gtest/gtest.h>
#include <zip.h>

using platform::ZipArchive;

namespace {

// Builds an archive with libzip directly: a deflated file, a stored file, a
// folder and a file inside it.
void buildZip(const std::filesystem::path& path, const std::string& big) {
    int err = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    static const std::string readme = "Read me first.\n";
    static const std::string stored = "STOREDSTOREDSTORED";
    zip_int64_t i = zip_file_add(z, "readme.txt", zip_source_buffer(z, readme.data(), readme.size(), 0), 0);
    ASSERT_GE(i, 0);
    i = zip_file_add(z, "plain.bin", zip_source_buffer(z, stored.data(), stored.size(), 0), 0);
    ASSERT_GE(i, 0);
    zip_set_file_compression(z, static_cast<zip_uint64_t>(i), ZIP_CM_STORE, 0);
    ASSERT_GE(zip_dir_add(z, "models", 0), 0);
    ASSERT_GE(zip_file_add(z, "models/big.step", zip_source_buffer(z, big.data(), big.size(), 0), 0), 0);
    ASSERT_EQ(zip_close(z), 0);
}

} // namespace

class ZipArchiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        big_.assign(300000, 'a');
        for (size_t i = 0; i < big_.size(); i += 7) big_[i] = static_cast<char>('0' + i % 10);
        buildZip(path_, big_);
    }
    dvtest::TempDir dir_;
    std::filesystem::path path_ = dir_ / "bundle.zip";
    std::string big_;
};

TEST_F(ZipArchiveTest, ListsEntriesWithSizesAndFolders) {
    std::string error;
    auto zip = ZipArchive::openFile(path_, &error);
    ASSERT_TRUE(zip) << error;
    ASSERT_EQ(zip->count(), 4u);
    const auto& e = zip->entries();
    EXPECT_EQ(e[0].name, "readme.txt");
    EXPECT_EQ(e[0].size, 15u);
    EXPECT_FALSE(e[0].isFolder);
    EXPECT_EQ(e[1].compressedSize, e[1].size);  // stored
    EXPECT_EQ(e[2].name, "models/");
    EXPECT_TRUE(e[2].isFolder);
    EXPECT_EQ(e[3].size, big_.size());
    EXPECT_LT(e[3].compressedSize, e[3].size);
    EXPECT_FALSE(zip->find("nothing"));
    EXPECT_EQ(zip->find("models/big.step")->index, 3u);
}

TEST_F(ZipArchiveTest, ReadsEntriesFromFileAndMemory) {
    auto fromFile = ZipArchive::openFile(path_);
    std::string bytes = dvtest::readFile(path_);
    auto fromMemory = ZipArchive::openMemory(bytes);
    bytes.assign(bytes.size(), '\0');  // the archive keeps its own copy
    ASSERT_TRUE(fromFile);
    ASSERT_TRUE(fromMemory);
    for (ZipArchive* zip : {&*fromFile, &*fromMemory}) {
        auto r = zip->read("readme.txt");
        EXPECT_TRUE(r.ok) << r.message;
        EXPECT_EQ(r.bytes, "Read me first.\n");
        EXPECT_EQ(zip->read("plain.bin").bytes, "STOREDSTOREDSTORED");
        auto b = zip->read("models/big.step");
        EXPECT_TRUE(b.ok);
        EXPECT_EQ(b.bytes, big_);
    }
    // Moving keeps the archive usable.
    ZipArchive moved = std::move(*fromMemory);
    EXPECT_EQ(moved.read("readme.txt").bytes, "Read me first.\n");
}

TEST_F(ZipArchiveTest, RefusesFoldersUnknownNamesAndOversizedEntries) {
    auto zip = ZipArchive::openFile(path_);
    ASSERT_TRUE(zip);
    auto folder = zip->read("models/");
    EXPECT_FALSE(folder.ok);
    EXPECT_NE(folder.message.find("folder"), std::string::npos);
    auto unknown = zip->read("missing.txt");
    EXPECT_FALSE(unknown.ok);
    EXPECT_NE(unknown.message.find("missing.txt"), std::string::npos);
    auto tooBig = zip->read("models/big.step", 299999);
    EXPECT_FALSE(tooBig.ok);
    EXPECT_TRUE(tooBig.bytes.empty());
    EXPECT_NE(tooBig.message.find("larger than 299999"), std::string::npos);
    EXPECT_TRUE(zip->read("models/big.step", 300000).ok);
}

TEST_F(ZipArchiveTest, DamagedEntryFailsItsChecksum) {
    std::string bytes = dvtest::readFile(path_);
    const size_t at = bytes.find("STOREDSTORED");
    ASSERT_NE(at, std::string::npos);
    bytes[at + 3] = 'X';
    auto zip = ZipArchive::openMemory(bytes);
    ASSERT_TRUE(zip);
    auto r = zip->read("plain.bin");
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.bytes.empty());
    EXPECT_TRUE(zip->read("readme.txt").ok);
}

TEST_F(ZipArchiveTest, OpenFailuresSayWhy) {
    std::string error;
    EXPECT_FALSE(ZipArchive::openFile(dir_ / "absent.zip", &error));
    EXPECT_NE(error.find("absent.zip"), std::string::npos);
    EXPECT_FALSE(ZipArchive::openMemory("this is not a zip archive", &error));
    EXPECT_FALSE(error.empty());
}

TEST(ZipArchive, SafeEntryNames) {
    struct Case {
        const char* name;
        bool safe;
    };
    for (const Case& c : {Case{"parts/R.kicad_mod", true}, Case{"a..b/c", true}, Case{"dir/", true},
                          Case{"", false}, Case{"/etc/passwd", false}, Case{"\\windows\\x", false},
                          Case{"C:/x", false}, Case{"c:x", false}, Case{"../x", false}, Case{"a/../../x", false},
                          Case{"a\\..\\x", false}, Case{"a/..", false}, Case{"..", false}})
        EXPECT_EQ(ZipArchive::isSafeEntryName(c.name), c.safe) << c.name;
    EXPECT_FALSE(ZipArchive::isSafeEntryName(std::string_view("a\0b", 3)));
    EXPECT_EQ(*ZipArchive::safeExtractPath("/tmp/out", "lib\\sym.kicad_sym"), std::filesystem::path("/tmp/out/lib/sym.kicad_sym"));
    EXPECT_FALSE(ZipArchive::safeExtractPath("/tmp/out", "../evil"));
}

TEST(ZipArchive, WriteRoundTripAndFailureLeavesNothing) {
    dvtest::TempDir dir;
    const auto path = dir / "package.zip";
    std::vector<std::pair<std::string, std::string>> entries = {
        {"gerbers/top.gtl", std::string(5000, 'G')}, {"README.txt", "fabrication package"}};
    auto w = platform::writeZipArchive(path, entries);
    ASSERT_TRUE(w.ok) << w.message;
    auto zip = ZipArchive::openFile(path);
    ASSERT_TRUE(zip);
    ASSERT_EQ(zip->count(), 2u);
    EXPECT_EQ(zip->entries()[0].name, "gerbers/top.gtl");
    EXPECT_LT(zip->entries()[0].compressedSize, 5000u);
    EXPECT_EQ(zip->read("README.txt").bytes, "fabrication package");

    auto bad = platform::writeZipArchive(dir / "missing-folder" / "x.zip", entries);
    EXPECT_FALSE(bad.ok);
    EXPECT_FALSE(bad.message.empty());
    EXPECT_FALSE(std::filesystem::exists(dir / "missing-folder" / "x.zip"));
}
