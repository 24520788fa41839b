#include "documents/CopilotProjectHooks.hpp"

#include <mutex>

namespace CopilotProjectHooks {

namespace {

std::mutex g_mutex;
std::function<void()> g_save;
std::function<void()> g_reset;

void call(const std::function<void()>& slot) {
    std::function<void()> action;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        action = slot;
    }
    if (action) action();
}

} // namespace

void setSaveProjectState(std::function<void()> action) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_save = std::move(action);
}

void setResetChatState(std::function<void()> action) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_reset = std::move(action);
}

void saveProjectState() { call(g_save); }
void resetChatState() { call(g_reset); }

} // namespace CopilotProjectHooks
