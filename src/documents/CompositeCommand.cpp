#include "documents/CompositeCommand.hpp"

#include <cstdio>
#include <exception>
#include <utility>

#include "documents/CommandJournal.hpp"

namespace {

constexpr std::size_t kListedKinds = 6;

void reportRestoreFailure(const char* what, const ICommand& child)
{
    std::fprintf(stderr, "[Undo] could not %s %s while restoring a failed step\n", what,
                 CommandJournal::journalName(child).c_str());
}

} // namespace

void CompositeCommand::add(std::shared_ptr<ICommand> command)
{
    if (command)
        children_.push_back(std::move(command));
}

void CompositeCommand::execute()
{
    for (std::size_t i = 0; i < children_.size(); ++i) {
        try {
            children_[i]->execute();
        } catch (...) {
            // Take back what this call already did, newest first.
            for (std::size_t j = i; j-- > 0;) {
                try {
                    children_[j]->undo();
                } catch (...) {
                    reportRestoreFailure("take back", *children_[j]);
                }
            }
            throw;
        }
    }
}

void CompositeCommand::undo()
{
    for (std::size_t i = children_.size(); i-- > 0;) {
        try {
            children_[i]->undo();
        } catch (...) {
            // Perform again what this call already took back, oldest first.
            for (std::size_t j = i + 1; j < children_.size(); ++j) {
                try {
                    children_[j]->execute();
                } catch (...) {
                    reportRestoreFailure("perform again", *children_[j]);
                }
            }
            throw;
        }
    }
}

std::string CompositeCommand::name() const
{
    std::vector<std::pair<std::string, std::size_t>> kinds;
    for (const auto& child : children_) {
        std::string label = CommandJournal::journalName(*child);
        bool found = false;
        for (auto& kind : kinds) {
            if (kind.first == label) {
                ++kind.second;
                found = true;
                break;
            }
        }
        if (!found)
            kinds.emplace_back(std::move(label), 1);
    }
    if (kinds.empty())
        return "CompositeCommand (empty)";
    std::string title;
    for (std::size_t i = 0; i < kinds.size() && i < kListedKinds; ++i) {
        if (i > 0)
            title += ", ";
        title += std::to_string(kinds[i].second) + " x " + kinds[i].first;
    }
    if (kinds.size() > kListedKinds)
        title += ", +" + std::to_string(kinds.size() - kListedKinds) + " more kinds";
    return title;
}

void CompositeCommand::affectedIds(std::vector<std::string>& ids) const
{
    for (const auto& child : children_)
        CommandJournal::appendChildReferences(*child, ids);
}
