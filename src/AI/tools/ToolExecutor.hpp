#pragma once
// Runs one design tool by name with JSON arguments and answers in plain text
// for the model: the tool's answer, a refusal, or why it cannot run here.
//
// Dispatch: the high-speed and power groups go to their own dispatchers; a
// tool that needs the design graph is refused without one; then the binding,
// probe or entry the tool needs is tested and a fixed text answers when it is
// missing; otherwise the handler that the tool's owner registered runs. A tool
// whose handler is not registered answers "NOT RUN: ..." naming what is
// missing; an unknown name answers "unknown tool: " + name.
//
// The executor catches nothing: an argument of the wrong JSON type or a
// handler's exception leaves it for the caller, which reports the call as
// failed (executeToolGuarded does that for callers without their own guard).
#include "AI/AppBindings.hpp"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <string>
#include <vector>

namespace AIAgent {

// A callable from a tool name and JSON arguments to the answer text. Each one
// owns a copy of its bindings; copying it copies them.
using ToolExecutor = std::function<std::string(const std::string& name, const nlohmann::json& args)>;
using ToolRunner = ToolExecutor;

// A tool handler: the executor's bindings and the call's arguments as
// received (normally an object; may be null or any JSON type). Runs on the
// caller's thread; document work goes through the probes.
using ToolHandler = std::function<std::string(const AppBindings& bindings, const nlohmann::json& args)>;

// Registers the handler of one tool (replacing an earlier one). Owners call it
// at start-up. Returns false, and registers nothing, for a name the executor
// does not dispatch to a handler (unknown names and the high-speed and power
// groups, which have dispatchers of their own) or for an empty handler.
bool registerToolHandler(const std::string& name, ToolHandler handler);
// Removes a registered handler; returns whether one was registered.
bool unregisterToolHandler(const std::string& name);
bool hasToolHandler(const std::string& name);

// Every tool name the executor dispatches to a registered handler, in
// dispatch order, and the family (owner) each belongs to.
std::vector<std::string> handledToolNames();
std::string toolFamily(const std::string& name);  // empty for a name not handled
// The handled names whose handler is not registered, in dispatch order.
std::vector<std::string> unregisteredToolNames();

// The stated-layout-rules store that certain board tools reload before they
// run: `isEmpty` tells whether it holds no edits, `loadFromText` re-applies a
// decision text. Installed by the store's owner at start-up; empty callbacks
// uninstall it.
void setStatedLayoutRulesHooks(std::function<bool()> isEmpty, std::function<void(const std::string&)> loadFromText);

// Runs one tool. Raises what the handler or an argument read raises.
std::string executeTool(const AppBindings& bindings, const std::string& name, const nlohmann::json& args);
// The same, with exceptions turned into "the tool failed: " + message, or
// "the tool failed for an unknown reason." for a non-standard exception.
std::string executeToolGuarded(const AppBindings& bindings, const std::string& name, const nlohmann::json& args);

// An executor that keeps the bindings (moved in) and runs executeTool.
ToolExecutor makeToolExecutor(AppBindings bindings);
ToolRunner makeToolRunner(AppBindings bindings);

// The open-board line: "\n\nTHE OPEN PCB NOW: " + the first line of getBoard
// when a board probe with hasOpenBoard and getBoard says a board is open, else empty.
std::string openBoardLine(const AppBindings& bindings);
// The answer of a handler that wrote through a probe setter that returned
// `error`: "NOT KEPT — " + error + "\n\n" + text, or text when error is empty.
std::string commitAnswer(const std::string& error, const std::string& text);

} // namespace AIAgent
