// CommandHistory: the 200-entry limit, redo rules, failing commands and the
// journal events of every step.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "documents/CommandHistory.hpp"
#include "documents/CompositeCommand.hpp"
#include "documents/CommandJournal.hpp"
#include "documents/Document.hpp"

namespace {

// A document whose whole content is one number.
class CounterDocument : public Document {
public:
    CounterDocument(const std::string& path, int type, bool simulation)
        : Document(path, false), type_(type), simulation_(simulation) {}
    bool load() override { return false; }
    bool save() override { return false; }
    int documentType() const override { return type_; }
    bool isSimulation() const override { return simulation_; }
    CommandHistory* commandHistory() override { return &history; }

    int value = 0;
    CommandHistory history{this};

private:
    int type_;
    bool simulation_;
};

// Adds `delta` to the document; throws on request before changing anything.
class AddWireCommand : public ICommand {
public:
    AddWireCommand(CounterDocument& doc, int delta, std::vector<std::string> refs = {})
        : doc_(doc), delta_(delta), refs_(std::move(refs)) {}
    void execute() override
    {
        if (failExecute)
            throw std::runtime_error("the sheet is locked");
        doc_.value += delta_;
    }
    void undo() override
    {
        if (failUndo)
            throw std::runtime_error("the wire is gone");
        doc_.value -= delta_;
    }
    void affectedIds(std::vector<std::string>& ids) const override
    {
        ids.insert(ids.end(), refs_.begin(), refs_.end());
    }
    bool failExecute = false;
    bool failUndo = false;

private:
    CounterDocument& doc_;
    int delta_;
    std::vector<std::string> refs_;
};

// Collects every journal event while it lives.
struct JournalRecorder {
    JournalRecorder()
    {
        id = CommandJournal::addListener([this](const CommandJournal::Event& e) { events.push_back(e); });
    }
    ~JournalRecorder() { CommandJournal::removeListener(id); }
    int id = 0;
    std::vector<CommandJournal::Event> events;
};

std::shared_ptr<AddWireCommand> wire(CounterDocument& doc, int delta = 1)
{
    return std::make_shared<AddWireCommand>(doc, delta);
}

} // namespace

TEST(CommandHistory, KeepsAtMost200UndoStepsAndReleasesTheOldest)
{
    CounterDocument doc("/p/a.schxml", 1, false);
    std::weak_ptr<ICommand> first;
    for (int i = 0; i < 201; ++i) {
        auto cmd = wire(doc);
        if (i == 0)
            first = cmd;
        doc.history.execute(cmd);
    }
    EXPECT_EQ(doc.history.undoCount(), 200u);
    EXPECT_TRUE(first.expired()) << "the oldest step is released";
    EXPECT_EQ(doc.value, 201);

    for (int i = 0; i < 200; ++i)
        ASSERT_TRUE(doc.history.undo());
    EXPECT_EQ(doc.value, 1) << "the first edit can no longer be undone";
    EXPECT_EQ(doc.history.redoCount(), 200u);
    const CommandResult none = doc.history.undo();
    EXPECT_FALSE(none);
    EXPECT_EQ(none.message, "Nothing to undo.");

    for (int i = 0; i < 200; ++i)
        ASSERT_TRUE(doc.history.redo());
    EXPECT_EQ(doc.value, 201);
    EXPECT_EQ(doc.history.undoCount(), 200u);
    EXPECT_EQ(doc.history.redoCount(), 0u);
}

TEST(CommandHistory, NewCommandClearsTheRedoListAndReleasesIt)
{
    CounterDocument doc("/p/a.schxml", 1, false);
    auto undone = wire(doc, 5);
    std::weak_ptr<ICommand> watch = undone;
    doc.history.execute(wire(doc, 1));
    doc.history.execute(std::move(undone));
    ASSERT_TRUE(doc.history.undo());
    EXPECT_EQ(doc.history.redoCount(), 1u);
    EXPECT_EQ(doc.history.redoName(), "AddWireCommand");

    doc.history.execute(wire(doc, 10));
    EXPECT_EQ(doc.history.redoCount(), 0u);
    EXPECT_TRUE(watch.expired());
    EXPECT_FALSE(doc.history.redo());
    EXPECT_EQ(doc.value, 11);
}

