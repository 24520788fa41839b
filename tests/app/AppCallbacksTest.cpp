// The logic behind the callbacks the GUI manager installs at start-up: ERC
// sheets and fixes, the design journal's project lookup, the engines'
// settings and the copilot's suggested actions.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <thread>

#include "AI/DesignLedger.hpp"
#include "account/UserConfig.hpp"
#include "app/AppCallbacks.hpp"
#include "documents/CommandJournal.hpp"
#include "documents/ProjectManager.hpp"
#include "library/KicadLibraryStore.hpp"
#include "support/LibraryTestSupport.hpp"
#include "schematic/SchematicDocument.hpp"
#include "simulation/SimEngines.hpp"
#include "support/TestSupport.hpp"

namespace fs = std::filesystem;
using namespace AppCallbacks;

namespace {

SchERC::Item itemKeyed(const std::string& key) {
    SchERC::Item item;
    item.key = key;
    return item;
}

std::shared_ptr<const SchERC::Report> reportOf(std::vector<std::string> paths, std::vector<std::string> names) {
    auto r = std::make_shared<SchERC::Report>();
    r->sheetPaths = std::move(paths);
    r->sheetNames = std::move(names);
    return r;
}

// Private loading through the real loader, counting the loads.
struct Loads {
    int count = 0;
    SheetAccess access(std::vector<std::shared_ptr<Document>> open = {}) {
        SheetAccess a;
        a.openDocuments = [open] { return open; };
        a.loadSheet = [this](const std::string& path) {
            ++count;
            return loadSheetPrivately(path);
        };
        return a;
    }
};

std::string divider() { return dvtest::fixture("schematic/divider.schxml").string(); }

} // namespace

TEST(ErcSheetResolver, OpenModeAsksTheDocumentManagerAndChecksTheIndex) {
    auto report = reportOf({"/p/a.schxml", ""}, {"a.schxml", "Untitled-SCH-2"});
    auto open = std::make_shared<SchematicDocument>("/p/a.schxml");
    std::vector<std::pair<std::string, std::string>> asked;
    SheetAccess access;
    access.openSheet = [&](const std::string& path, const std::string& name) -> std::shared_ptr<Document> {
        asked.emplace_back(path, name);
        return path == "/p/a.schxml" ? open : nullptr;
    };
    PrivateSheetCache cache;
    auto resolve = makeSheetResolver(report, SheetMode::OpenForEditing, access, cache);
    EXPECT_EQ(resolve(0), open);
    EXPECT_EQ(resolve(1), nullptr);
    EXPECT_EQ(resolve(-1), nullptr);
    EXPECT_EQ(resolve(2), nullptr);
    EXPECT_EQ(asked, (std::vector<std::pair<std::string, std::string>>{{"/p/a.schxml", "a.schxml"},
                                                                         {"", "Untitled-SCH-2"}}));
    EXPECT_EQ(cache.size(), 0u);  // editing never fills the private cache
}

TEST(ErcSheetResolver, PrivateModePrefersOpenSheetsAndMatchesUnsavedOnesByName) {
    auto openSheet = std::make_shared<SchematicDocument>("/p/a.schxml");
    auto simulation = std::make_shared<SchematicDocument>("/p/b.schxml");
    simulation->simulationMode = true;
    auto unsaved = std::make_shared<SchematicDocument>("Untitled-SCH-3", SchematicDocument::Untitled{});
    Loads loads;
    PrivateSheetCache cache;
    auto report = reportOf({"/p/a.schxml", "/p/b.schxml", "", ""}, {"a", "b", "Untitled-SCH-3", "Untitled-SCH-9"});
    auto resolve =
        makeSheetResolver(report, SheetMode::PrivateLoading, loads.access({simulation, openSheet, unsaved}), cache);

    EXPECT_EQ(resolve(0), openSheet);
    EXPECT_EQ(resolve(2), unsaved);
    EXPECT_EQ(resolve(3), nullptr);   // empty path, no open match: none, nothing loaded
    EXPECT_EQ(resolve(1), nullptr);   // a simulation is never a sheet; the file is missing
    EXPECT_EQ(loads.count, 1);
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(cache.entry("/p/b.schxml"), nullptr);  // a failed load leaves the entry empty
}

TEST(ErcSheetResolver, PrivateLoadsAreCachedPerReportAndDroppedForANewOne) {
    Loads loads;
    PrivateSheetCache cache;
    auto first = reportOf({divider()}, {"divider.schxml"});
    auto resolveFirst = makeSheetResolver(first, SheetMode::PrivateLoading, loads.access(), cache);
    const auto a = resolveFirst(0);
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(a->sheet.components.empty());
    EXPECT_EQ(resolveFirst(0), a);
    // A second resolver of the same report reuses the cache too.
    EXPECT_EQ(makeSheetResolver(first, SheetMode::PrivateLoading, loads.access(), cache)(0), a);
    EXPECT_EQ(loads.count, 1);

    auto second = reportOf({divider()}, {"divider.schxml"});
    const auto b = makeSheetResolver(second, SheetMode::PrivateLoading, loads.access(), cache)(0);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(b, a);
    EXPECT_EQ(loads.count, 2);
    EXPECT_EQ(cache.size(), 1u);
}

