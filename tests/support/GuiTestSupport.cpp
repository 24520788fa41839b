#include "support/GuiTestSupport.hpp"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <backends/imgui_impl_glfw.h>
#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>
#include <stb_image_write.h>

#include <cfloat>
#include <cstdlib>

namespace dvtest {

bool haveDisplay() {
    const char* d = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (d && *d) || (w && *w);
}

bool displayRequired() {
    const char* v = std::getenv("DV_REQUIRE_DISPLAY");
    return v && *v && std::string(v) != "0";
}

GuiTestWindow::GuiTestWindow(int width, int height, const char* title) : width_(width), height_(height) {
    if (!haveDisplay()) {
        error_ = "no display (run under xvfb-run)";
        return;
    }
    if (!glfwInit()) {
        error_ = "glfwInit failed";
        return;
    }
    previousGl_ = glfwGetCurrentContext();
    previousImgui_ = ImGui::GetCurrentContext();
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_FALSE);
    window_ = glfwCreateWindow(width, height, title, nullptr, nullptr);
    glfwDefaultWindowHints();
    if (!window_) {
        error_ = "could not open an OpenGL 3.3 window";
        return;
    }
    glfwMakeContextCurrent(window_);
    glewExperimental = GL_TRUE;
    const GLenum glew = glewInit();
    if (glew != GLEW_OK && glew != 4 /* GLEW_ERROR_NO_GLX_DISPLAY on EGL */) {
        error_ = std::string("glewInit failed: ") + reinterpret_cast<const char*>(glewGetErrorString(glew));
        return;
    }
    glGetError();  // glewInit may leave an error behind on core profiles
    imgui_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(imgui_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    // Input is simulated by the tests; no callbacks that could reach another context.
    if (!ImGui_ImplGlfw_InitForOpenGL(window_, false) || !ImGui_ImplOpenGL3_Init("#version 330")) {
        error_ = "the Dear ImGui back-ends did not start";
        return;
    }
    ok_ = true;
}

GuiTestWindow::~GuiTestWindow() {
    if (imgui_) {
        ImGui::SetCurrentContext(imgui_);
        if (window_) glfwMakeContextCurrent(window_);
        if (ok_) {
            ImGui_ImplOpenGL3_Shutdown();
            ImGui_ImplGlfw_Shutdown();
        }
        ImGui::DestroyContext(imgui_);
    }
    if (window_) glfwDestroyWindow(window_);
    ImGui::SetCurrentContext(previousImgui_);
    glfwMakeContextCurrent(previousGl_);
}

void GuiTestWindow::setMouse(float x, float y, bool leftDown) {
    mouseSet_ = true;
    mouseX_ = x;
    mouseY_ = y;
    mouseDown_ = leftDown;
}

void GuiTestWindow::beginFrame() {
    glfwMakeContextCurrent(window_);
    ImGui::SetCurrentContext(imgui_);
    glfwPollEvents();
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplGlfw_NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(width_), static_cast<float>(height_));
    io.DisplayFramebufferScale = ImVec2(1, 1);
    if (mouseSet_) {
        io.MousePos = ImVec2(mouseX_, mouseY_);
        for (bool& down : io.MouseDown) down = false;
        io.MouseDown[0] = mouseDown_;
    } else {
        io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
        for (bool& down : io.MouseDown) down = false;
    }
    ImGui::NewFrame();
}

void GuiTestWindow::endFrame(float r, float g, float b) {
    ImGui::Render();
    glViewport(0, 0, width_, height_);
    glClearColor(r, g, b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    glFinish();
    std::vector<uint8_t> raw(static_cast<size_t>(width_) * height_ * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    // OpenGL's rows start at the bottom; keep them top row first.
    lastFrame_.resize(raw.size());
    const size_t row = static_cast<size_t>(width_) * 4;
    for (int y = 0; y < height_; ++y)
        std::copy(raw.begin() + static_cast<long>(row * (height_ - 1 - y)),
                  raw.begin() + static_cast<long>(row * (height_ - y)), lastFrame_.begin() + static_cast<long>(row * y));
    glfwSwapBuffers(window_);
}

std::vector<uint8_t> GuiTestWindow::readPixels() const { return lastFrame_; }

std::array<uint8_t, 4> GuiTestWindow::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || lastFrame_.empty()) return {0, 0, 0, 0};
    const size_t i = (static_cast<size_t>(y) * width_ + x) * 4;
    return {lastFrame_[i], lastFrame_[i + 1], lastFrame_[i + 2], lastFrame_[i + 3]};
}

bool GuiTestWindow::savePng(const std::string& path) const {
    if (lastFrame_.empty()) return false;
    return stbi_write_png(path.c_str(), width_, height_, 4, lastFrame_.data(), width_ * 4) != 0;
}

} // namespace dvtest
