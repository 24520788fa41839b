#include "PcbTestBoards.hpp"

#include "core/Notifications.hpp"
#include "mechanical/ModelCache.hpp"
#include "pcb/ModelResolution.hpp"
#include "support/TestSupport.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The repository index is built once per process, so every test here shares
// one library cache folder.
const dvtest::TempDir& sharedCache() {
    static dvtest::TempDir cache;
    static bool once = [] {
        dvtest::writeFile(cache / "repos" / "kicad-packages3D" / "R.3dshapes" / "R_0603_1608Metric.step", "x");
        setenv("DRAVOLENT_LIBRARY_CACHE", cache.path().c_str(), 1);
        return true;
    }();
    (void)once;
    return cache;
}

TEST(ModelResolution, TheRepositoryIndexFindsDownloadedModelsByFileName) {
    const dvtest::TempDir& cache = sharedCache();
    const std::string step = (cache / "repos" / "kicad-packages3D" / "R.3dshapes" / "R_0603_1608Metric.step").string();
    struct Case {
        const char* reference;
        bool found;
    } cases[] = {
        {"${NOSUCHVAR_DV}/R_0603_1608Metric.wrl", true},  // a .wrl is found as its .step
        {"R.3dshapes\\r_0603_1608metric.STEP", true},    // any case, either separator
        {"${KICAD9_3DMODEL_DIR}/Other.3dshapes/C_0603.step", false},
        {"", false},
        {"${NOSUCHVAR_DV}/", false},
    };
    for (const Case& c : cases) EXPECT_EQ(repositoryModelFile(c.reference), c.found ? step : "") << c.reference;
}

TEST(ModelResolution, PreloadQueuesEachModelOnce) {
    sharedCache();
    dvtest::TempDir dir;
    dvtest::writeFile(dir / "models" / "Resistor_SMD.3dshapes" / "R_0805.wrl", "#VRML");
    setenv("KICAD8_3DMODEL_DIR", (dir / "models").c_str(), 1);
    PcbDocument doc("m", true);
    pcbtest::fillBoard(doc);
    PlacedFootprint* r2 = doc.footprints.find("R2");
    r2->models.push_back({"/missing/thing.step", {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, true});
    Notifications::instance().clear();
    doc.preloadModels();
    int preload = 0, failed = 0;
    bool summary = false;
    for (const auto& e : Notifications::instance().entries()) {
        if (e.message.rfind("Pre-loading 3D model: ", 0) == 0) ++preload;
        if (e.message.rfind("Failed to resolve 3D model for: /missing/thing.step", 0) == 0) ++failed;
        if (e.message == "Pre-loading 1 3D models in background") summary = true;
    }
    EXPECT_EQ(preload, 1);
    EXPECT_EQ(failed, 1);
    EXPECT_TRUE(summary);
    std::string resolved = (dir / "models" / "Resistor_SMD.3dshapes" / "R_0805.wrl").string();
    ModelCache::instance().waitIdle();
    EXPECT_EQ(ModelCache::instance().status(resolved), ModelCache::Loaded);
}

TEST(ModelCacheFiles, AFolderInAModelsPlaceFails) {
    dvtest::TempDir dir;
    std::filesystem::create_directories(dir / "R.wrl");
    const std::string folder = (dir / "R.wrl").string();
    ModelCache::instance().request(folder);
    ModelCache::instance().waitIdle();
    EXPECT_EQ(ModelCache::instance().status(folder), ModelCache::Failed);
}

} // namespace