TEST(CommandHistory, EmptyListsChangeNothingPublishNothingMarkNothing)
{
    CounterDocument doc("/p/a.schxml", 1, false);
    JournalRecorder journal;
    EXPECT_EQ(doc.history.undo().message, "Nothing to undo.");
    EXPECT_EQ(doc.history.redo().message, "Nothing to redo.");
    doc.history.execute(nullptr);
    EXPECT_TRUE(journal.events.empty());
    EXPECT_EQ(doc.changeCount, 0u);
    EXPECT_FALSE(doc.modified);
}

TEST(CommandHistory, ThrowingExecuteLeavesHistoryAndDocumentAlone)
{
    CounterDocument doc("/p/a.schxml", 1, false);
    doc.history.execute(wire(doc, 1));
    doc.history.execute(wire(doc, 2));
    ASSERT_TRUE(doc.history.undo());  // one redo step waits
    const auto countBefore = doc.changeCount;
    JournalRecorder journal;
    const auto idBefore = CommandJournal::lastEventId();

    // A composite whose third child fails: the first two are taken back.
    auto comp = std::make_shared<CompositeCommand>();
    comp->add(wire(doc, 100));
    comp->add(wire(doc, 200));
    auto bad = wire(doc, 400);
    bad->failExecute = true;
    comp->add(bad);
    EXPECT_THROW(doc.history.execute(comp), std::runtime_error);

    EXPECT_EQ(doc.value, 1);
    EXPECT_EQ(doc.history.undoCount(), 1u);
    EXPECT_EQ(doc.history.redoCount(), 1u) << "the redo list survives";
    EXPECT_EQ(doc.changeCount, countBefore) << "not marked";
    EXPECT_TRUE(journal.events.empty());
    EXPECT_EQ(CommandJournal::lastEventId(), idBefore) << "no step id drawn";
}

TEST(CommandHistory, ThrowingUndoOrRedoKeepsDocumentAndListsAsTheyWere)
{
    struct Case {
        const char* what;
        bool failInUndo;  // else the redo fails
        std::string message;
    };
    const std::vector<Case> cases = {
        {"undo", true, "Could not undo \"2 x AddWireCommand\": the wire is gone"},
        {"redo", false, "Could not redo \"2 x AddWireCommand\": the sheet is locked"},
    };
    for (const auto& tc : cases) {
        CounterDocument doc("/p/a.schxml", 1, false);
        doc.history.execute(wire(doc, 1));
        auto good = std::make_shared<AddWireCommand>(doc, 10, std::vector<std::string>{"wire:1"});
        auto bad = std::make_shared<AddWireCommand>(doc, 100, std::vector<std::string>{"wire:2"});
        auto comp = std::make_shared<CompositeCommand>();
        comp->add(bad);   // undone last, so the good child is already taken back
        comp->add(good);  // when the bad one fails
        doc.history.execute(comp);
        if (!tc.failInUndo) {
            ASSERT_TRUE(doc.history.undo());
        }
        const int valueBefore = doc.value;
        const auto undoBefore = doc.history.undoCount();
        const auto redoBefore = doc.history.redoCount();
        const auto countBefore = doc.changeCount;
        JournalRecorder journal;

        // Undo fails in its second step (bad, after good was taken back);
        // redo fails in its second child (good, after bad was performed again).
        if (tc.failInUndo)
            bad->failUndo = true;
        else
            good->failExecute = true;
        const CommandResult r = tc.failInUndo ? doc.history.undo() : doc.history.redo();

        EXPECT_FALSE(r) << tc.what;
        EXPECT_EQ(r.message, tc.message) << tc.what;
        EXPECT_EQ(doc.value, valueBefore) << tc.what << ": the document is as it was";
        EXPECT_EQ(doc.history.undoCount(), undoBefore) << tc.what;
        EXPECT_EQ(doc.history.redoCount(), redoBefore) << tc.what;
        EXPECT_EQ(doc.changeCount, countBefore) << tc.what;
        EXPECT_TRUE(journal.events.empty()) << tc.what;

        // Once the fault is gone the same step goes through.
        bad->failUndo = false;
        good->failExecute = false;
        EXPECT_TRUE(tc.failInUndo ? doc.history.undo() : doc.history.redo()) << tc.what;
        EXPECT_EQ(doc.value, tc.failInUndo ? 1 : 111) << tc.what;
    }
}

