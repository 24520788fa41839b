#include "uikit/ui/PlannedFeatureWindow.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <utility>

#include "uikit/WidgetMath.hpp"
#include "uikit/ui/ToastsView.hpp"

namespace {

constexpr float kWidth = 460.0f;
constexpr float kHeight = 220.0f;

struct PlannedWindows {
    PlannedWindowFrame frame;
    bool areaSet = false;
    WindowBox area;
    int cascaded = 0;
};

PlannedWindows& planned() {
    static PlannedWindows p;
    return p;
}

WindowBox cascadeArea() {
    const PlannedWindows& p = planned();
    if (p.areaSet && p.area.w > 0.0f && p.area.h > 0.0f) return p.area;
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    return {vp->WorkPos.x, vp->WorkPos.y, vp->WorkSize.x, vp->WorkSize.y};
}

// True before the window has ever been begun, in this run or (by the
// settings file) an earlier one.
bool firstUse(const char* windowName) {
    return !ImGui::FindWindowByName(windowName) && !ImGui::FindWindowSettings(ImHashStr(windowName));
}

void drawBody(const std::string& purpose, const std::vector<std::string>& details) {
    ImGui::PushTextWrapPos(0.0f);
    ImGui::TextUnformatted(purpose.c_str());
    ImGui::Spacing();
    ImGui::TextDisabled("This window's tools are not built into this version yet.");
    if (!details.empty()) {
        ImGui::Separator();
        for (const std::string& line : details) ImGui::TextUnformatted(line.c_str());
    }
    ImGui::PopTextWrapPos();
}

} // namespace

namespace {
// The cascade place given to a window begun for the first time, until its
// end call sees whether it took it.
struct PendingPlace {
    bool first = false;
    WindowBox place;
};
PendingPlace& pendingPlace() {
    static PendingPlace p;
    return p;
}
} // namespace

bool beginShellWindow(const char* windowName, bool* open, float width, float height) {
    PlannedWindows& p = planned();
    PendingPlace& pending = pendingPlace();
    pending.first = firstUse(windowName);
    if (pending.first) {
        pending.place = cascadeWindow(p.cascaded, cascadeArea(), width, height, ImGui::GetFrameHeight() + 10.0f);
        ImGui::SetNextWindowPos(ImVec2(pending.place.x, pending.place.y), ImGuiCond_FirstUseEver);
    }
    ImGui::SetNextWindowSize(ImVec2(width, height), ImGuiCond_FirstUseEver);
    const bool visible = p.frame.begin ? p.frame.begin(windowName, open) : ImGui::Begin(windowName, open);
    // A frame that did not begin a window (a hidden tab) leaves the place unused.
    ImGui::GetCurrentContext()->NextWindowData.ClearFlags();
    return visible;
}

void endShellWindow(const char* windowName) {
    PlannedWindows& p = planned();
    if (p.frame.end)
        p.frame.end();
    else
        ImGui::End();
    PendingPlace& pending = pendingPlace();
    if (pending.first) {
        // Only a window that took the cascade's place (not one docked in a
        // slot or put back where it was) moves the cascade on.
        const ImGuiWindow* w = ImGui::FindWindowByName(windowName);
        if (w && ImFabs(w->Pos.x - pending.place.x) < 1.0f && ImFabs(w->Pos.y - pending.place.y) < 1.0f)
            ++p.cascaded;
        pending.first = false;
    }
}

void drawPlannedFeatureWindow(const char* windowName, bool* open, const std::string& purpose,
                              const std::vector<std::string>& details) {
    if (!open || !*open) return;
    if (beginShellWindow(windowName, open, kWidth, kHeight)) drawBody(purpose, details);
    endShellWindow(windowName);
}

void setPlannedWindowFrame(PlannedWindowFrame frame) { planned().frame = std::move(frame); }

void setPlannedWindowArea(float x, float y, float width, float height) {
    PlannedWindows& p = planned();
    p.areaSet = true;
    p.area = {x, y, width, height};
}

int plannedWindowsCascaded() { return planned().cascaded; }

void announceFeatureNotBuilt(const std::string& feature, const std::string& whatItWillDo) {
    Toasts::push(0, feature, whatItWillDo + "\nThis is not built into this version yet.");
}
