#pragma once
// Drawing of pins with their labels and of a whole library symbol through a
// SymbolView, with the schematic primitives and colour rules.
#include "library/KicadSymbolData.hpp"
#include "schematic/SchematicTheme.hpp"
#include "schematic/SymbolPreview.hpp"

#include <imgui.h>

// A pin: its line (max(thickness, 1) wide), a ring at its connection end and
// its labels (layoutPinLabels). A colour of 0 takes the theme's: pinLine (or
// hiddenPinLine for a hidden pin), pinName, pinNumber.
void drawPin(ImDrawList* drawList, const PinGraphic& pin, const PinLabelOptions& options, const SchematicTheme& theme,
             float thickness, ImU32 lineColour = 0, ImU32 nameColour = 0, ImU32 numberColour = 0);

// The symbol's unit view.unit (common items too): filled bodies first, then
// outlines, texts and the pins that are not hidden.
void drawSymbolWithView(ImDrawList* drawList, const KicadData::SymbolData& symbol, const SymbolView& view,
                        const SchematicTheme& theme);
