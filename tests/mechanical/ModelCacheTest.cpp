// The 3-D model cache: a model file is loaded once; what cannot be read is
// marked failed and may be asked for again.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "mechanical/ModelCache.hpp"
#include "support/TestSupport.hpp"

namespace fs = std::filesystem;

namespace {

TEST(ModelCache, OnlyARegularFileLoads) {
    dvtest::TempDir dir;
    dvtest::writeFile(dir / "part.step", "ISO-10303-21;");
    dvtest::writeFile(dir / "empty.wrl", "");
    fs::create_symlink(dir / "part.step", dir / "link.step");
    fs::create_symlink(dir / "gone.step", dir / "dangling.step");
    struct Case {
        fs::path path;
        ModelCache::Status status;
    } cases[] = {
        {dir / "part.step", ModelCache::Loaded},
        {dir / "empty.wrl", ModelCache::Loaded},
        {dir / "link.step", ModelCache::Loaded},
        {dir / "missing.step", ModelCache::Failed},
        {dir / "dangling.step", ModelCache::Failed},
        {"", ModelCache::Failed},
    };
    ModelCache cache;
    for (const Case& c : cases) cache.request(c.path.string());
    cache.waitIdle();
    for (const Case& c : cases) EXPECT_EQ(cache.status(c.path.string()), c.status) << c.path;
    EXPECT_EQ(cache.status((dir / "never-asked.step").string()), ModelCache::Unknown);
    EXPECT_TRUE(cache.pending().empty());
}

TEST(ModelCache, AFailedModelIsTriedAgainALoadedOneIsNot) {
    dvtest::TempDir dir;
    const std::string path = (dir / "late.step").string();
    ModelCache cache;
    cache.request(path);
    cache.waitIdle();
    ASSERT_EQ(cache.status(path), ModelCache::Failed);

    dvtest::writeFile(path, "ISO-10303-21;");
    cache.request(path);
    cache.waitIdle();
    EXPECT_EQ(cache.status(path), ModelCache::Loaded);

    // Once loaded the file is not read again, even when it has gone since.
    fs::remove(path);
    cache.request(path);
    cache.waitIdle();
    EXPECT_EQ(cache.status(path), ModelCache::Loaded);
}

} // namespace
