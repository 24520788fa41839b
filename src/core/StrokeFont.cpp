#include "core/StrokeFont.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

namespace StrokeFont {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// One stroke, written as a chain of points and arcs.
class Path {
public:
    Path& to(float x, float y) {
        points_.push_back({x, y});
        return *this;
    }
    Path& arc(float cx, float cy, float rx, float ry, float startDeg, float endDeg) {
        appendArc(points_, cx, cy, rx, ry, startDeg, endDeg);
        return *this;
    }
    operator Polyline() const { return points_; }

private:
    Polyline points_;
};

Path from(float x, float y) { return Path().to(x, y); }
Path arc(float cx, float cy, float rx, float ry, float startDeg, float endDeg) {
    return Path().arc(cx, cy, rx, ry, startDeg, endDeg);
}
// A dot: a short upright stroke, so that outputs which drop single points
// still draw it.
Path dot(float x, float y) { return from(x, y).to(x, y + 0.06f); }

using Table = std::map<char, Glyph>;

// Arcs through the bottom of a bowl are split there, so that the bowl meets
// the baseline exactly.

void digits(Table& t) {
    t['0'] = {0.66f, {arc(0.31f, 0.5f, 0.28f, 0.5f, 90, 450)}};
    t['1'] = {0.52f, {from(0.1f, 0.78f).to(0.3f, 1).to(0.3f, 0), from(0.06f, 0).to(0.54f, 0)}};
    t['2'] = {0.62f, {arc(0.31f, 0.72f, 0.25f, 0.26f, 160, -30).to(0.06f, 0).to(0.56f, 0)}};
    t['3'] = {0.62f,
              {arc(0.3f, 0.75f, 0.24f, 0.25f, 150, -90)
                   .arc(0.3f, 0.25f, 0.27f, 0.25f, 90, -90)
                   .arc(0.3f, 0.25f, 0.27f, 0.25f, -90, -150)}};
    t['4'] = {0.62f, {from(0.4f, 0).to(0.4f, 1).to(0.04f, 0.32f).to(0.58f, 0.32f)}};
    t['5'] = {0.62f,
              {from(0.54f, 1)
                   .to(0.1f, 1)
                   .arc(0.3f, 0.32f, 0.26f, 0.32f, 140, -90)
                   .arc(0.3f, 0.32f, 0.26f, 0.32f, -90, -140)}};
    t['6'] = {0.64f, {arc(0.33f, 0.3f, 0.28f, 0.7f, 55, 180).arc(0.32f, 0.3f, 0.27f, 0.3f, 180, 540)}};
    t['7'] = {0.6f, {from(0.04f, 1).to(0.56f, 1).to(0.22f, 0)}};
    t['8'] = {0.64f, {arc(0.32f, 0.765f, 0.23f, 0.235f, -90, 270).arc(0.32f, 0.265f, 0.27f, 0.265f, 90, 450)}};
    t['9'] = {0.64f,
              {arc(0.31f, 0.7f, 0.28f, 0.7f, 235, 270)
                   .arc(0.31f, 0.7f, 0.28f, 0.7f, 270, 360)
                   .arc(0.32f, 0.7f, 0.27f, 0.3f, 0, 360)}};
}

void lettersAToM(Table& t) {
    t['A'] = {0.66f, {from(0.04f, 0).to(0.33f, 1).to(0.62f, 0), from(0.14f, 0.34f).to(0.52f, 0.34f)}};
    t['B'] = {0.62f,
              {from(0.08f, 0.52f)
                   .to(0.36f, 0.52f)
                   .arc(0.36f, 0.76f, 0.2f, 0.24f, -90, 90)
                   .to(0.08f, 1)
                   .to(0.08f, 0)
                   .to(0.38f, 0)
                   .arc(0.38f, 0.26f, 0.2f, 0.26f, -90, 90)
                   .to(0.08f, 0.52f)}};
    t['C'] = {0.64f, {arc(0.34f, 0.5f, 0.3f, 0.5f, 45, 315)}};
    t['D'] = {0.66f, {from(0.3f, 0).to(0.08f, 0).to(0.08f, 1).to(0.3f, 1).arc(0.3f, 0.5f, 0.3f, 0.5f, 90, -90)}};
    t['E'] = {0.56f, {from(0.5f, 1).to(0.08f, 1).to(0.08f, 0).to(0.5f, 0), from(0.08f, 0.52f).to(0.42f, 0.52f)}};
    t['F'] = {0.54f, {from(0.5f, 1).to(0.08f, 1).to(0.08f, 0), from(0.08f, 0.52f).to(0.4f, 0.52f)}};
    t['G'] = {0.66f,
              {arc(0.33f, 0.5f, 0.29f, 0.5f, 45, 270)
                   .arc(0.33f, 0.5f, 0.29f, 0.5f, 270, 340)
                   .to(0.6f, 0.44f)
                   .to(0.38f, 0.44f)}};
    t['H'] = {0.62f, {from(0.08f, 0).to(0.08f, 1), from(0.54f, 0).to(0.54f, 1), from(0.08f, 0.52f).to(0.54f, 0.52f)}};
    t['I'] = {0.3f, {from(0.15f, 0).to(0.15f, 1)}};
    t['J'] = {0.56f,
              {from(0.48f, 1)
                   .to(0.48f, 0.28f)
                   .arc(0.27f, 0.28f, 0.21f, 0.28f, 0, -90)
                   .arc(0.27f, 0.28f, 0.21f, 0.28f, -90, -160)}};
    t['K'] = {0.6f, {from(0.08f, 0).to(0.08f, 1), from(0.54f, 1).to(0.08f, 0.4f), from(0.25f, 0.62f).to(0.56f, 0)}};
    t['L'] = {0.5f, {from(0.08f, 1).to(0.08f, 0).to(0.46f, 0)}};
    t['M'] = {0.74f, {from(0.08f, 0).to(0.08f, 1).to(0.37f, 0.3f).to(0.66f, 1).to(0.66f, 0)}};
}

void lettersNToZ(Table& t) {
    t['N'] = {0.64f, {from(0.08f, 0).to(0.08f, 1).to(0.56f, 0).to(0.56f, 1)}};
    t['O'] = {0.68f, {arc(0.34f, 0.5f, 0.3f, 0.5f, 90, 450)}};
    t['P'] = {0.58f,
              {from(0.08f, 0).to(0.08f, 1).to(0.3f, 1).arc(0.3f, 0.73f, 0.24f, 0.27f, 90, -90).to(0.08f, 0.46f)}};
    t['Q'] = {0.68f, {arc(0.34f, 0.5f, 0.3f, 0.5f, 90, 450), from(0.4f, 0.24f).to(0.62f, 0)}};
    t['R'] = {0.6f,
              {from(0.08f, 0).to(0.08f, 1).to(0.3f, 1).arc(0.3f, 0.74f, 0.22f, 0.26f, 90, -90).to(0.08f, 0.48f),
               from(0.3f, 0.48f).to(0.54f, 0)}};
    t['S'] = {0.6f,
              {arc(0.3f, 0.75f, 0.24f, 0.25f, 20, 270)
                   .arc(0.3f, 0.25f, 0.26f, 0.25f, 90, -90)
                   .arc(0.3f, 0.25f, 0.26f, 0.25f, -90, -160)}};
    t['T'] = {0.56f, {from(0.04f, 1).to(0.52f, 1), from(0.28f, 1).to(0.28f, 0)}};
    t['U'] = {0.62f, {from(0.08f, 1).to(0.08f, 0.3f).arc(0.31f, 0.3f, 0.23f, 0.3f, 180, 360).to(0.54f, 1)}};
    t['V'] = {0.64f, {from(0.04f, 1).to(0.32f, 0).to(0.6f, 1)}};
    t['W'] = {0.86f, {from(0.04f, 1).to(0.22f, 0).to(0.43f, 0.7f).to(0.64f, 0).to(0.82f, 1)}};
    t['X'] = {0.62f, {from(0.06f, 1).to(0.56f, 0), from(0.56f, 1).to(0.06f, 0)}};
    t['Y'] = {0.62f, {from(0.04f, 1).to(0.31f, 0.5f).to(0.58f, 1), from(0.31f, 0.5f).to(0.31f, 0)}};
    t['Z'] = {0.6f, {from(0.06f, 1).to(0.54f, 1).to(0.06f, 0).to(0.54f, 0)}};
}

void punctuation(Table& t) {
    t['!'] = {0.26f, {from(0.13f, 1).to(0.13f, 0.3f), dot(0.13f, 0)}};
    t['.'] = {0.3f, {dot(0.15f, 0)}};
    t[','] = {0.3f, {from(0.16f, 0.06f).to(0.16f, 0).to(0.1f, -0.12f)}};
    t[':'] = {0.3f, {dot(0.15f, 0), dot(0.15f, 0.5f)}};
    t[';'] = {0.3f, {dot(0.16f, 0.5f), from(0.16f, 0.06f).to(0.16f, 0).to(0.1f, -0.12f)}};
    t['['] = {0.34f, {from(0.28f, 1).to(0.08f, 1).to(0.08f, 0).to(0.28f, 0)}};
    t[']'] = {0.34f, {from(0.06f, 1).to(0.26f, 1).to(0.26f, 0).to(0.06f, 0)}};
    // Parentheses: a third of an ellipse whose ends meet the baseline and the
    // capital top.
    t['('] = {0.36f, {arc(0.4f, 0.5f, 0.3f, 0.57735f, 120, 240)}};
    t[')'] = {0.36f, {arc(-0.04f, 0.5f, 0.3f, 0.57735f, 60, -60)}};
    t[' '] = {0.5f, {}};
    t['-'] = {0.5f, {from(0.08f, 0.5f).to(0.42f, 0.5f)}};
    t['/'] = {0.5f, {from(0.06f, 0).to(0.44f, 1)}};
    t['\\'] = {0.5f, {from(0.06f, 1).to(0.44f, 0)}};
    t['*'] = {0.5f,
              {from(0.25f, 0.85f).to(0.25f, 0.35f), from(0.05f, 0.73f).to(0.45f, 0.47f),
               from(0.05f, 0.47f).to(0.45f, 0.73f)}};
    t['?'] = {0.56f, {arc(0.28f, 0.74f, 0.22f, 0.26f, 160, -60).to(0.28f, 0.42f).to(0.28f, 0.28f), dot(0.28f, 0)}};
    t['_'] = {0.6f, {from(0, -0.02f).to(0.6f, -0.02f)}};
    t['+'] = {0.62f, {from(0.31f, 0.2f).to(0.31f, 0.8f), from(0.07f, 0.5f).to(0.55f, 0.5f)}};
    t['='] = {0.62f, {from(0.07f, 0.36f).to(0.55f, 0.36f), from(0.07f, 0.64f).to(0.55f, 0.64f)}};
    t['#'] = {0.66f,
              {from(0.2f, 0.05f).to(0.28f, 0.95f), from(0.4f, 0.05f).to(0.48f, 0.95f),
               from(0.06f, 0.34f).to(0.6f, 0.34f), from(0.08f, 0.66f).to(0.62f, 0.66f)}};
    t['%'] = {0.74f,
              {from(0.08f, 0).to(0.66f, 1), arc(0.18f, 0.8f, 0.12f, 0.16f, 90, 450),
               arc(0.56f, 0.2f, 0.12f, 0.16f, 90, 450)}};
}

const Table& glyphTable() {
    static const Table table = [] {
        Table t;
        digits(t);
        lettersAToM(t);
        lettersNToZ(t);
        punctuation(t);
        return t;
    }();
    return table;
}

const Glyph& emptyGlyph() {
    static const Glyph empty{0.5f, {}};
    return empty;
}

float scaleFor(bool small) { return small ? kSmallCapitalScale : 1.0f; }

// Calls f with each line of the text; a text of k line feeds has k + 1 lines.
template <class F> void forEachLine(std::string_view text, F&& f) {
    size_t start = 0;
    while (true) {
        const size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            f(text.substr(start));
            return;
        }
        f(text.substr(start, end - start));
        start = end + 1;
    }
}

