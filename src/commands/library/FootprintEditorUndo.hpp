#pragma once
// The footprint editor's own undo history. A step holds the whole working
// footprint from before a change; undo and redo both swap that state with
// the editor's, so a step alternates between "before" and "after".
#include "documents/ICommand.hpp"
#include "library/FootprintEditorState.hpp"

#include <memory>
#include <vector>

class CreateLibStateCommand : public ICommand {
public:
    CreateLibStateCommand(FootprintEditorState& editor, const LibState& state);
    void execute() override { swapState(); }
    void undo() override { swapState(); }
    void swapState();

    const LibState& state() const { return state_; }

private:
    FootprintEditorState& editor_;
    LibState state_;
};

class LibUndoStack {
public:
    // Records a step without executing it; the redo list is emptied.
    void push(std::unique_ptr<ICommand> command);
    void undo();
    void redo();
    bool canUndo() const { return !undo_.empty(); }
    bool canRedo() const { return !redo_.empty(); }
    void clear();
    size_t undoCount() const { return undo_.size(); }
    size_t redoCount() const { return redo_.size(); }

private:
    std::vector<std::unique_ptr<ICommand>> undo_;
    std::vector<std::unique_ptr<ICommand>> redo_;
};

// Records an undo point of the editor's present state on the stack (called
// before the editor changes its working footprint).
void recordFootprintUndoPoint(LibUndoStack& stack, FootprintEditorState& editor);
