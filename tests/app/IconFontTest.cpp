// Where the icon font is found: beside the program first, so that every user
// of a build gets the build's copy, then in the assets, then in the user's cache.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/FontFiles.hpp"
#include "support/TestSupport.hpp"

namespace fs = std::filesystem;

namespace {

using dvtest::EnvVar;

TEST(IconFont, LookedForBesideTheProgramThenInTheAssetsThenInTheUsersCache) {
    dvtest::TempDir root;
    const fs::path program = root / "build" / "bin";
    const fs::path assets = root / "assets";
    const fs::path cache = root / "cache";
    const fs::path beside = root / "build" / "share" / "dravolent" / "fonts" / "fa-solid-900.ttf";
    const fs::path inAssets = assets / "fonts" / "fa-solid-900.ttf";
    const fs::path inCache = cache / "npm" / "node_modules" / "@fortawesome" / "fontawesome-free" / "webfonts" /
                             "fa-solid-900.ttf";
    const struct {
        const char* name;
        std::vector<fs::path> present;
        fs::path programFolder, cacheFolder;
        fs::path found;
    } cases[] = {
        {"all three", {beside, inAssets, inCache}, program, cache, beside},
        {"no build copy", {inAssets, inCache}, program, cache, inAssets},
        {"only the cache", {inCache}, program, cache, inCache},
        {"none", {}, program, cache, {}},
        {"program folder unknown", {beside, inAssets}, {}, cache, inAssets},
        {"cache folder unknown", {inCache}, program, {}, {}},
    };
    for (const auto& c : cases) {
        fs::remove_all(root / "build");
        fs::remove_all(assets);
        fs::remove_all(cache);
        for (const fs::path& p : c.present) {
            fs::create_directories(p.parent_path());
            dvtest::writeFile(p, "font");
        }
        EXPECT_EQ(iconFontPathFrom(assets, c.programFolder, c.cacheFolder), c.found) << c.name;
    }
    // A folder in the font's place is passed over.
    fs::remove_all(root / "build");
    fs::create_directories(beside);
    EXPECT_EQ(iconFontPathFrom(assets, program, cache), inCache) << "a folder is not a font";
}

TEST(IconFont, ThisBuildsCopyIsFoundWhateverTheUsersHome) {
    // The build copies the icon font beside its programs when it has one.
    const fs::path copy = fs::path(DV_BIN_DIR).parent_path() / "share" / "dravolent" / "fonts" / "fa-solid-900.ttf";
    if (!fs::is_regular_file(copy)) GTEST_SKIP() << "this build had no icon font to copy";
    dvtest::TempDir home;
    dvtest::TempDir assets;
    EnvVar h("HOME", home.path().c_str());
    EnvVar x("XDG_CACHE_HOME", nullptr);
    EXPECT_EQ(fs::weakly_canonical(iconFontPath(assets.path())), fs::weakly_canonical(copy));
}

} // namespace
