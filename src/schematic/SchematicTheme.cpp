#include "schematic/SchematicTheme.hpp"

#include "account/UserConfig.hpp"
#include "design/GraphicItems.hpp"

#include <algorithm>
#include <cmath>

namespace {

SchematicTheme makePaperTheme() {
    SchematicTheme t;
    t.background = packColor(234, 234, 227, 255);
    t.grid = packColor(150, 150, 150, 110);
    t.originCross = packColor(120, 140, 170, 140);
    t.crosshair = packColor(0, 120, 220, 200);
    t.bodyOutline = packColor(132, 0, 0, 255);
    t.bodyFill = packColor(255, 255, 194, 255);
    t.pinLine = packColor(132, 0, 0, 255);
    t.hiddenPinLine = packColor(132, 0, 0, 90);
    t.pinName = packColor(0, 100, 100, 255);
    t.pinNumber = packColor(169, 0, 0, 255);
    t.designatorText = packColor(0, 100, 100, 255);
    t.valueText = packColor(0, 100, 100, 255);
    t.text = packColor(0, 0, 132, 255);
    t.wire = packColor(0, 132, 0, 255);
    t.extra1 = packColor(0, 0, 132, 255);
    t.junction = packColor(0, 132, 0, 255);
    t.noConnect = packColor(0, 0, 132, 255);
    t.netLabel = packColor(15, 15, 15, 255);
    t.extra2 = packColor(132, 0, 0, 255);
    t.power = packColor(170, 0, 0, 255);
    t.ground = packColor(0, 110, 40, 255);
    t.sheetEntry = packColor(132, 0, 132, 255);
    t.extra3 = packColor(255, 255, 230, 255);
    t.highlight = packColor(230, 120, 0, 255);
    t.extra4 = packColor(0, 120, 255, 255);
    t.rulerBackground = packColor(222, 223, 218, 255);
    t.rulerText = packColor(80, 80, 80, 255);
    t.rulerLine = packColor(170, 170, 165, 255);
    t.pageBorder = packColor(132, 0, 0, 255);
    t.netLabelText = packColor(15, 15, 15, 255);
    t.useItemColours = true;
    return t;
}

SchematicTheme makeDarkTheme() {
    SchematicTheme t;
    t.background = packColor(50, 50, 50, 255);
    t.grid = packColor(200, 200, 200, 40);
    t.originCross = packColor(0, 255, 255, 150);
    t.crosshair = packColor(120, 200, 255, 90);
    t.bodyOutline = packColor(245, 255, 245, 255);
    t.bodyFill = packColor(0, 0, 0, 0);
    t.pinLine = packColor(180, 130, 255, 255);
    t.hiddenPinLine = packColor(180, 130, 255, 90);
    t.pinName = packColor(90, 160, 255, 255);
    t.pinNumber = packColor(200, 200, 255, 255);
    t.designatorText = packColor(245, 245, 245, 255);
    t.valueText = packColor(255, 255, 0, 255);
    t.text = packColor(245, 255, 245, 255);
    t.wire = packColor(255, 255, 255, 255);
    t.extra1 = packColor(120, 150, 255, 255);
    t.junction = packColor(255, 255, 255, 255);
    t.noConnect = packColor(150, 175, 255, 255);
    t.netLabel = packColor(0, 200, 0, 255);
    t.extra2 = packColor(240, 130, 130, 255);
    t.power = packColor(255, 80, 80, 255);
    t.ground = packColor(50, 200, 50, 255);
    t.sheetEntry = packColor(180, 130, 255, 255);
    t.extra3 = packColor(50, 44, 54, 255);
    t.highlight = packColor(255, 165, 0, 255);
    t.extra4 = packColor(80, 170, 255, 255);
    t.rulerBackground = packColor(36, 36, 38, 255);
    t.rulerText = packColor(190, 190, 195, 255);
    t.rulerLine = packColor(95, 98, 105, 255);
    t.pageBorder = packColor(255, 255, 255, 255);
    t.netLabelText = packColor(255, 255, 0, 255);
    t.useItemColours = false;
    return t;
}

// Reduces an angle into [0, 2π), 2π being the single-precision 6.2831855.
double reduceAngle(double a) {
    constexpr double twoPi = 6.2831855;
    double r = std::fmod(a, twoPi);
    if (r < 0.0) r += twoPi;
    if (r >= twoPi) r -= twoPi;
    return r;
}

} // namespace

const SchematicTheme& paperSchematicTheme() {
    static const SchematicTheme theme = makePaperTheme();
    return theme;
}

