#pragma once
// Colours of the electrical rules check windows and canvas flags.
#include <imgui.h>

#include "schematic/ErcPanelModel.hpp"
#include "uikit/ui/ThemeWidgets.hpp"

inline ImVec4 ercErrorColour() { return ensureTextContrast(ImVec4(0.93f, 0.33f, 0.31f, 1.0f), 4.5f); }
inline ImVec4 ercWarningColour() { return ensureTextContrast(ImVec4(0.95f, 0.70f, 0.20f, 1.0f), 4.5f); }
inline ImVec4 ercSuccessColour() { return ensureTextContrast(ImVec4(0.30f, 0.75f, 0.40f, 1.0f), 4.5f); }
inline ImVec4 ercDisabledColour() { return ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled); }

inline ImVec4 ercStateColour(ErcItemState state) {
    switch (state) {
    case ErcItemState::Error: return ercErrorColour();
    case ErcItemState::Excluded: return ercDisabledColour();
    case ErcItemState::Warning: break;
    }
    return ercWarningColour();
}
