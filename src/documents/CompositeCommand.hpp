#pragma once
// CompositeCommand: several commands performed as one undoable step. Children
// are executed in order and undone in reverse order. When a child throws, the
// children already performed in this call are taken back (in reverse) before
// the exception passes on, so a failed composite leaves nothing half done.
#include <memory>
#include <string>
#include <vector>

#include "documents/ICommand.hpp"

class CompositeCommand : public ICommand {
public:
    CompositeCommand() = default;
    ~CompositeCommand() override = default;

    void execute() override;
    void undo() override;
    // "2 x AddWireCommand, 1 x DeleteCommand"; "CompositeCommand (empty)" with
    // no children; beyond six kinds ", +N more kinds".
    std::string name() const override;
    // Each child's references, or "?:" + the child's journal name for a child
    // that names none.
    void affectedIds(std::vector<std::string>& ids) const override;

    // Appends a child; an empty pointer is ignored.
    void add(std::shared_ptr<ICommand> command);

    const std::vector<std::shared_ptr<ICommand>>& children() const { return children_; }
    std::size_t size() const { return children_.size(); }
    bool empty() const { return children_.empty(); }

private:
    std::vector<std::shared_ptr<ICommand>> children_;
};
