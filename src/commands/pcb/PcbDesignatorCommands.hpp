#pragma once
// Undoable changes of the reference designator text of placed footprints:
// offsets (moved or aligned designators) and rotations.
#include "documents/ICommand.hpp"
#include "pcb/FootprintStore.hpp"

#include <map>
#include <set>
#include <string>
#include <vector>

// Sets designator offsets (in the footprint's own frame) from a map; undo
// puts the offsets from before back. Footprints without a designator are
// skipped.
class PcbDesignatorOffsetCommand : public ICommand {
public:
    using Offsets = std::map<std::string, Vec2f>;
    PcbDesignatorOffsetCommand(FootprintStore& footprints, Offsets before, Offsets after);
    void execute() override;
    void undo() override;
    void affectedIds(std::vector<std::string>& ids) const override;

private:
    void apply(const Offsets& offsets);
    FootprintStore& footprints_;
    Offsets before_, after_;
};

class PcbMoveDesignatorCommand : public PcbDesignatorOffsetCommand {
public:
    using PcbDesignatorOffsetCommand::PcbDesignatorOffsetCommand;
};

class PcbAlignDesignatorCommand : public PcbDesignatorOffsetCommand {
public:
    using PcbDesignatorOffsetCommand::PcbDesignatorOffsetCommand;
};

// Turns designators by an angle; undo turns them back by the same angle.
class PcbRotateDesignatorCommand : public ICommand {
public:
    PcbRotateDesignatorCommand(FootprintStore& footprints, std::set<std::string> names, float angle);
    void execute() override;
    void undo() override;
    void affectedIds(std::vector<std::string>& ids) const override;

private:
    FootprintStore& footprints_;
    std::set<std::string> names_;
    float angle_ = 0.f;
};
