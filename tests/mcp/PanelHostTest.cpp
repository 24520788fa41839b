#include "mcp/PanelHost.hpp"

#include "documents/CommandJournal.hpp"
#include "documents/Document.hpp"
#include "documents/DocumentManager.hpp"
#include "documents/ProjectManager.hpp"
#include "documents/ProjectOpening.hpp"
#include "mcp/Approval.hpp"
#include "mcp/Dispatcher.hpp"
#include "mcp/SlashCommands.hpp"
#include "support/TestSupport.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <mutex>
#include <thread>

using nlohmann::json;
using namespace std::chrono_literals;
namespace fs = std::filesystem;
using DvMcp::PanelHost;

namespace {

// A stand-in for the interface thread: runs one posted task at a time.
class FakeUi {
public:
    FakeUi() : thread_([this] { loop(); }) {}
    ~FakeUi() {
        stop_ = true;
        thread_.join();
    }
    void post(std::function<void()> task) {
        std::lock_guard<std::mutex> g(m_);
        q_.push_back(std::move(task));
    }
    std::atomic<bool> frozen{false};

private:
    void loop() {
        while (!stop_) {
            std::function<void()> task;
            if (!frozen) {
                std::lock_guard<std::mutex> g(m_);
                if (!q_.empty()) {
                    task = std::move(q_.front());
                    q_.pop_front();
                }
            }
            if (task)
                task();
            else
                std::this_thread::sleep_for(1ms);
        }
    }
    std::mutex m_;
    std::deque<std::function<void()>> q_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

class TestDocument : public Document {
public:
    TestDocument(const std::string& path, int type) : Document(path, false), type_(type) {}
    bool load() override { return true; }
    bool save() override { return true; }
    int documentType() const override { return type_; }

private:
    int type_;
};

struct Fixture : ::testing::Test {
    FakeUi ui;
    DocumentManager docs;
    std::shared_ptr<std::atomic<bool>> stop = std::make_shared<std::atomic<bool>>(false);
    DvMcp::AppServices services;

