// Reopening the previous session step by step, stopping long-lived workers
// within a bound, dropped files waiting for their widget, the rails of hidden
// panels and the views set side by side.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/DroppedFiles.hpp"
#include "app/PanelRails.hpp"
#include "app/SessionRestore.hpp"
#include "app/ShutdownWorkers.hpp"
#include "app/ViewArrangement.hpp"
#include "documents/Document.hpp"
#include "documents/TextDocument.hpp"
#include "support/TestSupport.hpp"

namespace {

struct Recorder {
    std::vector<std::string> statuses;
    std::vector<float> progress;
    std::vector<std::string> loaded, standalone, opened, notices;
    bool stop = false;
    SessionRestore::Steps steps(bool projectsLoad = true) {
        SessionRestore::Steps s;
        s.loadProject = [this, projectsLoad](const std::string& p) {
            loaded.push_back(p);
            return projectsLoad;
        };
        s.openAssembly = [](const std::string&, std::string& error) {
            error = "not an assembly";
            return false;
        };
        s.addStandaloneFile = [this](const std::string& p) { standalone.push_back(p); };
        s.openDocument = [this](const std::string& p) { opened.push_back(p); };
        s.setStatus = [this](const std::string& t) { statuses.push_back(t); };
        s.setProgress = [this](float p) { progress.push_back(p); };
        s.notify = [this](const std::string& m, int) { notices.push_back(m); };
        s.stopRequested = [this] { return stop; };
        s.pause = [](std::chrono::milliseconds) {};
        return s;
    }
};

} // namespace

TEST(SessionRestore, EmptySessionPassesThroughEveryStepToReady) {
    Recorder r;
    const SessionRestore::Result result = SessionRestore::run({}, r.steps());
    EXPECT_TRUE(result.finished);
    EXPECT_EQ(r.statuses, (std::vector<std::string>{"Restoring projects...", "Loading standalone files...",
                                                     "Opening documents...", "Ready!"}));
    EXPECT_EQ(r.progress, (std::vector<float>{0, 40, 50, 100}));
}

TEST(SessionRestore, MissingEntriesArePassedOverAndStillCount) {
    dvtest::TempDir dir;
    std::filesystem::create_directories(dir / "sub");
    for (const char* f : {"a.prjxml", "c.prjxml", "one.schxml", "two.pcbxml", "keep.schxml", "asm.asmxml"})
        dvtest::writeFile(dir / f, "x");
    SessionRestore::Lists lists;
    lists.projects = {(dir / "a.prjxml").string(), (dir / "b.prjxml").string(), (dir / "sub/../c.prjxml").string()};
    lists.assembly = (dir / "asm.asmxml").string();
    lists.standaloneFiles = {(dir / "gone.schxml").string(), (dir / "keep.schxml").string()};
    lists.documents = {(dir / "one.schxml").string(), (dir / "two.pcbxml").string()};
    Recorder r;
    const SessionRestore::Result result = SessionRestore::run(lists, r.steps());

    // Projects: 10, 20, 30 (the missing one counts); the path is normalised.
    EXPECT_EQ(r.loaded, (std::vector<std::string>{(dir / "a.prjxml").string(), (dir / "c.prjxml").string()}));
    EXPECT_EQ(result.lastLoadedProject, (dir / "c.prjxml").string());
    ASSERT_GE(r.progress.size(), 4u);
    EXPECT_FLOAT_EQ(r.progress[1], 10.0f);
    EXPECT_FLOAT_EQ(r.progress[2], 20.0f);
    EXPECT_FLOAT_EQ(r.progress[3], 30.0f);
    // The assembly that cannot be opened: one warning, and the rest goes on.
    EXPECT_EQ(r.notices, (std::vector<std::string>{"Could not reopen the assembly " + lists.assembly +
                                                   ": not an assembly"}));
    // The missing stand-alone file leaves the list.
    EXPECT_EQ(r.standalone, (std::vector<std::string>{(dir / "keep.schxml").string()}));
    EXPECT_EQ(result.standaloneFiles, r.standalone);
    // Documents: "Opening: " + name for each, 75 then 100.
    EXPECT_EQ(r.opened, lists.documents);
    const std::vector<std::string> tail(r.statuses.end() - 4, r.statuses.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"Opening documents...", "Opening: one.schxml", "Opening: two.pcbxml",
                                              "Ready!"}));
    const std::vector<float> last(r.progress.end() - 4, r.progress.end());
    EXPECT_EQ(last, (std::vector<float>{50, 75, 100, 100}));
}

