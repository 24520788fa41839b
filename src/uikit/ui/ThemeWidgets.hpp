#pragma once
// Widgets and theme rules that panels all over the program draw with: text
// contrast on light themes, cards and form tables of settings pages, an
// empty-state block, three button styles, an animated on/off switch, two
// layout helpers, and the grid and crosshair preferences with snapping.
// Immediate-mode Dear ImGui calls on the user-interface thread.
#include <vector>

#include <imgui.h>


// The window background of the theme in force, recorded by applyAppTheme;
// red -1 until a theme is applied (the live style is read meanwhile).
extern ImVec4 themeBackground;

// Theme rules.
bool isLightBackground();
float relativeLuminance(const ImVec4& colour);
// On a light background: the colour darkened (and, late, made more opaque)
// until it reaches the contrast ratio; on a dark one unchanged.
ImVec4 ensureTextContrast(const ImVec4& colour, float minimumRatio);
// The live window background moved by delta (lighter on dark themes,
// darker on light ones), opaque.
ImVec4 shadeWindowBg(float delta);
// The style's text colour at alpha 0.08.
ImU32 subtleLineColor();

// A framed card. Every beginCard is closed by endCard.
void beginCard(const char* id, const char* title = nullptr, const char* icon = nullptr);
void endCard();
// A two-column settings table; endFormTable only after beginFormTable returned true.
bool beginFormTable(const char* id, float controlColumnWidth);
void endFormTable();
// One row: the label (and a muted hint) in the first column; leaves the
// cursor in the control column with the next item filling it.
void formRow(const char* label, const char* hint = nullptr, bool clipHint = false);
void emptyState(const char* icon, const char* title, const char* hint = nullptr);

bool primaryButton(const char* label, const ImVec2& size = ImVec2(0, 0));
bool subtleButton(const char* label, const ImVec2& size = ImVec2(0, 0));
// A button whose text stays readable on light themes.
bool readableButton(const char* label, const ImVec2& size = ImVec2(0, 0));
// An animated on/off switch; flips `value` on click and returns true then.
bool toggleSwitch(const char* id, bool& value, bool rightAlign = false);

void alignNextItemRight(float itemWidth);
float buttonWidthFor(const char* label);

// Grid and crosshair preferences (the user configuration).
bool isGridShown();
bool isGridSnapOn();
bool isCrosshairShown();
void setGridShown(bool on);
void setGridSnapOn(bool on);
void setCrosshairShown(bool on);
float currentGridStepMils();
void setGridStepMils(float mils);
const std::vector<float>& gridStepPresets();
// A point in mils snapped to the grid, unless snapping is off or Alt is held.
// (Takes Dear ImGui's vector: the schematic model has a snapToGrid of its
// own over Vec2f, driven by its grid settings.)
ImVec2 snapToGrid(ImVec2 pointMils);
