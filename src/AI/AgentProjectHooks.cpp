#include "AI/AgentProjectHooks.hpp"

#include "app/MainThreadTasks.hpp"

void installBoardProbe() {}

void installLayoutProbe() {}

void installAgentProjectHooks() { MainThreadTasks::setUiThread(); }
