// What open_project answers an MCP client about the project it opened: the
// library folder and libraries the project file names but that were refused,
// and the sheets and boards that failed to load, which are not reported open.
#include "McpTestSupport.hpp"

#include "documents/Document.hpp"
#include "documents/DocumentKinds.hpp"
#include "documents/DocumentManager.hpp"
#include "documents/DocumentNotices.hpp"
#include "documents/ProjectManager.hpp"
#include "mcp/Approval.hpp"
#include "mcp/Dispatcher.hpp"
#include "mcp/PanelHost.hpp"
#include "support/TestSupport.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <deque>
#include <future>
#include <mutex>
#include <thread>

using nlohmann::json;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// The interface thread of these tests: runs the posted tasks in order and,
// between them, does a frame's document work (finished opens become tabs,
// the next queued file starts loading).
class FramesThread {
public:
    explicit FramesThread(DocumentManager& docs) : docs_(docs), thread_([this] { loop(); }) {}
    ~FramesThread() {
        stop_ = true;
        thread_.join();
    }
    void post(std::function<void()> task) {
        std::lock_guard<std::mutex> g(m_);
        q_.push_back(std::move(task));
    }

private:
    void loop() {
        while (!stop_) {
            std::function<void()> task;
            {
                std::lock_guard<std::mutex> g(m_);
                if (!q_.empty()) {
                    task = std::move(q_.front());
                    q_.pop_front();
                }
            }
            if (task) task();
            docs_.pollBackgroundWork();
            std::this_thread::sleep_for(1ms);
        }
    }
    DocumentManager& docs_;
    std::mutex m_;
    std::deque<std::function<void()>> q_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// A design file that loads when its text starts with "<good".
class DiskDocument : public Document {
public:
    DiskDocument(const std::string& path, int type) : Document(path, false), type_(type) {}
    bool load() override {
        std::error_code ec;
        return fs::is_regular_file(path, ec) && dvtest::readFile(path).rfind("<good", 0) == 0;
    }
    bool save() override { return true; }
    int documentType() const override { return type_; }

private:
    int type_;
};

class OpenProjectAnswer : public ::testing::Test {
protected:
    OpenProjectAnswer() {
        ProjectManager::instance().clear();
        DocumentNotices::setSink([](const std::string&, int) {});
        for (int type : {DocumentKinds::kSchematic, DocumentKinds::kBoard}) {
            DocumentKinds::Makers makers;
            makers.fromPath = [type](const std::string& p) { return std::make_shared<DiskDocument>(p, type); };
            DocumentKinds::setMakers(type, std::move(makers));
        }
        services.postToUiThread = [this](std::function<void()> t) { ui.post(std::move(t)); };
        services.documents = [this] { return &docs; };
        services.setCurrentProject = [](const std::string&) {};
        services.openProjectInBackground = [this](const std::string& file) {
            ui.post([file] { ProjectManager::instance().loadProject(file); });
        };
        services.projectDocumentIndices = [](const std::string&) { return std::vector<std::uint32_t>{}; };
    }
    ~OpenProjectAnswer() override {
        ProjectManager::instance().clear();
        DocumentKinds::clearMakers();
        DocumentNotices::setSink({});
        DvMcp::Approval::instance().reset();
    }

    // open_project as a client calls it; the reply text read as JSON.
    json openProject(const std::string& path) {
        DvMcp::PanelHost host(nullptr, "test", stop, services);
        ::setenv("DRAVOLENT_MCP_AUTO_ALLOW", "1", 1);  // the person's approval is not what is tested here
        host.requestApproval("tester", "1");
        ::unsetenv("DRAVOLENT_MCP_AUTO_ALLOW");
        const DvMcp::ToolResult r = DvMcp::dispatchTool(host, "open_project", {{"path", path}}, 60000, {});
        EXPECT_FALSE(r.isError) << r.text;
        return json::parse(r.text, nullptr, false);
    }

    // Runs the step on the interface thread and waits for it.
    void onUi(const std::function<void()>& step) {
        std::promise<void> done;
        ui.post([&] {
            step();
            done.set_value();
        });
        done.get_future().wait();
    }

    std::string put(const std::string& relative, const std::string& text) {
        dvtest::writeFile(dir / relative, text);
        return (dir / relative).string();
    }

    dvtest::TempDir dir;
    DocumentManager docs;  // before the thread that polls it, so it outlives it
    FramesThread ui{docs};
    std::shared_ptr<std::atomic<bool>> stop = std::make_shared<std::atomic<bool>>(false);
    DvMcp::AppServices services;
};

} // namespace

TEST_F(OpenProjectAnswer, RefusalsAndFilesThatFailedToLoadAreNamed) {
    const std::string file =
        put("W/W.prjxml", "<?xml version=\"1.0\"?>\n<DravolentProject version=\"1.2\"><Settings>"
                          "<LibFolder>../shared_lib</LibFolder></Settings><Schematics><File>good.schxml</File>"
                          "<File>broken.schxml</File><File>gone.schxml</File></Schematics>"
                          "<PCBs><File>bad.pcbxml</File></PCBs>"
                          "<Libraries><Library path=\"../outside/parts.kicad_sym\"/></Libraries></DravolentProject>\n");
    put("W/good.schxml", "<good/>");
    const std::string broken = put("W/broken.schxml", "<bad/>");
    const std::string board = put("W/bad.pcbxml", "<bad/>");
    const std::string gone = (dir / "W" / "gone.schxml").string();

    const json answer = openProject(file);
    ASSERT_TRUE(answer.is_object());
    EXPECT_EQ(answer["ok"], true);
    EXPECT_EQ(answer["warnings"],
              json::array({"The library folder \"../shared_lib\" named in W.prjxml lies outside the project folder "
                           "and was refused; using \"W_lib\" instead (the project file keeps its setting)",
                           "Library \"../outside/parts.kicad_sym\" in W.prjxml lies outside the project folder and "
                           "was not loaded; it stays in the project file and counts as missing",
                           "broken.schxml failed to load and is not open (" + broken + ").",
                           "gone.schxml is missing and is not open (" + gone + ").",
                           "bad.pcbxml failed to load and is not open (" + board + ")."}))
        << answer.dump(2);
    EXPECT_EQ(answer["not_open"], json::array({broken, gone, board}));
    // Only what opened is listed: nothing that failed passes for open and saved.
    EXPECT_EQ(answer["project"]["schematics"], json::array({"good.schxml"}));
    EXPECT_EQ(answer["project"]["boards"], json::array());
    EXPECT_EQ(answer["project"]["unsaved"], json::array());
    std::vector<std::string> open;
    onUi([&] {
        for (const auto& doc : docs.documents) open.push_back(doc->path);
    });
    EXPECT_EQ(open, (std::vector<std::string>{(dir / "W" / "good.schxml").string()}));

    // A project with nothing to say answers without either field.
    const std::string clean = put("C/C.prjxml", "<?xml version=\"1.0\"?>\n<DravolentProject version=\"1.2\"><Settings>"
                                                "<LibFolder>lib</LibFolder></Settings><Schematics>"
                                                "<File>fine.schxml</File></Schematics></DravolentProject>\n");
    put("C/fine.schxml", "<good/>");
    const json quiet = openProject(clean);
    ASSERT_TRUE(quiet.is_object());
    EXPECT_EQ(quiet["ok"], true);
    EXPECT_FALSE(quiet.contains("warnings")) << quiet.dump(2);
    EXPECT_FALSE(quiet.contains("not_open")) << quiet.dump(2);
    EXPECT_EQ(quiet["project"]["schematics"], json::array({"fine.schxml"}));
}
