#pragma once
// The 3-D preview of a footprint's models, shown under a library item's or a
// component's "3D Model" heading. This build does not render the models yet:
// the preview says so and lists the model files that it will show.
#include "library/KicadFootprintData.hpp"

#include <vector>

// Draws the preview at the cursor of the current window. `models` is the
// footprint's model list as the caller copied it.
void drawFootprint3DPreview(std::vector<KicadData::ModelData> models, const KicadData::FootprintData& footprint);
