#include "documents/CommandJournal.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <mutex>
#include <typeinfo>

#include "documents/ICommand.hpp"

namespace CommandJournal {
namespace {

constexpr int kMaxPublishDepth = 4;
constexpr std::size_t kMaxReferences = 256;
constexpr std::uint64_t kPrintedFailures = 3;

struct ListenerEntry {
    int id;
    std::shared_ptr<Listener> fn;
};

struct Registry {
    std::mutex lock;
    int count = 0;
    int nextId = 1;
    std::vector<ListenerEntry> listeners;
};

Registry& registry()
{
    static Registry* r = new Registry();  // lives until the process ends
    return *r;
}

std::atomic<std::uint64_t> g_eventCounter{1};
std::atomic<std::uint64_t> g_listenerFailures{0};

std::mutex& sessionLock()
{
    static std::mutex m;
    return m;
}

AgentSession& sessionSlot()
{
    static AgentSession s;
    return s;
}

thread_local std::vector<Origin> t_origins;
thread_local int t_publishDepth = 0;

struct DepthGuard {
    DepthGuard() { ++t_publishDepth; }
    ~DepthGuard() { --t_publishDepth; }
};

std::string withPrefix(const char* prefix, const std::string& text)
{
    return text.empty() ? std::string() : prefix + text;
}

std::string withId(const char* prefix, std::int64_t id)
{
    return id < 0 ? std::string() : prefix + std::to_string(id);
}

} // namespace

std::string originKindName(std::int32_t kind)
{
    switch (kind) {
    case kAgent: return "agent";
    case kTool: return "tool";
    case kImport: return "import";
    case kSystem: return "system";
    default: return "user";
    }
}

std::string actionName(std::int32_t action)
{
    switch (action) {
    case kUndo: return "undo";
    case kRedo: return "redo";
    case kRollback: return "rollback";
    default: return "do";
    }
}

std::string documentKindName(std::int32_t kind)
{
    switch (kind) {
    case kSchematic: return "schematic";
    case kPcb: return "pcb";
    case kSimulation: return "simulation";
    default: return {};
    }
}

// ---- origins ----

std::size_t pushOrigin(const Origin& origin)
{
    const std::size_t mark = t_origins.size();
    t_origins.push_back(origin);
    return mark;
}

void popOrigin(std::size_t mark) noexcept
{
    if (mark < t_origins.size())
        t_origins.resize(mark);  // shrinking never allocates
}

Origin currentOrigin()
{
    return t_origins.empty() ? Origin{} : t_origins.back();
}

Origin agentOrigin(const std::string& label)
{
    Origin current = currentOrigin();
    if (current.kind == kAgent)
        return current;
    const AgentSession s = agentSession();
    Origin o;
    o.kind = kAgent;
    o.label = label;
    o.sessionId = s.sessionId;
    o.messageSeq = s.messageSeq;
    o.runId = s.runId;
    return o;
}

Origin toolOrigin(const std::string& label)
{
    Origin current = currentOrigin();
    if (current.kind == kAgent)
        return current;
    Origin o;
    o.kind = kTool;
    o.label = label;
    return o;
}

// ---- agent session ----

AgentSession agentSession()
{
    std::lock_guard<std::mutex> guard(sessionLock());
    return sessionSlot();
}

void setAgentSession(const AgentSession& session)
{
    std::lock_guard<std::mutex> guard(sessionLock());
    sessionSlot() = session;
}

void setAgentSession(const std::string& sessionId, std::int64_t messageSeq)
{
    AgentSession s;
    s.sessionId = sessionId;
    s.messageSeq = messageSeq;
    if (messageSeq >= 0)
        s.runId = sessionId + "#" + std::to_string(messageSeq);
    setAgentSession(s);
}

void clearAgentSession()
{
    setAgentSession(AgentSession{});
}

// ---- events ----

std::uint64_t nextEventId()
{
    return g_eventCounter.fetch_add(1);
}

std::uint64_t lastEventId()
{
    return g_eventCounter.load() - 1;
}

std::uint64_t publish(Event event)
{
    if (event.id == 0)
        event.id = nextEventId();
    event.timeMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
    if (t_publishDepth >= kMaxPublishDepth)
        return event.id;
    DepthGuard depth;

    std::vector<std::shared_ptr<Listener>> targets;
    {
        auto& r = registry();
        std::lock_guard<std::mutex> guard(r.lock);
        targets.reserve(r.listeners.size());
        for (const auto& entry : r.listeners)
            targets.push_back(entry.fn);
    }
    const Event& view = event;
    for (const auto& fn : targets) {
        try {
            (*fn)(view);
        } catch (...) {
            const std::uint64_t before = g_listenerFailures.fetch_add(1);
            if (before < kPrintedFailures)
                std::fprintf(stderr, "[CommandJournal] a sink threw on event %llu (%s); skipped\n",
                             static_cast<unsigned long long>(event.id), event.command.c_str());
        }
    }
    return event.id;
}

int addListener(Listener listener)
{
    auto& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    const int id = r.nextId++;
    r.listeners.push_back({id, std::make_shared<Listener>(std::move(listener))});
    r.count = static_cast<int>(r.listeners.size());
    return id;
}

void removeListener(int id)
{
    auto& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    r.listeners.erase(std::remove_if(r.listeners.begin(), r.listeners.end(),
                                     [id](const ListenerEntry& e) { return e.id == id; }),
                      r.listeners.end());
    r.count = static_cast<int>(r.listeners.size());
}

bool hasListeners()
{
    auto& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    return r.count > 0;
}

// ---- names and references ----

std::string cleanTypeName(const std::string& rawTypeName)
{
    std::string name = rawTypeName;
    if (!name.empty()) {
        int status = 0;
        char* demangled = abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status);
        if (status == 0 && demangled)
            name = demangled;
        std::free(demangled);
    }
    for (const char* prefix : {"class ", "struct "})
        if (name.rfind(prefix, 0) == 0)
            name.erase(0, std::char_traits<char>::length(prefix));
    const auto angle = name.find('<');
    if (angle != std::string::npos)
        name.erase(angle);
    if (name.size() > 1) {
        const auto colons = name.rfind("::");
        if (colons != std::string::npos)
            name.erase(0, colons + 2);
    }
    return name.empty() ? std::string("Command") : name;
}

