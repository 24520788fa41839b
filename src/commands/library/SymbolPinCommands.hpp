#pragma once
// Undoable pin edits of the symbol editor: add, delete and move pins of the
// editor's pin list (pins are found by id; ids not in the list are skipped).
#include "documents/ICommand.hpp"
#include "library/SymbolEditorPin.hpp"

#include <map>
#include <vector>

using SymbolPinList = std::vector<SymbolEditorPin>;

// Appends a pin; nothing when a pin of that id is already in the list.
class AddPinCommand : public ICommand {
public:
    AddPinCommand(SymbolPinList& pins, SymbolEditorPin pin);
    void execute() override;
    void undo() override;

private:
    SymbolPinList& pins_;
    SymbolEditorPin pin_;
    bool added_ = false;
};

// Removes pins; undo appends them again at the end, in the stored order.
class DeletePinCommand : public ICommand {
public:
    DeletePinCommand(SymbolPinList& pins, std::vector<SymbolEditorPin> removed);
    void execute() override;
    void undo() override;

private:
    SymbolPinList& pins_;
    std::vector<SymbolEditorPin> removed_;
};

class MovePinCommand : public ICommand {
public:
    struct Position {
        float x = 0.f, y = 0.f;
    };
    MovePinCommand(SymbolPinList& pins, std::map<int32_t, Position> before, std::map<int32_t, Position> after);
    void execute() override;
    void undo() override;

private:
    void apply(const std::map<int32_t, Position>& positions);
    SymbolPinList& pins_;
    std::map<int32_t, Position> before_, after_;
};
