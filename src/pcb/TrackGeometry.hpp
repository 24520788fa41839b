#pragma once
// Geometry shared by every user of tracks: arcs given by bulges, lengths,
// flattening, segment and pad distances, the clearance test of a proposed
// straight segment, and the route legs of interactive routing.
#include "core/PlaneGeometry.hpp"

#include <cstdint>
#include <string>
#include <vector>

class FootprintStore;
class TraceStore;
class BoardConnectivity;
struct DesignSettings;
struct FootprintPad;

bool bulgeArcGeometry(Vec2f a, Vec2f b, float bulge, Vec2f& centre, float& radius, float& theta);
float segmentArcLength(Vec2f a, Vec2f b, float bulge);
float bulgeSagitta(Vec2f a, Vec2f b, float bulge);
float pathLength(const std::vector<Vec2f>& points, const std::vector<float>& bulges);
// Appends the points that replace segment a-b (ending exactly on b); at most 256 chords.
void appendArcPoints(Vec2f a, Vec2f b, float bulge, float tolerance, std::vector<Vec2f>& out);
std::vector<Vec2f> flattenBulgePath(const std::vector<Vec2f>& points, const std::vector<float>& bulges,
                                    float tolerance);
float segmentSegmentDistanceSquared(Vec2f p1, Vec2f p2, Vec2f q1, Vec2f q2);
// Distance between segment a-b and the rectangle [-hw, hw] x [-hh, hh].
float segmentRectDistance(Vec2f a, Vec2f b, float hw, float hh, Vec2f* segmentPoint = nullptr,
                          Vec2f* rectPoint = nullptr);

// The copper of a pad as an inner rectangle (half sizes) grown by a corner radius.
struct PadCopperModel {
    float innerHalfW = 0;
    float innerHalfH = 0;
    float radius = 0;
};
PadCopperModel padCopperModel(const FootprintPad& pad);

struct ClashRecord {
    int32_t kind = 0; // 0 pad, 1 track, 2 via
    Vec2f segmentPoint;
    Vec2f obstaclePoint;
    float gap = 0;
    float clearance = 0;
    std::string net;
    int32_t trackId = -1;
    int32_t segmentIndex = -1;
    int32_t viaId = -1;
    std::string reference;
    std::string pad;
};

// Whether segment a-b of the given width, layer and net comes too close to
// copper of another net. A negative layer stands for every layer (vias).
bool findSegmentClashes(Vec2f a, Vec2f b, float width, int32_t layer, const std::string& net,
                        FootprintStore& footprints, TraceStore& traces, const BoardConnectivity* connectivity,
                        const DesignSettings& settings, const std::vector<int32_t>& ignoreTracks = {},
                        bool testTracks = true, const std::vector<int32_t>* onlyTracks = nullptr);

// Appends a record per clash and returns how many it appended.
int collectSegmentClashes(Vec2f a, Vec2f b, float width, int32_t layer, const std::string& net,
                          FootprintStore& footprints, TraceStore& traces, const BoardConnectivity* connectivity,
                          const DesignSettings& settings, const std::vector<int32_t>& ignoreTracks,
                          std::vector<ClashRecord>& out);

std::vector<Vec2f> route45Leg(Vec2f a, Vec2f b, bool straightFirst);
std::vector<std::vector<Vec2f>> candidateRoutes(Vec2f a, Vec2f b);
std::vector<Vec2f> routeLegAvoiding(TraceStore& store, Vec2f a, Vec2f b, float width, int32_t layer,
                                    const std::string& net, FootprintStore& footprints,
                                    const BoardConnectivity* connectivity, const DesignSettings& settings);
