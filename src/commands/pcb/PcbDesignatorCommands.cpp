#include "commands/pcb/PcbDesignatorCommands.hpp"

#include "documents/CommandJournal.hpp"

#include <mutex>

using CommandJournal::footprintRef;

PcbDesignatorOffsetCommand::PcbDesignatorOffsetCommand(FootprintStore& footprints, Offsets before, Offsets after)
    : footprints_(footprints), before_(std::move(before)), after_(std::move(after)) {}

void PcbDesignatorOffsetCommand::apply(const Offsets& offsets) {
    std::lock_guard<std::recursive_mutex> lock(footprints_.mutex());
    for (const auto& [name, offset] : offsets) {
        PlacedFootprint* fp = footprints_.find(name);
        if (fp && fp->designator) fp->designator->pos = offset;
    }
}

void PcbDesignatorOffsetCommand::execute() { apply(after_); }
void PcbDesignatorOffsetCommand::undo() { apply(before_); }

void PcbDesignatorOffsetCommand::affectedIds(std::vector<std::string>& ids) const {
    for (const auto& [name, offset] : after_) ids.push_back(footprintRef(name));
}

PcbRotateDesignatorCommand::PcbRotateDesignatorCommand(FootprintStore& footprints, std::set<std::string> names,
                                                       float angle)
    : footprints_(footprints), names_(std::move(names)), angle_(angle) {}

void PcbRotateDesignatorCommand::execute() {
    for (const auto& name : names_) footprints_.rotateDesignator(name, angle_);
}

void PcbRotateDesignatorCommand::undo() {
    for (const auto& name : names_) footprints_.rotateDesignator(name, -angle_);
}

void PcbRotateDesignatorCommand::affectedIds(std::vector<std::string>& ids) const {
    for (const auto& name : names_) ids.push_back(footprintRef(name));
}