std::string commandName(const ICommand& command)
{
    return cleanTypeName(typeid(command).name());
}

std::string journalName(const ICommand& command)
{
    std::string own = command.name();
    return own.empty() ? commandName(command) : own;
}

std::vector<std::string> normaliseReferences(std::vector<std::string> refs)
{
    refs.erase(std::remove_if(refs.begin(), refs.end(), [](const std::string& s) { return s.empty(); }),
               refs.end());
    std::sort(refs.begin(), refs.end());
    refs.erase(std::unique(refs.begin(), refs.end()), refs.end());
    if (refs.size() > kMaxReferences) {
        const std::size_t cut = refs.size() - kMaxReferences;
        refs.resize(kMaxReferences);
        refs.push_back("...:+" + std::to_string(cut));
    }
    return refs;
}

std::vector<std::string> collectReferences(const ICommand& command)
{
    std::vector<std::string> refs;
    command.affectedIds(refs);
    return normaliseReferences(std::move(refs));
}

void appendChildReferences(const ICommand& command, std::vector<std::string>& out)
{
    const std::size_t before = out.size();
    command.affectedIds(out);
    const bool named = std::any_of(out.begin() + static_cast<std::ptrdiff_t>(before), out.end(),
                                   [](const std::string& s) { return !s.empty(); });
    if (!named) {
        out.resize(before);
        out.push_back(unknownRef(journalName(command)));
    }
}

std::string netRef(const std::string& net) { return withPrefix("net:", net); }
std::string partRef(const std::string& designator) { return withPrefix("part:", designator); }

std::string pinRef(const std::string& designator, const std::string& pin)
{
    if (designator.empty() || pin.empty())
        return {};
    return "pin:" + designator + "." + pin;
}

std::string footprintRef(const std::string& footprintName) { return withPrefix("fp:", footprintName); }
std::string traceRef(std::int64_t id) { return withId("trace:", id); }
std::string viaRef(std::int64_t id) { return withId("via:", id); }
std::string wireRef(std::int64_t id) { return withId("wire:", id); }
std::string zoneRef(std::int64_t id) { return withId("zone:", id); }
std::string unknownRef(const std::string& text) { return "?:" + text; }

} // namespace CommandJournal
