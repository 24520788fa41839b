#pragma once
// The board model's layer numbers, used by every record that names a board
// layer: 0 F.Cu, 1..30 inner copper, 31 B.Cu, 33..42 technical front/back
// pairs, 43 Dwgs.User, 44 Edge.Cuts, 45..47 user layers, 100 vias, 101 holes.
#include <cstdint>

enum BoardLayerId : int32_t {
    LayerFCu = 0,
    LayerBCu = 31,
    LayerFPaste = 33,
    LayerBPaste = 34,
    LayerFSilkS = 35,
    LayerBSilkS = 36,
    LayerFMask = 37,
    LayerBMask = 38,
    LayerFFab = 39,
    LayerBFab = 40,
    LayerFCrtYd = 41,
    LayerBCrtYd = 42,
    LayerDwgsUser = 43,
    LayerEdgeCuts = 44,
    LayerEco1User = 45,
    LayerEco2User = 46,
    LayerCmtsUser = 47,
    LayerVias = 100,
    LayerHoles = 101,
};
