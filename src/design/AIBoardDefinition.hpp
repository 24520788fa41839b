#pragma once
// A board's mechanical definition, in millimetres: outline, cut-outs, holes,
// keep-outs, parts whose place the case decides, lid openings and heights.
#include <cstdint>
#include <string>
#include <vector>

namespace AIBoardDefinition {

struct Pt {
    double x = 0;
    double y = 0;
};

struct Cutout {
    std::string id;
    std::vector<Pt> ring;
    std::string why;
};

struct MountingHole {
    std::string id;
    double x = 0, y = 0, d = 0;
    bool plated = false;
    double keep_out = 0;
};

struct Keepout {
    std::string id;
    std::vector<Pt> ring;
    std::vector<int32_t> layers;
    bool no_copper = false;
    bool no_parts = false;
    double max_height_mm = 0;
    std::string what;
};

struct FixedPad {
    std::string n;
    double x = 0, y = 0;
};

struct FixedPart {
    std::string ref;
    double x = 0, y = 0, rot = 0;
    std::string why;
    std::vector<FixedPad> pads;
    int32_t side = -1;
};

struct Opening {
    std::string id;
    std::vector<Pt> ring;
    std::string what;
};

struct HoleRef {
    std::string id;
    double x = 0, y = 0, d = 0;
};

struct Definition {
    bool inForce = false;
    std::vector<Pt> outer;
    std::vector<Cutout> cutouts;
    std::vector<MountingHole> holes;
    std::vector<Keepout> keepouts;
    std::vector<FixedPart> fixed;
    std::vector<Opening> openings;
    double thickness_mm = 0;
    double standoff_mm = 0;
    double interior_height_mm = 0;
    std::string source;
    std::string unit;
    bool from_project = false;

    // In force with at least three outline points.
    bool hasShape() const { return inForce && outer.size() >= 3; }

    static bool equals(const Definition& a, const Definition& b);
    // A copy without the mounting holes that match a listed one (centres within
    // 0.2 mm, diameters within 0.35 mm).
    static Definition withoutMatchingHoles(const Definition& d, const std::vector<HoleRef>& holes);
};

} // namespace AIBoardDefinition
