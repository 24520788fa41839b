#pragma once
// Copper zones of a board: pours, keep-out areas and teardrops, with the
// state of their background refill.
#include "core/PlaneGeometry.hpp"

#include <array>
#include <atomic>
#include <cstdint>
#include <future>
#include <memory>
#include <set>
#include <string>
#include <vector>

class FootprintStore;
class TraceStore;
class BoardConnectivity;
class GraphicItems;

struct ZoneCutout {
    int32_t type = 0; // 0 circle, 1 rectangle, 3 polygon
    float cx = 0, cy = 0;
    float sx = 0, sy = 0;
    float rot = 0;
    int64_t reserved1 = 0;
    int64_t reserved2 = 0;
    std::vector<Vec2f> points; // polygon cut-out vertices
};

// One ring of copper; a ring of negative signed area is a hole.
using FillPolygon = std::vector<Vec2f>;

struct PcbZone {
    int32_t id = 0;
    std::string net;
    int32_t layer = 0;
    std::string name;
    bool isTeardrop = false;
    bool fixedFill = false;
    int32_t priority = 0;
    bool keepout = false;
    bool tracks = false;
    bool vias = false;
    bool pads = false;
    bool copperpour = false;
    bool footprints = false;
    std::vector<Vec2f> outline;
    std::vector<ZoneCutout> cutouts;
    float minClearance = 10;
    float spokeWidth = 15;
    float minThickness = 10;
    bool useThermal = true;
    std::vector<FillPolygon> fillPolygons;
    std::array<float, 4> bounds{1e30f, 1e30f, -1e30f, -1e30f};
    // Why the last fill failed (the pour is then left unfilled); empty when
    // it worked. Not kept in the board file.
    std::string fillProblem;
};

// A pour whose fill failed, as the refill reports it to the board's owner.
// A zero id stands for the whole refill.
struct ZoneFillFailure {
    int32_t zoneId = 0;
    std::string zoneName;
    std::string net;
    int32_t layer = 0;
    std::string reason;
};

// The rings a cut-out removes: a circle as 32 points, a rectangle as its
// rotated corners, a polygon as its points; other types cut nothing.
std::vector<Vec2f> cutoutRing(const ZoneCutout& c);

class PcbZoneList {
public:
    PcbZoneList() = default;
    ~PcbZoneList();
    // Copies the zones and the counter; the refill state is not copied.
    PcbZoneList(const PcbZoneList& other);
    PcbZoneList& operator=(const PcbZoneList&) = delete;

    std::vector<PcbZone> zones;
    int32_t nextZoneId = 1;

    // Refill state.
    std::future<std::vector<PcbZone>> refill;
    std::atomic<bool> busy{false};
    std::shared_ptr<std::atomic<bool>> cancel = std::make_shared<std::atomic<bool>>(false);

    void add(PcbZone zone);
    PcbZone& addPour(const std::vector<Vec2f>& outline, int32_t layer, const std::string& net);
    void clear() { zones.clear(); }
    PcbZone* find(int32_t id);

    // Starts a background refill on copies of the inputs (all zones when
    // `ids` is empty); nothing while one runs.
    void startRebuild(const FootprintStore& footprints, const TraceStore& traces, const BoardConnectivity& connectivity,
                      const GraphicItems& graphics, const std::set<int32_t>& ids);
    // Takes a finished refill in; false while none runs or it has not
    // finished. The pours it could not fill are added to fillFailures.
    bool pollRebuild();
    // Failures of the refills taken in, for the owner to report and clear.
    std::vector<ZoneFillFailure> fillFailures;
    // Asks a running refill to stop and waits for it.
    void cancelAndWait();
};
