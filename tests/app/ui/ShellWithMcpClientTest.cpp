// An outside AI client reaching the program over MCP, in real frames under
// Xvfb and through the program's own MCP server on a socket: the approval
// question appears as a modal naming the client and its version; Allow and
// Deny clicked with the mouse decide what the client's next calls get; the
// question waits for a dialog already open and goes with the client. In the
// whole shell the frame pass draws it over every window, and a calculator
// asked about a layer of the open example board reads that board.
#include <gtest/gtest.h>

#include <GLFW/glfw3.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <nlohmann/json.hpp>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/ui/AppEntry.hpp"
#include "app/ui/CommandLine.hpp"
#include "app/ui/GUIManager.hpp"
#include "app/ui/McpApprovalDialog.hpp"
#include "core/Notifications.hpp"
#include "documents/Document.hpp"
#include "documents/DocumentManager.hpp"
#include "documents/ProjectManager.hpp"
#include "mcp/Approval.hpp"
#include "mcp/McpListener.hpp"
#include "pcb/PcbDocument.hpp"
#include "platform/LocalSocket.hpp"
#include "support/GuiTestSupport.hpp"
#include "support/TestSupport.hpp"

using nlohmann::json;
using namespace std::chrono_literals;
namespace fs = std::filesystem;
using DvMcp::Approval;
using DvMcp::ApprovalState;

namespace {

// One client on the server's socket: a JSON-RPC request line out, its reply
// line back.
class Client {
public:
    explicit Client(const std::string& socketPath) {
        platform::ConnectResult c = platform::connectLocal(socketPath);
        error_ = c.message;
        stream_ = std::move(c.stream);
    }
    bool connected() const { return stream_.isOpen(); }
    const std::string& error() const { return error_; }

    json ask(const std::string& method, const json& params) {
        const json request = {{"jsonrpc", "2.0"}, {"id", ++id_}, {"method", method}, {"params", params}};
        if (!stream_.writeLine(request.dump())) return nullptr;
        std::string line;
        if (stream_.readLine(line, 1 << 24, 120s) != platform::LineStatus::Line) return nullptr;
        return json::parse(line, nullptr, false);
    }
    json initialize(const std::string& name, const std::string& version) {
        return ask("initialize",
                   {{"protocolVersion", "2025-06-18"}, {"clientInfo", {{"name", name}, {"version", version}}}});
    }
    json callTool(const std::string& name, const json& arguments = json::object()) {
        return ask("tools/call", {{"name", name}, {"arguments", arguments}});
    }
    void leave() { stream_.close(); }

private:
    platform::LocalStream stream_;
    std::string error_;
    int id_ = 0;
};

// The text of a tools/call result and its error flag ("" and true for no result).
std::string resultText(const json& reply) {
    if (!reply.is_object() || !reply.contains("result")) return "";
    return reply["result"]["content"][0].value("text", "");
}
bool resultIsError(const json& reply) {
    return !reply.is_object() || !reply.contains("result") || reply["result"].value("isError", true);
}

// The program's MCP server, whose connections get the application host, on
// a socket of its own.
class ProgramServer {
public:
    ProgramServer() : server_(DvMcp::createListener(&GUIManager::instance().copilotPanel())) {
        server_->setSocketPath((dir_ / "mcp.sock").string());
        started_ = DvMcp::startListener(server_, error_);
    }
    ~ProgramServer() {
        DvMcp::destroyListener(server_);  // ends the connection, and with it the consent
        Approval::instance().reset();
    }
    bool started() const { return started_; }
    const std::string& error() const { return error_; }
    std::string path() const { return (dir_ / "mcp.sock").string(); }

private:
    dvtest::TempDir dir_;
    DvMcp::Listener* server_;
    bool started_ = false;
    std::string error_;
};

// Runs `work` on a thread of its own (the client waits for the interface
// thread there) while `frame` draws frames, at most 4000 of them.
template <class Work>
auto whileDrawing(const std::function<void()>& frame, Work work) {
    auto result = std::async(std::launch::async, std::move(work));
    for (int i = 0; i < 4000 && result.wait_for(2ms) != std::future_status::ready; ++i) frame();
    return result.get();
}

// Frames until the condition holds, at most `limit`; whether it did.
bool framesUntil(const std::function<void()>& frame, const std::function<bool()>& condition, int limit = 400) {
    for (int i = 0; i < limit; ++i) {
        if (condition()) return true;
        frame();
        std::this_thread::sleep_for(1ms);
    }
    return condition();
}

ImGuiWindow* approvalWindow() {
    ImGuiWindow* w = ImGui::FindWindowByName(kMcpApprovalPopup);
    return w && w->Active ? w : nullptr;
}

// ---- the dialog in a test window ----

class ApprovalDialog : public ::testing::Test {
protected:
    void SetUp() override {
        ::unsetenv("DRAVOLENT_MCP_AUTO_ALLOW");  // the person answers, not the environment
        Approval::instance().reset();
        if (!dvtest::haveDisplay()) GTEST_SKIP() << "no display: run under xvfb-run";
        win_ = std::make_unique<dvtest::GuiTestWindow>(1200, 800);
        if (!win_->ok()) GTEST_SKIP() << win_->error();
        server_ = std::make_unique<ProgramServer>();
        ASSERT_TRUE(server_->started()) << server_->error();
    }
    void TearDown() override {
        server_.reset();
        win_.reset();
    }

