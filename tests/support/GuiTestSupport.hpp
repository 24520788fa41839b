#pragma once
// A real window for interface tests: GLFW with an OpenGL 3.3 core context
// (GLEW loaded), a Dear ImGui context of its own with the GLFW and OpenGL 3
// back-ends, simulated mouse input, and read-back of the drawn pixels.
// Runs under Xvfb (xvfb-run) with Mesa's software renderer.
//
//   dvtest::GuiTestWindow win(800, 600);
//   if (!win.ok()) DV_NO_DISPLAY(win.error());
//   win.beginFrame();  ...ImGui calls...  win.endFrame();
//   auto px = win.pixel(10, 10);          // after endFrame, top-left origin
//   win.savePng("/tmp/shot.png");
//
// The window restores the ImGui and GL contexts that were current before it
// and never terminates GLFW, so it can live beside another window of the
// program under test.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct GLFWwindow;
struct ImGuiContext;

namespace dvtest {

class GuiTestWindow {
public:
    GuiTestWindow(int width, int height, const char* title = "Dravolent test");
    ~GuiTestWindow();
    GuiTestWindow(const GuiTestWindow&) = delete;
    GuiTestWindow& operator=(const GuiTestWindow&) = delete;

    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }
    int width() const { return width_; }
    int height() const { return height_; }
    GLFWwindow* window() const { return window_; }

    // Mouse state applied at the next beginFrame (over what GLFW reports).
    void setMouse(float x, float y, bool leftDown);
    void clearMouse() { mouseSet_ = false; }

    // Makes this window's contexts current and starts a Dear ImGui frame.
    void beginFrame();
    // Renders the frame into the back buffer (cleared to the colour first);
    // the pixels can be read until the next beginFrame.
    void endFrame(float clearR = 0.15f, float clearG = 0.15f, float clearB = 0.15f);
    // Several empty-bodied frames; the callback draws each one.
    template <typename F>
    void frames(int n, F&& draw) {
        for (int i = 0; i < n; ++i) {
            beginFrame();
            draw();
            endFrame();
        }
    }

    // RGBA of the drawn frame, top row first.
    std::vector<uint8_t> readPixels() const;
    std::array<uint8_t, 4> pixel(int x, int y) const;
    bool savePng(const std::string& path) const;

private:
    bool ok_ = false;
    std::string error_;
    int width_ = 0, height_ = 0;
    GLFWwindow* window_ = nullptr;
    ImGuiContext* imgui_ = nullptr;
    ImGuiContext* previousImgui_ = nullptr;
    GLFWwindow* previousGl_ = nullptr;
    bool mouseSet_ = false;
    float mouseX_ = 0, mouseY_ = 0;
    bool mouseDown_ = false;
    std::vector<uint8_t> lastFrame_;
};

// True when a display is there to open windows on.
bool haveDisplay();

// True when the run asked that no window test be skipped for want of a
// display: DV_REQUIRE_DISPLAY set to anything but "" or "0", as tools/test
// does.
bool displayRequired();

} // namespace dvtest

// Leaves the running test (or its SetUp) because no window can be had; `why`
// says what is missing. Skipped when a developer runs the test by hand
// without a display; failed when displayRequired().
#define DV_NO_DISPLAY(why)                                                                              \
    do {                                                                                                \
        if (::dvtest::displayRequired())                                                                \
            GTEST_FAIL() << "cannot open a window: " << (why)                                           \
                         << "; DV_REQUIRE_DISPLAY is set, so a window test fails instead of skipping";  \
        else                                                                                            \
            GTEST_SKIP() << (why);                                                                      \
    } while (0)
