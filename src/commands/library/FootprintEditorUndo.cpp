#include "commands/library/FootprintEditorUndo.hpp"

CreateLibStateCommand::CreateLibStateCommand(FootprintEditorState& editor, const LibState& state)
    : editor_(editor), state_(state) {}

void CreateLibStateCommand::swapState() {
    LibState current;
    editor_.captureState(current);
    editor_.restoreState(state_);
    state_ = std::move(current);
}

void LibUndoStack::push(std::unique_ptr<ICommand> command) {
    if (!command) return;
    undo_.push_back(std::move(command));
    redo_.clear();
}

void LibUndoStack::undo() {
    if (undo_.empty()) return;
    std::unique_ptr<ICommand> c = std::move(undo_.back());
    undo_.pop_back();
    c->undo();
    redo_.push_back(std::move(c));
}

void LibUndoStack::redo() {
    if (redo_.empty()) return;
    std::unique_ptr<ICommand> c = std::move(redo_.back());
    redo_.pop_back();
    c->execute();
    undo_.push_back(std::move(c));
}

void LibUndoStack::clear() {
    undo_.clear();
    redo_.clear();
}

void recordFootprintUndoPoint(LibUndoStack& stack, FootprintEditorState& editor) {
    LibState state;
    editor.captureState(state);
    stack.push(std::make_unique<CreateLibStateCommand>(editor, state));
}