TEST(CommandHistory, RetractLastWithdrawsOnlyTheNewestStep)
{
    CounterDocument doc("/p/a.pcbxml", 2, false);
    auto older = wire(doc, 1);
    auto newest = wire(doc, 2);
    doc.history.execute(older);
    doc.history.execute(newest);
    JournalRecorder journal;

    EXPECT_FALSE(doc.history.retractLast(older));
    EXPECT_FALSE(doc.history.retractLast(nullptr));
    EXPECT_FALSE(doc.history.retractLast(wire(doc, 2))) << "identity, not equality";
    EXPECT_EQ(doc.history.undoCount(), 2u);
    EXPECT_TRUE(journal.events.empty());

    newest->failUndo = true;
    EXPECT_FALSE(doc.history.retractLast(newest)) << "a failing withdrawal keeps the step";
    EXPECT_EQ(doc.history.undoCount(), 2u);
    EXPECT_EQ(doc.value, 3);
    newest->failUndo = false;

    EXPECT_TRUE(doc.history.retractLast(newest));
    EXPECT_EQ(doc.value, 1);
    EXPECT_EQ(doc.history.undoCount(), 1u);
    EXPECT_EQ(doc.history.redoCount(), 0u);
    EXPECT_FALSE(doc.history.redo()) << "a withdrawn step is not redoable";
    ASSERT_EQ(journal.events.size(), 1u);
    EXPECT_EQ(journal.events[0].action, CommandJournal::kRollback);
    EXPECT_EQ(journal.events[0].refStepId, doc.history.undoList().back().stepId + 1)
        << "refers to the withdrawn step's do event";
}

TEST(CommandHistory, JournalSeesDoUndoRedoWithStepReferences)
{
    CounterDocument doc("/work/p/top.schxml", 1, false);
    JournalRecorder journal;
    auto cmd = std::make_shared<AddWireCommand>(doc, 1, std::vector<std::string>{"wire:7", "net:GND", "wire:7"});
    {
        CommandJournal::ScopedOrigin agent(CommandJournal::agentOrigin("copilot.power"));
        doc.history.execute(cmd);
    }
    ASSERT_TRUE(doc.history.undo());  // by the person
    {
        CommandJournal::ScopedOrigin tool(CommandJournal::toolOrigin("schematic.autoroute"));
        ASSERT_TRUE(doc.history.redo());
    }

    ASSERT_EQ(journal.events.size(), 3u);
    const auto& done = journal.events[0];
    const auto& undone = journal.events[1];
    const auto& redone = journal.events[2];
    EXPECT_EQ(CommandJournal::actionName(done.action), "do");
    EXPECT_EQ(CommandJournal::actionName(undone.action), "undo");
    EXPECT_EQ(CommandJournal::actionName(redone.action), "redo");

    EXPECT_EQ(done.id, doc.history.undoList().back().stepId) << "the step id is the do event's id";
    EXPECT_EQ(done.refStepId, 0u);
    EXPECT_EQ(done.origin.kind, CommandJournal::kAgent);
    EXPECT_EQ(done.origin.label, "copilot.power");
    EXPECT_EQ(undone.refStepId, done.id);
    EXPECT_EQ(redone.refStepId, done.id);
    EXPECT_GT(undone.id, done.id);
    EXPECT_GT(redone.id, undone.id);
    EXPECT_EQ(undone.origin.kind, CommandJournal::kUser) << "who took it back";
    EXPECT_EQ(redone.origin.kind, CommandJournal::kTool);
    EXPECT_EQ(undone.refOriginKind, CommandJournal::kAgent) << "who made the edit";
    EXPECT_EQ(redone.refOriginKind, CommandJournal::kAgent);
    EXPECT_EQ(doc.history.undoList().back().origin.kind, CommandJournal::kAgent)
        << "the redone entry keeps its first origin";

    for (const auto& e : journal.events) {
        EXPECT_EQ(e.command, "AddWireCommand");
        EXPECT_EQ(e.references, (std::vector<std::string>{"net:GND", "wire:7"}));
        EXPECT_EQ(e.document, "/work/p/top.schxml");
        EXPECT_EQ(e.documentKind, CommandJournal::kSchematic);
        EXPECT_GT(e.timeMs, 0);
    }
    EXPECT_EQ(doc.changeCount, 3u) << "every step marks the document";
    EXPECT_TRUE(doc.modified);
}

