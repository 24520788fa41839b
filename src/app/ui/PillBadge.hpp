#pragma once
// A short status or version text on a tinted rounded background, and the
// accent-coloured button of the feedback dialog.
#include <imgui.h>

void drawPillBadge(const char* text, const ImVec4& colour);
bool accentButton(const char* label, const ImVec2& size = ImVec2(0, 0));
