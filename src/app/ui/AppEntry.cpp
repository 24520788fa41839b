#include "app/ui/AppEntry.hpp"

#include <GLFW/glfw3.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <backends/imgui_impl_glfw.h>
#include <backends/imgui_impl_opengl3.h>

#include <chrono>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <thread>

#include "AI/AgentProjectHooks.hpp"
#include "AI/ui/AI_Copilot_Panel.hpp"
#include "core/BackgroundWork.hpp"
#include "commands/schematic/SchematicWireCommands.hpp"
#include "core/FrameWake.hpp"
#include "core/Notifications.hpp"
#include "account/Toasts.hpp"
#include "app/IdleGate.hpp"
#include "app/PerfMonitor.hpp"
#include "app/ui/CommandLine.hpp"
#include "app/ui/FrameLimiter.hpp"
#include "app/ui/GUIManager.hpp"
#include "app/ui/InterfaceFonts.hpp"
#include "app/ui/StartupFailureDialog.hpp"
#include "app/ui/TerminationClose.hpp"
#include "documents/DocumentManager.hpp"
#include "documents/ProjectManager.hpp"
#include "mcp/McpListener.hpp"
#include "platform/NullDevice.hpp"
#include "platform/TerminationSignals.hpp"
#include "simulation/SimulatorSelfCheck.hpp"
#if __has_include("fabrication/PdfTools.hpp")
#include "fabrication/PdfTools.hpp"
#define DV_HAVE_PDF_TOOLS 1
#endif

namespace fs = std::filesystem;

namespace {

// The stream library flushes its standard streams while the process exits,
// after this file's objects are gone, so the buffer lives for good.
NullBuffer& nullBuffer() {
    static NullBuffer* buffer = new NullBuffer;
    return *buffer;
}

constexpr auto kStartupWait = std::chrono::seconds(60);
constexpr auto kStartupPoll = std::chrono::milliseconds(20);

int runPdfToolsCheck() {
#ifdef DV_HAVE_PDF_TOOLS
    return PdfTools::selfCheck();
#else
    std::printf("FAILED: the PDF tools check is not part of this build\n");
    return 1;
#endif
}

void silenceStandardStreams() {
    // The start-up failure message still reaches the terminal through this.
    platform::keepOriginalStandardError();
    std::cout.rdbuf(&nullBuffer());
    // DV_KEEP_STDERR keeps standard error open for the diagnostic lines.
    const bool keepStderr = std::getenv("DV_KEEP_STDERR") != nullptr;
    if (!keepStderr) std::cerr.rdbuf(&nullBuffer());
    std::fflush(stdout);
    std::freopen(platform::kNullDevice, "w", stdout);
    if (!keepStderr) {
        std::fflush(stderr);
        std::freopen(platform::kNullDevice, "w", stderr);
    }
}

void recoverLog(void*, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::fputs("[GUI] ", stderr);
    std::vfprintf(stderr, fmt, args);
    std::fputc('\n', stderr);
    va_end(args);
}

bool samePath(const std::string& a, const std::string& b) {
    std::error_code ea, eb;
    const fs::path pa = fs::weakly_canonical(fs::path(a), ea);
    const fs::path pb = fs::weakly_canonical(fs::path(b), eb);
    if (ea || eb) return fs::path(a).lexically_normal() == fs::path(b).lexically_normal();
    return pa == pb;
}

int countDocuments(const DocumentManager& dm, int type) {
    int n = 0;
    for (const auto& d : dm.documents)
        if (d && d->documentType() == type) ++n;
    return n;
}

bool activateFirstBoard(DocumentManager& dm) {
    for (std::size_t i = 0; i < dm.documents.size(); ++i) {
        if (dm.documents[i] && dm.documents[i]->documentType() == 2) {
            dm.activeIndex = static_cast<int>(i);
            dm.bringToFront = true;
            return true;
        }
    }
    return false;
}

void drainPostedTasks(GUIManager& gui) {
    while (gui.runOnePostedTask()) {
    }
}

} // namespace

