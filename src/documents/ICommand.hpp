#pragma once
// ICommand: one undoable edit. Commands are held by shared ownership
// (std::shared_ptr<ICommand>) and handed to a document's CommandHistory.
//
// A command reports failure by throwing. A command that throws must leave its
// targets as they were before the call (CompositeCommand does this for its
// children), so that the history can keep the document and its lists in step.
#include <string>
#include <vector>

class ICommand {
public:
    virtual ~ICommand() = default;
    // Performs the edit; also called to redo a step that was undone.
    virtual void execute() = 0;
    // Takes back what execute did.
    virtual void undo() = 0;
    // A short title of the step (journal name, Edit menu); empty by default,
    // in which case the journal uses the class name.
    virtual std::string name() const { return {}; }
    // Appends the entity references of the items the command touches
    // ("part:R1", "wire:12", "net:GND", "pin:U1.3"; see CommandJournal).
    virtual void affectedIds(std::vector<std::string>& ids) const { (void)ids; }
};