    Fixture() {
        ProjectManager::instance().clear();
        services.postToUiThread = [this](std::function<void()> t) { ui.post(std::move(t)); };
        services.documents = [this] { return &docs; };
    }
    ~Fixture() override { ProjectManager::instance().clear(); }
    std::unique_ptr<PanelHost> host() { return std::make_unique<PanelHost>(nullptr, "unknown", stop, services); }
};

using McpPanelHost = Fixture;

TEST_F(McpPanelHost, RunOnUiThreadRunsWaitsAndGivesUp) {
    auto h = host();
    int value = 0;
    EXPECT_TRUE(h->runOnUiThread([&] { value = 7; }, 5000));
    EXPECT_EQ(value, 7);

    // A frozen interface: the step is given up and never runs afterwards.
    ui.frozen = true;
    auto skipped = std::make_shared<std::atomic<bool>>(false);
    EXPECT_FALSE(h->runOnUiThread([skipped] { *skipped = true; }, 200));
    ui.frozen = false;
    EXPECT_TRUE(h->runOnUiThread([] {}, 5000)) << "the queue works off the skipped step first";
    EXPECT_FALSE(skipped->load());

    // The task's exception reaches the caller.
    EXPECT_THROW(h->runOnUiThread([] { throw std::runtime_error("ui failed"); }, 5000), std::runtime_error);

    // A task that has started is waited for to its end, even when the wait
    // itself ends (here: the server stops while the task runs).
    std::atomic<bool> started{false}, release{false}, ended{false};
    std::thread helper([&] {
        while (!started) std::this_thread::sleep_for(1ms);
        *stop = true;
        std::this_thread::sleep_for(300ms);
        release = true;
    });
    EXPECT_TRUE(h->runOnUiThread(
        [&] {
            started = true;
            while (!release) std::this_thread::sleep_for(1ms);
            ended = true;
        },
        60000));
    EXPECT_TRUE(ended.load());
    helper.join();
    *stop = false;

    // The server stopping ends a long wait; the step then never runs.
    ui.frozen = true;
    auto late = std::make_shared<std::atomic<bool>>(false);
    std::thread stopper([&] {
        std::this_thread::sleep_for(150ms);
        *stop = true;
    });
    EXPECT_FALSE(h->runOnUiThread([late] { *late = true; }, 60000));
    stopper.join();
    ui.frozen = false;
    *stop = false;
    EXPECT_TRUE(h->runOnUiThread([] {}, 5000));
    EXPECT_FALSE(late->load());
}

TEST_F(McpPanelHost, ListsTheSlashCommandsOfThePlaceInFront) {
    EXPECT_EQ(DvMcp::slashCommands().size(), 41u);
    EXPECT_EQ(DvMcp::libraryWorkspaceCommands().size(), 14u);
    bool workspace = false;
    services.libraryWorkspaceInFront = [&] { return workspace; };
    auto h = host();
    const auto lines = h->listCommands();
    ASSERT_EQ(lines.size(), 35u);
    EXPECT_EQ(lines.front(), "/review \xE2\x80\x94 Review the open board: netlist, findings, what breaks");
    EXPECT_EQ(lines[1], "/report \xE2\x80\x94 Write a full design report");
    EXPECT_EQ(lines[3].rfind("/erc [fix N | accept N because \xE2\x80\xA6 | explain N | review] \xE2\x80\x94 The "
                             "electrical rules check",
                             0),
              0u);
    EXPECT_EQ(lines.back(), "/help \xE2\x80\x94 Show these commands");
    for (const auto& line : lines)
        for (const char* hidden : {"/rebuild", "/retry-", "/forget"}) EXPECT_NE(line.rfind(hidden, 0), 0u) << line;
    workspace = true;
    const auto library = h->listCommands();
    ASSERT_EQ(library.size(), 14u);
    EXPECT_EQ(library.front().rfind("/review [selected | all | PART] \xE2\x80\x94 Everything that needs no model", 0),
              0u);
}

TEST_F(McpPanelHost, MissingServicesMakeToolsUnavailableByName) {
    DvMcp::Approval::instance().reset();
    auto h = host();
    EXPECT_NE(h->unavailableReason("call_tool").find("design tools are not connected"), std::string::npos);
    EXPECT_NE(h->unavailableReason("read_design").find("staged design"), std::string::npos);
    EXPECT_NE(h->unavailableReason("is_busy").find("conversation"), std::string::npos);
    EXPECT_NE(h->unavailableReason("open_project").find("opening a project"), std::string::npos);
    EXPECT_EQ(h->unavailableReason("read_guide"), "");
    EXPECT_EQ(h->unavailableReason("list_commands"), "");

    ::setenv("DRAVOLENT_MCP_AUTO_ALLOW", "1", 1);
    h->requestApproval("tester", "1");
    ::unsetenv("DRAVOLENT_MCP_AUTO_ALLOW");
    const auto r = DvMcp::dispatchTool(*h, "read_design", json::object(), 1000, {});
    EXPECT_TRUE(r.isError);
    EXPECT_EQ(r.text.rfind("read_design cannot run here: ", 0), 0u) << r.text;
    // Only what runs with these services: not read_design itself, nor the
    // project tools that lack the documents of a project.
    EXPECT_TRUE(r.text.ends_with(" Available here: read_guide, list_commands")) << r.text;
    DvMcp::Approval::instance().reset();
}

TEST_F(McpPanelHost, DesignToolCallsRunAsTheClientsJournalAction) {
    std::vector<std::string> offered = {"set_layout_rules", "score_board"};
    std::vector<std::string> origins;
    std::deque<std::string> answers;
    int noted = 0;
    services.designToolDescriptors = [&] {
        json list = json::array({"not an object"});
        for (const auto& n : offered) list.push_back({{"name", n}, {"description", "d"}, {"parameters", json::object()}});
        return list;
    };
    services.runDesignTool = [&](const std::string& tool, const json&) {
        const CommandJournal::Origin o = CommandJournal::currentOrigin();
        origins.push_back(std::to_string(o.kind) + " " + o.label);
        if (!answers.empty()) {
            std::string a = answers.front();
            answers.pop_front();
            return a;
        }
        return tool + " answered";
    };
    services.noteLayoutRules = [&] { ++noted; };
    auto h = host();
    h->requestApproval("My Agent 2", "");
    DvMcp::Approval::instance().reset();

    EXPECT_EQ(h->callDesignTool("score_board", json::object()), "score_board answered");
    ASSERT_EQ(origins.size(), 1u);
    EXPECT_EQ(origins[0], std::to_string(CommandJournal::kAgent) + " mcp.my-agent-2");
    EXPECT_NE(CommandJournal::currentOrigin().label, "mcp.my-agent-2") << "popped after the call";

    // Not offered, and no board to bring to the front: nothing runs.
    EXPECT_EQ(h->callDesignTool("view_board", json::object()),
              "\"view_board\" is not one of the design tools this project offers. list_design_tools shows them.");
    EXPECT_EQ(origins.size(), 1u);

    answers = {"Kept 2 rule edits."};
    h->callDesignTool("set_layout_rules", json::object());
    answers = {"Nothing changed. Kept 0."};
    h->callDesignTool("set_layout_rules", json::object());
    answers = {"Rules read."};
    h->callDesignTool("set_layout_rules", json::object());
    EXPECT_EQ(noted, 1);
}

TEST_F(McpPanelHost, NoBoardAnswerBringsTheBoardForwardAndRunsAgain) {
    docs.documents.push_back(std::make_shared<TestDocument>("/p/a.schxml", 1));
    docs.documents.push_back(std::make_shared<TestDocument>("/p/a.pcbxml", 2));
    docs.activeIndex = 0;
    std::deque<std::string> answers = {"No board is open in front.", "routed"};
    services.designToolDescriptors = [] { return json::array({{{"name", "score_board"}}}); };
    services.runDesignTool = [&](const std::string&, const json&) {
        std::string a = answers.front();
        answers.pop_front();
        return a;
    };
    auto h = host();
    EXPECT_EQ(h->callDesignTool("score_board", json::object()), "routed");
    EXPECT_EQ(docs.activeIndex, 1);
    EXPECT_TRUE(docs.bringToFront);
    // With the board already in front there is nothing to bring forward.
    EXPECT_FALSE(h->showBoardTab());
}

// ---- projects ----

TEST(McpProjectPaths, ResolvingAProjectPath) {
    dvtest::TempDir dir;
    std::string error;
    EXPECT_EQ(DvMcp::resolveProjectFile("rel/a.prjxml", error), "");
    EXPECT_EQ(error, "`path` must be absolute: rel/a.prjxml");
    EXPECT_EQ(DvMcp::resolveProjectFile("C:proj\\a.prjxml", error), "");
    EXPECT_EQ(error, "`path` must be absolute: C:proj\\a.prjxml");
    dvtest::writeFile(dir / "board.kicad_pro", "{}");
    EXPECT_EQ(DvMcp::resolveProjectFile((dir / "board.kicad_pro").string(), error), "");
    EXPECT_NE(error.find(" is not a Dravolent project: a project is a .prjxml file."), std::string::npos);
    EXPECT_EQ(DvMcp::resolveProjectFile(dir.path().string(), error), "");
    EXPECT_EQ(error.rfind("No Dravolent project (.prjxml) directly in ", 0), 0u);
    dvtest::writeFile(dir / "A.PRJXML", "x");
    EXPECT_EQ(DvMcp::resolveProjectFile(dir.path().string(), error), DvMcp::normalPathText((dir / "A.PRJXML").string()));
    dvtest::writeFile(dir / "b.prjxml", "x");
    EXPECT_EQ(DvMcp::resolveProjectFile(dir.path().string(), error), "");
    EXPECT_EQ(error.rfind(dir.path().string() + " holds 2 projects; name one:\n  ", 0), 0u) << error;
    EXPECT_EQ(DvMcp::resolveProjectFile((dir / "missing").string(), error), "");
    EXPECT_EQ(error, "Nothing at " + (dir / "missing").string() + ".");
}

TEST(McpProjectPaths, FolderScanDepthHiddenFoldersAndLimits) {
    dvtest::TempDir dir;
    for (const char* p : {"top.prjxml", "a/one.prjxml", "a/b/two.PRJXML", "a/b/c/three.prjxml", ".hidden/h.prjxml",
                          "node_modules/n.prjxml", "a/notes.txt"}) {
        fs::create_directories((dir / p).parent_path());
        dvtest::writeFile(dir / p, "x");
    }
    std::string error;
    json found = DvMcp::findProjects(dir.path().string(), error);
    std::vector<std::string> names;
    for (const auto& p : found["projects"]) names.push_back(fs::path(p.get<std::string>()).filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"one.prjxml", "top.prjxml", "two.PRJXML"}));
    EXPECT_FALSE(found.contains("note"));