void openNamedFiles(const AppCommandLine::StartupOptions& options, FrameLoopState& state) {
    GUIManager& gui = GUIManager::instance();
    ProjectManager& projects = ProjectManager::instance();
    DocumentManager& dm = gui.documents();

    if (!options.projectPath.empty()) {
        if (projects.loadProject(options.projectPath)) {
            std::fprintf(stderr, "[PROJECT] opened %s\n", options.projectPath.c_str());
            gui.setOpenProjectPath(options.projectPath);
        } else {
            std::fprintf(stderr, "[PROJECT] could not open %s\n", options.projectPath.c_str());
        }
    }

    if (options.openSheets) {
        const std::vector<std::string> sheets = projects.activeSchematicFiles();
        for (const std::string& sheet : sheets) {
            bool open = false;
            for (const auto& d : dm.documents)
                if (d && !d->path.empty() && samePath(d->path, sheet)) open = true;
            if (!open) dm.queueOpen(sheet);
        }
        const auto start = std::chrono::steady_clock::now();
        std::size_t count = 0;
        for (;;) {
            if (std::chrono::steady_clock::now() - start > kStartupWait) break;
            dm.pollBackgroundWork();
            drainPostedTasks(gui);
            count = static_cast<std::size_t>(countDocuments(dm, 1));
            if (count >= sheets.size()) break;
            // Every open has ended (some failed): waiting longer brings nothing.
            if (!dm.loading && dm.openQueue.empty()) break;
            std::this_thread::sleep_for(kStartupPoll);
        }
        std::fprintf(stderr, "[SHEETS] %zu of %zu open\n", count, sheets.size());
    }

    if (!options.pcbPath.empty()) {
        dm.queueOpen(options.pcbPath);
        const auto start = std::chrono::steady_clock::now();
        for (;;) {
            const auto active = dm.activeDocument();
            if (active && active->documentType() == 2) break;
            if (std::chrono::steady_clock::now() - start > kStartupWait) break;
            dm.pollBackgroundWork();
            gui.runOnePostedTask();
            // Nothing queued and nothing loading: the open has ended. A board
            // that failed to load ends the wait here rather than after the
            // whole minute.
            if (!dm.loading && dm.openQueue.empty()) break;
            std::this_thread::sleep_for(kStartupPoll);
        }
        activateFirstBoard(dm);
        const auto active = dm.activeDocument();
        if (active && active->documentType() == 2)
            std::fprintf(stderr, "[PCB] opened and active: %s\n", options.pcbPath.c_str());
        else
            std::fprintf(stderr, "[PCB] opened but not the active tab: %s\n", options.pcbPath.c_str());
        state.boardFramesLeft = 300;
    }
}

