// Draws a large schematic in the real schematic canvas, in a 1600 x 1000
// window (run it under xvfb-run with Mesa for the reference figures), and
// prints frames per second, median and 95th-percentile frame time and the
// draw-list vertex count for four runs of 300 frames: panning (1,200 pixels
// one way and back) and hovering, at zoom-to-fit and at 1:1 zoom, with
// the vertices of the still layer the canvas keeps between frames and how
// often it drew that anew. A frame is timed from the start of the interface
// frame to the end of rendering (glFinish). DV_CANVAS_DIRECT=1 draws every
// frame directly, for comparison. Then 500 parts are selected and dragged
// (300 frames, at 1:1) and the whole sheet is box-selected at fit.
// Run by hand: bench_schematic_canvas sheet.schxml
//   (bench_schematic_large /tmp /tmp/bench.schxml writes a 2,475-part sheet)
#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <backends/imgui_impl_glfw.h>
#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/Notifications.hpp"
#include "schematic/SchematicDocument.hpp"
#include "schematic/ui/CanvasLayerCache.hpp"
#include "schematic/ui/SchematicCanvasWindow.hpp"
#include "uikit/ui/CanvasTextFont.hpp"

namespace {

constexpr int kWidth = 1600;
constexpr int kHeight = 1000;
constexpr int kFrames = 300;

struct Run {
    std::vector<double> frameMs;
    std::vector<double> buildMs;  // the interface frame up to its draw data, without rendering
    int vertices = 0;
    int commands = 0;  // draw calls
    int layerVertices = 0;  // of the still layer when last drawn anew
    uint64_t layerDrawings = 0;
};

// One frame of the canvas filling the window: `input` sets the frame's
// mouse; `built` (when given) receives the time from `start` to the end of
// the interface frame, before rendering.
void drawFrame(GLFWwindow* window, SchematicDocument& doc, const std::function<void(ImGuiIO&)>& input,
               double* built = nullptr,
               std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now()) {
    glfwPollEvents();
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplGlfw_NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(kWidth, kHeight);
    input(io);
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(kWidth, kHeight));
    ImGui::Begin("Canvas", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings);
    drawSchematicCanvasWindow(doc);
    ImGui::End();
    ImGui::Render();
    if (built) *built = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    glViewport(0, 0, kWidth, kHeight);
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    glfwSwapBuffers(window);
    glFinish();
}

// One frame with the mouse at `mouse`, the left button down or not.
void runOneFrame(GLFWwindow* window, SchematicDocument& doc, ImVec2 mouse, bool down) {
    drawFrame(window, doc, [&](ImGuiIO& io) {
        io.MousePos = mouse;
        for (bool& b : io.MouseDown) b = false;
        io.MouseDown[0] = down;
    });
}

template <typename Step>
Run runFrames(GLFWwindow* window, SchematicDocument& doc, Step&& step) {
    Run run;
    const uint64_t drawnBefore = canvasLayerCache(&doc).rebuilds();
    for (int i = 0; i < kFrames + 5; ++i) {
        const auto start = std::chrono::steady_clock::now();
        double built = 0;
        drawFrame(window, doc, [&](ImGuiIO& io) { step(i, io); }, &built, start);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (i >= 5) {  // the first frames build fonts and textures
            run.frameMs.push_back(ms);
            run.buildMs.push_back(built);
        }
        run.vertices = ImGui::GetDrawData()->TotalVtxCount;
        run.commands = 0;
        for (int l = 0; l < ImGui::GetDrawData()->CmdListsCount; ++l)
            run.commands += ImGui::GetDrawData()->CmdLists[l]->CmdBuffer.Size;
    }
    run.layerVertices = canvasLayerCache(&doc).layerVertices();
    run.layerDrawings = canvasLayerCache(&doc).rebuilds() - drawnBefore;
    return run;
}

