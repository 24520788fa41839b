#include "AI/AgentProjectHooks.hpp"

#include "core/MainThreadTasks.hpp"

void installBoardProbe() {}

void installLayoutProbe() {}

void installAgentProjectHooks() { MainThreadTasks::setUiThread(); }