TEST(SessionRestore, AStopEndsTheRestoreBeforeAnythingElseOpens) {
    dvtest::TempDir dir;
    dvtest::writeFile(dir / "a.prjxml", "x");
    dvtest::writeFile(dir / "d.schxml", "x");
    Recorder r;
    SessionRestore::Steps steps = r.steps();
    steps.loadProject = [&r](const std::string&) {
        r.stop = true;  // the program is closing meanwhile
        return true;
    };
    const auto result = SessionRestore::run({{(dir / "a.prjxml").string()}, "", {}, {(dir / "d.schxml").string()}}, steps);
    EXPECT_FALSE(result.finished);
    EXPECT_TRUE(r.opened.empty());
    EXPECT_NE(r.statuses.back(), "Ready!");
}

TEST(ShutdownWorkers, StopsInOrderAndLeavesAHungWorkerBehind) {
    std::vector<std::string> order;
    auto gate = std::make_shared<std::pair<std::mutex, std::condition_variable>>();
    auto released = std::make_shared<bool>(false);
    ShutdownWorkers::add("parts", [&order] { order.push_back("parts"); });
    ShutdownWorkers::add("hung", [gate, released] {
        std::unique_lock<std::mutex> lock(gate->first);
        gate->second.wait(lock, [&] { return *released; });
    });
    ShutdownWorkers::add("ledger", [&order] { order.push_back("ledger"); });
    const std::vector<std::string> late = ShutdownWorkers::stopAll(std::chrono::milliseconds(50));
    EXPECT_EQ(late, (std::vector<std::string>{"hung"}));
    EXPECT_EQ(order, (std::vector<std::string>{"parts", "ledger"}));
    EXPECT_TRUE(ShutdownWorkers::stopAll(std::chrono::milliseconds(50)).empty());  // the list was emptied
    {
        std::lock_guard<std::mutex> lock(gate->first);
        *released = true;
    }
    gate->second.notify_all();  // the detached stop ends on its own
    EXPECT_TRUE(ShutdownWorkers::runBounded([] {}, std::chrono::milliseconds(1000)));
    EXPECT_TRUE(ShutdownWorkers::runBounded([] { throw std::runtime_error("x"); }, std::chrono::milliseconds(1000)));
}

TEST(DroppedFiles, StaleDropsGoAndAWidgetTakesWhatLandedOnIt) {
    using Clock = DroppedFiles::Clock;
    {
        std::lock_guard<std::mutex> lock(DroppedFiles::mutex());
        DroppedFiles::queue().clear();
    }
    const auto now = Clock::now();
    DroppedFiles::push({}, 1, 1);  // no files: nothing queued
    DroppedFiles::pushAt({"/a.pdf", "/b.pdf"}, 20, 30, now - std::chrono::seconds(2));
    DroppedFiles::pushAt({"/c.pdf"}, 500, 500, now);
    {
        std::lock_guard<std::mutex> lock(DroppedFiles::mutex());
        ASSERT_EQ(DroppedFiles::queue().size(), 1u);  // the 2 s old drop went with the push
        DroppedFiles::queue().push_back({{"/edge.pdf"}, 10, 10, now - DroppedFiles::kStaleAfter});
        DroppedFiles::pruneStale(now);
        EXPECT_EQ(DroppedFiles::queue().size(), 2u);  // exactly 1.5 s old is not stale
        DroppedFiles::pruneStale(now + std::chrono::nanoseconds(1));
        EXPECT_EQ(DroppedFiles::queue().size(), 1u);
    }
    EXPECT_TRUE(DroppedFiles::takeInside(0, 0, 499, 499).empty());
    const auto taken = DroppedFiles::takeInside(400, 400, 500, 500);  // edges included
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].paths, (std::vector<std::string>{"/c.pdf"}));
    EXPECT_TRUE(DroppedFiles::takeInside(0, 0, 1e6f, 1e6f).empty());
}