    // One frame as the shell draws it: a posted task first, then the
    // question and (when set) another dialog after it. The text the frame
    // drew is kept.
    void frame() {
        GUIManager::instance().runOnePostedTask();
        // Dear ImGui ends a log with the window it was drawn in, so the
        // frame's text goes to a file that outlives that end.
        const fs::path log = logDir_ / "frame.txt";
        fs::remove(log);
        win_->beginFrame();
        ImGui::LogToFile(-1, log.c_str());
        drawMcpApprovalDialog();
        if (otherDialog_) otherDialog_();
        ImGui::LogFinish();
        win_->endFrame();
        drawnText_ = fs::exists(log) ? dvtest::readFile(log) : std::string();
    }
    std::function<void()> frames() {
        return [this] { frame(); };
    }

    // A press of the left button on the dialog's Allow (0) or Deny (1).
    void click(int button) {
        ImGuiWindow* w = approvalWindow();
        ASSERT_NE(w, nullptr);
        const ImGuiStyle& style = ImGui::GetStyle();
        const float y = w->Pos.y + w->Size.y - style.WindowPadding.y - ImGui::GetFrameHeight() * 0.5f;
        const float x = w->Pos.x + style.WindowPadding.x + kMcpApprovalButtonWidth * 0.5f +
                        button * (kMcpApprovalButtonWidth + style.ItemSpacing.x);
        win_->setMouse(x, y, false);
        frame();
        win_->setMouse(x, y, true);
        frame();
        win_->setMouse(x, y, false);
        frame();
        win_->clearMouse();
        frame();
    }

    // A pixel inside the dialog's left padding, half way down, in the
    // frame drawn last or in a picture read back earlier (top row first).
    static std::array<int, 2> paddingPoint(const ImVec2& pos, const ImVec2& size) {
        return {static_cast<int>(pos.x + 4), static_cast<int>(pos.y + size.y * 0.5f)};
    }
    std::array<uint8_t, 4> pixelAt(const std::array<int, 2>& p) const { return win_->pixel(p[0], p[1]); }
    std::array<uint8_t, 4> pixelAt(const std::array<int, 2>& p, const std::vector<uint8_t>& picture) const {
        const std::size_t i = (static_cast<std::size_t>(p[1]) * win_->width() + p[0]) * 4;
        return {picture[i], picture[i + 1], picture[i + 2], picture[i + 3]};
    }

    // A client that has said who it is, and the question it raised on screen.
    std::unique_ptr<Client> connectAndAsk(const std::string& name, const std::string& version) {
        auto client = std::make_unique<Client>(server_->path());
        EXPECT_TRUE(client->connected()) << client->error();
        EXPECT_TRUE(client->initialize(name, version).contains("result"));
        EXPECT_EQ(Approval::instance().state(), ApprovalState::Waiting);
        EXPECT_TRUE(framesUntil(frames(), [] { return approvalWindow() != nullptr; }));
        frame();  // sized and drawn
        return client;
    }

