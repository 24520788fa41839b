#include "commands/library/SymbolPinCommands.hpp"

#include <algorithm>

namespace {

bool removeFirstPin(SymbolPinList& pins, int32_t id) {
    auto it = std::find_if(pins.begin(), pins.end(), [id](const SymbolEditorPin& p) { return p.id == id; });
    if (it == pins.end()) return false;
    pins.erase(it);
    return true;
}

} // namespace

AddPinCommand::AddPinCommand(SymbolPinList& pins, SymbolEditorPin pin) : pins_(pins), pin_(std::move(pin)) {}

void AddPinCommand::execute() {
    added_ = false;
    for (const auto& p : pins_)
        if (p.id == pin_.id) return;
    pins_.push_back(pin_);
    added_ = true;
}

void AddPinCommand::undo() {
    // Only a pin this command added is taken away: when its execute found
    // the id already in the list, the pin there is somebody else's.
    if (!added_) return;
    removeFirstPin(pins_, pin_.id);
    added_ = false;
}

DeletePinCommand::DeletePinCommand(SymbolPinList& pins, std::vector<SymbolEditorPin> removed)
    : pins_(pins), removed_(std::move(removed)) {}

void DeletePinCommand::execute() {
    for (const auto& p : removed_) removeFirstPin(pins_, p.id);
}

void DeletePinCommand::undo() {
    for (const auto& p : removed_) pins_.push_back(p);
}

MovePinCommand::MovePinCommand(SymbolPinList& pins, std::map<int32_t, Position> before,
                               std::map<int32_t, Position> after)
    : pins_(pins), before_(std::move(before)), after_(std::move(after)) {}

void MovePinCommand::apply(const std::map<int32_t, Position>& positions) {
    for (auto& p : pins_) {
        auto it = positions.find(p.id);
        if (it == positions.end()) continue;
        p.x = it->second.x;
        p.y = it->second.y;
    }
}

void MovePinCommand::execute() { apply(after_); }
void MovePinCommand::undo() { apply(before_); }
