#include "library/kicad/KicadGraphics.hpp"

#include "core/StrokeFont.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace KicadData {
namespace {

constexpr double kTwoPi = 6.283185307179586;

// The value token of a group, or "" (nothing consumed) when the group ends
// or a sub-group starts instead.
std::string value(TokenCursor& cursor) {
    const std::string t = cursor.peek();
    if (t == ")" || t == "(" || cursor.atEnd()) return {};
    return cursor.next();
}

Vec2f readPoint(TokenCursor& cursor) {
    Vec2f p;
    p.x = parseMm(value(cursor));
    p.y = parseMm(value(cursor));
    return p;
}

float distance(Vec2f a, Vec2f b) { return static_cast<float>(std::hypot(double(b.x) - a.x, double(b.y) - a.y)); }

// One segment per 2 mils of arc length, 16 to 128 segments.
void appendArc(double cx, double cy, double r, double theta0, double sweep, std::vector<Vec2f>& points,
               std::vector<Vec2f>* alsoTo) {
    int n = static_cast<int>(std::fabs(sweep) * r * 0.5);
    n = std::clamp(n, 16, 128);
    for (int i = 0; i <= n; ++i) {
        const double t = theta0 + (double(i) / n) * sweep;
        const Vec2f p{static_cast<float>(cx + r * std::cos(t)), static_cast<float>(cy + r * std::sin(t))};
        points.push_back(p);
        if (alsoTo) alsoTo->push_back(p);
    }
}

void parseStroke(TokenCursor& cursor, GraphicData& item) {
    while (!cursor.atEnd()) {
        const std::string t = cursor.next();
        if (t == ")") return;
        if (t != "(") continue;
        if (cursor.next() == "width") item.thickness = parseMm(value(cursor));
        cursor.skipGroup();
    }
}

void parseFont(TokenCursor& cursor, GraphicData& item) {
    while (!cursor.atEnd()) {
        const std::string t = cursor.next();
        if (t == ")") return;
        if (t != "(") continue;
        const std::string key = cursor.next();
        if (key == "size") {
            item.h = parseMm(value(cursor));
            item.w = parseMm(value(cursor));
        } else if (key == "thickness") {
            item.thickness = parseMm(value(cursor));
        }
        cursor.skipGroup();
    }
}

void parseEffects(TokenCursor& cursor, GraphicData& item, TextJustify& justify) {
    while (!cursor.atEnd()) {
        const std::string t = cursor.next();
        if (t == ")") return;
        if (t != "(") {
            if (t == "hide") item.hide = true;
            continue;
        }
        const std::string key = cursor.next();
        if (key == "font") {
            parseFont(cursor, item);
        } else if (key == "hide") {
            const std::string x = cursor.next();
            if (!item.hide) item.hide = x != "no";
            if (x != ")") cursor.skipGroup();
        } else if (key == "justify") {
            parseJustify(cursor, justify);
        } else {
            cursor.skipGroup();
        }
    }
}

// An "arc" inside "pts": through its middle point, or by angle around
// "start" (legacy), or just its two end points.
void parsePtsArc(TokenCursor& cursor, std::vector<Vec2f>& points) {
    Vec2f start, mid, end;
    bool haveMid = false, haveAngle = false;
    float angle = 0;
    while (!cursor.atEnd()) {
        const std::string t = cursor.next();
        if (t == ")") break;
        if (t != "(") continue;
        const std::string key = cursor.next();
        if (key == "start") {
            start = readPoint(cursor);
        } else if (key == "mid") {
            mid = readPoint(cursor);
            haveMid = true;
        } else if (key == "end") {
            end = readPoint(cursor);
        } else if (key == "angle") {
            angle = parseStrictFloat(value(cursor));
            haveAngle = true;
        }
        cursor.skipGroup();
    }
    if (haveMid) {
        appendArcThroughPoints(start, mid, end, points);
    } else if (haveAngle) {
        appendArcByAngle(start, end, angle, points);
    } else {
        points.push_back(start);
        points.push_back(end);
    }
}

} // namespace

void parsePoints(TokenCursor& cursor, std::vector<Vec2f>& points) {
    while (cursor.peek() == "(") {
        cursor.next();
        const std::string key = cursor.next();
        if (key == "xy") {
            points.push_back(readPoint(cursor));
            cursor.skipGroup();
        } else if (key == "arc") {
            parsePtsArc(cursor, points);
        } else {
            cursor.skipGroup();
        }
    }
    cursor.skipGroup();
}

