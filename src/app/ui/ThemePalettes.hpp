#pragma once
// The dark and light palettes of the interface, chosen by the preference
// appTheme ("light" selects the light one; anything else the dark one).
struct ImGuiStyle;

// Applies the configured palette to the live style, makes the window
// background opaque, records it as the theme background and lays the
// appearance settings (font size, density, corners, accent) on top.
void applyAppTheme();
// Dear ImGui's light colours with the program's soft-grey overrides.
void applyLightPalette(ImGuiStyle& style);
