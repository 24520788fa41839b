#pragma once
// The routed copper of one board outside its footprints: tracks, vias, free
// holes and length-tuning pattern records, each keyed by an id of its own.
#include "core/PlaneGeometry.hpp"
#include "design/BoardLayerId.hpp"
#include "pcb/DesignSettings.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <shared_mutex>
#include <string>
#include <vector>

struct PlacedFootprint;

// One track: a polyline with optional arcs on one copper layer. Bulge i
// belongs to the segment from point i to point i + 1: tan(θ/4).
struct Trace {
    int32_t id = -1;
    std::string net;
    int32_t layer = 0;
    float width = 10;
    std::string net_class = "Default";
    bool flag = false;
    std::vector<Vec2f> points;
    std::vector<float> bulges;
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;

    bool boundsStale() const { return minX > 1e20f; }
    void markStale() { minX = 1e30f; }
    void updateBounds();
    // Bulge of segment i, 0 when the list has no entry.
    float bulge(size_t i) const { return i < bulges.size() ? bulges[i] : 0.0f; }
};

struct PcbVia {
    int32_t id = 0;
    float x = 0, y = 0;
    std::string net;
    float diameter = 24;
    float drill = 12;
    bool flag = false;
    int32_t start_layer = LayerFCu;
    int32_t end_layer = LayerBCu;
    int32_t type = 0; // 0 through, 1 blind or buried, 2 micro
    bool locked = false;
    bool remove_unused_layers = false;
    bool keep_end_layers = false;
};

struct PcbHole {
    int32_t id = 0;
    float x = 0, y = 0;
    float diameter = 120;
    bool plated = false;
    std::string net;
};

struct TuningSegment {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

struct TuningPattern {
    std::string name;
    std::string net;
    int32_t layer = 0;
    std::vector<TuningSegment> members;
    std::string source;
};

struct RouteFeedback {
    bool blocked = false;
    Vec2f blockedAt;
    float blockedWidth = 0;
};

class TraceStore {
public:
    TraceStore() = default;
    // Holds the source's lock shared for the whole copy; tuning patterns are not copied.
    TraceStore(const TraceStore& other);
    TraceStore& operator=(const TraceStore&) = delete;

    std::map<int32_t, Trace> traces;
    std::map<int32_t, PcbVia> vias;
    std::map<int32_t, PcbHole> holes;
    std::vector<TuningPattern> tuningPatterns;
    int32_t nextTrackId = 1;
    int32_t nextViaId = 1;
    int32_t nextHoleId = 1;
    RouteFeedback routeFeedback;
    DesignSettings designSettings;

    // Whoever edits the store while another thread may copy it holds this exclusively.
    std::shared_mutex& mutex() const { return mutex_; }

    void clear();
    void setTuningPatterns(std::vector<TuningPattern> patterns) { tuningPatterns = std::move(patterns); }

    Trace* findTrace(int32_t id);
    const Trace* findTrace(int32_t id) const;
    // New tracks, vias and holes take the counter's id; the counters stop at
    // the top of the 32-bit range (an item put in may hold the largest id),
    // and new items then take the smallest free positive id.
    int32_t takeTrackId();
    int32_t takeViaId();
    int32_t takeHoleId();
    Trace& appendPoint(int32_t trackId, Vec2f point, const std::string& net, float width, int32_t layer);
    void putTrace(const Trace& t);
    size_t removeTrace(int32_t id) { return traces.erase(id); }
    void deleteSegment(int32_t trackId, int32_t segment);
    bool joinPointToNetTrack(int32_t trackId, Vec2f point, const std::string& net);
    void simplifyTrack(int32_t trackId);
    void mergeNetTracks(const std::string& net, const std::optional<std::set<int32_t>>& only = std::nullopt);
    void dragTrackEnds(Vec2f point, Vec2f displacement);
    // Moves the track ends that lay on the footprint's pads (at its previous
    // position) by the displacement. Each end moves at most once, also when a
    // moved end lands on another pad's old place; callers moving several
    // footprints in one step share `movedEnds` (track id, 0 first / 1 last).
    void dragPadTrackEnds(const PlacedFootprint& fp, Vec2f previousPosition, Vec2f displacement,
                          const std::set<int32_t>& leaveAlone,
                          std::set<std::pair<int32_t, int>>* movedEnds = nullptr);
    std::vector<int32_t> tracksAtPads(const PlacedFootprint& fp) const;

    PcbVia* findVia(int32_t id);
    const PcbVia* findVia(int32_t id) const;
    PcbVia& addVia(Vec2f position, const std::string& net, float diameter, float drill);
    PcbVia& addViaLike(const PcbVia& templ, Vec2f position);
    void putVia(const PcbVia& v);
    size_t removeVia(int32_t id) { return vias.erase(id); }
    void mirrorViasY(const std::set<int32_t>& ids);

    PcbHole* findHole(int32_t id);
    const PcbHole* findHole(int32_t id) const;
    PcbHole& addHole(Vec2f position, float diameter, bool plated);
    void putHole(const PcbHole& h);
    size_t removeHole(int32_t id) { return holes.erase(id); }
    void mirrorHolesY(const std::set<int32_t>& ids);

private:
    mutable std::shared_mutex mutex_;
};
