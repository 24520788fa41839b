#include "pcb/LibraryLookup.hpp"

#include "library/KicadFootprintLibrary.hpp"

std::shared_ptr<const KicadData::FootprintData> findLibraryFootprint(const std::string& libName) {
    return KicadFootprintLibrary::instance().findFootprint(libName);
}