void report(const char* name, Run run) {
    std::sort(run.frameMs.begin(), run.frameMs.end());
    std::sort(run.buildMs.begin(), run.buildMs.end());
    double total = 0;
    for (double ms : run.frameMs) total += ms;
    const double median = run.frameMs[run.frameMs.size() / 2];
    const double p95 = run.frameMs[run.frameMs.size() * 95 / 100];
    std::printf("%-12s %6.1f fps  median %6.2f ms  p95 %6.2f ms  (interface %5.2f ms)  vertices %d, draw calls %d;"
                " still layer %d vertices, drawn %llu times\n",
                name, 1000.0 * run.frameMs.size() / total, median, p95, run.buildMs[run.buildMs.size() / 2],
                run.vertices, run.commands, run.layerVertices, static_cast<unsigned long long>(run.layerDrawings));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_schematic_canvas sheet.schxml\n");
        return 2;
    }
    if (!glfwInit()) {
        std::fprintf(stderr, "no display\n");
        return 1;
    }
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_FALSE);
    GLFWwindow* window = glfwCreateWindow(kWidth, kHeight, "schematic canvas bench", nullptr, nullptr);
    if (!window) {
        std::fprintf(stderr, "no window\n");
        return 1;
    }
    glfwMakeContextCurrent(window);
    glfwSwapInterval(0);
    glewExperimental = GL_TRUE;
    glewInit();
    glGetError();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.Fonts->AddFontDefault();
    const char* face = "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Regular.ttf";
    if (std::filesystem::exists(face))
        setCanvasTextFont(io.Fonts->AddFontFromFileTTF(face, kCanvasTextBakedSize, nullptr, canvasTextGlyphRanges()));
    ImGui_ImplGlfw_InitForOpenGL(window, false);
    ImGui_ImplOpenGL3_Init("#version 330");

    SchematicDocument doc(argv[1]);
    if (!doc.load()) {
        std::fprintf(stderr, "could not open %s\n", argv[1]);
        return 1;
    }
    std::printf("sheet: %zu components, %zu wires\n", doc.sheet.components.size(), doc.wires.wires.size());

    // Mouse inside the canvas, moving along a diagonal while hovering.
    auto hover = [](int i, ImGuiIO& in) {
        in.MousePos = ImVec2(100.f + (i * 37) % 1400, 100.f + (i * 23) % 800);
    };
    auto pan = [&doc](int i, ImGuiIO& in) {
        in.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
        // 1,200 pixels one way and back again, past the kept layer's margin.
        doc.view.panBy({i < 150 ? -8.f : 8.f, i % 2 ? 3.f : -3.f});
    };
    // One frame sizes the view; then fit, or 1:1 about the sheet's middle.
    runFrames(window, doc, [](int, ImGuiIO&) {});
    auto setView = [&doc](bool fit) {
        doc.view.fitSheet(doc.sheet, doc.wires);
        if (fit) return;
        const PointF centre = doc.view.screenToWorld(
            {doc.view.viewOrigin.x + doc.view.viewSize.x / 2, doc.view.viewOrigin.y + doc.view.viewSize.y / 2});
        doc.view.setZoom(1.f);
        doc.view.centerOn(centre);
    };
    for (const bool fit : {true, false}) {
        setView(fit);
        report(fit ? "pan, fit" : "pan, 1:1", runFrames(window, doc, pan));
        setView(fit);
        report(fit ? "hover, fit" : "hover, 1:1", runFrames(window, doc, hover));
    }

    // 500 parts selected and dragged at 1:1 (at fit every press on a part of
    // this sheet lies within the pick distance of a wire, which wins): the
    // press on the first of them, 300 frames of 2-pixel steps, then the
    // release (timed on its own).
    setView(false);
    doc.editor.clearSelection();
    std::vector<PointF> parts;
    for (const PlacedComponent& c : doc.sheet.components) {
        if (c.type == "NetLabel") continue;
        doc.editor.selectedComponents.insert(c.id);
        parts.push_back({c.x, c.y});
        if (parts.size() == 500) break;
    }
    doc.view.centerOn(parts.front());
    const PointF press = doc.view.worldToScreen(parts.front());
    double releaseMs = 0;
    const Run dragRun = runFrames(window, doc, [&](int i, ImGuiIO& in) {
        in.MousePos = ImVec2(press.x + 2.f * i, press.y + (i % 2));
        for (bool& down : in.MouseDown) down = false;
        in.MouseDown[0] = i < kFrames + 4;
    });
    {
        const auto start = std::chrono::steady_clock::now();
        runFrames(window, doc, [&](int, ImGuiIO& in) { in.MouseDown[0] = false; });
        releaseMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
                    (kFrames + 5);
    }
    report("drag 500, 1:1", dragRun);
    std::printf("  the drag recorded %zu undo step(s); frames after the release average %.2f ms\n",
                doc.history.undoCount(), releaseMs);

    // One box selection over the whole sheet, left to right, at fit: the
    // release frame.
    setView(true);
    doc.editor.clearSelection();
    const PointF from = doc.view.worldToScreen({-200.f, -200.f});
    PointF to{};
    {
        float maxX = 0, maxY = 0;
        for (const PlacedComponent& c : doc.sheet.components) maxX = std::max(maxX, c.x), maxY = std::max(maxY, c.y);
        to = doc.view.worldToScreen({maxX + 200.f, maxY + 200.f});
    }
    std::vector<double> boxMs;
    for (int i = 0; i < 12; ++i) {
        const bool down = i >= 1 && i < 10;
        const float t = std::min(1.f, std::max(0.f, (i - 1) / 8.f));
        const auto start = std::chrono::steady_clock::now();
        runOneFrame(window, doc, ImVec2(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t), down);
        boxMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::printf("%-12s release frame %.2f ms, %zu parts selected\n", "box, fit", boxMs[10],
                doc.editor.selectedComponents.size());
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplGlfw_Shutdown();
    ImGui::DestroyContext();
    glfwDestroyWindow(window);
    glfwTerminate();
    Notifications::instance().clear();
    return 0;
}