const SchematicTheme& darkSchematicTheme() {
    static const SchematicTheme theme = makeDarkTheme();
    return theme;
}

const SchematicTheme& schematicThemeFor(const std::string& schCanvasTheme, const std::string& appTheme) {
    if (schCanvasTheme == "dark") return darkSchematicTheme();
    if (schCanvasTheme == "paper") return paperSchematicTheme();
    return appTheme == "light" ? paperSchematicTheme() : darkSchematicTheme();
}

const SchematicTheme& currentSchematicTheme() {
    const UserConfig& config = UserConfig::instance();
    return schematicThemeFor(config.schCanvasTheme, config.appTheme);
}

const SchematicTheme& schematicThemeByIndex(int index) {
    return index == 1 ? darkSchematicTheme() : paperSchematicTheme();
}

uint32_t GraphicStyle::strokeColor(const SchematicTheme& theme) const {
    return (stroke != 0u && theme.useItemColours) ? stroke : theme.bodyOutline;
}

uint32_t GraphicStyle::fillColorFor(const SchematicTheme& theme) const {
    switch (fillMode) {
    case 1:
        return strokeColor(theme);
    case 2:
        return theme.bodyFill;
    case 3:
        return (fillColor != 0u && theme.useItemColours) ? fillColor : theme.bodyFill;
    default:
        return 0u;
    }
}

uint32_t textColor(uint32_t colour, const SchematicTheme& theme) {
    return (colour != 0u && theme.useItemColours) ? colour : theme.text;
}

std::vector<Vec2f> arcThroughThreePoints(Vec2f a, Vec2f b, Vec2f c, float pixelsPerUnit) {
    const std::vector<Vec2f> straight{a, c};
    const double ax = a.x, ay = a.y, bx = b.x, by = b.y, cx = c.x, cy = c.y;
    const double d = 2.0 * (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by));
    if (!std::isfinite(d) || std::fabs(d) < 1e-9) return straight;

    const double a2 = ax * ax + ay * ay;
    const double b2 = bx * bx + by * by;
    const double c2 = cx * cx + cy * cy;
    const double ox = (a2 * (by - cy) + b2 * (cy - ay) + c2 * (ay - by)) / d;
    const double oy = ((ax - cx) * b2 + (cx - bx) * a2 + (bx - ax) * c2) / d;
    const double r = std::hypot(ax - ox, ay - oy);
    if (!std::isfinite(r) || !(r > 0.0)) return straight;

    const double s = std::atan2(ay - oy, ax - ox);
    const double m = std::atan2(by - oy, bx - ox);
    const double e = std::atan2(cy - oy, cx - ox);
    double sweep = reduceAngle(e - s);
    if (sweep < reduceAngle(m - s)) sweep -= 6.2831855;

    const double want = std::fabs(sweep) * r * static_cast<double>(pixelsPerUnit) * 0.25;
    int n = 8;
    if (!std::isfinite(want) || want >= 161.0)
        n = 160;
    else if (want > 7.0)
        n = static_cast<int>(want);

    std::vector<Vec2f> points;
    points.reserve(static_cast<size_t>(n) + 1);
    for (int i = 0; i <= n; ++i) {
        const double t = s + i * sweep / n;
        points.push_back({static_cast<float>(ox + r * std::cos(t)), static_cast<float>(oy + r * std::sin(t))});
    }
    return points;
}

int circleSegmentCount(float radiusPixels) {
    if (!std::isfinite(radiusPixels)) return radiusPixels > 0.f ? 96 : 16;
    const float raw = radiusPixels * 0.8f;
    if (raw >= 96.f) return 96;
    return std::clamp(static_cast<int>(raw), 16, 96);
}

std::vector<OverbarRun> splitOverbarRuns(const std::string& text) {
    std::vector<OverbarRun> runs;
    std::string plain;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '~' && i + 1 < text.size() && text[i + 1] == '{') {
            const size_t close = text.find('}', i + 2);
            if (close != std::string::npos) {
                if (!plain.empty()) {
                    runs.push_back({plain, false});
                    plain.clear();
                }
                runs.push_back({text.substr(i + 2, close - i - 2), true});
                i = close + 1;
                continue;
            }
        }
        plain.push_back(text[i]);
        ++i;
    }
    if (!plain.empty()) runs.push_back({plain, false});
    return runs;
}

std::string stripOverbarMarks(const std::string& text) {
    std::string out;
    for (const OverbarRun& run : splitOverbarRuns(text)) out += run.text;
    return out;
}