// Width of a line as the layout places it: carriage returns count as blanks.
float layoutWidthUnits(std::string_view line) {
    float w = 0;
    bool small = false;
    for (char c : line) {
        const Glyph& g = glyphFor(c, small);
        w += (g.advance + kCharacterGap) * scaleFor(small);
    }
    return w;
}

} // namespace

const Glyph& glyphFor(char c, bool& small) {
    const Table& table = glyphTable();
    small = false;
    if (c >= 'a' && c <= 'z') {
        small = true;
        if (auto it = table.find(static_cast<char>(c - 32)); it != table.end()) return it->second;
    }
    if (auto it = table.find(c); it != table.end()) return it->second;
    return emptyGlyph();
}

float lineWidthUnits(std::string_view line) {
    float w = 0;
    bool small = false;
    for (char c : line) {
        if (c == '\r') continue;
        const Glyph& g = glyphFor(c, small);
        w += (g.advance + kCharacterGap) * scaleFor(small);
    }
    return w;
}

float measureText(std::string_view text, float height) {
    if (text.empty()) return 0;
    float widest = 0;
    forEachLine(text, [&](std::string_view line) { widest = std::max(widest, lineWidthUnits(line)); });
    return widest * height;
}

std::vector<Polyline> textPolylines(std::string_view text, Vec2f origin, float height, float rotation, bool mirror,
                                    int horizontalAlign, int verticalAlign) {
    std::vector<Polyline> out;
    if (text.empty() || !(height > 0)) return out;

    std::vector<std::string_view> lines;
    forEachLine(text, [&](std::string_view line) { lines.push_back(line); });

    const float h = height;
    const float pitch = kLinePitch * h;
    const float total = static_cast<float>(lines.size() - 1) * pitch;
    const float radians = rotation * kPi / 180.0f;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    const float a = static_cast<float>(horizontalAlign);
    const float b = static_cast<float>(verticalAlign);

    for (size_t i = 0; i < lines.size(); ++i) {
        const float v = static_cast<float>(i) * pitch - total / 2;
        const float width = layoutWidthUnits(lines[i]);
        float x = 0;
        bool small = false;
        for (char ch : lines[i]) {
            const Glyph& g = glyphFor(ch, small);
            const float k = scaleFor(small);
            for (const Polyline& stroke : g.strokes) {
                if (stroke.empty()) continue;
                Polyline& p = out.emplace_back();
                p.reserve(stroke.size());
                for (Vec2f q : stroke) {
                    float J = (k * q.x + x - width / 2) * h - (width / 2) * a * h;
                    const float I = v - (k * q.y + 0.5f) * h - (h / 2 + total / 2) * b;
                    if (mirror) J = -J;
                    p.push_back({origin.x + J * c - I * s, origin.y + J * s + I * c});
                }
            }
            x += (g.advance + kCharacterGap) * k;
        }
    }
    return out;
}

Polyline arcPoints(float cx, float cy, float rx, float ry, float startDeg, float endDeg) {
    Polyline p;
    appendArc(p, cx, cy, rx, ry, startDeg, endDeg);
    return p;
}

void appendArc(Polyline& out, float cx, float cy, float rx, float ry, float startDeg, float endDeg) {
    const float start = startDeg * kPi / 180.0f;
    const float sweep = (endDeg - startDeg) * kPi / 180.0f;
    if (!std::isfinite(start) || !std::isfinite(sweep)) return;
    const long rounded = std::lround(std::fabs(sweep) / (kPi / 16.0f));
    const int m = static_cast<int>(std::max(2L, rounded));
    out.reserve(out.size() + static_cast<size_t>(m) + 1);
    for (int i = 0; i <= m; ++i) {
        const float t = start + static_cast<float>(i) * sweep / static_cast<float>(m);
        const Vec2f q{cx + rx * std::cos(t), cy + ry * std::sin(t)};
        if (!out.empty() && std::fabs(q.x - out.back().x) < 0.0001f && std::fabs(q.y - out.back().y) < 0.0001f)
            continue;
        out.push_back(q);
    }
}

} // namespace StrokeFont
