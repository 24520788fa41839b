#pragma once
// 3-D models of a board's footprints: references are resolved by the library
// store's model search; a model fetched into the part repository's
// kicad-packages3D folder (in the library cache) is the last place looked.
#include <string>

// The model file of that name (any case; a .wrl may be found as .step or
// .stp) among the part repository's downloaded 3-D packages; else empty.
std::string repositoryModelFile(const std::string& reference);
