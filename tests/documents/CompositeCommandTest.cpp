// CompositeCommand: order of children, titles, references and how a failing
// child leaves the others.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "documents/CompositeCommand.hpp"
#include "documents/CommandJournal.hpp"

namespace {

// Appends "<tag>.do" / "<tag>.undo" to a shared log; can be told to throw.
class LogCommand : public ICommand {
public:
    LogCommand(std::vector<std::string>& log, std::string tag, std::vector<std::string> refs = {})
        : log_(log), tag_(std::move(tag)), refs_(std::move(refs)) {}
    void execute() override
    {
        if (failExecute)
            throw std::runtime_error(tag_ + " cannot execute");
        log_.push_back(tag_ + ".do");
    }
    void undo() override
    {
        if (failUndo)
            throw std::runtime_error(tag_ + " cannot undo");
        log_.push_back(tag_ + ".undo");
    }
    void affectedIds(std::vector<std::string>& ids) const override
    {
        ids.insert(ids.end(), refs_.begin(), refs_.end());
    }
    bool failExecute = false;
    bool failUndo = false;

private:
    std::vector<std::string>& log_;
    std::string tag_;
    std::vector<std::string> refs_;
};

class AddWireCommand : public ICommand {
public:
    void execute() override {}
    void undo() override {}
};
class DeleteCommand : public ICommand {
public:
    void execute() override {}
    void undo() override {}
};
// A command with a title of its own.
class TitledCommand : public ICommand {
public:
    explicit TitledCommand(std::string title) : title_(std::move(title)) {}
    void execute() override {}
    void undo() override {}
    std::string name() const override { return title_; }

private:
    std::string title_;
};

std::shared_ptr<ICommand> titled(const std::string& t) { return std::make_shared<TitledCommand>(t); }

} // namespace

TEST(CompositeCommand, RunsChildrenInOrderAndUndoesInReverse)
{
    std::vector<std::string> log;
    CompositeCommand c;
    c.add(std::make_shared<LogCommand>(log, "A"));
    c.add(nullptr);
    c.add(std::make_shared<LogCommand>(log, "B"));
    c.add(std::make_shared<LogCommand>(log, "C"));
    EXPECT_EQ(c.size(), 3u);  // the empty pointer was ignored

    c.execute();
    c.undo();
    EXPECT_EQ(log, (std::vector<std::string>{"A.do", "B.do", "C.do", "C.undo", "B.undo", "A.undo"}));
}

TEST(CompositeCommand, EmptyCompositeDoesNothing)
{
    CompositeCommand c;
    EXPECT_NO_THROW(c.execute());
    EXPECT_NO_THROW(c.undo());
    EXPECT_EQ(c.name(), "CompositeCommand (empty)");
}

TEST(CompositeCommand, Titles)
{
    struct Case {
        const char* what;
        std::vector<std::shared_ptr<ICommand>> children;
        std::string title;
    };
    const std::vector<Case> cases = {
        {"no children", {}, "CompositeCommand (empty)"},
        {"class names, counted in order of first appearance",
         {std::make_shared<AddWireCommand>(), std::make_shared<AddWireCommand>(), std::make_shared<DeleteCommand>()},
         "2 x AddWireCommand, 1 x DeleteCommand"},
        {"own titles count as kinds",
         {titled("Move R1"), std::make_shared<DeleteCommand>(), titled("Move R1")},
         "2 x Move R1, 1 x DeleteCommand"},
        {"six kinds are listed whole",
         {titled("a"), titled("b"), titled("c"), titled("d"), titled("e"), titled("f")},
         "1 x a, 1 x b, 1 x c, 1 x d, 1 x e, 1 x f"},
        {"eight kinds: six and the rest counted",
         {titled("a"), titled("b"), titled("c"), titled("d"), titled("e"), titled("f"), titled("g"),
          titled("h"), titled("a")},
         "2 x a, 1 x b, 1 x c, 1 x d, 1 x e, 1 x f, +2 more kinds"},
        {"a nested composite is named by its own title",
         {[] {
              auto inner = std::make_shared<CompositeCommand>();
              inner->add(std::make_shared<AddWireCommand>());
              return std::shared_ptr<ICommand>(inner);
          }()},
         "1 x 1 x AddWireCommand"},
    };
    for (const auto& tc : cases) {
        CompositeCommand c;
        for (const auto& child : tc.children)
            c.add(child);
        EXPECT_EQ(c.name(), tc.title) << tc.what;
    }
}

TEST(CompositeCommand, ReferencesNameEveryChild)
{
    std::vector<std::string> log;
    CompositeCommand c;
    c.add(std::make_shared<LogCommand>(log, "A", std::vector<std::string>{"part:R1", "net:GND"}));
    c.add(std::make_shared<AddWireCommand>());                                          // names none
    c.add(std::make_shared<LogCommand>(log, "B", std::vector<std::string>{"", ""}));  // only empty texts
    c.add(titled("Move R2"));

    std::vector<std::string> ids;
    c.affectedIds(ids);
    EXPECT_EQ(ids, (std::vector<std::string>{"part:R1", "net:GND", "?:AddWireCommand", "?:LogCommand",
                                             "?:Move R2"}));
}

TEST(CompositeCommand, FailingChildOnExecuteTakesBackTheChildrenBeforeIt)
{
    std::vector<std::string> log;
    auto a = std::make_shared<LogCommand>(log, "A");
    auto b = std::make_shared<LogCommand>(log, "B");
    auto c = std::make_shared<LogCommand>(log, "C");
    auto d = std::make_shared<LogCommand>(log, "D");
    c->failExecute = true;
    CompositeCommand comp;
    for (auto& child : {a, b, c, d})
        comp.add(child);

    EXPECT_THROW(comp.execute(), std::runtime_error);
    EXPECT_EQ(log, (std::vector<std::string>{"A.do", "B.do", "B.undo", "A.undo"}));
}

TEST(CompositeCommand, FailingChildOnUndoPerformsAgainTheChildrenAlreadyTakenBack)
{
    std::vector<std::string> log;
    auto a = std::make_shared<LogCommand>(log, "A");
    auto b = std::make_shared<LogCommand>(log, "B");
    auto c = std::make_shared<LogCommand>(log, "C");
    CompositeCommand comp;
    for (auto& child : {a, b, c})
        comp.add(child);
    comp.execute();
    log.clear();

    b->failUndo = true;
    EXPECT_THROW(comp.undo(), std::runtime_error);
    EXPECT_EQ(log, (std::vector<std::string>{"C.undo", "C.do"}));
}
