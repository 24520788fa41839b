#pragma once
// The one list of design tools an AI agent may call. Built afresh on every
// call from the bindings: a tool is offered only when the binding, probe entry
// or flag its handler needs is present. It runs nothing.
#include "AI/AppBindings.hpp"
#include "core/ToolDefinition.hpp"

#include <vector>

namespace AIAgent {

// The tools the bindings allow, in catalogue order. Reads only presence of
// bindings and entries, DesignDraft::hasContent and ToolHost::availableTools.
std::vector<ToolSpec> toolCatalogue(const AppBindings& bindings);

// Every tool name the catalogue can ever offer (its own tools and the
// high-speed and power groups), each once, in catalogue order with every
// binding present.
std::vector<std::string> allCatalogueToolNames();

} // namespace AIAgent
