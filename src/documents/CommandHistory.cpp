#include "documents/CommandHistory.hpp"

#include <cstdio>
#include <exception>
#include <utility>

#include "documents/Document.hpp"

namespace {

std::string failureText(const char* verb, const ICommand& command, const char* reason)
{
    return std::string("Could not ") + verb + " \"" + CommandJournal::journalName(command) +
           "\": " + reason;
}

// Runs one step of a command; on an exception returns its message.
template <class Step>
bool runGuarded(Step&& step, const char* verb, const ICommand& command, std::string& message)
{
    try {
        step();
        return true;
    } catch (const std::exception& e) {
        message = failureText(verb, command, e.what());
    } catch (...) {
        message = failureText(verb, command, "unknown error");
    }
    std::fprintf(stderr, "[Undo] %s\n", message.c_str());
    return false;
}

} // namespace

void CommandHistory::execute(std::shared_ptr<ICommand> command)
{
    if (!command)
        return;
    command->execute();  // a throw leaves the history as it was

    Entry entry;
    entry.command = std::move(command);
    entry.origin = CommandJournal::currentOrigin();
    entry.stepId = CommandJournal::nextEventId();
    undo_.push_back(std::move(entry));
    redo_.clear();
    while (undo_.size() > kMaxEntries)
        undo_.pop_front();
    if (owner_)
        owner_->setModified(true);
    finishStep(CommandJournal::kDo, undo_.back());
}

CommandResult CommandHistory::undo()
{
    if (undo_.empty())
        return CommandResult::failure("Nothing to undo.");
    const std::shared_ptr<ICommand> command = undo_.back().command;
    std::string message;
    if (!runGuarded([&] { command->undo(); }, "undo", *command, message))
        return CommandResult::failure(std::move(message));

    redo_.push_back(std::move(undo_.back()));
    undo_.pop_back();
    while (redo_.size() > kMaxEntries)
        redo_.pop_front();
    if (owner_)
        owner_->setModified(true);
    finishStep(CommandJournal::kUndo, redo_.back());
    return CommandResult::success();
}

CommandResult CommandHistory::redo()
{
    if (redo_.empty())
        return CommandResult::failure("Nothing to redo.");
    const std::shared_ptr<ICommand> command = redo_.back().command;
    std::string message;
    if (!runGuarded([&] { command->execute(); }, "redo", *command, message))
        return CommandResult::failure(std::move(message));

    undo_.push_back(std::move(redo_.back()));
    redo_.pop_back();
    while (undo_.size() > kMaxEntries)
        undo_.pop_front();
    if (owner_)
        owner_->setModified(true);
    finishStep(CommandJournal::kRedo, undo_.back());
    return CommandResult::success();
}

bool CommandHistory::retractLast(const std::shared_ptr<ICommand>& command)
{
    if (!command || undo_.empty() || undo_.back().command != command)
        return false;
    std::string message;
    if (!runGuarded([&] { command->undo(); }, "withdraw", *command, message))
        return false;

    Entry entry = std::move(undo_.back());
    undo_.pop_back();
    if (owner_)
        owner_->setModified(true);
    finishStep(CommandJournal::kRollback, entry);
    return true;
}

std::string CommandHistory::undoName() const
{
    return undo_.empty() ? std::string() : CommandJournal::journalName(*undo_.back().command);
}

std::string CommandHistory::redoName() const
{
    return redo_.empty() ? std::string() : CommandJournal::journalName(*redo_.back().command);
}

void CommandHistory::clear()
{
    undo_.clear();
    redo_.clear();
}

void CommandHistory::finishStep(CommandJournal::Action action, const Entry& entry)
{
    if (changeListener_) {
        try {
            changeListener_();
        } catch (...) {
            std::fprintf(stderr, "[Undo] the history's change listener threw; ignored\n");
        }
    }
    if (!CommandJournal::hasListeners())
        return;
    // The step has happened; a failure to describe it must not undo it.
    try {
        CommandJournal::Event event;
        event.action = action;
        if (action == CommandJournal::kDo) {
            event.id = entry.stepId;
            event.origin = entry.origin;
        } else {
            event.origin = CommandJournal::currentOrigin();
            event.refStepId = entry.stepId;
            event.refOriginKind = entry.origin.kind;
        }
        event.command = CommandJournal::journalName(*entry.command);
        event.references = CommandJournal::collectReferences(*entry.command);
        if (owner_) {
            event.document = owner_->path;
            if (owner_->isSimulation())
                event.documentKind = CommandJournal::kSimulation;
            else if (owner_->documentType() == 1)
                event.documentKind = CommandJournal::kSchematic;
            else if (owner_->documentType() == 2)
                event.documentKind = CommandJournal::kPcb;
        }
        CommandJournal::publish(std::move(event));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "[Undo] could not journal a step: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "[Undo] could not journal a step\n");
    }
}
