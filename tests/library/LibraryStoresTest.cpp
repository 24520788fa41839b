// The process-wide part stores: footprints found by library name, symbols and
// library folders, the project's library folder, and the last focused view
// for cross-probing.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "documents/Document.hpp"
#include "library/CrossProbe.hpp"
#include "library/KicadLibraryStore.hpp"
#include "support/LibraryTestSupport.hpp"
#include "support/TestSupport.hpp"

namespace fs = std::filesystem;

namespace {

KicadData::FootprintData footprint(const std::string& sourcePath) {
    KicadData::FootprintData fp;
    fp.sourcePath = sourcePath;
    return fp;
}

class FootprintLibrary : public ::testing::Test {
protected:
    KicadLibraryStore lib{testStoreSetup()};
};

TEST_F(FootprintLibrary, AHandedOutFootprintOutlivesItsReplacement) {
    addTestFootprint(lib, "Lib:R", footprint("first"));
    auto first = lib.findFootprint("Lib:R");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name, "Lib:R");  // an unnamed footprint takes its key as its name

    KicadData::FootprintData named = footprint("second");
    named.name = "R_0805";
    addTestFootprint(lib, "Lib:R", named);
    EXPECT_EQ(lib.findFootprint("Lib:R")->name, "R_0805");
    EXPECT_EQ(first->sourcePath, "first");
    EXPECT_EQ(first->name, "Lib:R");
}

TEST(LibraryStore, SymbolsAreReplacedByName) {
    KicadLibraryStore store{testStoreSetup()};
    KicadData::SymbolData r;
    r.name = "R";
    r.referencePrefix = "R";
    addTestSymbol(store, r);
    auto held = store.findSymbol("R");
    ASSERT_NE(held, nullptr);
    r.referencePrefix = "RN";
    addTestSymbol(store, r);
    EXPECT_EQ(store.findSymbol("R")->referencePrefix, "RN");
    EXPECT_EQ(held->referencePrefix, "R");  // the earlier copy stays valid for whoever holds it
    store.removeSymbol("R");
    store.removeSymbol("never there");
    EXPECT_EQ(store.findSymbol("R"), nullptr);
}

TEST(LibraryStore, ProjectFolderOfUnusableProjectFiles) {
    dvtest::TempDir dir;
    dvtest::writeFile(dir / "good" / "good.prjxml", "<DravolentProject><Settings/></DravolentProject>");
    dvtest::writeFile(dir / "abs" / "abs.prjxml",
                      "<DravolentProject><Settings><LibFolder>/etc</LibFolder></Settings></DravolentProject>");
    dvtest::writeFile(dir / "broken" / "broken.prjxml", "<DravolentProject><Settings>");
    dvtest::writeFile(dir / "other" / "other.prjxml", "<DravolentAssembly/>");
    fs::create_directories(dir / "folder.prjxml");
    struct Case {
        fs::path project;
        std::vector<fs::path> folders;  // after a good project was registered first
    } cases[] = {
        {dir / "abs" / "abs.prjxml", {dir / "abs" / "abs_lib"}},  // an absolute name is refused
        {dir / "broken" / "broken.prjxml", {}},
        {dir / "other" / "other.prjxml", {}},
        {dir / "folder.prjxml", {}},
        {dir / "missing.prjxml", {}},
    };
    for (const Case& c : cases) {
        KicadLibraryStore store{testStoreSetup()};
        store.loadProjectLibraries((dir / "good" / "good.prjxml").string());
        ASSERT_EQ(store.projectLibraryFolders(), std::vector<fs::path>{dir / "good" / "good_lib"});
        store.loadProjectLibraries(c.project.string());
        EXPECT_EQ(store.projectLibraryFolders(), c.folders) << c.project;
        EXPECT_EQ(store.projectFile(), c.folders.empty() ? std::string() : c.project.string()) << c.project;
    }
}

class ProbedDocument : public Document {
public:
    ProbedDocument() : Document("probed", true) {}
    bool load() override { return false; }
    bool save() override { return false; }
    int documentType() const override { return 2; }
};

TEST(CrossProbe, TheLastFocusedViewDoesNotKeepItsDocumentOpen) {
    auto doc = std::make_shared<ProbedDocument>();
    setCrossProbeSource(2, doc);
    EXPECT_EQ(crossProbeSource(), 2);
    EXPECT_EQ(crossProbeDocument(), doc);
    std::weak_ptr<Document> watch = doc;
    doc.reset();
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(crossProbeDocument(), nullptr);
    EXPECT_EQ(crossProbeSource(), 2);  // the kind of view is still known
    setCrossProbeSource(0, nullptr);
    EXPECT_EQ(crossProbeSource(), 0);
}

} // namespace
