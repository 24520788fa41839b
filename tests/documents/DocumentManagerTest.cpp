// The open-documents manager: opening on a background task, tabs, untitled
// documents, closing, renames and relative paths.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "documents/DocumentKinds.hpp"
#include "documents/DocumentManager.hpp"
#include "documents/DocumentNotices.hpp"
#include "support/TestSupport.hpp"

namespace fs = std::filesystem;

namespace {

// A document kind whose file is good when it holds the text "ok".
class FakeDocument : public Document {
public:
    FakeDocument(const std::string& text, bool isUntitled, int type, bool simulation)
        : Document(text, isUntitled), type_(type), simulation_(simulation) {}
    ~FakeDocument() override
    {
        if (destroyedOn)
            *destroyedOn = std::this_thread::get_id();
    }
    bool load() override
    {
        if (path.empty() || dvtest::readFile(path) != "ok")
            return false;
        modified = false;
        untitled = false;
        displayName = documentFileName(path);
        return true;
    }
    bool save() override { return false; }
    int documentType() const override { return type_; }
    bool isSimulation() const override { return simulation_; }

    std::shared_ptr<std::thread::id> destroyedOn;

private:
    int type_;
    bool simulation_;
};

struct Notice {
    std::string text;
    int level;
};

class DocumentManagerTest : public testing::Test {
protected:
    void SetUp() override
    {
        DocumentKinds::setMakers(
            DocumentKinds::kSchematic,
            {.fromPath = [](const std::string& p) -> std::shared_ptr<Document> {
                 if (p.find("explode") != std::string::npos)
                     throw std::runtime_error("the reader crashed");
                 return std::make_shared<FakeDocument>(p, false, 1, hasSimulationExtension(p));
             },
             .untitled = [](const std::string& n) { return std::make_shared<FakeDocument>(n, true, 1, false); },
             .untitledSimulation = [](const std::string& n) { return std::make_shared<FakeDocument>(n, true, 1, true); },
             .afterOpen = [this](const std::shared_ptr<Document>& d) { afterOpen.push_back(d->path); },
             .sheetLinks = {}});
        DocumentKinds::setMakers(
            DocumentKinds::kBoard,
            {.fromPath = [](const std::string& p) { return std::make_shared<FakeDocument>(p, false, 2, false); },
             .untitled = [](const std::string& n) { return std::make_shared<FakeDocument>(n, true, 2, false); },
             .untitledSimulation = {},
             .afterOpen = {},
             .sheetLinks = {}});
        DocumentNotices::setSink([this](const std::string& m, int l) { notices.push_back({m, l}); });
    }
    void TearDown() override
    {
        DocumentNotices::setSink({});
        DocumentKinds::clearMakers();
    }

    std::string file(const std::string& name, const std::string& content = "ok")
    {
        const auto p = dir / name;
        fs::create_directories(p.parent_path());
        dvtest::writeFile(p, content);
        return p.string();
    }