TEST(ErcSheetResolver, AReportFreedAndReplacedAtTheSameAddressStillCountsAsNew) {
    Loads loads;
    PrivateSheetCache cache;
    std::shared_ptr<const SchERC::Report> report = reportOf({divider()}, {"d"});
    makeSheetResolver(report, SheetMode::PrivateLoading, loads.access(), cache)(0);
    report.reset();
    report = reportOf({divider()}, {"d"});
    makeSheetResolver(report, SheetMode::PrivateLoading, loads.access(), cache)(0);
    EXPECT_EQ(loads.count, 2);
}

namespace {

struct FakeApply {
    std::vector<SchERC::FixResult> results;
    std::optional<CommandJournal::Origin> origin;
    int calls = 0;
    ApplyFixesFn fn() {
        return [this](const std::vector<SchERC::Item>&, const SchERC::Report&, const SchERC::SheetResolver&,
                      const CommandJournal::Origin& o) {
            ++calls;
            origin = o;
            return results;
        };
    }
};

} // namespace

TEST(ErcFixes, FixedItemsAreRememberedWithWhoApprovedThem) {
    struct Case {
        bool approved;
        std::int32_t originKind;
        const char* who;
    };
    for (const Case c : {Case{false, CommandJournal::kTool, "by hand"},
                         Case{true, CommandJournal::kAgent, "proposed by Velkano, approved"}}) {
        SCOPED_TRACE(c.who);
        FakeApply apply;
        apply.results = {{true, "k1", "joined the wire"}, {false, "k2", "no fix"}, {true, "k3", "added a label"}};
        std::vector<std::pair<std::string, std::string>> remembered;
        const SchERC::FixOutcome out = applyErcFixes(
            {itemKeyed("k1"), itemKeyed("k2"), itemKeyed("k3")}, c.approved, reportOf({}, {}), nullptr, apply.fn(),
            [&](const std::string& s, const std::string& t) { remembered.emplace_back(s, t); });
        ASSERT_TRUE(apply.origin);
        EXPECT_EQ(apply.origin->kind, c.originKind);
        EXPECT_EQ(apply.origin->label, "erc.fix");
        const std::string who = c.who;
        EXPECT_EQ(remembered, (std::vector<std::pair<std::string, std::string>>{
                                  {"erc:k1", "ERC fix applied (" + who + "): joined the wire"},
                                  {"erc:k3", "ERC fix applied (" + who + "): added a label"}}));
        EXPECT_EQ(out.fixed, (std::vector<std::pair<std::string, std::string>>{{"k1", "joined the wire"},
                                                                                {"k3", "added a label"}}));
        EXPECT_EQ(out.unfixed, (std::vector<std::pair<std::string, std::string>>{{"k2", "no fix"}}));
    }
}

TEST(ErcFixes, BeforeAnyRunNothingIsAppliedAndPreviewsAreEmpty) {
    FakeApply apply;
    int remembered = 0;
    const auto out = applyErcFixes({itemKeyed("k1")}, true, nullptr, nullptr, apply.fn(),
                                   [&](const std::string&, const std::string&) { ++remembered; });
    EXPECT_TRUE(out.fixed.empty());
    EXPECT_TRUE(out.unfixed.empty());
    EXPECT_EQ(apply.calls, 0);
    EXPECT_EQ(remembered, 0);

    int previews = 0;
    const auto list = previewErcFixes({itemKeyed("a"), itemKeyed("b")}, nullptr, nullptr,
                                      [&](const SchERC::Item&, const SchERC::Report&, const SchERC::SheetResolver&) {
                                          ++previews;
                                          return SchERC::FixPreview{true, "x", ""};
                                      });
    EXPECT_EQ(list, (std::vector<std::pair<bool, std::string>>{{false, ""}, {false, ""}}));
    EXPECT_EQ(previews, 0);
}

TEST(ErcFixes, PreviewGivesWhatWouldBeDoneOrWhyNot) {
    const auto list = previewErcFixes(
        {itemKeyed("yes"), itemKeyed("no")}, reportOf({}, {}), nullptr,
        [](const SchERC::Item& item, const SchERC::Report&, const SchERC::SheetResolver&) {
            return item.key == "yes" ? SchERC::FixPreview{true, "adds a no-connect flag", "ignored"}
                                     : SchERC::FixPreview{false, "ignored", "the pin is driven twice"};
        });
    EXPECT_EQ(list, (std::vector<std::pair<bool, std::string>>{{true, "adds a no-connect flag"},
                                                                {false, "the pin is driven twice"}}));
}

