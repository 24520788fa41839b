#pragma once
// CommandJournal: the process-wide stream of design events. Every step that an
// undo history performs, takes back, repeats or withdraws becomes one Event,
// delivered synchronously to the registered listeners on the publishing
// thread. Who made a change is the calling thread's origin (a per-thread
// stack; push around the call, pop in a scope guard).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class ICommand;

namespace CommandJournal {

enum OriginKind : std::int32_t { kUser = 0, kAgent = 1, kTool = 2, kImport = 3, kSystem = 4 };
enum Action : std::int32_t { kDo = 0, kUndo = 1, kRedo = 2, kRollback = 3 };
enum DocumentKind : std::int32_t { kNoDocument = 0, kSchematic = 1, kPcb = 2, kSimulation = 3 };

struct Origin {
    std::int32_t kind = kUser;
    std::string label;          // "area.operation", e.g. "schematic.autoroute"
    std::string sessionId;      // agent chat session
    std::int64_t messageSeq = -1;  // chat turn; -1 when not set
    std::string runId;          // sessionId + "#" + turn
};

struct AgentSession {
    std::string sessionId;
    std::int64_t messageSeq = -1;
    std::string runId;
};

struct Event {
    std::uint64_t id = 0;            // set by publish when 0
    std::int64_t timeMs = 0;         // set by publish (ms since 1970 UTC)
    std::int32_t action = kDo;
    Origin origin;
    std::uint64_t refStepId = 0;     // undo/redo/rollback: id of the step's "do" event
    std::int32_t refOriginKind = 0;  // undo/redo/rollback: origin kind when it was done
    std::string command;             // journal name of the command
    std::vector<std::string> references;  // normalised entity references
    std::string document;            // document path; empty without one
    std::int32_t documentKind = kNoDocument;
};

using Listener = std::function<void(const Event&)>;

// Names: "user", "agent", "tool", "import", "system" (others: "user");
// "do", "undo", "redo", "rollback" (others: "do"); "schematic", "pcb",
// "simulation" (others: "").
std::string originKindName(std::int32_t kind);
std::string actionName(std::int32_t action);
std::string documentKindName(std::int32_t kind);

// ---- origins (per thread) ----
// Appends to the calling thread's stack; returns the size before (the mark).
std::size_t pushOrigin(const Origin& origin);
// Cuts the stack back to the mark; nothing when the mark is not below the size.
void popOrigin(std::size_t mark) noexcept;
// Top of the calling thread's stack, or a plain user origin.
Origin currentOrigin();
// The current origin when it is an agent's; else a new agent origin with the
// label and the agent session in force.
Origin agentOrigin(const std::string& label);
// The current origin when it is an agent's; else a tool origin with the label.
Origin toolOrigin(const std::string& label);

// Pushes an origin for the lifetime of the object.
class ScopedOrigin {
public:
    explicit ScopedOrigin(const Origin& origin) : mark_(pushOrigin(origin)) {}
    ~ScopedOrigin() { popOrigin(mark_); }
    ScopedOrigin(const ScopedOrigin&) = delete;
    ScopedOrigin& operator=(const ScopedOrigin&) = delete;

private:
    std::size_t mark_;
};

// ---- agent session (process-wide, locked) ----
AgentSession agentSession();
void setAgentSession(const AgentSession& session);
// Sets the session from a chat turn: runId is sessionId + "#" + turn when the
// turn is 0 or more, else empty.
void setAgentSession(const std::string& sessionId, std::int64_t messageSeq);
void clearAgentSession();

// ---- events ----
std::uint64_t nextEventId();
std::uint64_t lastEventId();
// Delivers the event to every listener (at most 4 nested publishes on one
// thread; deeper ones are dropped) and returns its id. A throwing listener is
// skipped; the first three failures of the process are printed.
std::uint64_t publish(Event event);
int addListener(Listener listener);
void removeListener(int id);
bool hasListeners();

// ---- names and references ----
// The command's class name without namespaces and template arguments.
std::string commandName(const ICommand& command);
// The same cleaning applied to a (possibly mangled) run-time type name:
// demangled, "class "/"struct " removed, cut at '<', cut after the last "::";
// an empty result gives "Command".
std::string cleanTypeName(const std::string& rawTypeName);
// ICommand::name when not empty, else commandName.
std::string journalName(const ICommand& command);
inline std::string commandLabel(const ICommand& command) { return journalName(command); }
// The command's affectedIds without empty texts, sorted by bytes, unique;
// more than 256 keep the first 256 followed by "...:+" and the number cut.
std::vector<std::string> collectReferences(const ICommand& command);
std::vector<std::string> normaliseReferences(std::vector<std::string> references);
// Appends the command's references; when it appended none (or only empty
// texts) appends "?:" + journalName(command) instead.
void appendChildReferences(const ICommand& command, std::vector<std::string>& out);
inline void affectedIdsOf(const ICommand& command, std::vector<std::string>& out)
{
    appendChildReferences(command, out);
}

// Reference makers: empty text for an empty input or a negative id.
std::string netRef(const std::string& net);
std::string partRef(const std::string& designator);
std::string pinRef(const std::string& designator, const std::string& pin);
std::string footprintRef(const std::string& footprintName);
std::string traceRef(std::int64_t id);
std::string viaRef(std::int64_t id);
std::string wireRef(std::int64_t id);
std::string zoneRef(std::int64_t id);
std::string unknownRef(const std::string& text);  // always "?:" + text

} // namespace CommandJournal