    // Polls as the frame loop does until nothing waits to be opened.
    void pollUntilIdle(DocumentManager& m)
    {
        for (int i = 0; i < 4000 && (m.loading || !m.openQueue.empty()); ++i) {
            m.pollBackgroundWork();
            if (m.loading)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_FALSE(m.loading);
    }

    static std::vector<std::string> tabNames(const DocumentManager& m)
    {
        std::vector<std::string> names;
        for (const auto& d : m.documents)
            names.push_back(d->displayName);
        return names;
    }

    dvtest::TempDir dir;
    std::vector<Notice> notices;
    std::vector<std::string> afterOpen;
};

} // namespace

TEST_F(DocumentManagerTest, OpenFromFileChoosesTheKindByExtension)
{
    struct Case {
        std::string name;
        int type;  // 0: no document
        bool simulation;
        bool unsupported;
    };
    const std::vector<Case> cases = {
        {"top.schxml", 1, false, false},  {"test.SimXML", 1, true, false},
        {"run.simxml", 1, true, false},   {"main.pcbxml", 2, false, false},
        {"board.PCBXML", 0, false, true}, {"sheet.SCHXML", 0, false, true},
        {"notes.txt", 0, false, true},
    };
    for (const auto& tc : cases) {
        notices.clear();
        const std::string path = file(tc.name);
        const auto doc = DocumentManager::openFromFile(path);
        if (tc.type == 0) {
            EXPECT_FALSE(doc) << tc.name;
        } else {
            ASSERT_TRUE(doc) << tc.name;
            EXPECT_EQ(doc->documentType(), tc.type) << tc.name;
            EXPECT_EQ(doc->isSimulation(), tc.simulation) << tc.name;
            EXPECT_FALSE(doc->untitled);
            EXPECT_EQ(doc->displayName, tc.name);
        }
        if (tc.unsupported) {
            ASSERT_EQ(notices.size(), 1u) << tc.name;
            EXPECT_EQ(notices[0].text, "Unsupported file type: " + path);
            EXPECT_EQ(notices[0].level, 3);
        } else {
            EXPECT_TRUE(notices.empty()) << tc.name;
        }
    }
    // A file that does not load gives no document and no message here.
    notices.clear();
    EXPECT_FALSE(DocumentManager::openFromFile(file("broken.schxml", "garbage")));
    EXPECT_FALSE(DocumentManager::openFromFile((dir / "missing.pcbxml").string()));
    EXPECT_TRUE(notices.empty());
}

TEST_F(DocumentManagerTest, OpensQueuedFilesOneAtATimeInOrder)
{
    DocumentManager m;
    const std::string a = file("a.schxml");
    const std::string b = file("sub/b.pcbxml");
    m.queueOpen(a);
    m.queueOpen(b);
    EXPECT_EQ(m.openQueue.size(), 2u);
    EXPECT_TRUE(m.documents.empty()) << "nothing is read before the poll";

    m.pollBackgroundWork();
    EXPECT_TRUE(m.loading);
    EXPECT_EQ(m.loadingName, "a.schxml");
    EXPECT_EQ(m.openQueue.size(), 1u) << "one open task at a time";

    pollUntilIdle(m);
    EXPECT_EQ(tabNames(m), (std::vector<std::string>{"a.schxml", "b.pcbxml"}));
    EXPECT_EQ(m.activeIndex, 1);
    EXPECT_TRUE(m.bringToFront);
    EXPECT_EQ(m.loadError, "");
    EXPECT_EQ(afterOpen, (std::vector<std::string>{a})) << "the schematic kind's after-open work ran";
    EXPECT_EQ(m.activeDocument()->path, b);
    EXPECT_EQ(m.activePcb<FakeDocument>()->path, b);
    m.activeIndex = 0;
    EXPECT_FALSE(m.activePcb<FakeDocument>()) << "a schematic is not a board";
}

TEST_F(DocumentManagerTest, FailedOpensAreReported)
{
    DocumentManager m;
    m.queueOpen(file("broken.schxml", "garbage"));
    pollUntilIdle(m);
    EXPECT_EQ(m.loadError, "Failed to load file: broken.schxml");
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].text, "Failed to load file: broken.schxml");
    EXPECT_EQ(notices[0].level, 3);

    notices.clear();
    const std::string odd = file("board.PCBXML");
    m.queueOpen(odd);
    pollUntilIdle(m);
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0].text, "Unsupported file type: " + odd);
    EXPECT_EQ(notices[1].text, "Failed to load file: board.PCBXML");

    m.queueOpen(file("explode.schxml"));
    pollUntilIdle(m);
    EXPECT_EQ(m.loadError, "Error: the reader crashed");
    EXPECT_TRUE(m.documents.empty());
    EXPECT_EQ(m.activeIndex, -1);
}

TEST_F(DocumentManagerTest, AskingForAFileTwiceAddsNothing)
{
    DocumentManager m;
    const std::string a = file("one/a.schxml");
    m.queueOpen(a);
    m.queueOpen(a);
    EXPECT_EQ(m.openQueue.size(), 1u);

    m.pollBackgroundWork();  // a.schxml is being opened now
    ASSERT_TRUE(m.loading);
    m.queueOpen(a);
    m.queueOpen(file("two/a.schxml"));  // same file name, other folder
    EXPECT_TRUE(m.openQueue.empty());
    pollUntilIdle(m);
    EXPECT_EQ(m.documents.size(), 1u);
}

