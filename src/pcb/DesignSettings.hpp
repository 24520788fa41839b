#pragma once
// The rule book of one board: net classes, fabrication minimums, stack-up,
// high-speed and EMC settings, check severities and custom rules.
// Lengths are mils unless a field name says otherwise.
#include "pcb/drc/CustomRules.hpp"

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

struct LayerWidthGap {
    float w = 0; // track width on the layer
    float g = 0; // pair gap on the layer
    bool operator==(const LayerWidthGap&) const = default;
};

struct NetClass {
    std::string name = "Default";
    float trace_width = 10;
    float min_trace_width = 10;
    float max_trace_width = 0;
    float via_dia = 24;
    float via_drill = 12;
    float uvia_dia = 12;
    float uvia_drill = 4;
    float clearance = 6;
    float diff_pair_gap = -1;
    float target_length = -1;
    float length_tolerance = -1;
    float max_skew = -1;
    float z0 = 0;
    float zdiff = 0;
    float z_tol_pct = 10;
    float rise_ps = 0;
    int32_t max_vias = -1;
    float max_stub = -1;
    float min_coupling_pct = -1;
    float max_crosstalk_pct = -1;
    float freq_mhz = 0;
    float swing_v = 0;
    float max_skew_ps = -1;
    bool hs_hard = true;
    std::map<int32_t, LayerWidthGap> per_layer;
    int32_t preferred_layer = -1;
    int32_t via_type = 0;                   // 0 through, 1 blind, 2 buried, 3 micro
    int32_t routing_violation_severity = 2; // 0 allow, 1 warn, 2 block

    NetClass() = default;
    NetClass(std::string n, float width, float clear, float viaDia, float viaDrill);
    bool operator==(const NetClass&) const = default;
};

struct FabConstraints {
    std::string preset = "Standard";
    float min_track = 5;
    float min_clearance = 5;
    float min_via_dia = 18;
    float min_via_drill = 10;
    float min_uvia_dia = 10;
    float min_uvia_drill = 4;
    float min_annular_ring = 4;
    float min_hole_to_hole = 10;
    float copper_to_edge = 10;
    float mounting_hole = 126;
    float mask_expansion = 1.968504f;
    float mask_min_web = 0;
    bool mask_bridges_in_footprints = false;
    float mask_to_copper = 0;
    float hole_clearance = 0;
    float silk_clearance = 0;
    float min_text_height = 0;
    float min_text_thickness = 0;
    float min_connection = 0;
    bool operator==(const FabConstraints&) const = default;
};

struct StackupLayer {
    int32_t kind = 1; // 0 copper, 1 dielectric, 2 solder mask
    std::string name;
    std::string material;
    float thickness_mm = 0;
    int32_t board_layer = -1;
    bool plane = false;
    std::string plane_net;
    float er = 4.3f;
    float tan_d = 0.02f;
    bool operator==(const StackupLayer&) const = default;
};

struct BoardStackup {
    bool stated = false;
    float er = 4.3f;
    float outer_h_mm = 1.51f;
    float inner_h_mm = 0;
    float outer_oz = 1.0f;
    float inner_oz = 0.5f;
    float thickness_mm = 1.6f;
    std::vector<StackupLayer> layers;
    std::string source;

    // Typical summary values for a board of n copper layers: er, thickness and
    // the dielectric heights; `stated`, copper weights, rows and source stay.
    void setCopperLayerDefaults(int n);
    bool operator==(const BoardStackup&) const = default;
};

struct DiffPair {
    std::string p;
    std::string n;
    bool operator==(const DiffPair&) const = default;
};

struct LengthGroup {
    std::string name;
    std::vector<std::string> nets;
    float tolerance = 0;
    float tolerance_ps = -1;
    bool operator==(const LengthGroup&) const = default;
};

struct FabTolerance {
    float width_pct = 10;
    float height_pct = 10;
    float er_pct = 5;
    float thickness_pct = 10;
    bool stated = false;
    bool operator==(const FabTolerance&) const = default;
};

struct RouteVias {
    int32_t mode = 0; // 0 net class, 1 through, 2 blind/buried, 3 microvia
    int32_t pair_top = 0;
    int32_t pair_bottom = 31;
    bool operator==(const RouteVias&) const = default;
};

struct AutoClassRule {
    std::string pattern;
    std::string target_class;
    int32_t match_type = 0; // 0 prefix, 1 contains, 2 exact
    bool operator==(const AutoClassRule&) const = default;
};

struct DesignSettings {
    std::map<std::string, NetClass> net_classes;
    FabConstraints fab_constraints;
    BoardStackup stackup;
    std::vector<DiffPair> pairs;
    std::vector<LengthGroup> length_groups;
    int32_t tune_style = 2;
    float default_rise_ps = 0;
    std::string solver = "auto";
    std::string constraints;
    std::string interfaces;
    std::string rails;
    std::string emc_limit = "cispr32-b";
    float emc_margin_db = 6;
    FabTolerance fab_tolerance;
    float copper_rq_um = 1.0f;
    bool copper_rq_stated = false;
    bool pair_return_vias = true;
    RouteVias route_vias;
    std::string power_analysis;
    std::map<std::string, std::string> drc_severity;
    CustomRuleSet custom_rules;
    std::map<std::string, std::string> net_assignments;
    std::vector<AutoClassRule> auto_rules;
    std::set<std::string> layout_classes;
    std::set<std::string> layout_assignments;

    DesignSettings();
    bool operator==(const DesignSettings&) const = default;

    // Name of the class a net belongs to (explicit assignment, then auto rules, then "Default").
    std::string netClassOf(const std::string& net) const;
    // The class stored under the name, else "Default", else the process-wide "Emergency" class.
    const NetClass& netClassByName(const std::string& name) const;
    // The other net of the first declared pair that holds `net`, or empty text.
    std::string diffPairPartner(const std::string& net) const;

    // Rule lookups of the design rule checks.
    bool areDiffPairMates(const std::string& a, const std::string& b) const;
    float clearanceBetween(const std::string& a, const std::string& b) const;
    float largestClearance() const;
};
