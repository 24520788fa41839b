#include "uikit/ui/PlannedFeatureWindow.hpp"

#include <imgui.h>

#include "uikit/ui/ToastsView.hpp"

void drawPlannedFeatureWindow(const char* windowName, bool* open, const std::string& purpose,
                              const std::vector<std::string>& details) {
    if (!open || !*open) return;
    ImGui::SetNextWindowSize(ImVec2(460, 220), ImGuiCond_FirstUseEver);
    if (ImGui::Begin(windowName, open)) {
        ImGui::PushTextWrapPos(0.0f);
        ImGui::TextUnformatted(purpose.c_str());
        ImGui::Spacing();
        ImGui::TextDisabled("This window's tools are not built into this version yet.");
        ImGui::PopTextWrapPos();
        if (!details.empty()) {
            ImGui::Separator();
            for (const std::string& line : details) ImGui::TextUnformatted(line.c_str());
        }
    }
    ImGui::End();
}

void announceFeatureNotBuilt(const std::string& feature, const std::string& whatItWillDo) {
    Toasts::push(0, feature, whatItWillDo + "\nThis is not built into this version yet.");
}
