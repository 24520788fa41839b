// The design journal: ids, nesting limit, failing listeners, origins,
// references and command names.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "documents/ICommand.hpp"
#include "documents/CommandJournal.hpp"

namespace CJ = CommandJournal;

namespace {

struct JournalRecorder {
    JournalRecorder()
    {
        id = CJ::addListener([this](const CJ::Event& e) { events.push_back(e); });
    }
    ~JournalRecorder() { CJ::removeListener(id); }
    int id = 0;
    std::vector<CJ::Event> events;
};

class RefsCommand : public ICommand {
public:
    explicit RefsCommand(std::vector<std::string> refs) : refs_(std::move(refs)) {}
    void execute() override {}
    void undo() override {}
    void affectedIds(std::vector<std::string>& ids) const override
    {
        ids.insert(ids.end(), refs_.begin(), refs_.end());
    }

private:
    std::vector<std::string> refs_;
};

class AddWireCommand : public ICommand {
public:
    void execute() override {}
    void undo() override {}
};

template <class T>
class WrappedCommand : public ICommand {
public:
    void execute() override {}
    void undo() override {}
};

class TitledCommand : public ICommand {
public:
    void execute() override {}
    void undo() override {}
    std::string name() const override { return "Place U1"; }
};

} // namespace

namespace DesignBlock {
class PlaceCommand : public ICommand {
public:
    void execute() override {}
    void undo() override {}
};
} // namespace DesignBlock

namespace {
class SchematicSyncCommand : public ICommand {
public:
    void execute() override {}
    void undo() override {}
};
} // namespace