    std::unique_ptr<dvtest::GuiTestWindow> win_;
    std::unique_ptr<ProgramServer> server_;
    std::function<void()> otherDialog_;
    dvtest::TempDir logDir_;
    std::string drawnText_;
};

TEST_F(ApprovalDialog, AllowClickedLetsTheClientWork) {
    frame();
    EXPECT_EQ(approvalWindow(), nullptr) << "no client, no question";
    const std::vector<uint8_t> empty = win_->readPixels();

    auto client = connectAndAsk("Claude Desktop", "0.9.2");
    // Before the person answers, the client is held.
    const json held = client->callTool("read_guide");
    EXPECT_TRUE(resultIsError(held));
    EXPECT_EQ(resultText(held), DvMcp::kApprovalWaitingText);

    ImGuiWindow* w = approvalWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(ImGui::GetTopMostPopupModal(), w) << "a modal: nothing else takes input meanwhile";
    // The client as it named itself at initialize (its label) and its version.
    EXPECT_NE(drawnText_.find("\nclaude-desktop version 0.9.2\n"), std::string::npos) << drawnText_;
    EXPECT_NE(drawnText_.find("[ Allow ] [ Deny ]"), std::string::npos) << drawnText_;
    const std::array<int, 2> padding = paddingPoint(w->Pos, w->Size);
    EXPECT_NE(pixelAt(padding), pixelAt(padding, empty)) << "the dialog is on screen";
    if (const char* dir = std::getenv("DV_SCREENSHOT_DIR")) win_->savePng(std::string(dir) + "/mcp-approval.png");

    click(0);
    EXPECT_EQ(Approval::instance().state(), ApprovalState::Allowed);
    frame();
    EXPECT_EQ(approvalWindow(), nullptr);
    EXPECT_EQ(pixelAt(padding), pixelAt(padding, empty)) << "the dialog has gone from the screen";

    // The client's calls now run: one answered at once, one that needs the
    // interface thread (which the frames work off).
    const json guide = client->callTool("read_guide");
    EXPECT_FALSE(resultIsError(guide)) << guide.dump();
    EXPECT_EQ(resultText(guide).rfind("Guides (read_guide with `topic`):", 0), 0u) << resultText(guide);
    const json commands = whileDrawing(frames(), [&] { return client->callTool("list_commands"); });
    EXPECT_FALSE(resultIsError(commands)) << commands.dump();
    EXPECT_EQ(resultText(commands).rfind("/review \xE2\x80\x94 ", 0), 0u) << resultText(commands);
}

TEST_F(ApprovalDialog, DenyClickedRefusesTheClientWithTheDeclinedText) {
    auto client = connectAndAsk("Some Agent", "");
    EXPECT_NE(drawnText_.find("\nsome-agent (no version given)\n"), std::string::npos) << drawnText_;

    click(1);
    EXPECT_EQ(Approval::instance().state(), ApprovalState::Declined);
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(approvalWindow(), nullptr) << "answered: the question does not come back";

    for (const char* tool : {"read_guide", "list_projects"}) {
        const json refused = client->callTool(tool);
        EXPECT_TRUE(resultIsError(refused)) << tool;
        EXPECT_EQ(resultText(refused), DvMcp::kApprovalDeclinedText) << tool;
    }
}

TEST_F(ApprovalDialog, TheQuestionWaitsForAnOpenDialogAndGoesWithTheClient) {
    // Another dialog is open when the client comes: it keeps the screen (and
    // what the person typed there); the question follows when it closes.
    bool otherOpen = true;
    otherDialog_ = [&] {
        if (otherOpen && !ImGui::IsPopupOpen("Other dialog")) ImGui::OpenPopup("Other dialog");
        if (ImGui::BeginPopupModal("Other dialog", nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
            ImGui::TextUnformatted("half-filled form");
            if (!otherOpen) ImGui::CloseCurrentPopup();
            ImGui::EndPopup();
        }
    };
    frame();
    frame();
    Client client(server_->path());
    ASSERT_TRUE(client.connected()) << client.error();
    ASSERT_TRUE(client.initialize("late agent", "2").contains("result"));
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(approvalWindow(), nullptr);
    const ImGuiWindow* other = ImGui::FindWindowByName("Other dialog");
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(other->Active) << "the open dialog was not closed for the question";
    EXPECT_NE(drawnText_.find("half-filled form"), std::string::npos);

    otherOpen = false;
    ASSERT_TRUE(framesUntil(frames(), [] { return approvalWindow() != nullptr; }));
    EXPECT_EQ(Approval::instance().state(), ApprovalState::Waiting);

    // The client leaves unanswered: the question goes with it.
    client.leave();
    EXPECT_TRUE(framesUntil(frames(), [] { return Approval::instance().state() == ApprovalState::None; }));
    frame();
    frame();
    EXPECT_EQ(approvalWindow(), nullptr);
}

// ---- the whole shell ----

// The program's window with its frame pass, one for the whole test program.
struct Shell {
    dvtest::TempDir config;
    FrameLoopState state;
    Shell() {
        GUIManager& gui = GUIManager::instance();
        if (!gui.initialised()) {
            ::setenv("XDG_DATA_HOME", (config / "data").c_str(), 1);
            ::setenv("XDG_CONFIG_HOME", (config / "config").c_str(), 1);
            gui.skipSessionRestore = true;
            gui.init();
        }
        state.window = gui.mainWindow();
    }
    // Left up until the process ends, as the shell window tests do.
    void frame() { runFrame(state, false); }
};

Shell* g_shell = nullptr;
Shell& shell() {
    if (!g_shell) g_shell = new Shell;
    return *g_shell;
}

std::function<void()> shellFrames() {
    return [] { shell().frame(); };
}

// The share of pixels in the rectangle that differ between two frames read
// back with glReadPixels (bottom row first).
double changedShare(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, int width, int height,
                    const ImVec2& pos, const ImVec2& size) {
    int changed = 0, all = 0;
    for (int y = static_cast<int>(pos.y); y < static_cast<int>(pos.y + size.y) && y < height; ++y) {
        for (int x = static_cast<int>(pos.x); x < static_cast<int>(pos.x + size.x) && x < width; ++x) {
            const std::size_t i = (static_cast<std::size_t>(height - 1 - y) * width + x) * 4;
            ++all;
            if (a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2]) ++changed;
        }
    }
    return all ? static_cast<double>(changed) / all : 0.0;
}

std::vector<unsigned char> shellPicture(int& width, int& height) {
    std::vector<unsigned char> rgba;
    Shell& s = shell();
    s.state.beforeSwap = [&] {
        glfwGetFramebufferSize(s.state.window, &width, &height);
        rgba.resize(static_cast<std::size_t>(width) * height * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    };
    s.frame();
    s.state.beforeSwap = nullptr;
    return rgba;
}

class ShellClient : public ::testing::Test {
protected:
    void SetUp() override {
        ::unsetenv("DRAVOLENT_MCP_AUTO_ALLOW");
        Approval::instance().reset();
        if (!dvtest::haveDisplay()) GTEST_SKIP() << "no display: run under xvfb-run";
        for (int i = 0; i < 3; ++i) shell().frame();
        server_ = std::make_unique<ProgramServer>();
        ASSERT_TRUE(server_->started()) << server_->error();
    }
    void TearDown() override { server_.reset(); }
    std::unique_ptr<ProgramServer> server_;
};

TEST_F(ShellClient, TheFramePassShowsTheQuestionOverEveryWindow) {
    int width = 0, height = 0;
    const std::vector<unsigned char> before = shellPicture(width, height);

    Client client(server_->path());
    ASSERT_TRUE(client.connected()) << client.error();
    ASSERT_TRUE(client.initialize("Claude Code", "1.2.3").contains("result"));
    ASSERT_TRUE(framesUntil(shellFrames(), [] { return approvalWindow() != nullptr; }));
    shell().frame();
    ImGuiWindow* w = approvalWindow();
    ASSERT_NE(w, nullptr);
    // The top modal, with the keyboard, above the shell's docked panels.
    EXPECT_EQ(ImGui::GetTopMostPopupModal(), w);
    EXPECT_EQ(GImGui->NavWindow, w);
    const ImGuiWindow* panel = ImGui::FindWindowByName("Project Structure");
    ASSERT_NE(panel, nullptr);
    EXPECT_GT(ImGui::FindWindowDisplayIndex(w), ImGui::FindWindowDisplayIndex(const_cast<ImGuiWindow*>(panel)));
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    EXPECT_GE(w->Pos.x, vp->WorkPos.x);
    EXPECT_LE(w->Pos.x + w->Size.x, vp->WorkPos.x + vp->WorkSize.x);
    const ImVec2 pos = w->Pos, size = w->Size;

    const std::vector<unsigned char> asked = shellPicture(width, height);
    EXPECT_GT(changedShare(before, asked, width, height, pos, size), 0.5) << "the dialog is drawn over the shell";

    // The client leaves: the question goes, the shell is as it was.
    client.leave();
    ASSERT_TRUE(framesUntil(shellFrames(), [] { return Approval::instance().state() == ApprovalState::None; }));
    for (int i = 0; i < 3; ++i) shell().frame();
    EXPECT_EQ(approvalWindow(), nullptr);
    const std::vector<unsigned char> after = shellPicture(width, height);
    EXPECT_LT(changedShare(before, after, width, height, pos, size), 0.05);
}

std::string shown(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3g", value);
    return text;
}

TEST_F(ShellClient, ACalculatorAskedAboutALayerOfTheOpenBoardReadsThatBoard) {
    const fs::path blinky = fs::path(DV_SOURCE_DIR) / "examples" / "Blinky";
    GUIManager& gui = GUIManager::instance();
    DocumentManager& dm = gui.documents();
    ProjectManager::instance().clear();
    while (!dm.documents.empty()) dm.close(static_cast<int>(dm.documents.size()) - 1);

    AppCommandLine::StartupOptions options;
    options.projectPath = (blinky / "Blinky.prjxml").string();
    options.pcbPath = (blinky / "Blinky.pcbxml").string();
    openNamedFiles(options, shell().state);
    std::shared_ptr<PcbDocument> board;
    for (const auto& doc : dm.documents)
        if (auto b = std::dynamic_pointer_cast<PcbDocument>(doc)) board = b;
    ASSERT_NE(board, nullptr) << "the example board is open";

    Client client(server_->path());
    ASSERT_TRUE(client.connected()) << client.error();
    ASSERT_TRUE(client.initialize("Test Agent", "1").contains("result"));
    Approval::instance().allow();

    const json args = {{"name", "calculate_impedance"}, {"arguments", {{"layer", "F.Cu"}, {"width_mm", 0.3}}}};
    const std::string answer = resultText(whileDrawing(shellFrames(), [&] { return client.callTool("call_tool", args); }));
    EXPECT_EQ(answer.find("No PCB is open"), std::string::npos) << answer;
    const BoardStackup& stack = board->settings.stackup;
    for (const std::string& phrase :
         {std::string("NOT RUN: calculate_impedance cannot compute an impedance in this build"),
          std::string("Read from the open board Blinky.pcbxml: F.Cu is an outer copper layer of 2, ") +
              shown(stack.outer_h_mm) + " mm of dielectric from the next copper layer, er " + shown(stack.er)})
        EXPECT_NE(answer.find(phrase), std::string::npos) << phrase << "\n" << answer;

    // A layer the board lacks is named with the board's own layers.
    const json wrong = {{"name", "calculate_impedance"}, {"arguments", {{"layer", "In1.Cu"}}}};
    EXPECT_EQ(resultText(whileDrawing(shellFrames(), [&] { return client.callTool("call_tool", wrong); })),
              "error: the open board Blinky.pcbxml has no copper layer \"In1.Cu\"; its copper layers are F.Cu, B.Cu. "
              "Name one of them as `layer`.");

    // With the board and its project closed, the same call says no PCB is open.
    board.reset();
    ProjectManager::instance().clear();
    while (!dm.documents.empty()) dm.close(static_cast<int>(dm.documents.size()) - 1);
    shell().frame();
    const std::string closed =
        resultText(whileDrawing(shellFrames(), [&] { return client.callTool("call_tool", args); }));
    EXPECT_EQ(closed.rfind("No PCB is open, so calculate_impedance has no board to read.", 0), 0u) << closed;

    gui.setOpenProjectPath("");
    Notifications::instance().clear();
}

} // namespace
