#include "app/ui/WindowEvents.hpp"

#include <GLFW/glfw3.h>
#include <imgui.h>

#include <string>
#include <vector>

#include "app/DroppedFiles.hpp"
#include "app/ui/GUIManager.hpp"
#include "documents/DocumentManager.hpp"

namespace {

void onClose(GLFWwindow* window) { handleWindowCloseRequest(window); }

void onDrop(GLFWwindow* window, int count, const char** paths) {
    double cx = 0, cy = 0;
    glfwGetCursorPos(window, &cx, &cy);
    // With detachable platform windows the interface works in screen
    // coordinates; this interface library has none, so window coordinates.
    std::vector<std::string> list;
    for (int i = 0; i < count; ++i)
        if (paths[i]) list.emplace_back(paths[i]);
    DroppedFiles::push(list, static_cast<float>(cx), static_cast<float>(cy));
}

} // namespace

bool handleWindowCloseRequest(GLFWwindow* window) {
    GUIManager& gui = GUIManager::instance();
    if (!gui.documents().hasModifiedDocuments()) return true;
    if (window) glfwSetWindowShouldClose(window, GLFW_FALSE);
    gui.requestQuit();
    return false;
}

void installWindowCallbacks(GLFWwindow* window) {
    if (!window) return;
    glfwSetWindowCloseCallback(window, onClose);
    glfwSetDropCallback(window, onDrop);
}
