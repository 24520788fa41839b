#pragma once
// Fabrication presets offered by the design-rules window.
#include <string>
#include <vector>

struct DesignSettings;

struct FabricationPreset {
    std::string name;
    std::string description;
    float min_track, min_clearance, min_via_dia, min_via_drill, min_uvia_dia, min_uvia_drill, min_annular_ring,
        min_hole_to_hole, copper_to_edge;
};

// The four presets, built once: "Relaxed", "Standard", "Fine pitch", "HDI".
const std::vector<FabricationPreset>& fabricationPresets();

// Stores the preset's name and minimums in the settings; the microvia pair only
// when the preset's microvia diameter is above 0. False for an unknown name.
bool applyFabricationPreset(DesignSettings& settings, const std::string& name);
