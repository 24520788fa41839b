// Finding the file of a footprint's 3-D model: KiCad path variables, paths
// relative to the footprint or the project, bare file names, ".3dshapes"
// folders, extension variants, the remembered results, and references that
// try to leave the folders searched.
#include <gtest/gtest.h>

#include "library/Kicad3dModels.hpp"
#include "library/KicadLibraryStore.hpp"
#include "library/StoreTestSupport.hpp"
#include "support/TestSupport.hpp"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace Kicad3dModels;

namespace {

TEST(ModelReference, SplitsOffALeadingPathVariable) {
    struct Case {
        const char* reference;
        const char* variable;
        const char* rest;
    } cases[] = {
        {"${KIPRJMOD}/models/x.step", "KIPRJMOD", "models/x.step"},
        {"$(KISYS3DMOD)\\Pkg.3dshapes\\a.wrl", "KISYS3DMOD", "Pkg.3dshapes/a.wrl"},
        {"${KICAD9_3DMODEL_DIR}///a.wrl", "KICAD9_3DMODEL_DIR", "a.wrl"},
        {"${A)/x", "", "${A)/x"},  // a brace closes only with a brace
        {"${NEVER/x.step", "", "${NEVER/x.step"},
        {"${}", "", "${}"},        // too short to hold a variable
        {"${}/x", "", "x"},        // an empty variable: a plain relative path
        {"/abs/x.step", "", "/abs/x.step"},
        {"models\\x.step", "", "models/x.step"},
    };
    for (const Case& c : cases) {
        const ReferenceParts parts = splitModelReference(c.reference);
        EXPECT_EQ(parts.variable, c.variable) << c.reference;
        EXPECT_EQ(parts.rest, c.rest) << c.reference;
    }
}

TEST(ModelReference, ShapeFolderPathsAndFileVariants) {
    EXPECT_EQ(shapesRelativePath("deep/Package_SO.3dshapes/SOIC-8.wrl"), "Package_SO.3dshapes/SOIC-8.wrl");
    EXPECT_EQ(shapesRelativePath("Pkg.3DSHAPES/a.wrl"), "Pkg.3DSHAPES/a.wrl");  // any case, kept as written
    EXPECT_EQ(shapesRelativePath(".3dshapes/a.wrl"), "");                      // 9 characters: too short
    EXPECT_EQ(shapesRelativePath("models/a.wrl"), "");
    EXPECT_EQ(shapesRelativePath("a.wrl"), "");

    struct Case {
        const char* candidate;
        std::vector<std::string> variants;
    } cases[] = {
        {"/m/x.wrl", {"/m/x.wrl", "/m/x.step", "/m/x.stp", "/m/x.STEP", "/m/x.STP"}},
        {"/m/x.WRL", {"/m/x.WRL", "/m/x.step", "/m/x.stp", "/m/x.STEP", "/m/x.STP"}},
        {"/m/x.step", {"/m/x.step", "/m/x.stp", "/m/x.STEP", "/m/x.STP"}},
        {"/m/x.STP", {"/m/x.STP", "/m/x.step", "/m/x.stp", "/m/x.STEP"}},
        {"/m/x.igs", {"/m/x.igs"}},
        {"/m/x", {"/m/x"}},
    };
    for (const Case& c : cases) EXPECT_EQ(fileVariants(c.candidate), c.variants) << c.candidate;
}

class ModelSearch : public ::testing::Test {
protected:
    dvtest::TempDir dir;
    dvtest::EnvVar noKicad8{"KICAD8_3DMODEL_DIR", nullptr};
    dvtest::EnvVar noKicad9{"KICAD9_3DMODEL_DIR", nullptr};
    dvtest::EnvVar noProject{"KIPRJMOD", nullptr};
    SearchContext context;

