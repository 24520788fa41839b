#include "schematic/PreviewCamera.hpp"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

constexpr float kFitYaw = -90.f;
constexpr float kFitPitch = 35.f;
constexpr float kFarDistance = 5000.f;
constexpr float kMinExtent = 0.01f;
constexpr double kHalfFieldOfView = 0.2617994;  // 15 degrees
constexpr double kFitMargin = 1.34;

} // namespace

PreviewCamera& previewCameraFor(int windowId) {
    static std::map<int, PreviewCamera> cameras;
    return cameras[windowId];
}

void PreviewBounds::grow(const std::array<float, 3>& point) {
    if (empty) {
        min = max = point;
        empty = false;
        return;
    }
    for (int k = 0; k < 3; ++k) {
        min[k] = std::min(min[k], point[k]);
        max[k] = std::max(max[k], point[k]);
    }
}

void framePreviewCameraOnBounds(PreviewCamera& camera, const PreviewBounds& bounds) {
    camera.yaw = kFitYaw;
    camera.pitch = kFitPitch;
    if (bounds.empty) {
        camera.distance = kFarDistance;
        camera.target = {0.f, 0.f, 0.f};
        return;
    }
    float extent = 0.f;
    for (int k = 0; k < 3; ++k) {
        camera.target[k] = (bounds.min[k] + bounds.max[k]) * 0.5f;
        extent = std::max(extent, bounds.max[k] - bounds.min[k]);
    }
    camera.distance = extent > kMinExtent
                          ? static_cast<float>(extent / (std::tan(kHalfFieldOfView) * kFitMargin))
                          : kFarDistance;
    camera.needsFit = false;
}
