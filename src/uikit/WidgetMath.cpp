#include "uikit/WidgetMath.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

std::vector<float> segmentWidths(const std::vector<float>& natural, float width) {
    std::vector<float> out;
    if (natural.empty()) return out;
    float sum = 0.0f;
    for (float w : natural) sum += w;
    const float n = static_cast<float>(natural.size());
    out.reserve(natural.size());
    for (float w : natural) {
        if (width >= sum)
            out.push_back(w + (width - sum) / n);
        else
            out.push_back(sum > 0.0f ? w * width / sum : width / n);
    }
    return out;
}

SwitchTrack switchTrackSize(float frameHeight) {
    const float h = std::round(0.82f * frameHeight);
    return {std::round(1.8f * h), h};
}

float switchAnimationStep(float t, float target, float frameTime) {
    const float k = std::min(1.0f, 18.0f * frameTime);
    t += (target - t) * k;
    if (std::fabs(target - t) < 0.01f) t = target;
    return t;
}

WindowBox clampToWorkArea(const WindowBox& win, const WindowBox& work) {
    WindowBox out = win;
    out.w = std::min(work.w, win.w);
    out.h = std::min(work.h, win.h);
    out.x = std::clamp(win.x, work.x, std::max(work.x, work.x + work.w - out.w));
    out.y = std::clamp(win.y, work.y, std::max(work.y, work.y + work.h - out.h));
    return out;
}

WindowBox cascadeWindow(int index, const WindowBox& area, float w, float h, float step) {
    step = std::max(1.0f, step);
    // How many places fit before a window would leave the area.
    const float room = std::min(area.w - w, area.h - h) - step;
    const int places = room < 0.0f ? 1 : static_cast<int>(std::floor(room / step)) + 1;
    const int place = std::max(0, index) % places;
    const float offset = step * static_cast<float>(place + 1);
    return clampToWorkArea({area.x + offset, area.y + offset, w, h}, area);
}

namespace {
std::string lowerAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}
} // namespace

bool matchesFilter(std::string_view text, std::string_view filter) {
    if (filter.empty()) return true;
    return lowerAscii(text).find(lowerAscii(filter)) != std::string::npos;
}

const std::vector<float>& gridStepPresets(bool milUnits) {
    static const std::vector<float> mils{1.0f, 2.5f, 5.0f, 10.0f, 25.0f, 50.0f, 100.0f};
    static const std::vector<float> metric{0.984252f, 1.968504f, 3.937008f, 9.842520f,
                                           19.685040f, 39.370079f, 100.0f};
    return milUnits ? mils : metric;
}

float effectiveGridStep(float stored) { return stored <= 0.001f ? 25.0f : stored; }

float snapCoordinate(float v, float step) {
    if (step <= 0.0f) return v;
    return std::round(v / step) * step;
}