TEST(ErcFixes, TheCheckOfThisBuildLeavesEveryItemUnfixedWithAReason) {
    Loads loads;
    PrivateSheetCache cache;
    auto report = reportOf({divider(), "/missing/x.schxml"}, {"divider", "x"});
    auto resolve = makeSheetResolver(report, SheetMode::PrivateLoading, loads.access(), cache);
    const auto out = applyErcFixes({{.key = "a", .ruleId = "pin_not_driven", .sheet = 0},
                                    {.key = "b", .ruleId = "pin_not_driven", .sheet = 1},
                                    {.key = "c", .sheet = 7}}, false,
                                   report, resolve, SchERC::applyFixes, nullptr);
    EXPECT_TRUE(out.fixed.empty());
    ASSERT_EQ(out.unfixed.size(), 3u);
    EXPECT_NE(out.unfixed[0].second.find("No automatic fix"), std::string::npos);
    EXPECT_NE(out.unfixed[1].second.find("could not be opened"), std::string::npos);
    EXPECT_NE(out.unfixed[2].second.find("names no sheet"), std::string::npos);
}

TEST(JournalResolver, AttributesOnTheInterfaceThreadAndWarnsOnceOffIt) {
    std::atomic<bool> warned{false};
    std::vector<std::string> warnings;
    std::vector<std::string> lookedUp;
    auto resolve = makeJournalResolver(
        std::this_thread::get_id(),
        [&](const std::string& path) {
            lookedUp.push_back(path);
            return std::string("/p/board.prjxml");
        },
        [&](const std::string& text) { warnings.push_back(text); }, warned);

    EXPECT_EQ(resolve("/p/a.schxml"), "/p/board.prjxml");
    EXPECT_EQ(resolve(""), "");
    std::string offThread[2];
    std::thread([&] { offThread[0] = resolve("/p/sheets/a.schxml"); }).join();
    std::thread([&] { offThread[1] = resolve("/p/b.pcbxml"); }).join();
    EXPECT_EQ(offThread[0], "");
    EXPECT_EQ(offThread[1], "");
    EXPECT_EQ(lookedUp, (std::vector<std::string>{"/p/a.schxml"}));
    EXPECT_EQ(warnings, (std::vector<std::string>{
                            "Design journal: an edit to a.schxml was made off the UI thread; it is not recorded."}));
}

TEST(JournalResolver, TheLedgerRecordsOnlyEditsWithAProject) {
    dvtest::TempDir dir;
    dvtest::writeFile(dir / "p.prjxml",
                      "<DravolentProject version=\"1.2\"><Schematics><File>a.schxml</File></Schematics><PCBs/>"
                      "</DravolentProject>");
    ProjectManager& pm = ProjectManager::instance();
    pm.clear();
    ASSERT_TRUE(pm.loadProject((dir / "p.prjxml").string()));
    const std::string key = (dir / "p.prjxml").string();

    std::atomic<bool> warned{false};
    std::vector<std::string> warnings;
    AIDesignLedger::Ledger ledger;
    ledger.attachJournal(makeJournalResolver(
        std::this_thread::get_id(), [&pm](const std::string& p) { return pm.projectOfFile(p); },
        [&](const std::string& t) { warnings.push_back(t); }, warned));
    ledger.attachJournal(makeJournalResolver(
        std::this_thread::get_id(), [&pm](const std::string& p) { return pm.projectOfFile(p); },
        [&](const std::string& t) { warnings.push_back(t); }, warned));  // replaces, never doubles

    CommandJournal::Event event;
    event.command = "AddWireCommand";
    event.document = (dir / "a.schxml").string();
    event.origin = CommandJournal::toolOrigin("erc.fix");
    CommandJournal::publish(event);
    std::thread([&] { CommandJournal::publish(event); }).join();
    CommandJournal::Event other = event;
    other.document = (dir / "elsewhere.schxml").string();
    CommandJournal::publish(other);

    const auto entries = ledger.entries(key);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].command, "AddWireCommand");
    EXPECT_EQ(entries[0].origin, "tool");
    EXPECT_EQ(entries[0].label, "erc.fix");
    EXPECT_EQ(warnings.size(), 1u);
    ledger.stopWriter();
    CommandJournal::publish(event);
    EXPECT_EQ(ledger.entries(key).size(), 1u);
    pm.clear();
}