    dvtest::TempDir many;
    for (int i = 0; i < 55; ++i) dvtest::writeFile(many / ("p" + std::to_string(i) + ".prjxml"), "x");
    found = DvMcp::findProjects(many.path().string(), error);
    EXPECT_EQ(found["projects"].size(), 50u);
    EXPECT_EQ(found["note"], "Stopped early; name a folder nearer the project to see the rest.");

    EXPECT_TRUE(DvMcp::findProjects("relative", error).is_null());
    EXPECT_EQ(error, "`folder` must be an existing absolute folder: relative");
}

struct McpProjects : Fixture {
    dvtest::TempDir dir;
    std::vector<std::string> current;

    McpProjects() {
        services.setCurrentProject = [this](const std::string& k) { current.push_back(k); };
        services.openProjectInBackground = [this](const std::string& file) {
            // The opening job runs a frame later, through the same queue.
            ui.post([file] { ProjectManager::instance().loadProject(file); });
        };
        services.createProject = [this](const std::string& folder, const std::string& name) {
            fs::create_directories(folder);
            auto made = ProjectOpening::createNewProject(folder, name);
            if (made.created) services.openProjectInBackground(made.projectFile);
        };
        services.closeProject = [](const std::string& key) { ProjectManager::instance().closeProject(key); };
        services.projectDocumentIndices = [this](const std::string& key) {
            std::vector<std::uint32_t> out;
            const auto* p = ProjectManager::instance().findProject(key);
            for (std::uint32_t i = 0; p && i < docs.documents.size(); ++i)
                for (const auto& f : p->schematics)
                    if (f == docs.documents[i]->path) out.push_back(i);
            return out;
        };
    }
};

