#pragma once
// Small routines on 2-D points shared by the board, schematic, canvas and
// output code. Points are two single-precision floats in whatever drawing
// units the caller uses; angles are in degrees.
#include <vector>

struct Vec2f {
    float x = 0.0f;
    float y = 0.0f;
};

inline Vec2f operator+(Vec2f a, Vec2f b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2f operator-(Vec2f a, Vec2f b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2f operator*(Vec2f a, float s) { return {a.x * s, a.y * s}; }
inline bool operator==(Vec2f a, Vec2f b) { return a.x == b.x && a.y == b.y; }

// The point turned by angleDeg about centre:
// (cx + dx·cos - dy·sin, cy + dy·cos + dx·sin) with d = point - centre.
Vec2f rotatePointAround(Vec2f point, float angleDeg, Vec2f centre);

// The vector turned by angleDeg about the origin.
Vec2f rotateVector(Vec2f v, float angleDeg);

// Distance from point to the segment a-b; the nearest point of the segment
// is written to *closest when closest is given. A segment whose ends
// coincide measures to a.
float distancePointToSegment(Vec2f point, Vec2f a, Vec2f b, Vec2f* closest = nullptr);

// Intersection of the lines p + t·u and q + r·v. False, with out untouched,
// when the lines are parallel (|u × v| < 0.0001).
bool intersectLines(Vec2f p, Vec2f u, Vec2f q, Vec2f v, Vec2f& out);

// True when both lists hold the same number of points and every coordinate
// differs from its partner by no more than 0.001.
bool samePolyline(const std::vector<Vec2f>& a, const std::vector<Vec2f>& b);
