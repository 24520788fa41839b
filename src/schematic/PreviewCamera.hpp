#pragma once
// The orbit camera of a footprint's 3-D preview window and its framing on the
// part's models. One camera per preview window, kept for the whole run.
#include <array>
#include <string>

struct PreviewCamera {
    std::array<float, 3> target{0.f, 0.f, 0.f};  // the point looked at
    float distance = 200.f;
    float yaw = -58.f;   // degrees
    float pitch = 36.f;  // degrees
    std::string note;    // kept by the window with its camera
    double noteTime = 0.0;
    bool needsFit = true;  // the window should frame the models
};

// The camera of the preview window with that interface id, made with the
// defaults on first use. User-interface thread only.
PreviewCamera& previewCameraFor(int windowId);

// An axis-aligned box grown point by point; empty until the first point.
struct PreviewBounds {
    std::array<float, 3> min{0.f, 0.f, 0.f};
    std::array<float, 3> max{0.f, 0.f, 0.f};
    bool empty = true;

    void grow(const std::array<float, 3>& point);
};

// Frames the camera on the models' overall box (yaw -90, pitch 35). A box
// puts the target at its centre and backs off so its largest size fills a
// 15-degree half-angle with some margin (5000 for a box of at most 0.01), and
// clears `needsFit`. An empty box (no model loaded yet) looks at the origin
// from 5000 and keeps `needsFit` set so the window tries again.
void framePreviewCameraOnBounds(PreviewCamera& camera, const PreviewBounds& bounds);
