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

TEST(ModelResolution, VariablesStepFilesAndTheRepositoryIndex) {
    const dvtest::TempDir& cache = sharedCache();
    dvtest::TempDir dir;
    dvtest::writeFile(dir / "models" / "SOIC-8.step", "x");
    setenv("DV_TEST_MODELS", (dir / "models").c_str(), 1);
    setenv("DV_TEST_EMPTY", "", 1);
    EXPECT_EQ(resolveModelPath("${DV_TEST_MODELS}/SOIC-8.wrl", ""), (dir / "models" / "SOIC-8.step").string());
    EXPECT_EQ(resolveModelPath("$(DV_TEST_MODELS)\\SOIC-8.step", ""), (dir / "models" / "SOIC-8.step").string());
    EXPECT_EQ(resolveModelPath("${DV_TEST_EMPTY}/nothing.step", ""), "${DV_TEST_EMPTY}/nothing.step");
    EXPECT_EQ(resolveModelPath("${NO_CLOSE/x.step", ""), "${NO_CLOSE/x.step");
    EXPECT_EQ(resolveModelPath("${NOSUCHVAR_DV}/R_0603_1608Metric.wrl", ""),
              (cache / "repos" / "kicad-packages3D" / "R.3dshapes" / "R_0603_1608Metric.step").string());
    dvtest::writeFile(dir / "hint" / "lib_parts" / "chip.stp", "x");
    EXPECT_EQ(resolveModelPath("chip.wrl", (dir / "hint").string()), (dir / "hint" / "lib_parts" / "chip.stp").string());
    EXPECT_EQ(findModelFile((dir / "none.step").string()), "");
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