TEST_F(McpProjects, CreateOpenListAndClose) {
    auto h = host();
    const std::string folder = dir.path().string();
    EXPECT_EQ(h->newProject(folder, " lead")["error"],
              "`name` must be 1 to 64 letters, digits, spaces, - or _, not starting or ending with a space: \" lead\"");
    for (const std::string& bad : {std::string(), std::string(65, 'n'), std::string("a.b"), std::string("caf\xC3\xA9")})
        EXPECT_FALSE(h->newProject(folder, bad)["ok"]) << bad;
    EXPECT_EQ(h->newProject("rel", "x")["error"], "`folder` must be an existing absolute folder: rel");

    json made = h->newProject(folder, "Power Board");
    ASSERT_TRUE(made["ok"]) << made;
    const std::string file = (dir / "Power Board" / "Power Board.prjxml").string();
    EXPECT_EQ(made["project"]["path"], file);
    EXPECT_EQ(made["project"]["name"], "Power Board");
    EXPECT_TRUE(made["project"]["active"]);
    EXPECT_EQ(h->newProject(folder, "Power Board")["error"],
              (dir / "Power Board").string() + " already holds a project. open_project opens it; or choose another name.");

    json second = h->newProject(folder, "Second");
    ASSERT_TRUE(second["ok"]);
    json opened = h->openProject((dir / "Power Board").string());
    ASSERT_TRUE(opened["ok"]) << opened;
    EXPECT_TRUE(opened["already_open"]);
    EXPECT_EQ(ProjectManager::instance().activeKey, file);
    EXPECT_EQ(current.back(), file);

    json listed = h->listProjects("");
    EXPECT_EQ(listed["active"], file);
    EXPECT_EQ(listed["open"].size(), 2u);
    EXPECT_FALSE(listed.contains("found"));
    EXPECT_EQ(h->listProjects("relative")["error"], "`folder` must be an existing absolute folder: relative");
    EXPECT_EQ(h->listProjects(folder)["found"]["projects"].size(), 2u);

    // A project with an unsaved sheet is not closed.
    ProjectManager::instance().findProject(file)->schematics.push_back("/x/main.schxml");
    auto sheet = std::make_shared<TestDocument>("/x/main.schxml", 1);
    sheet->modified = true;
    docs.documents.push_back(sheet);
    EXPECT_EQ(h->closeProject("")["error"],
              "Not closed: Power Board has unsaved changes in [\"main.schxml\"]. save_design writes them; or leave the "
              "closing to the person, who can choose to discard them.");
    sheet->modified = false;
    json closed = h->closeProject("");
    ASSERT_TRUE(closed["ok"]) << closed;
    EXPECT_EQ(closed["closed"], file);
    EXPECT_FALSE(closed.contains("note"));
    json last = h->closeProject("");
    EXPECT_EQ(last["active"], "");
    EXPECT_EQ(last["note"], "No project is open now: open_project or new_project to go on.");
    EXPECT_EQ(h->closeProject("")["error"], "No project is open.");
    EXPECT_EQ(h->closeProject(file)["error"], file + " is not open; list_projects shows the open ones.");
}

TEST_F(McpProjects, AnOpeningThatFailsSaysSo) {
    dvtest::writeFile(dir / "broken.prjxml", "<not xml");
    services.openProjectInBackground = [](const std::string&) {};  // the job never loads anything
    auto h2 = std::make_unique<PanelHost>(nullptr, "x", stop, services);
    json r = h2->openProject((dir / "broken.prjxml").string());
    EXPECT_FALSE(r["ok"]);
    EXPECT_EQ(r["error"], "Dravolent could not open " + DvMcp::normalPathText((dir / "broken.prjxml").string()) +
                              " (its log says why). The project in use is still none.");
}

} // namespace