namespace {

// Keeps a board named on the command line in front for its first frames,
// until it has been the active tab for 30 frames in a row.
void keepNamedBoardInFront(GUIManager& gui, FrameLoopState& state) {
    if (state.boardFramesLeft <= 0) return;
    --state.boardFramesLeft;
    DocumentManager& dm = gui.documents();
    const auto active = dm.activeDocument();
    if (active && active->documentType() == 2) {
        if (++state.boardStreak >= 30) state.boardFramesLeft = 0;
    } else {
        state.boardStreak = 0;
        if (!dm.documents.empty()) activateFirstBoard(dm);
    }
}

// What the frame just drawn asks of the next one.
IdleGate::Frame frameReport(GUIManager& gui, const FrameLoopState& state) {
    const FrameWake::Asked asked = FrameWake::take();
    IdleGate::Frame f;
    f.requested = asked.requested;
    f.dueAt = asked.dueAt;
    bool mouseDown = false;
    if (ImGui::GetCurrentContext()) {
        const ImGuiIO& io = ImGui::GetIO();
        f.typing = io.WantTextInput;
        for (bool down : io.MouseDown) mouseDown = mouseDown || down;
    }
    f.moving = asked.animating || mouseDown || gui.loading.load() || gui.documents().loading ||
               gui.hasPendingWork() || gui.isWaiting() || *performanceWindowFlag() || Toasts::count() > 0 ||
               !Notifications::instance().entries().empty() || BackgroundWork::inFlight.load() > 0 ||
               state.boardFramesLeft > 0;
    return f;
}

// Waits for input, a wake request or a due time while nothing on screen can
// change, running the loop's timers meanwhile. Returns when a frame is due.
void restUntilNeeded(GUIManager& gui, FrameLoopState& state, IdleGate& gate) {
    IdleGate::Decision d = gate.afterFrame(frameReport(gui, state), IdleGate::Clock::now());
    while (!d.draw && gui.isRunning() && !platform::terminationRequested()) {
        const auto start = IdleGate::Clock::now();
        {
            PhaseTimer timer("rest (waiting for events)");
            glfwWaitEventsTimeout(d.restSeconds);
        }
        const double waited = std::chrono::duration<double>(IdleGate::Clock::now() - start).count();
        if (waited < d.restSeconds * 0.9) {
            // Input, or another thread woke the loop.
            gate.woken();
            return;
        }
        gui.runUpkeep();
        d = gate.afterRest(frameReport(gui, state), IdleGate::Clock::now());
    }
}

// DV_FRAME_TRACE=<file> appends "frame <seconds>" (the steady clock) for
// every frame shown, for measuring how soon input is answered.
void traceFrameShown() {
    static std::FILE* trace = [] () -> std::FILE* {
        const char* path = std::getenv("DV_FRAME_TRACE");
        return path && *path ? std::fopen(path, "a") : nullptr;
    }();
    if (!trace) return;
    const double t = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    std::fprintf(trace, "frame %.6f\n", t);
    std::fflush(trace);
}

int targetRefreshRateOfPrimaryMonitor() {
    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
    return FrameLimiter::targetRefreshRate(mode ? mode->refreshRate : 0);
}

} // namespace

void runFrame(FrameLoopState& state, bool pace) {
    GUIManager& gui = GUIManager::instance();
    gui.makeCurrent();
    const double t0 = glfwGetTime();
    perfFrameBegin();

    {
        PhaseTimer timer("input (poll events)");
        gui.pollEvents();
    }

    rebuildFontsIfRequested();
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplGlfw_NewFrame();
    ImGui::NewFrame();

    if (perfMonitorActive()) {
        // This interface library has no input event queue, so nothing waits.
        float stale = 0.0f;
        const ImGuiIO& io = ImGui::GetIO();
        if (ImGui::IsMousePosValid() && glfwGetWindowAttrib(state.window, GLFW_HOVERED)) {
            double cx = 0.0, cy = 0.0;
            glfwGetCursorPos(state.window, &cx, &cy);
            stale = static_cast<float>(std::hypot(io.MousePos.x - cx, io.MousePos.y - cy));
        }
        perfRecordInput(0, stale);
    }

    {
        PhaseTimer timer("panels (CPU)");
        bool failed = false;
        try {
            gui.drawFrame();
        } catch (const std::exception& e) {
            failed = true;
            Notifications::instance().push(std::string("The interface hit an error: ") + e.what(), 3);
        } catch (...) {
            failed = true;
            Notifications::instance().push("The interface hit an error", 3);
        }
        // A task or step that threw may have left windows open; close them so
        // the frame can still be rendered.
        if (failed || gui.takeFrameFailure()) ImGui::ErrorCheckEndFrameRecover(recoverLog, nullptr);
    }

    keepNamedBoardInFront(gui, state);

    {
        PhaseTimer timer("ImGui::Render (draw lists)");
        ImGui::Render();
    }

    int fbw = 0, fbh = 0;
    glfwGetFramebufferSize(state.window, &fbw, &fbh);
    glViewport(0, 0, fbw, fbh);
    glClearColor(0.15f, 0.15f, 0.15f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);

    ImDrawData* drawData = ImGui::GetDrawData();
    {
        PhaseTimer timer("upload + draw (GL)");
        ImGui_ImplOpenGL3_RenderDrawData(drawData);
    }
    if (perfMonitorActive() && drawData) {
        int commands = 0;
        for (int i = 0; i < drawData->CmdListsCount; ++i) commands += drawData->CmdLists[i]->CmdBuffer.Size;
        perfRecordDrawData(drawData->TotalVtxCount, drawData->TotalIdxCount, commands, 0);
    }

    if (state.beforeSwap) state.beforeSwap();
    {
        PhaseTimer timer("swap (main window)");
        glfwSwapBuffers(state.window);
    }
    traceFrameShown();

    const double workMs = (glfwGetTime() - t0) * 1000.0;
    if (pace) {
        PhaseTimer timer("idle (frame limiter)");
        FrameLimiter::waitForFrameEnd(t0, FrameLimiter::framePeriod(state.refreshRate), {[] { return glfwGetTime(); }, {}, {}});
    }
    perfFrameEnd(workMs);
}