TEST(CommandJournalFresh, FirstIdOfTheProcessIsOne)
{
    // Runs in a fresh copy of this program, before any other id is drawn.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const bool ok = CJ::lastEventId() == 0 && CJ::nextEventId() == 1 && CJ::lastEventId() == 1;
            std::exit(ok ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST(CommandJournal, PublishKeepsAGivenIdAndNumbersTheRest)
{
    JournalRecorder journal;
    CJ::Event fixed;
    fixed.id = 7;
    EXPECT_EQ(CJ::publish(fixed), 7u);
    const auto next = CJ::lastEventId() + 1;
    EXPECT_EQ(CJ::publish(CJ::Event{}), next);
    ASSERT_EQ(journal.events.size(), 2u);
    EXPECT_EQ(journal.events[0].id, 7u);
    EXPECT_EQ(journal.events[1].id, next);
    EXPECT_GT(journal.events[0].timeMs, 1'600'000'000'000) << "milliseconds since 1970";
}

TEST(CommandJournal, NestedPublishesStopAtTheFourthLevel)
{
    std::vector<std::string> reached;
    int id = CJ::addListener([&](const CJ::Event& e) {
        reached.push_back(e.command);
        const int level = std::stoi(e.command);
        if (level < 5) {
            CJ::Event inner;
            inner.command = std::to_string(level + 1);
            const auto innerId = CJ::publish(inner);
            EXPECT_NE(innerId, 0u) << "a refused event still gets its id";
        }
    });
    CJ::Event outer;
    outer.command = "1";
    CJ::publish(outer);
    CJ::removeListener(id);
    EXPECT_EQ(reached, (std::vector<std::string>{"1", "2", "3", "4"}));

    // The depth is back to zero afterwards.
    JournalRecorder journal;
    CJ::publish(CJ::Event{});
    EXPECT_EQ(journal.events.size(), 1u);
}

// Checks, in a fresh process (the failure count is process-wide), that a
// throwing listener never stops delivery and that only the first three
// failures are printed. Returns a description of what went wrong, or "".
std::string throwingListenerCheck()
{
    int thrower = CJ::addListener([](const CJ::Event&) { throw std::runtime_error("disk full"); });
    JournalRecorder journal;
    testing::internal::CaptureStderr();
    for (int i = 0; i < 5; ++i) {
        CJ::Event e;
        e.command = "AddWireCommand";
        CJ::publish(e);
    }
    const std::string printed = testing::internal::GetCapturedStderr();
    CJ::removeListener(thrower);

    if (journal.events.size() != 5)
        return "the second listener missed events";
    std::size_t lines = 0;
    for (char c : printed)
        lines += c == '\n';
    const std::string first = "[CommandJournal] a sink threw on event " + std::to_string(journal.events[0].id) +
                              " (AddWireCommand); skipped\n";
    if (lines != 3 || printed.compare(0, first.size(), first) != 0)
        return "printed: " + printed;
    return "";
}

TEST(CommandJournalFresh, ThrowingListenerIsSkippedAndOnlyThreeFailuresArePrinted)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const std::string problem = throwingListenerCheck();
            std::fprintf(stderr, "%s", problem.c_str());
            std::exit(problem.empty() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST(CommandJournal, ListenersAddedOrRemovedDuringDeliveryDoNotChangeIt)
{
    std::vector<int> calls;
    int late = 0;
    int second = 0;
    int first = CJ::addListener([&](const CJ::Event&) {
        calls.push_back(1);
        if (late == 0)
            late = CJ::addListener([&](const CJ::Event&) { calls.push_back(3); });
        CJ::removeListener(second);
    });
    second = CJ::addListener([&](const CJ::Event&) { calls.push_back(2); });
    EXPECT_TRUE(CJ::hasListeners());
    CJ::publish(CJ::Event{});
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    calls.clear();
    CJ::publish(CJ::Event{});
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
    CJ::removeListener(first);
    CJ::removeListener(late);
    CJ::removeListener(12345);  // unknown id: nothing
    EXPECT_FALSE(CJ::hasListeners());
}

TEST(CommandJournal, NamesOfKindsActionsAndDocuments)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {CJ::originKindName(0), "user"},   {CJ::originKindName(1), "agent"},
        {CJ::originKindName(2), "tool"},   {CJ::originKindName(3), "import"},
        {CJ::originKindName(4), "system"}, {CJ::originKindName(9), "user"},
        {CJ::actionName(0), "do"},         {CJ::actionName(1), "undo"},
        {CJ::actionName(2), "redo"},       {CJ::actionName(3), "rollback"},
        {CJ::actionName(-1), "do"},        {CJ::documentKindName(1), "schematic"},
        {CJ::documentKindName(2), "pcb"},  {CJ::documentKindName(3), "simulation"},
        {CJ::documentKindName(0), ""},
    };
    for (const auto& [got, want] : cases)
        EXPECT_EQ(got, want);
}

TEST(CommandJournal, OriginsFollowTheThreadsStack)
{
    EXPECT_EQ(CJ::currentOrigin().kind, CJ::kUser);
    EXPECT_EQ(CJ::currentOrigin().messageSeq, -1);

    const auto tool = CJ::toolOrigin("pcb.route_assist");
    EXPECT_EQ(tool.kind, CJ::kTool);
    EXPECT_EQ(tool.label, "pcb.route_assist");
    EXPECT_EQ(tool.messageSeq, -1);

    CJ::setAgentSession("chat-9", 4);
    EXPECT_EQ(CJ::agentSession().runId, "chat-9#4");
    const auto agent = CJ::agentOrigin("copilot.power");
    EXPECT_EQ(agent.kind, CJ::kAgent);
    EXPECT_EQ(agent.sessionId, "chat-9");
    EXPECT_EQ(agent.messageSeq, 4);
    EXPECT_EQ(agent.runId, "chat-9#4");

    const auto mark = CJ::pushOrigin(agent);
    EXPECT_EQ(mark, 0u);
    // Inside an agent operation a tool's edit is the agent's work.
    EXPECT_EQ(CJ::toolOrigin("schematic.autoroute").label, "copilot.power");
    EXPECT_EQ(CJ::agentOrigin("hs.patch").label, "copilot.power");
    EXPECT_EQ(CJ::pushOrigin(tool), 1u);
    EXPECT_EQ(CJ::currentOrigin().kind, CJ::kTool);

    // Another thread has its own stack.
    std::int32_t otherKind = -1;
    std::thread([&] { otherKind = CJ::currentOrigin().kind; }).join();
    EXPECT_EQ(otherKind, CJ::kUser);

    CJ::popOrigin(5);  // above the size: nothing
    EXPECT_EQ(CJ::currentOrigin().kind, CJ::kTool);
    CJ::popOrigin(mark);
    EXPECT_EQ(CJ::currentOrigin().kind, CJ::kUser);

    CJ::setAgentSession("chat-9", -1);
    EXPECT_EQ(CJ::agentSession().runId, "");
    CJ::clearAgentSession();
    EXPECT_EQ(CJ::agentSession().sessionId, "");
    EXPECT_EQ(CJ::agentSession().messageSeq, -1);
}

TEST(CommandJournal, ReferenceMakers)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {CJ::netRef("GND"), "net:GND"},       {CJ::netRef(""), ""},
        {CJ::partRef("R1"), "part:R1"},       {CJ::partRef(""), ""},
        {CJ::pinRef("U1", "3"), "pin:U1.3"},  {CJ::pinRef("U1", ""), ""},
        {CJ::pinRef("", "3"), ""},            {CJ::footprintRef("U2"), "fp:U2"},
        {CJ::traceRef(12), "trace:12"},       {CJ::traceRef(-1), ""},
        {CJ::traceRef(0), "trace:0"},         {CJ::viaRef(3), "via:3"},
        {CJ::wireRef(42), "wire:42"},         {CJ::zoneRef(-5), ""},
        {CJ::unknownRef(""), "?:"},           {CJ::unknownRef("Move"), "?:Move"},
    };
    for (const auto& [got, want] : cases)
        EXPECT_EQ(got, want);
}