    void SetUp() override {
        context.footprintSourcePath = (dir / "libs" / "Lib.pretty" / "X.kicad_mod").string();
        dvtest::writeFile(context.footprintSourcePath, "(footprint \"X\")");
        context.projectFolders = {(dir / "project").string(), (dir / "project2").string()};
        context.libraryFolders = {(dir / "library").string()};
        context.userModelsFolder = (dir / "user3d").string();
        context.systemModelFolders = {(dir / "system3d").string()};
        context.shapeFolders = {(dir / "user3d" / "Any.3dshapes").string()};
    }
    std::string touch(const fs::path& path) {
        dvtest::writeFile(path, "model");
        return path.string();
    }
    std::string at(const fs::path& path) const { return path.string(); }
};

TEST_F(ModelSearch, ProjectVariableSearchesTheProjectThenTheFootprintFolder) {
    const std::string inProject = touch(dir / "project2" / "models" / "x.step");
    EXPECT_EQ(resolveInContext("${KIPRJMOD}/models/x.step", context).resolved, inProject);
    const std::string besideFootprint = touch(dir / "libs" / "Lib.pretty" / "models" / "y.step");
    EXPECT_EQ(resolveInContext("${KIPRJMOD}/models/y.step", context).resolved, besideFootprint);
    EXPECT_EQ(resolveInContext("${KIPROJMOD}/models/y.step", context).resolved, besideFootprint);
    // An environment value comes first.
    const std::string fromEnvironment = touch(dir / "env" / "models" / "x.step");
    const std::string envText = at(dir / "env");
    dvtest::EnvVar project("KIPRJMOD", envText.c_str());
    EXPECT_EQ(resolveInContext("${KIPRJMOD}/models/x.step", context).resolved, fromEnvironment);
}

TEST_F(ModelSearch, ModelFolderVariablesSearchTheUserAndSystemFolders) {
    const std::string step = touch(dir / "user3d" / "Package_SO.3dshapes" / "SOIC-8.step");
    const Resolution soic = resolveInContext("${KICAD8_3DMODEL_DIR}/Package_SO.3dshapes/SOIC-8.wrl", context);
    EXPECT_EQ(soic.resolved, step);
    ASSERT_EQ(soic.tried.size(), 2u);  // the .wrl first, then its .step
    EXPECT_EQ(soic.tried[0], at(dir / "user3d" / "Package_SO.3dshapes" / "SOIC-8.wrl"));

    const std::string system = touch(dir / "system3d" / "Pkg.3dshapes" / "a.wrl");
    EXPECT_EQ(resolveInContext("${KISYS3DMOD}/Pkg.3dshapes/a.wrl", context).resolved, system);
    EXPECT_EQ(resolveInContext("$(KICAD_USER_3DMODEL_DIR)/Pkg.3dshapes/a.wrl", context).resolved, system);
    // Another variable has no roots but its value; the shape-folder path still finds the file.
    const Resolution other = resolveInContext("${OTHER_VAR}/Pkg.3dshapes/a.wrl", context);
    EXPECT_EQ(other.resolved, system);
    EXPECT_EQ(other.tried.front(), at(dir / "libs" / "Lib.pretty" / "a.wrl"));

    const std::string fromEnvironment = touch(dir / "env9" / "Pkg.3dshapes" / "a.wrl");
    const std::string envText = at(dir / "env9");
    dvtest::EnvVar kicad9("KICAD9_3DMODEL_DIR", envText.c_str());
    EXPECT_EQ(resolveInContext("${KICAD9_3DMODEL_DIR}/Pkg.3dshapes/a.wrl", context).resolved, fromEnvironment);
}

TEST_F(ModelSearch, CapitalExtensionsGetEveryVariant) {
    const std::string stp = touch(dir / "project" / "x.STP");
    const Resolution r = resolveInContext("${KIPRJMOD}/x.WRL", context);
    EXPECT_EQ(r.resolved, stp);
    EXPECT_EQ(r.tried, (std::vector<std::string>{at(dir / "project" / "x.WRL"), at(dir / "project" / "x.step"),
                                                 at(dir / "project" / "x.stp"), at(dir / "project" / "x.STEP"), stp}));
}

TEST_F(ModelSearch, ABareFileNameIsSearchedInAFixedOrder) {
    const fs::path footprintFolder = dir / "libs" / "Lib.pretty";
    const Resolution r = resolveInContext("x.igs", context);
    EXPECT_EQ(r.resolved, "");
    EXPECT_EQ(r.tried, (std::vector<std::string>{at(footprintFolder / "x.igs"), at(dir / "project" / "x.igs"),
                                                 at(dir / "project2" / "x.igs"),
                                                 at(footprintFolder / "3dmodels" / "x.igs"),
                                                 at(dir / "library" / "x.igs"),
                                                 at(dir / "user3d" / "Any.3dshapes" / "x.igs")}));
    const std::string inShapes = touch(dir / "user3d" / "Any.3dshapes" / "x.igs");
    EXPECT_EQ(resolveInContext("x.igs", context).resolved, inShapes);
    const std::string inLibrary = touch(dir / "library" / "x.igs");
    EXPECT_EQ(resolveInContext("sub/x.igs", context).resolved, inLibrary);  // by its file name
}

TEST_F(ModelSearch, AShapesPathNeverUsesTheShapeFolderList) {
    touch(dir / "user3d" / "Any.3dshapes" / "y.igs");
    const Resolution r = resolveInContext("Pkg.3dshapes/y.igs", context);
    EXPECT_EQ(r.resolved, "");
    for (const std::string& tried : r.tried) EXPECT_EQ(tried.find("Any.3dshapes"), std::string::npos) << tried;
    EXPECT_EQ(r.tried.back(), at(dir / "system3d" / "Pkg.3dshapes" / "y.igs"));
}

TEST_F(ModelSearch, TheTriedListHoldsEachTextOnce) {
    context.projectFolders = {(dir / "same").string(), (dir / "same").string()};
    context.libraryFolders = {(dir / "same").string()};
    const Resolution r = resolveInContext("${KIPRJMOD}/m.step", context);
    std::vector<std::string> sorted = r.tried;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
    EXPECT_FALSE(r.tried.empty());
    EXPECT_TRUE(resolveInContext("", context).tried.empty());
}

TEST_F(ModelSearch, ReferencesThatClimbOutAreRefused) {
    touch(dir / "secret.step");
    touch(dir / "project" / "secret.step");  // would be found by its file name
    for (const char* reference : {"${KIPRJMOD}/../secret.step", "../secret.step", "..\\secret.step",
                                  "models/../../secret.step", "${KICAD9_3DMODEL_DIR}/../../secret.step", ".."}) {
        const Resolution r = resolveInContext(reference, context);
        EXPECT_EQ(r.resolved, "") << reference;
        EXPECT_TRUE(r.tried.empty()) << reference;
    }
}

TEST_F(ModelSearch, AnAbsoluteReferenceIsLookedForByItsFileNameOnly) {
    const std::string absolute = touch(dir / "anywhere" / "z.igs");
    for (const std::string& reference : {absolute, std::string("C:\\models\\z.igs"), std::string("//server/share/z.igs")}) {
        const Resolution r = resolveInContext(reference, context);
        EXPECT_EQ(r.resolved, "") << reference;
        for (const std::string& tried : r.tried) EXPECT_NE(tried, absolute) << reference;
        EXPECT_EQ(r.tried.front(), at(dir / "libs" / "Lib.pretty" / "z.igs")) << reference;
    }
    const std::string beside = touch(dir / "libs" / "Lib.pretty" / "z.igs");
    EXPECT_EQ(resolveInContext(absolute, context).resolved, beside);
}

TEST_F(ModelSearch, ResultsAreRememberedAMissForTwoSeconds) {
    int builds = 0;
    const ContextBuilder build = [&](const std::string&, const std::string&) {
        ++builds;
        return context;
    };
    const std::string footprint = context.footprintSourcePath;
    const std::string document = at(dir / "board.dvpcb");
    EXPECT_EQ(resolveWith("${KIPRJMOD}/late.step", footprint, document, build), "");
    EXPECT_EQ(resolveWith("${KIPRJMOD}/late.step", footprint, document, build), "");
    EXPECT_EQ(builds, 1);  // the miss was remembered
    const std::string late = touch(dir / "project" / "late.step");
    EXPECT_EQ(resolveWith("${KIPRJMOD}/late.step", footprint, document, build), "");  // still within 2 seconds
    EXPECT_EQ(builds, 1);

    EXPECT_EQ(resolveWith("${KIPRJMOD}/late.step", footprint, "", build), late);  // another document: its own entry
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(resolveWith("${KIPRJMOD}/late.step", footprint, "", build), late);
    EXPECT_EQ(builds, 2);  // a found file is reused while it exists
    fs::remove(late);
    EXPECT_EQ(resolveWith("${KIPRJMOD}/late.step", footprint, "", build), "");
    EXPECT_EQ(builds, 3);
}

class ModelSearchContext : public storetest::StoreTest {
protected:
    KicadLibraryStore store{quiet()};
};

TEST_F(ModelSearchContext, BuiltFromTheDocumentTheStoreAndTheDataFolder) {
    const fs::path scanned = root / "scanned";
    storetest::writeFootprint(scanned / "Mine.pretty" / "A.kicad_mod", "A");
    store.scanFolder(scanned.string());
    const fs::path imported = root / "imported";
    fs::create_directories(imported);
    store.registerImportedLibrary("Imp", imported.string(), ImportedLibraryKind::Kicad);
    fs::create_directories(data / "3dmodels" / "Pkg.3dshapes");
    fs::create_directories(data / "3dmodels" / ".3dshapes");
    fs::create_directories(data / "3dmodels" / "plain");

    {
        dvtest::EnvVar noInstalled("DRAVOLENT_USE_INSTALLED_KICAD", "0");
        const SearchContext c =
            buildSearchContext("/l/Lib.pretty/X.kicad_mod", (root / "design" / "board.dvpcb").string(), store);
        EXPECT_EQ(c.footprintSourcePath, "/l/Lib.pretty/X.kicad_mod");
        ASSERT_FALSE(c.projectFolders.empty());
        EXPECT_EQ(c.projectFolders.front(), (root / "design").string());
        ASSERT_EQ(store.importedLibraries().count("Imp"), 1u);
        EXPECT_EQ(c.libraryFolders,
                  (std::vector<std::string>{scanned.string(), store.importedLibraries().at("Imp").path}));
        EXPECT_EQ(c.userModelsFolder, (data / "3dmodels").string());
        EXPECT_TRUE(c.systemModelFolders.empty());
        EXPECT_EQ(c.shapeFolders, std::vector<std::string>{(data / "3dmodels" / "Pkg.3dshapes").string()});
    }
    dvtest::EnvVar installed("DRAVOLENT_USE_INSTALLED_KICAD", "1");
    const SearchContext c = buildSearchContext("", "", store);
    EXPECT_TRUE(c.projectFolders.empty());
    EXPECT_EQ(c.systemModelFolders,
              (std::vector<std::string>{"/usr/share/kicad/3dmodels", "/usr/share/kicad/modules/packages3d",
                                        "/Applications/KiCad/KiCad.app/Contents/SharedSupport/3dmodels"}));
}

TEST_F(ModelSearchContext, TheFootprintSourceOfANameComesFromTheStore) {
    KicadData::FootprintData footprint;
    footprint.sourcePath = "/l/Lib.pretty/R.kicad_mod";
    store.registerFootprints({{"R", footprint}});
    EXPECT_EQ(footprintSourcePath("R", store), "/l/Lib.pretty/R.kicad_mod");
    EXPECT_EQ(footprintSourcePath("Lib:R", store), "/l/Lib.pretty/R.kicad_mod");
    EXPECT_EQ(footprintSourcePath("Missing", store), "");
    EXPECT_EQ(footprintSourcePath("", store), "");
}

} // namespace