int runApplication(const std::vector<std::string>& args) {
    switch (AppCommandLine::findSelfTest(args)) {
    case AppCommandLine::SelfTest::Simulator: {
        const int status = runSimulatorSelfCheck();
        std::fflush(nullptr);
        std::_Exit(status);
    }
    case AppCommandLine::SelfTest::PdfTools: {
        const int status = runPdfToolsCheck();
        std::fflush(nullptr);
        std::_Exit(status);
    }
    case AppCommandLine::SelfTest::None:
        break;
    }

    silenceStandardStreams();

    installSchematicAutorouteUndo();

    installBoardProbe();
    installLayoutProbe();
    installAgentProjectHooks();

    GUIManager& gui = GUIManager::instance();
    if (AppCommandLine::namesProjectOrBoard(args)) gui.skipSessionRestore = true;

    try {
        gui.init();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "[FATAL] GUIManager::init() failed: %s\n", e.what());
        showStartupFailureDialog(e.what(), glfwGetCurrentContext() == nullptr);
        return -1;
    }

    FrameLoopState state;
    state.window = glfwGetCurrentContext();
    state.refreshRate = targetRefreshRateOfPrimaryMonitor();
    perfLogInit();

    if (!args.empty()) {
        const AppCommandLine::StartupOptions options = AppCommandLine::parseStartupOptions(args);
        openNamedFiles(options, state);
    }

    DvMcp::Listener* listener = DvMcp::createListener(&gui.copilotPanel());
    std::string mcpError;
    if (DvMcp::startListener(listener, mcpError)) {
        std::fprintf(stderr, "[MCP] listening on %s\n", DvMcp::socketPath().c_str());
    } else {
        std::fprintf(stderr, "[MCP] not available: %s\n", mcpError.c_str());
        DvMcp::destroyListener(listener);
        listener = nullptr;
    }

    // DV_QUIT_AFTER_FRAMES=n closes the window after n frames (scripted runs).
    long quitAfter = 0;
    if (const char* v = std::getenv("DV_QUIT_AFTER_FRAMES")) quitAfter = std::strtol(v, nullptr, 10);
    // Other threads wake a resting loop by an empty event.
    FrameWake::setWaker([] { glfwPostEmptyEvent(); });
    IdleGate gate;
    for (long frame = 1; gui.isRunning(); ++frame) {
        closeWindowOnTerminationRequest(gui);
        runFrame(state);
        if (quitAfter > 0 && frame >= quitAfter) gui.requestClose();
        // A scripted run counts frames, so it never rests.
        if (quitAfter <= 0) restUntilNeeded(gui, state, gate);
    }
    FrameWake::setWaker({});

    AI_Copilot_Panel::saveOnExit(gui.copilotPanel());
    if (listener) DvMcp::stopListener(listener);
    gui.shutdown();
    if (BackgroundWork::inFlight.load() > 0) {
        std::fflush(nullptr);
        std::_Exit(0);
    }
    DvMcp::destroyListener(listener);
    return 0;
}

int runApplication(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return runApplication(args);
}
