#include "commands/pcb/PlaceBoardItemCommand.hpp"

#include "documents/CommandJournal.hpp"

#include <mutex>
#include <shared_mutex>

PlaceBoardItemCommand::PlaceBoardItemCommand(TraceStore& traces, Vec2f position, const PcbVia& templateVia)
    : traces_(traces), kind_(Via), position_(position), net_(templateVia.net), template_(templateVia) {}

PlaceBoardItemCommand::PlaceBoardItemCommand(TraceStore& traces, Vec2f position, float holeDiameter)
    : traces_(traces), kind_(Hole), position_(position), holeDiameter_(holeDiameter) {}

void PlaceBoardItemCommand::execute() {
    std::unique_lock<std::shared_mutex> lock(traces_.mutex());
    if (applied_) {
        if (kind_ == Hole) traces_.putHole(placedHole_);
        else traces_.putVia(placedVia_);
        return;
    }
    if (kind_ == Hole) {
        placedHole_ = traces_.addHole(position_, holeDiameter_, false);
        placedId_ = placedHole_.id;
    } else {
        placedVia_ = traces_.addViaLike(template_, position_);
        placedId_ = placedVia_.id;
    }
    applied_ = true;
}

void PlaceBoardItemCommand::undo() {
    if (placedId_ == -1) return;
    std::unique_lock<std::shared_mutex> lock(traces_.mutex());
    if (kind_ == Hole) traces_.removeHole(placedId_);
    else traces_.removeVia(placedId_);
}

void PlaceBoardItemCommand::affectedIds(std::vector<std::string>& ids) const {
    if (kind_ != Via) return;
    ids.push_back(CommandJournal::viaRef(placedId_));
    ids.push_back(CommandJournal::netRef(net_));
}
