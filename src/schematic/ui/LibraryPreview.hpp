#pragma once
// The library preview of the properties window: the item picked in the
// Library panel as its symbol, its footprint drawn to scale and its 3-D
// models, and the two pictures behind it (drawSymbolPreview,
// drawFootprintPreview), which other windows draw too. Everything is drawn
// at the cursor of the current window and reserves its space.
#include "library/KicadFootprintData.hpp"
#include "library/KicadSymbolData.hpp"
#include "uikit/ui/FileChooser.hpp"

#include <imgui.h>

#include <functional>
#include <string>
#include <vector>

// The symbol fitted into a size x size square (unit 1) on the schematic
// theme's background, outlined in the accent colour at alpha 90; "Empty
// symbol" when unit 1 shows nothing.
void drawSymbolPreview(const KicadData::SymbolData& symbol, float size, ImU32 accent);

// The footprint drawn to scale in a dark box `width` wide and
// footprintPreviewHeight(width) high: origin cross, pads, then graphics.
void drawFootprintPreview(const KicadData::FootprintData& footprint, float width);

// The section for the library item `name`: "Symbol '<name>' not found." when
// the library store has no such symbol; otherwise the heading and the tabs
// "Symbol", "Footprint" and "3D Model". `linkButton` draws the full-width
// "Link Footprint & Save to File" button at the foot of the Footprint tab
// (the properties window owns the linking and its confirmation).
void drawLibraryPreview(const std::string& name, const std::function<void()>& linkButton);

// The 3-D model view of a footprint, which belongs to the 3-D view (a folder
// above this one): the composition root sets it at start-up. It gets a copy
// of the footprint's model list and the footprint.
using Footprint3DPreviewDrawer =
    std::function<void(std::vector<KicadData::ModelData> models, const KicadData::FootprintData& footprint)>;
Footprint3DPreviewDrawer& footprint3DPreviewDrawer();

// The footprint's 3-D models through footprint3DPreviewDrawer; a list of the
// model files while no drawer is set.
void drawFootprintModelView(const KicadData::FootprintData& footprint);

// The file request of a footprint file (*.kicad_mod) for the file chooser.
FileChooser::Request footprintFileRequest();
