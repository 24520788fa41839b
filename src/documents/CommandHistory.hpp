#pragma once
// CommandHistory: the undo history of one document. Performing a command
// clears the redo list; each list holds at most 200 entries; every step marks
// the owner document modified and is published to the design journal while it
// has listeners.
//
// Failures: a command that throws from execute() inside execute() leaves the
// history untouched and the exception reaches the caller. undo() and redo()
// catch a throwing command: the entry stays where it was (both lists
// unchanged), nothing is marked or published, and the result carries the
// message. retractLast() does the same and returns false.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "documents/ICommand.hpp"
#include "documents/CommandJournal.hpp"

class Document;

struct CommandResult {
    bool ok = false;
    std::string message;  // for the person when !ok; empty on success

    explicit operator bool() const { return ok; }
    static CommandResult success() { return {true, {}}; }
    static CommandResult failure(std::string text) { return {false, std::move(text)}; }
};

class CommandHistory {
public:
    static constexpr std::size_t kMaxEntries = 200;

    struct Entry {
        std::shared_ptr<ICommand> command;
        CommandJournal::Origin origin;  // the executing thread's origin
        std::uint64_t stepId = 0;       // id of the step's "do" journal event
    };

    // owner: the document holding this history, or nullptr (symbol editor).
    explicit CommandHistory(Document* owner = nullptr) : owner_(owner) {}

    CommandHistory(const CommandHistory&) = delete;
    CommandHistory& operator=(const CommandHistory&) = delete;

    // Performs the command and records it as the newest undo step. A null
    // command does nothing. Throws what the command throws (history unchanged).
    void execute(std::shared_ptr<ICommand> command);
    // Takes back the newest undo step; it becomes the next redo step. With an
    // empty undo list nothing changes and the result fails with "Nothing to undo.".
    CommandResult undo();
    // Performs the next redo step again; it becomes the newest undo step.
    // With an empty redo list: "Nothing to redo.", nothing changes.
    CommandResult redo();
    // When `command` is the newest undo step: takes it back and forgets it (not
    // redoable), publishes "rollback" and returns true. Otherwise false.
    bool retractLast(const std::shared_ptr<ICommand>& command);

    std::size_t undoCount() const { return undo_.size(); }
    std::size_t redoCount() const { return redo_.size(); }
    bool canUndo() const { return !undo_.empty(); }
    bool canRedo() const { return !redo_.empty(); }
    const std::deque<Entry>& undoList() const { return undo_; }
    const std::deque<Entry>& redoList() const { return redo_; }
    // Journal names of the next undo and redo steps ("" when none), for the
    // Edit menu.
    std::string undoName() const;
    std::string redoName() const;
    // Releases every command of both lists.
    void clear();

    Document* owner() const { return owner_; }
    void setOwner(Document* owner) { owner_ = owner; }

    // Called after every step that changed the lists (execute, undo, redo,
    // retract); optional.
    void setChangeListener(std::function<void()> listener) { changeListener_ = std::move(listener); }

private:
    void finishStep(CommandJournal::Action action, const Entry& entry);

    std::deque<Entry> undo_;
    std::deque<Entry> redo_;
    Document* owner_ = nullptr;
    std::function<void()> changeListener_;
};
