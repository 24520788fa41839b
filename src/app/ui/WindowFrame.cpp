#include "app/ui/WindowFrame.hpp"

#include <GLFW/glfw3.h>
#include <imgui.h>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kMinWidth = 640;
constexpr int kMinHeight = 400;

FrameRect windowRect(GLFWwindow* w) {
    FrameRect r;
    glfwGetWindowPos(w, &r.x, &r.y);
    glfwGetWindowSize(w, &r.w, &r.h);
    return r;
}

// The monitor holding the window's centre (the primary one when none does).
GLFWmonitor* monitorOf(const FrameRect& r) {
    int count = 0;
    GLFWmonitor** monitors = glfwGetMonitors(&count);
    const int cx = r.x + r.w / 2, cy = r.y + r.h / 2;
    for (int i = 0; i < count; ++i) {
        int mx = 0, my = 0, mw = 0, mh = 0;
        glfwGetMonitorWorkarea(monitors[i], &mx, &my, &mw, &mh);
        if (cx >= mx && cx < mx + mw && cy >= my && cy < my + mh) return monitors[i];
    }
    return glfwGetPrimaryMonitor();
}

// Mouse position on the desktop: the window's position plus the client one.
ImVec2 desktopMouse(GLFWwindow* w) {
    int wx = 0, wy = 0;
    glfwGetWindowPos(w, &wx, &wy);
    const ImVec2 m = ImGui::GetIO().MousePos;
    return ImVec2(static_cast<float>(wx) + m.x, static_cast<float>(wy) + m.y);
}

bool interfaceBusy() { return ImGui::IsAnyItemHovered() || ImGui::IsAnyItemActive(); }

struct DragState {
    bool moving = false;
    ImVec2 startMouse;
    int startX = 0, startY = 0;
    bool resizing = false;
    int edges = EdgeNone;
    FrameRect startRect;
};

DragState& drag() {
    static DragState d;
    return d;
}

} // namespace

bool fillsWorkArea(const FrameRect& w, const FrameRect& a) {
    return std::abs(w.x - a.x) <= 8 && std::abs(w.y - a.y) <= 8 && std::abs((w.x + w.w) - (a.x + a.w)) <= 8 &&
           std::abs((w.y + w.h) - (a.y + a.h)) <= 8;
}

bool isWindowMaximized(GLFWwindow* window) {
    if (!window) return false;
    if (glfwGetWindowAttrib(window, GLFW_MAXIMIZED)) return true;
    const FrameRect r = windowRect(window);
    GLFWmonitor* monitor = monitorOf(r);
    if (!monitor) return false;
    FrameRect area;
    glfwGetMonitorWorkarea(monitor, &area.x, &area.y, &area.w, &area.h);
    return area.w > 0 && fillsWorkArea(r, area);
}

void toggleWindowMaximized(GLFWwindow* window) {
    if (!window) return;
    if (isWindowMaximized(window))
        glfwRestoreWindow(window);
    else
        glfwMaximizeWindow(window);
}

void handleCaptionDrag(GLFWwindow* window, float left, float right, float top, float bottom) {
    if (!window) return;
    DragState& d = drag();
    const ImGuiIO& io = ImGui::GetIO();
    if (d.moving) {
        if (!ImGui::IsMouseDown(ImGuiMouseButton_Left)) {
            d.moving = false;
            return;
        }
        const ImVec2 m = desktopMouse(window);
        glfwSetWindowPos(window, d.startX + static_cast<int>(m.x - d.startMouse.x),
                         d.startY + static_cast<int>(m.y - d.startMouse.y));
        return;
    }
    const ImVec2 p = io.MousePos;
    const bool inBand = p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    if (!inBand || d.resizing || interfaceBusy() || !ImGui::IsWindowHovered(ImGuiHoveredFlags_AnyWindow)) return;
    if (ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left)) {
        toggleWindowMaximized(window);
        return;
    }
    if (!ImGui::IsMouseClicked(ImGuiMouseButton_Left)) return;
    if (isWindowMaximized(window)) {
        // Restore first, keeping the grabbed point under the mouse at the same
        // fraction of the caption's width.
        int oldW = 1, oldH = 0;
        glfwGetWindowSize(window, &oldW, &oldH);
        const float fraction = oldW > 0 ? p.x / static_cast<float>(oldW) : 0.5f;
        const ImVec2 m = desktopMouse(window);
        glfwRestoreWindow(window);
        int newW = 0, newH = 0;
        glfwGetWindowSize(window, &newW, &newH);
        glfwSetWindowPos(window, static_cast<int>(m.x - fraction * static_cast<float>(newW)),
                         static_cast<int>(m.y - p.y));
    }
    d.moving = true;
    d.startMouse = desktopMouse(window);
    glfwGetWindowPos(window, &d.startX, &d.startY);
}

