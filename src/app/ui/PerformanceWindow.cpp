#include "app/ui/PerformanceWindow.hpp"

#include <imgui.h>

#include "app/PerfMonitor.hpp"
#include "app/ui/PanelUtilities.hpp"

void drawPerformanceOverlay() { drawPerformanceOverlayFor(PerfMonitor::instance()); }

void drawPerformanceOverlayFor(PerfMonitor& monitor) {
    bool* open = monitor.windowFlag();
    if (!*open) return;

    const ImGuiViewport* vp = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(ImVec2(vp->WorkPos.x + vp->WorkSize.x - 16.0f, vp->WorkPos.y + 16.0f),
                            ImGuiCond_FirstUseEver, ImVec2(1.0f, 0.0f));
    ImGui::SetNextWindowBgAlpha(0.85f);
    const ImGuiWindowFlags flags =
        ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav;
    if (!ImGui::Begin("Performance", open, flags)) {
        ImGui::End();
        return;
    }

    // The window is placed by its first size; as its table grows it would
    // reach past the right edge, so it is kept inside the work area.
    keepWindowInWorkArea();

    const PerfWindowModel m = monitor.windowModel();
    ImGui::Text("%.1f fps on screen   %.2f ms work/frame", m.fps, m.workMeanMs);
    // An auto-resizing window has no width of its own to wrap at, so the
    // wrapped lines wrap at a fixed width.
    const float wrapWidth = ImGui::GetFontSize() * 22.0f;
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + wrapWidth);
    ImGui::TextWrapped("worst %.2f ms work, %.2f ms between frames, last %d frames", m.workMaxMs, m.intervalMaxMs,
                       m.frameWindow);
    ImGui::PopTextWrapPos();
    ImGui::Separator();
    const ImGuiTableFlags tableFlags = ImGuiTableFlags_SizingFixedFit | ImGuiTableFlags_RowBg;
    if (ImGui::BeginTable("phases", 3, tableFlags)) {
        ImGui::TableSetupColumn("phase");
        ImGui::TableSetupColumn("mean ms");
        ImGui::TableSetupColumn("worst ms");
        ImGui::TableHeadersRow();
        for (const PerfPhaseRow& row : m.phases) {
            ImGui::TableNextRow();
            ImGui::TableSetColumnIndex(0);
            ImGui::TextUnformatted(row.label.c_str());
            ImGui::TableSetColumnIndex(1);
            ImGui::Text("%6.2f", row.meanMs);
            ImGui::TableSetColumnIndex(2);
            ImGui::Text("%6.2f", row.maxMs);
        }
        ImGui::EndTable();
    }
    ImGui::Separator();
    ImGui::Text("input: %.0f event(s) queued max, pointer stale %.0f px max", m.queuedMax, m.staleMaxPx);
    ImGui::Text("draw data: %d vtx, %d idx, %d call(s)", m.drawData.vertices, m.drawData.indices,
                m.drawData.drawCommands);
    ImGui::Text("platform windows: %d", m.drawData.platformWindows);
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + wrapWidth);
    ImGui::TextWrapped("A window of its own per floating panel is one swap each.");
    ImGui::PopTextWrapPos();
    ImGui::End();
}
