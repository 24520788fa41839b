#pragma once
// Places one via (made from a template) or one hole as an undoable step.
// The first execute takes a new id; a redo puts back the very same item.
#include "documents/ICommand.hpp"
#include "pcb/TraceStore.hpp"

#include <string>
#include <vector>

class PlaceBoardItemCommand : public ICommand {
public:
    enum Kind : int32_t { Via = 0, Hole = 1 };

    // A via at `position` made from the template (net, size, drill, layers, flags).
    PlaceBoardItemCommand(TraceStore& traces, Vec2f position, const PcbVia& templateVia);
    // A hole of the given diameter, not plated, without a net.
    PlaceBoardItemCommand(TraceStore& traces, Vec2f position, float holeDiameter);

    void execute() override;
    void undo() override;
    void affectedIds(std::vector<std::string>& ids) const override;

    int32_t placedId() const { return placedId_; }
    int32_t kind() const { return kind_; }

private:
    TraceStore& traces_;
    int32_t kind_ = Via;
    Vec2f position_;
    std::string net_;
    float holeDiameter_ = 0.f;
    int32_t placedId_ = -1;
    PcbVia template_;
    bool applied_ = false;
    PcbVia placedVia_;
    PcbHole placedHole_;
};
