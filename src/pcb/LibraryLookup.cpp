#include "pcb/LibraryLookup.hpp"

#include "library/KicadLibraryStore.hpp"

std::shared_ptr<const KicadData::FootprintData> findLibraryFootprint(const std::string& libName) {
    return KicadLibraryStore::instance().findFootprint(libName);
}
