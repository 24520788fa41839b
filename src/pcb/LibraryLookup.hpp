#pragma once
// The board model's one way to find a library footprint by its library name.
#include "library/KicadFootprintData.hpp"

#include <memory>
#include <string>

std::shared_ptr<const KicadData::FootprintData> findLibraryFootprint(const std::string& libName);
