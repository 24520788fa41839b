#pragma once
// Colour helpers shared by windows that tint with the theme's accent colour
// or keep a colour readable on light themes.
#include <imgui.h>

// The style's check-mark colour (the theme's accent) with the given alpha in
// place of its own.
ImVec4 accentColorWithAlpha(float alpha);

// The packed colour (red in the low byte) passed through ensureTextContrast
// with the ratio: unchanged on a dark theme, darkened on a light one until
// the ratio against the window background is met.
ImU32 contrastColorU32(ImU32 colour, float ratio);