TEST(ActiveProject, LibraryStoreTakesTheNewProjectsFolderAndDropsTheOld) {
    dvtest::TempDir dir;
    fs::create_directories(dir / "a" / "lib_a");
    dvtest::writeFile(dir / "a" / "a.prjxml", "<DravolentProject version=\"1.2\"><Settings/></DravolentProject>");
    dvtest::writeFile(dir / "b" / "b.prjxml",
                      "<DravolentProject><Settings><LibFolder>parts/own</LibFolder></Settings></DravolentProject>");
    dvtest::writeFile(dir / "c" / "c.prjxml",
                      "<DravolentProject><Settings><LibFolder>../../etc</LibFolder></Settings></DravolentProject>");
    KicadLibraryStore store{testStoreSetup()};
    store.loadProjectLibraries((dir / "a" / "a.prjxml").string());
    EXPECT_EQ(store.projectLibraryFolders(), (std::vector<fs::path>{dir / "a" / "lib_a"}));
    store.loadProjectLibraries((dir / "b" / "b.prjxml").string());
    EXPECT_EQ(store.projectLibraryFolders(), (std::vector<fs::path>{dir / "b" / "parts" / "own"}));
    store.loadProjectLibraries((dir / "c" / "c.prjxml").string());  // reaching outside: the default name
    EXPECT_EQ(store.projectLibraryFolders(), (std::vector<fs::path>{dir / "c" / "c_lib"}));
    store.loadProjectLibraries("");
    EXPECT_TRUE(store.projectLibraryFolders().empty());
    EXPECT_EQ(store.projectFile(), "");
}

TEST(EngineSettings, EveryChangeWritesAllFourKeys) {
    dvtest::TempDir dir;
    const char* old = std::getenv("XDG_DATA_HOME");
    const std::string saved = old ? old : "";
    ::setenv("XDG_DATA_HOME", dir.path().c_str(), 1);

    SimEngines::setOnSettingsChanged(nullptr);
    SimEngines::setEnginePath(SimEngines::NgspiceCli, "/opt/ngspice/bin/ngspice");
    SimEngines::setEnginePath(SimEngines::LTspice, "/opt/lt/ltspice");
    SimEngines::selectEngine(SimEngines::NgspiceShared);

    UserConfig config;
    int saves = 0;
    SimEngines::setOnSettingsChanged([&] {
        ++saves;
        persistEngineSettings(config);
    });
    SimEngines::setEnginePath(SimEngines::Xyce, "/opt/xyce/Xyce");
    SimEngines::setEnginePath(SimEngines::Xyce, "/opt/xyce/Xyce");  // unchanged: nothing written
    EXPECT_EQ(saves, 1);
    {
        UserConfig reread;
        reread.loadFrom(UserConfig::configPath());
        EXPECT_EQ(reread.simEngineNgspiceCliPath, "/opt/ngspice/bin/ngspice");
        EXPECT_EQ(reread.simEngineXycePath, "/opt/xyce/Xyce");
        EXPECT_EQ(reread.simEngineLTspicePath, "/opt/lt/ltspice");
        EXPECT_EQ(reread.simSelectedEngine, 0);
    }
    SimEngines::selectEngine(SimEngines::LTspice);
    EXPECT_EQ(saves, 2);
    {
        UserConfig reread;
        reread.loadFrom(UserConfig::configPath());
        EXPECT_EQ(reread.simSelectedEngine, 3);
        EXPECT_EQ(reread.simEngineXycePath, "/opt/xyce/Xyce");
    }

    SimEngines::setOnSettingsChanged(nullptr);
    for (int id = 1; id <= 3; ++id) SimEngines::setEnginePath(id, "");
    SimEngines::selectEngine(0);
    if (old) ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");
}

TEST(CopilotCallbacks, OnlyTheExactUpdateActionQueuesOneJob) {
    for (const char* name : {"update_schematic_to_pcb", "UPDATE_SCHEMATIC_TO_PCB", "", "update_pcb", "update_schematic_to_pcb "}) {
        SCOPED_TRACE(name);
        std::vector<std::string> titles;
        int ran = 0;
        const bool queued = runSuggestedAction(
            name,
            [&](const std::string& title, const std::function<void()>& job) {
                titles.push_back(title);
                job();
            },
            [&] { ++ran; });
        const bool expected = std::string(name) == "update_schematic_to_pcb";
        EXPECT_EQ(queued, expected);
        EXPECT_EQ(titles, expected ? std::vector<std::string>{"Updating PCB from schematic..."}
                                   : std::vector<std::string>{});
        EXPECT_EQ(ran, expected ? 1 : 0);
    }
}

TEST(CopilotCallbacks, GraphProjectFallsBackToTheFirstOpenProject) {
    EXPECT_EQ(graphProject("/p/open.prjxml", {"/p/first.prjxml"}), "/p/open.prjxml");
    EXPECT_EQ(graphProject("", {"/p/first.prjxml", "/p/second.prjxml"}), "/p/first.prjxml");
    EXPECT_EQ(graphProject("", {}), "");
}
