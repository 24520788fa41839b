#include "pcb/drc/FabricationPresets.hpp"

#include "pcb/DesignSettings.hpp"

const std::vector<FabricationPreset>& fabricationPresets() {
    static const std::vector<FabricationPreset> presets = {
        {"Relaxed", "Home etching / CNC milling, or the safest order", 10, 10, 47, 23.6f, 0, 0, 10, 20, 20},
        {"Standard", "Typical pooled 2-6 layer prototype service", 5, 5, 18, 10, 10, 4, 4, 10, 10},
        {"Fine pitch", "0.4 mm BGA / QFN fan-out, tighter service", 3.5f, 3.5f, 15.7f, 7.9f, 10, 4, 3, 8, 8},
        {"HDI", "Laser microvias, stacked/staggered", 3, 3, 15.7f, 7.9f, 9.8f, 3.9f, 3, 8, 8},
    };
    return presets;
}

bool applyFabricationPreset(DesignSettings& settings, const std::string& name) {
    for (const FabricationPreset& p : fabricationPresets()) {
        if (p.name != name) continue;
        FabConstraints& f = settings.fab_constraints;
        f.preset = p.name;
        f.min_track = p.min_track;
        f.min_clearance = p.min_clearance;
        f.min_via_dia = p.min_via_dia;
        f.min_via_drill = p.min_via_drill;
        if (p.min_uvia_dia > 0) {
            f.min_uvia_dia = p.min_uvia_dia;
            f.min_uvia_drill = p.min_uvia_drill;
        }
        f.min_annular_ring = p.min_annular_ring;
        f.min_hole_to_hole = p.min_hole_to_hole;
        f.copper_to_edge = p.copper_to_edge;
        return true;
    }
    return false;
}