namespace {

// Centre, radius and signed sweep of the arc start -> mid -> end; a middle
// point on the chord makes the item a line.
void finishArcThroughMid(GraphicData& item, Vec2f mid) {
    const double dx = double(item.end.x) - item.start.x, dy = double(item.end.y) - item.start.y;
    const double mx = double(mid.x) - item.start.x, my = double(mid.y) - item.start.y;
    const double cross = dy * mx - dx * my;
    const double chord = std::hypot(dx, dy);
    if (chord > 0 && std::fabs(cross) / chord < 0.001) {
        item.type = FootprintGraphic::Line;
        return;
    }
    const double o = 2 * cross;
    if (std::fabs(o) <= 1e-12) return; // start and end coincide
    const double e = mx * mx + my * my, t = dx * dx + dy * dy;
    const double u = (e * dy - t * my) / o, v = (t * mx - e * dx) / o;
    item.center = {static_cast<float>(item.start.x + u), static_cast<float>(item.start.y + v)};
    item.radius = static_cast<float>(std::hypot(u, v));
    const double theta0 = std::atan2(-v, -u);
    double thetaM = std::atan2(my - v, mx - u) - theta0;
    double thetaE = std::atan2(dy - v, dx - u) - theta0;
    while (thetaM < 0) thetaM += kTwoPi;
    while (thetaE < 0) thetaE += kTwoPi;
    const double sweep = thetaE > thetaM ? thetaE : thetaE - kTwoPi;
    item.angle = static_cast<float>(sweep * 57.29577951308232);
}

} // namespace

void parseJustify(TokenCursor& cursor, TextJustify& justify) {
    while (!cursor.atEnd()) {
        const std::string t = cursor.next();
        if (t == ")") return;
        if (t == "(") {
            cursor.skipGroup();
        } else if (t == "left") {
            justify.horizontal = -1;
        } else if (t == "right") {
            justify.horizontal = 1;
        } else if (t == "top") {
            justify.vertical = -1;
        } else if (t == "bottom") {
            justify.vertical = 1;
        } else if (t == "mirror") {
            justify.mirror = true;
        }
    }
}

void placeText(GraphicData& item, const TextJustify& justify, float referenceAngle) {
    if (justify.upright) {
        float a = referenceAngle - item.angle;
        while (a > 90) a -= 180;
        while (a <= -90) a += 180;
        item.angle = referenceAngle - a;
    }
    if (justify.horizontal == 0 && justify.vertical == 0) return;
    const float height = item.h > 0 ? item.h : 39.37f;
    const float ratio = item.w > 0 && item.h > 0 ? item.w / item.h : 1.0f;
    const float width = StrokeFont::measureText(item.text, height) * ratio;
    float hx = -justify.horizontal * width * 0.5f;
    if (justify.mirror) hx = -hx;
    const float vy = -justify.vertical * height * 0.5f;
    const float phi = item.angle * 3.1415927f / 180.0f;
    item.pos.x += hx * std::cos(phi) - vy * std::sin(phi);
    item.pos.y += hx * std::sin(phi) + vy * std::cos(phi);
    item.start = item.pos;
}

void appendArcByAngle(Vec2f center, Vec2f point, float sweepDegrees, std::vector<Vec2f>& points,
                      std::vector<Vec2f>* alsoTo) {
    const double r = std::hypot(double(point.x) - center.x, double(point.y) - center.y);
    if (r < 0.00001) return;
    const double theta0 = std::atan2(double(point.y) - center.y, double(point.x) - center.x);
    appendArc(center.x, center.y, r, theta0, sweepDegrees * 0.017453292519943295, points, alsoTo);
}

void appendArcThroughPoints(Vec2f first, Vec2f middle, Vec2f last, std::vector<Vec2f>& points,
                            std::vector<Vec2f>* alsoTo) {
    const double ax = first.x, ay = first.y, bx = middle.x, by = middle.y, cx = last.x, cy = last.y;
    const double d = 2 * ((cy - ay) * bx + (by - cy) * ax + (ay - by) * cx);
    if (std::fabs(d) <= 0.00001) {
        for (Vec2f p : {first, middle, last}) {
            points.push_back(p);
            if (alsoTo) alsoTo->push_back(p);
        }
        return;
    }
    const double a2 = ax * ax + ay * ay, b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
    const double ux = ((cy - ay) * b2 + (by - cy) * a2 + (ay - by) * c2) / d;
    const double uy = ((ax - cx) * b2 + (cx - bx) * a2 + (bx - ax) * c2) / d;
    const double r = std::hypot(ax - ux, ay - uy);
    const double theta0 = std::atan2(ay - uy, ax - ux);
    double thetaB = std::atan2(by - uy, bx - ux) - theta0;
    double thetaC = std::atan2(cy - uy, cx - ux) - theta0;
    while (thetaB < 0) thetaB += kTwoPi;
    while (thetaC < 0) thetaC += kTwoPi;
    const double sweep = thetaC > thetaB ? thetaC : thetaC - kTwoPi;
    appendArc(ux, uy, r, theta0, sweep, points, alsoTo);
}