int frameEdgesAt(float x, float y, int width, int height, float grip) {
    if (x < 0 || y < 0 || x >= static_cast<float>(width) || y >= static_cast<float>(height)) return EdgeNone;
    int edges = EdgeNone;
    if (x < grip) edges |= EdgeLeft;
    if (x >= static_cast<float>(width) - grip) edges |= EdgeRight;
    if (y < grip) edges |= EdgeTop;
    if (y >= static_cast<float>(height) - grip) edges |= EdgeBottom;
    return edges;
}

FrameRect resizedFrame(const FrameRect& s, int edges, int dx, int dy) {
    FrameRect r = s;
    if (edges & EdgeRight) r.w = std::max(kMinWidth, s.w + dx);
    if (edges & EdgeBottom) r.h = std::max(kMinHeight, s.h + dy);
    if (edges & EdgeLeft) {
        r.w = std::max(kMinWidth, s.w - dx);
        r.x = s.x + s.w - r.w;
    }
    if (edges & EdgeTop) {
        r.h = std::max(kMinHeight, s.h - dy);
        r.y = s.y + s.h - r.h;
    }
    return r;
}

void handleWindowEdgeResize(GLFWwindow* window) {
    if (!window) return;
    DragState& d = drag();
    if (d.resizing) {
        if (!ImGui::IsMouseDown(ImGuiMouseButton_Left)) {
            d.resizing = false;
            return;
        }
        const ImVec2 m = desktopMouse(window);
        const FrameRect r = resizedFrame(d.startRect, d.edges, static_cast<int>(m.x - d.startMouse.x),
                                         static_cast<int>(m.y - d.startMouse.y));
        glfwSetWindowPos(window, r.x, r.y);
        glfwSetWindowSize(window, r.w, r.h);
        return;
    }
    if (d.moving || isWindowMaximized(window) || interfaceBusy() || !glfwGetWindowAttrib(window, GLFW_HOVERED)) return;
    int w = 0, h = 0;
    glfwGetWindowSize(window, &w, &h);
    const ImVec2 p = ImGui::GetIO().MousePos;
    const int edges = frameEdgesAt(p.x, p.y, w, h);
    if (edges == EdgeNone) return;
    const bool horizontal = edges & (EdgeLeft | EdgeRight), vertical = edges & (EdgeTop | EdgeBottom);
    if (horizontal && vertical) {
        const bool nwse = (edges & EdgeLeft) ? (edges & EdgeTop) : (edges & EdgeBottom);
        ImGui::SetMouseCursor(nwse ? ImGuiMouseCursor_ResizeNWSE : ImGuiMouseCursor_ResizeNESW);
    } else {
        ImGui::SetMouseCursor(horizontal ? ImGuiMouseCursor_ResizeEW : ImGuiMouseCursor_ResizeNS);
    }
    if (ImGui::IsMouseClicked(ImGuiMouseButton_Left)) {
        d.resizing = true;
        d.edges = edges;
        d.startMouse = desktopMouse(window);
        d.startRect = windowRect(window);
    }
}
