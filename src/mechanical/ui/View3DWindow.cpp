#include "mechanical/ui/View3DWindow.hpp"

#include <atomic>

#include "uikit/ui/PlannedFeatureWindow.hpp"
#include "pcb/PcbDocument.hpp"

namespace {
std::atomic<bool> g_cameraReset{false};
}

void draw3DViewWindow(bool* open, PcbDocument& board) {
    take3dCameraResetRequest();
    drawPlannedFeatureWindow("3D View", open, "The board in three dimensions with its part models and enclosure.",
                             {"Board: " + board.name()});
}

void request3dCameraReset() { g_cameraReset = true; }

bool take3dCameraResetRequest() { return g_cameraReset.exchange(false); }