TEST(CommandHistory, CompositeIsOneStepInTheJournalAndTheLists)
{
    CounterDocument doc("/p/b.pcbxml", 2, false);
    JournalRecorder journal;
    auto comp = std::make_shared<CompositeCommand>();
    comp->add(std::make_shared<AddWireCommand>(doc, 1, std::vector<std::string>{"trace:4"}));
    comp->add(std::make_shared<AddWireCommand>(doc, 2));
    comp->add(std::make_shared<CompositeCommand>());
    doc.history.execute(comp);
    EXPECT_EQ(doc.history.undoCount(), 1u);
    ASSERT_TRUE(doc.history.undo());
    EXPECT_EQ(doc.value, 0);

    ASSERT_EQ(journal.events.size(), 2u);
    EXPECT_EQ(journal.events[0].command, "2 x AddWireCommand, 1 x CompositeCommand (empty)");
    EXPECT_EQ(journal.events[0].references,
              (std::vector<std::string>{"?:AddWireCommand", "?:CompositeCommand (empty)", "trace:4"}));
    EXPECT_EQ(journal.events[0].documentKind, CommandJournal::kPcb);
}

TEST(CommandHistory, DocumentKindAndOwnerOfEvents)
{
    struct Case {
        int type;
        bool simulation;
        std::int32_t kind;
    };
    for (const Case tc : {Case{1, false, CommandJournal::kSchematic}, Case{1, true, CommandJournal::kSimulation},
                          Case{2, false, CommandJournal::kPcb}, Case{7, false, CommandJournal::kNoDocument}}) {
        CounterDocument doc("/p/x", tc.type, tc.simulation);
        JournalRecorder journal;
        doc.history.execute(wire(doc));
        ASSERT_EQ(journal.events.size(), 1u);
        EXPECT_EQ(journal.events[0].documentKind, tc.kind) << tc.type << " " << tc.simulation;
    }

    // A history without an owner (the symbol editor's) marks nothing.
    CounterDocument doc("/p/x", 1, false);
    CommandHistory ownerless;
    JournalRecorder journal;
    ownerless.execute(wire(doc));
    ASSERT_TRUE(ownerless.undo());
    ASSERT_EQ(journal.events.size(), 2u);
    for (const auto& e : journal.events) {
        EXPECT_EQ(e.document, "");
        EXPECT_EQ(e.documentKind, CommandJournal::kNoDocument);
    }
    EXPECT_EQ(doc.changeCount, 0u);
}

TEST(CommandHistory, StepIdsAreDrawnWithoutListeners)
{
    CounterDocument doc("/p/a.schxml", 1, false);
    ASSERT_FALSE(CommandJournal::hasListeners());
    const auto before = CommandJournal::lastEventId();
    doc.history.execute(wire(doc));
    EXPECT_EQ(doc.history.undoList().back().stepId, before + 1);
    EXPECT_EQ(CommandJournal::lastEventId(), before + 1);
    ASSERT_TRUE(doc.history.undo());
    EXPECT_EQ(CommandJournal::lastEventId(), before + 1) << "nothing published, no id taken";
}