TEST_F(DocumentManagerTest, FindsOpenTabsByPathSpellingAndName)
{
    DocumentManager m;
    const std::string a = file("p/a.schxml");
    const std::string b = file("p/b.pcbxml");
    m.queueOpen(a);
    m.queueOpen(b);
    pollUntilIdle(m);
    m.newSchematic();  // Untitled-SCH-1, active
    ASSERT_EQ(m.activeIndex, 2);

    std::string backslashed = a;
    std::replace(backslashed.begin(), backslashed.end(), '/', '\\');
    const std::string dotted = (dir / "p" / ".." / "p" / "b.pcbxml").string();
    fs::create_symlink(dir / "p", dir / "link");
    const std::string linked = (dir / "link" / "a.schxml").string();

    const std::vector<std::pair<std::string, int>> cases = {
        {a, 0}, {backslashed, 0}, {dotted, 1}, {linked, 0},
        {"Untitled-SCH-1", 2}, {"untitled-sch-1", -1}, {"", -1}, {(dir / "p/c.schxml").string(), -1},
    };
    for (const auto& [query, want] : cases)
        EXPECT_EQ(m.indexOfPath(query), want) << query;

    m.bringToFront = false;
    m.queueOpen(backslashed);
    EXPECT_EQ(m.activeIndex, 0);
    EXPECT_TRUE(m.bringToFront);
    m.queueOpen("Untitled-SCH-1");
    EXPECT_EQ(m.activeIndex, 2);
    EXPECT_TRUE(m.openQueue.empty());
}

TEST_F(DocumentManagerTest, ClosingTabsKeepsASensibleActiveTab)
{
    struct Case {
        int tabs;
        int active;
        int close;
        int wantActive;
        bool wantFront;
    };
    const std::vector<Case> cases = {
        {3, 2, 2, 1, true},    // closing the active last tab: the new last one
        {3, 1, 1, 1, true},    // closing the active middle tab: its successor
        {3, 2, 0, 1, false},   // a tab before the active one: same document stays active
        {3, 0, 2, 0, false},   // a tab after the active one
        {1, 0, 0, -1, false},  // the only tab
        {2, 1, 5, 1, false},   // out of range: nothing
        {2, 1, -1, 1, false},
    };
    for (const auto& tc : cases) {
        DocumentManager m;
        for (int i = 0; i < tc.tabs; ++i)
            m.newSchematic();
        m.activeIndex = tc.active;
        m.bringToFront = false;
        const auto keep = m.activeDocument();
        m.closeTab(tc.close);
        const bool inRange = tc.close >= 0 && tc.close < tc.tabs;
        EXPECT_EQ(static_cast<int>(m.documents.size()), inRange ? tc.tabs - 1 : tc.tabs);
        EXPECT_EQ(m.activeIndex, tc.wantActive) << tc.tabs << "/" << tc.active << "/" << tc.close;
        EXPECT_EQ(m.bringToFront, tc.wantFront) << tc.tabs << "/" << tc.active << "/" << tc.close;
        if (tc.close != tc.active && inRange && tc.wantActive >= 0) {
            EXPECT_EQ(m.activeDocument(), keep);
        }
    }
}

TEST_F(DocumentManagerTest, ClosingReleasesTheDocumentOffTheInterfaceThread)
{
    DocumentManager m;
    const std::string a = file("a.schxml");
    dvtest::writeFile(a + ".autosave", "ok");
    m.queueOpen(a);
    pollUntilIdle(m);
    auto destroyedOn = std::make_shared<std::thread::id>();
    std::static_pointer_cast<FakeDocument>(m.documents[0])->destroyedOn = destroyedOn;
    std::weak_ptr<Document> watch = m.documents[0];
    notices.clear();

    m.closeTab(0);
    EXPECT_TRUE(m.documents.empty());
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].text, "Closed: a.schxml");
    EXPECT_EQ(notices[0].level, 0);
    EXPECT_FALSE(fs::exists(a + ".autosave")) << "closing discards the recovery copy";
    EXPECT_TRUE(fs::exists(a));
    ASSERT_EQ(m.pendingReleases.size(), 1u);

    for (int i = 0; i < 4000 && !m.pendingReleases.empty(); ++i) {
        m.pollBackgroundWork();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(m.pendingReleases.empty());
    EXPECT_TRUE(watch.expired());
    EXPECT_NE(*destroyedOn, std::thread::id());
    EXPECT_NE(*destroyedOn, std::this_thread::get_id());
}

