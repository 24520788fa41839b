#pragma once
// The orthogonal drag of one wire segment: begin inserts two bend points so
// that the segment can move across while its links to the neighbours stay
// horizontal or vertical; end cleans the wire up. The caller records the
// resulting edit as a ModifyWireCommand.
#include "schematic/WireList.hpp"

#include <cstdint>
#include <vector>

class WireSegmentDrag {
public:
    // Starts a drag of segment `segment` (point i to point i + 1) of `wire`
    // when that segment exists. `fixedPoints` are points the clean-up keeps
    // (where other wires or pins meet the wire).
    void begin(Wire& wire, int32_t segment, std::vector<PointF> fixedPoints);
    // Moves the dragged segment across to the mouse, snapped to the grid.
    void update(PointF mouseSheet);
    // Cleans the wire up and goes idle.
    void end();

    bool active() const { return active_; }
    int32_t segmentIndex() const { return segment_; }
    bool horizontal() const { return horizontal_; }

    // Removes duplicate points, points on straight runs that are not fixed,
    // and small back-and-forth jogs, renumbering the pin attachments.
    static void simplifyWire(Wire& wire, const std::vector<PointF>& fixedPoints);
    // Renumbers attachments after the points [first, first + count) were
    // removed: those before keep their index, those on a removed point are
    // dropped, those after move down by count.
    static void shiftAttachments(Wire& wire, int32_t first, int32_t count);

private:
    bool active_ = false;
    Wire* wire_ = nullptr;
    int32_t segment_ = -1;
    bool horizontal_ = false;
    std::vector<PointF> fixed_;
};

// The fixed points a drag of `wire` should keep: every point of the other
// wires and the sheet position of every component pin.
std::vector<PointF> fixedPointsForDrag(const SchematicSheet& sheet, const WireList& wires, int32_t wireId);