void appendBezier(Vec2f p0, Vec2f p1, Vec2f p2, Vec2f p3, std::vector<Vec2f>& points, int segments) {
    for (int i = 0; i <= segments; ++i) {
        const float t = float(i) / float(segments), s = 1 - t;
        const float k0 = s * s * s, k1 = 3 * s * s * t, k2 = 3 * s * t * t, k3 = t * t * t;
        points.push_back({k0 * p0.x + k1 * p1.x + k2 * p2.x + k3 * p3.x, k0 * p0.y + k1 * p1.y + k2 * p2.y + k3 * p3.y});
    }
}

void parseGraphic(TokenCursor& cursor, GraphicData& item, std::string_view keyword, float footprintRotation,
                  float referenceAngle) {
    const std::string_view kind = keyword.substr(std::min<size_t>(3, keyword.size()));
    const bool known = keyword.substr(0, 3) == "fp_" || keyword.substr(0, 3) == "gr_";
    const bool rect = known && kind == "rect";
    if (known) {
        if (kind == "line" || kind == "rect") item.type = FootprintGraphic::Line;
        else if (kind == "circle") item.type = FootprintGraphic::Circle;
        else if (kind == "arc") item.type = FootprintGraphic::Arc;
        else if (kind == "poly") item.type = FootprintGraphic::Polygon;
        else if (kind == "curve") {
            item.type = FootprintGraphic::Polygon;
            item.closed = false;
        } else if (kind == "text") item.type = FootprintGraphic::Text;
    }

    TextJustify justify;
    bool haveMid = false;
    Vec2f mid;
    bool haveAngle = false;

    while (!cursor.atEnd()) {
        const std::string t = cursor.next();
        if (t == ")") break;
        if (t != "(") {
            if (t == "reference") item.role = FootprintGraphic::Reference;
            else if (t == "value") item.role = FootprintGraphic::Value;
            else if (t == "user") item.role = FootprintGraphic::UserText;
            else if (t == "hide") item.hide = true;
            else if (item.type == FootprintGraphic::Text && item.text.empty()) {
                std::string_view text = t;
                if (text.size() > 1 && text.front() == '"') text = text.substr(1, text.size() - 2);
                item.text = unescapeBackslashes(text);
            }
            continue;
        }
        const std::string key = cursor.next();
        if (key == "start") {
            item.start = readPoint(cursor);
        } else if (key == "end") {
            item.end = readPoint(cursor);
        } else if (key == "mid") {
            mid = readPoint(cursor);
            haveMid = true;
        } else if (key == "center") {
            item.center = readPoint(cursor);
        } else if (key == "at") {
            item.pos = readPoint(cursor);
            item.start = item.pos;
            float a = 0;
            if (cursor.peek() != ")" && looksNumeric(cursor.peek())) a = parseStrictFloat(cursor.next());
            if (cursor.peek() == "unlocked") {
                cursor.next();
                justify.upright = false;
            }
            item.angle = -a - footprintRotation;
        } else if (key == "pts") {
            parsePoints(cursor, item.points);
            continue;
        } else if (key == "angle") {
            item.angle = -parseStrictFloat(value(cursor));
            haveAngle = true;
        } else if (key == "layer") {
            item.layer = layerIdFromName(value(cursor));
        } else if (key == "width") {
            item.thickness = parseMm(value(cursor));
        } else if (key == "stroke") {
            parseStroke(cursor, item);
            continue;
        } else if (key == "fill") {
            const std::string fill = value(cursor);
            if (fill == "solid" || fill == "yes") item.filled = true;
        } else if (key == "hide" || key == "unlocked") {
            const std::string x = cursor.next();
            if (key == "hide") item.hide = x != "no";
            else justify.upright = x == "no";
            if (x != ")") cursor.skipGroup();
            continue;
        } else if (key == "effects") {
            parseEffects(cursor, item, justify);
            continue;
        }
        cursor.skipGroup();
    }

    if (item.type == FootprintGraphic::Text) placeText(item, justify, referenceAngle);
    if (rect) {
        item.type = FootprintGraphic::Polygon;
        item.points = {{item.start.x, item.start.y},
                       {item.end.x, item.start.y},
                       {item.end.x, item.end.y},
                       {item.start.x, item.end.y}};
    }
    if (item.type == FootprintGraphic::Polygon && !item.closed && item.points.size() == 4) {
        const std::vector<Vec2f> control = item.points;
        item.points.clear();
        appendBezier(control[0], control[1], control[2], control[3], item.points, 24);
    }
    if (item.type == FootprintGraphic::Circle) {
        const Vec2f origin{};
        if (item.center == origin && !(item.start == origin)) item.center = item.start;
        item.radius = distance(item.center, item.end);
    }
    if (item.type == FootprintGraphic::Arc) {
        if (haveMid) {
            finishArcThroughMid(item, mid);
        } else {
            const float sweep = haveAngle ? item.angle : 0.0f;
            item.center = item.start;
            item.start = item.end;
            item.radius = distance(item.center, item.end);
            item.angle = sweep;
        }
    }
}

} // namespace KicadData