TEST_F(DocumentManagerTest, NewDocumentsShareOneCounter)
{
    DocumentManager m;
    m.newSchematic();
    m.newPcb();
    const auto sim = m.newSimulation();
    ASSERT_TRUE(sim);
    EXPECT_EQ(tabNames(m), (std::vector<std::string>{"Untitled-SCH-1", "Untitled-PCB-2", "Untitled-SIM-3"}));
    EXPECT_EQ(m.documents[1]->documentType(), 2);
    EXPECT_TRUE(sim->isSimulation());
    EXPECT_TRUE(sim->untitled);
    EXPECT_EQ(sim->path, "");
    EXPECT_EQ(m.activeDocument(), sim);
    EXPECT_TRUE(m.bringToFront);

    // addDocument renames untitled documents and leaves bringToFront alone.
    m.bringToFront = false;
    m.addDocument(std::make_shared<FakeDocument>("whatever", true, 1, false));
    m.addDocument(std::make_shared<FakeDocument>(file("kept.schxml"), false, 1, false));
    m.addDocument(nullptr);
    EXPECT_EQ(m.documents[3]->displayName, "Untitled 4");
    EXPECT_EQ(m.documents[4]->displayName, "kept.schxml");
    EXPECT_EQ(m.documents.size(), 5u);
    EXPECT_EQ(m.activeIndex, 4);
    EXPECT_FALSE(m.bringToFront);
    EXPECT_EQ(m.untitledCounter, 5);

    // Without a registered kind nothing is made and no number is used.
    DocumentKinds::clearMakers();
    DocumentManager bare;
    bare.newSchematic();
    bare.newPcb();
    EXPECT_FALSE(bare.newSimulation());
    EXPECT_TRUE(bare.documents.empty());
    EXPECT_EQ(bare.untitledCounter, 1);
}

TEST_F(DocumentManagerTest, FollowsARenameOnDisk)
{
    DocumentManager m;
    const std::string a = file("a.schxml");
    m.queueOpen(a);
    pollUntilIdle(m);
    notices.clear();

    const std::string renamed = (dir / "renamed.schxml").string();
    fs::rename(a, renamed);
    m.renameOpenDocument(a, renamed);
    EXPECT_EQ(m.documents[0]->path, renamed);
    EXPECT_EQ(m.documents[0]->displayName, "renamed.schxml");
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].text, "File renamed on disk: renamed.schxml");
    EXPECT_EQ(notices[0].level, 2);

    m.renameOpenDocument((dir / "other.schxml").string(), (dir / "x.schxml").string());
    EXPECT_EQ(m.documents[0]->path, renamed);
    EXPECT_EQ(notices.size(), 1u);
}

TEST_F(DocumentManagerTest, RecoveryCheckSeesEveryOpenedFile)
{
    DocumentManager m;
    std::vector<std::string> checked;
    m.recoveryCheck = [&](DocumentManager& self, const std::string& p) {
        checked.push_back(p);
        self.recoveryOffers.push_back(p);
    };
    const std::string a = file("a.pcbxml");
    m.queueOpen(a);
    pollUntilIdle(m);
    EXPECT_EQ(checked, (std::vector<std::string>{a}));
    EXPECT_EQ(m.recoveryOffers.size(), 1u);
}

TEST_F(DocumentManagerTest, UnsavedChangesAndConversionTexts)
{
    DocumentManager m;
    m.newSchematic();
    m.newPcb();
    EXPECT_FALSE(m.hasUnsavedChanges());
    m.documents[1]->setModified(true);
    EXPECT_TRUE(m.hasUnsavedChanges());

    m.conversionError = "Conversion Errors:\nno footprints";
    m.conversionMessage = "PCB Created/Updated and Saved Successfully!";
    EXPECT_EQ(m.takeConversionError(), "Conversion Errors:\nno footprints");
    EXPECT_EQ(m.takeConversionError(), "");
    EXPECT_EQ(m.takeConversionSuccess(), "PCB Created/Updated and Saved Successfully!");
    EXPECT_EQ(m.conversionMessage, "");
}

TEST(RelativePath, LexicalRelativeForms)
{
    struct Case {
        std::string path;
        std::string base;
        std::string want;
    };
    const std::vector<Case> cases = {
        {"/proj/sheets/a.schxml", "/proj", "sheets/a.schxml"},
        {"/proj/a.schxml", "/proj/sub", "../a.schxml"},
        {"/other/a.schxml", "/proj", "../other/a.schxml"},
        {"/proj", "/proj", "."},
        {"/proj/", "/proj", "."},
        {"sheets/a.schxml", "/proj", ""},   // one absolute, one not
        {"/proj/a.schxml", "proj", ""},
        {"C:\\proj\\lib\\x.kicad_sym", "C:\\proj", "lib/x.kicad_sym"},
        {"D:\\proj\\a.schxml", "C:\\proj", ""},  // other drive
        {"C:\\proj\\a.schxml", "\\proj", ""},
        {"\\\\?\\C:\\proj\\deep\\a.schxml", "\\\\?\\C:\\proj", "deep/a.schxml"},
        {"a/b", "a/c", "../b"},
    };
    for (const auto& tc : cases)
        EXPECT_EQ(relativePath(tc.path, tc.base), tc.want) << tc.path << " from " << tc.base;
}