TEST(PanelRails, HiddenPanelsGoToTheirSideAndRailsComeAFrameLater) {
    bool project = true, properties = false, layers = false, copilot = false, zones = false;
    const std::vector<PanelRails::Entry> side = {
        {"P", &project, "Project", "Project Structure", true, 0},
        {"R", &properties, "Properties", "Properties###Properties", false, 0},
        {"L", &layers, "Layers", "Layers###Layers_1", false, 2},
        {"A", &copilot, "AI Copilot", "AI Copilot Panel", false, 0},
    };
    const std::vector<PanelRails::Entry> bottom = {{"Z", &zones, "Zone Manager", "", false, 0}};
    // Properties last seen on the left half; the copilot never drawn.
    auto centre = [](const std::string& w) -> std::optional<float> {
        if (w == "Properties###Properties") return 200.0f;
        return std::nullopt;
    };
    PanelRails::Placement p = PanelRails::place(side, bottom, 1, centre, 800.0f);
    ASSERT_EQ(p.left.size(), 1u);
    EXPECT_EQ(p.left[0].name, "Properties");
    ASSERT_EQ(p.right.size(), 1u);  // Layers only for boards
    EXPECT_EQ(p.right[0].name, "AI Copilot");
    EXPECT_EQ(p.bottom.size(), 1u);
    p = PanelRails::place(side, bottom, 2, centre, 800.0f);
    EXPECT_EQ(p.right.size(), 2u);

    PanelRails::Rails present;
    PanelRails::Rails drawn = PanelRails::drawnRails(p, present);
    EXPECT_FALSE(drawn.left || drawn.right || drawn.bottom);  // the dock space makes room first
    EXPECT_TRUE(present.left && present.right && present.bottom);
    drawn = PanelRails::drawnRails(p, present);
    EXPECT_TRUE(drawn.left && drawn.right && drawn.bottom);
    const Dock::Rect area = PanelRails::dockArea({0, 20, 1600, 980}, present, 32);
    EXPECT_EQ(area, (Dock::Rect{32, 20, 1536, 948}));

    properties = copilot = layers = zones = true;  // everything shown again
    p = PanelRails::place(side, bottom, 2, centre, 800.0f);
    drawn = PanelRails::drawnRails(p, present);
    EXPECT_FALSE(drawn.left || drawn.right || drawn.bottom);
    EXPECT_EQ(PanelRails::dockArea({0, 20, 1600, 980}, present, 32), (Dock::Rect{0, 20, 1600, 980}));
    EXPECT_EQ(PanelRails::railWidth(26.4f), 38.0f);
}

TEST(ViewArrangement, ActiveDocumentWinsAndTheSplitFollowsWhatIsThere) {
    std::vector<std::shared_ptr<Document>> docs = {
        std::make_shared<TextDocument>("/p/sim.simxml", false, 1, true),
        std::make_shared<TextDocument>("/p/a.schxml", false, 1, false),
        std::make_shared<TextDocument>("/p/b.pcbxml", false, 2, false),
        std::make_shared<TextDocument>("/p/c.schxml", false, 1, false),
    };
    ViewArrangement::Picked p = ViewArrangement::pick(docs, 3);
    EXPECT_EQ(p.schematic, 3);
    EXPECT_EQ(p.board, 2);
    p = ViewArrangement::pick(docs, 0);  // a simulation is never picked
    EXPECT_EQ(p.schematic, 1);
    EXPECT_EQ(ViewArrangement::pick({}, -1).board, -1);

    Dock::Tree tree;
    const Dock::NodeId editor = tree.addNode(7, Dock::NodeFlags_DockSpace);
    tree.setNodeSize(editor, 1004, 600);
    const ViewArrangement::Split three = ViewArrangement::split(tree, editor, true, true);
    tree.beginFrame();
    tree.dockWindow("S", three.schematic);
    tree.dockWindow("B", three.board);
    tree.dockWindow("3D", three.view3d);
    for (const char* w : {"S", "B", "3D"}) tree.markDrawn(w);
    tree.layout(editor, Dock::Rect{0, 0, 1004, 600});
    const float gap = tree.splitterSize;
    EXPECT_NEAR(tree.nodeRect(three.view3d).w, (1004 - gap) * 0.34f, 1.0f);
    EXPECT_NEAR(tree.nodeRect(three.schematic).w, tree.nodeRect(three.board).w, 1.0f);
    EXPECT_LT(tree.nodeRect(three.schematic).x, tree.nodeRect(three.board).x);
    EXPECT_LT(tree.nodeRect(three.board).x, tree.nodeRect(three.view3d).x);

    Dock::Tree t2;
    const Dock::NodeId e2 = t2.addNode(9, Dock::NodeFlags_DockSpace);
    const ViewArrangement::Split boardOnly = ViewArrangement::split(t2, e2, false, true);
    EXPECT_EQ(boardOnly.schematic, 0u);
    EXPECT_NE(boardOnly.board, 0u);
    EXPECT_NE(boardOnly.view3d, 0u);
    const ViewArrangement::Split sheetOnly = ViewArrangement::split(t2, boardOnly.board, true, false);
    EXPECT_EQ(sheetOnly.schematic, boardOnly.board);  // nothing is split
}
