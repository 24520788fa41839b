#pragma once
// The layer table of one board: names, kinds, colours, visibility, locks,
// drawing order and the copper layer count. Layer ids are the board model's
// layer numbers everywhere (0 F.Cu, 1..30 inner, 31 B.Cu, 33..42 technical
// front/back pairs, 43 Dwgs.User, 44 Edge.Cuts, 45..47 user, 100 Vias, 101 Holes).
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "design/BoardLayerId.hpp"

// Packs (r, g, b, a) as 0xAABBGGRR.
constexpr uint32_t layerRgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    return (a << 24) | (b << 16) | (g << 8) | r;
}

struct BoardLayer {
    int32_t id = 0;
    std::string name;
    int32_t kind = 0; // 0 copper, 1 silkscreen, 2 mask, 3 paste, 4 fab, 5 edge, 6 other
    uint32_t color = 0;
    bool isVisible = true;
    bool isLocked = false;
    bool enabled = true;
};

// The user's layer preferences a new table starts from.
struct LayerPreferences {
    struct Entry {
        uint32_t color = 0;
        bool isVisible = true;
        bool isLocked = false;
    };
    int32_t copperLayerCount = 0;           // used only within 2..32
    std::map<std::string, Entry> layerConfigs; // key: layer id in decimal
};

class BoardLayers {
public:
    // Built from the defaults and the user's configuration.
    BoardLayers();
    explicit BoardLayers(const LayerPreferences& prefs);

    std::map<int32_t, BoardLayer> layers;
    std::vector<int32_t> order;
    int32_t copperLayers = 2;

    BoardLayer* find(int32_t id);
    const BoardLayer* find(int32_t id) const;
    int32_t copperLayerCount() const { return copperLayers; }
    void setCopperLayerCount(int32_t n);
    std::vector<int32_t> copperLayerIds() const;
    const std::vector<int32_t>& layerOrder() const { return order; }
    std::vector<int32_t> enabledLayerIds() const;
    uint32_t layerColor(int32_t id) const;
    uint32_t visibleLayerColor(int32_t id) const;
    uint32_t displayColor(int32_t id) const;
    bool isLayerLocked(int32_t id) const;

    // Where the default constructor takes the user's preferences from; the
    // application installs the user configuration here. Without one, none.
    static void setPreferencesSource(std::function<LayerPreferences()> source);
};