TEST(CommandJournal, ReferencesAreNormalised)
{
    EXPECT_EQ(CJ::collectReferences(RefsCommand({"part:R1", "", "net:GND", "part:R1"})),
              (std::vector<std::string>{"net:GND", "part:R1"}));

    std::vector<std::string> many;
    for (int i = 299; i >= 0; --i) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "wire:%03d", i);
        many.push_back(buf);
    }
    const auto refs = CJ::collectReferences(RefsCommand(many));
    ASSERT_EQ(refs.size(), 257u);
    EXPECT_EQ(refs.front(), "wire:000");
    EXPECT_EQ(refs[255], "wire:255");
    EXPECT_EQ(refs.back(), "...:+44");

    std::vector<std::string> out{"keep"};
    CJ::appendChildReferences(RefsCommand({"", ""}), out);
    CJ::appendChildReferences(TitledCommand(), out);
    CJ::appendChildReferences(RefsCommand({"net:VCC"}), out);
    EXPECT_EQ(out, (std::vector<std::string>{"keep", "?:RefsCommand", "?:Place U1", "net:VCC"}));
}

TEST(CommandJournal, CommandNamesLoseNamespacesAndTemplateArguments)
{
    EXPECT_EQ(CJ::commandName(AddWireCommand()), "AddWireCommand");
    EXPECT_EQ(CJ::commandName(DesignBlock::PlaceCommand()), "PlaceCommand");
    EXPECT_EQ(CJ::commandName(SchematicSyncCommand()), "SchematicSyncCommand");
    EXPECT_EQ(CJ::commandName(WrappedCommand<DesignBlock::PlaceCommand>()), "WrappedCommand");
    EXPECT_EQ(CJ::journalName(TitledCommand()), "Place U1");
    EXPECT_EQ(CJ::journalName(AddWireCommand()), "AddWireCommand");

    const std::vector<std::pair<std::string, std::string>> raw = {
        {"", "Command"},
        {"class AddWireCommand", "AddWireCommand"},
        {"struct Outer::Inner", "Inner"},
        {"class ns::Cmd<ns::Other>", "Cmd"},
        {"N11DesignBlock12PlaceCommandE", "PlaceCommand"},
        {"<lambda>", "Command"},
    };
    for (const auto& [in, want] : raw)
        EXPECT_EQ(CJ::cleanTypeName(in), want) << in;
}
