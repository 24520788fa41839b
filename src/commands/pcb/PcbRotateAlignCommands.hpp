#pragma once
// Undoable turns and alignments of board items: footprints about their own
// origin (track ends on their pads follow), texts and images of the board
// drawing, and footprints lined up on a row or a column.
#include "documents/ICommand.hpp"
#include "pcb/FootprintStore.hpp"
#include "pcb/TraceStore.hpp"
#include "design/GraphicItems.hpp"

#include <map>
#include <set>
#include <string>
#include <vector>

struct CanvasEditor;

// The sum of an angle and a turn, brought into [0, 360).
float normalizedAngleSum(float angle, float turn);

class PcbRotateCommand : public ICommand {
public:
    PcbRotateCommand(FootprintStore& footprints, TraceStore& traces, std::set<std::string> names, float angle);
    void execute() override;
    void undo() override;
    void affectedIds(std::vector<std::string>& ids) const override;

    const std::map<std::string, float>& rotationsAfter() const { return after_; }

private:
    FootprintStore& footprints_;
    TraceStore& traces_;
    std::set<std::string> names_;
    std::map<std::string, float> before_, after_;
    std::map<int32_t, std::vector<Vec2f>> attachedTracks_;
};

class PcbRotateGraphicCommand : public ICommand {
public:
    PcbRotateGraphicCommand(GraphicItems& graphics, std::set<int32_t> ids, float angle);
    void execute() override;
    void undo() override;

    const std::map<int32_t, float>& anglesAfter() const { return after_; }

private:
    void apply(const std::map<int32_t, float>& angles);
    GraphicItems& graphics_;
    std::set<int32_t> ids_;
    std::map<int32_t, float> before_, after_;
};

// Mode 0 lines the selected footprints up on the mean of their y (a row);
// any other mode on the mean of their x (a column).
class PcbAlignCommand : public ICommand {
public:
    PcbAlignCommand(FootprintStore& footprints, TraceStore& traces, const CanvasEditor& editor, int32_t mode);
    void execute() override;
    void undo() override;
    void affectedIds(std::vector<std::string>& ids) const override;

    const std::map<std::string, Vec2f>& positionsAfter() const { return after_; }

private:
    void apply(const std::map<std::string, Vec2f>& positions);
    FootprintStore& footprints_;
    TraceStore& traces_;
    std::map<std::string, Vec2f> before_, after_;
};
