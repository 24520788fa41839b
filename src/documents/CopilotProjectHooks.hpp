#pragma once
// What the project code asks of the AI copilot when the current project is
// forgotten: save the copilot's per-project state (design plan and chat
// sessions) and reset its chat state so the chat goes on without a project.
// The copilot panel installs the two actions; without them nothing happens.
// Any thread; the actions are called outside the hooks' lock.
#include <functional>

namespace CopilotProjectHooks {

void setSaveProjectState(std::function<void()> action);
void setResetChatState(std::function<void()> action);

void saveProjectState();
void resetChatState();

} // namespace CopilotProjectHooks
