#include "pcb/BoardLayers.hpp"

#include <mutex>

namespace {

std::mutex& sourceMutex() {
    static std::mutex m;
    return m;
}

std::function<LayerPreferences()>& preferencesSource() {
    static std::function<LayerPreferences()> source;
    return source;
}

LayerPreferences currentPreferences() {
    std::function<LayerPreferences()> source;
    {
        std::lock_guard<std::mutex> lock(sourceMutex());
        source = preferencesSource();
    }
    return source ? source() : LayerPreferences{};
}

uint32_t scaleAlpha(uint32_t color, float factor) {
    uint32_t a = (color >> 24) & 0xFFu;
    uint32_t scaled = static_cast<uint32_t>(static_cast<float>(a) * factor);
    return (color & 0x00FFFFFFu) | (scaled << 24);
}

} // namespace

void BoardLayers::setPreferencesSource(std::function<LayerPreferences()> source) {
    std::lock_guard<std::mutex> lock(sourceMutex());
    preferencesSource() = std::move(source);
}

BoardLayers::BoardLayers() : BoardLayers(currentPreferences()) {}

BoardLayers::BoardLayers(const LayerPreferences& prefs) {
    auto add = [this](int32_t id, std::string name, int32_t kind, uint32_t color) {
        BoardLayer l;
        l.id = id;
        l.name = std::move(name);
        l.kind = kind;
        l.color = color;
        layers[id] = l;
    };
    add(0, "F.Cu", 0, layerRgba(180, 0, 0, 255));
    static const uint32_t innerColors[6] = {
        layerRgba(100, 150, 200, 255), layerRgba(200, 200, 0, 255), layerRgba(0, 200, 0, 255),
        layerRgba(200, 0, 200, 255),   layerRgba(200, 100, 0, 255), layerRgba(0, 200, 200, 255)};
    for (int32_t i = 1; i <= 30; ++i) {
        add(i, "In" + std::to_string(i) + ".Cu", 0, innerColors[i % 6]);
        layers[i].isVisible = false;
        layers[i].enabled = false;
    }
    add(31, "B.Cu", 0, layerRgba(50, 50, 200, 255));
    add(33, "F.Paste", 3, layerRgba(180, 180, 180, 128));
    add(34, "B.Paste", 3, layerRgba(120, 120, 120, 128));
    add(35, "F.SilkS", 1, layerRgba(200, 200, 0, 255));
    add(36, "B.SilkS", 1, layerRgba(0, 180, 180, 255));
    add(37, "F.Mask", 2, layerRgba(180, 0, 180, 128));
    add(38, "B.Mask", 2, layerRgba(0, 180, 180, 128));
    add(39, "F.Fab", 4, layerRgba(150, 150, 150, 255));
    add(40, "B.Fab", 4, layerRgba(100, 100, 100, 255));
    add(41, "F.CrtYd", 6, layerRgba(200, 200, 200, 255));
    add(42, "B.CrtYd", 6, layerRgba(200, 200, 200, 255));
    add(43, "Dwgs.User", 6, layerRgba(255, 255, 255, 255));
    add(44, "Edge.Cuts", 5, layerRgba(255, 0, 255, 255));
    add(45, "Eco1.User", 6, layerRgba(0, 200, 0, 255));
    add(46, "Eco2.User", 6, layerRgba(200, 200, 0, 255));
    add(47, "Cmts.User", 6, layerRgba(100, 100, 255, 255));
    add(100, "Vias", 6, layerRgba(200, 200, 200, 255));
    add(101, "Holes", 6, layerRgba(100, 100, 100, 255));

    order.push_back(31);
    for (int32_t i = 30; i >= 1; --i) order.push_back(i);
    for (int32_t id : {0, 34, 33, 38, 37, 40, 39, 36, 35, 42, 41, 44, 43, 45, 46, 47, 100, 101}) order.push_back(id);

    if (prefs.copperLayerCount >= 2 && prefs.copperLayerCount <= 32) setCopperLayerCount(prefs.copperLayerCount);
    for (auto& [id, layer] : layers) {
        auto it = prefs.layerConfigs.find(std::to_string(id));
        if (it == prefs.layerConfigs.end()) continue;
        uint32_t c = it->second.color;
        if ((c >> 24) == 0) c |= 0xFF000000u;
        layer.color = c;
        layer.isVisible = it->second.isVisible;
        layer.isLocked = it->second.isLocked;
    }
}

BoardLayer* BoardLayers::find(int32_t id) {
    auto it = layers.find(id);
    return it == layers.end() ? nullptr : &it->second;
}

const BoardLayer* BoardLayers::find(int32_t id) const {
    auto it = layers.find(id);
    return it == layers.end() ? nullptr : &it->second;
}

void BoardLayers::setCopperLayerCount(int32_t n) {
    if (n < 2) n = 2;
    if (n > 32) n = 32;
    if (n % 2) n += 1;
    copperLayers = n;
    for (int32_t i = 1; i <= 30; ++i) {
        BoardLayer* l = find(i);
        if (!l) continue;
        l->enabled = i <= copperLayers - 2;
        if (!l->enabled) l->isVisible = false;
    }
}

std::vector<int32_t> BoardLayers::copperLayerIds() const {
    std::vector<int32_t> ids{0};
    for (int32_t i = 1; i <= copperLayers - 2 && i <= 30; ++i) ids.push_back(i);
    ids.push_back(31);
    return ids;
}

std::vector<int32_t> BoardLayers::enabledLayerIds() const {
    std::vector<int32_t> ids;
    for (int32_t id : order) {
        const BoardLayer* l = find(id);
        if (l && l->enabled) ids.push_back(id);
    }
    return ids;
}

uint32_t BoardLayers::layerColor(int32_t id) const {
    const BoardLayer* l = find(id);
    if (!l) return layerRgba(128, 128, 128, 255);
    return l->color | 0xFF000000u;
}

uint32_t BoardLayers::visibleLayerColor(int32_t id) const {
    const BoardLayer* l = find(id);
    return (l && l->isVisible) ? l->color : 0;
}

uint32_t BoardLayers::displayColor(int32_t id) const {
    const BoardLayer* l = find(id);
    if (!l || !l->isVisible) return 0;
    uint32_t c = l->color;
    if (id >= 1 && id <= 30) return scaleAlpha(c, 0.3f);
    const BoardLayer* front = find(0);
    const BoardLayer* back = find(31);
    bool fromFront = (front && front->isVisible) || !(back && back->isVisible);
    bool backTech = id == 34 || id == 36 || id == 38 || id == 40 || id == 42;
    bool frontTech = id == 33 || id == 35 || id == 37 || id == 39 || id == 41;
    if ((fromFront && backTech) || (!fromFront && frontTech)) return scaleAlpha(c, 0.2f);
    return c;
}

bool BoardLayers::isLayerLocked(int32_t id) const {
    const BoardLayer* l = find(id);
    return l ? l->isLocked : false;
}

