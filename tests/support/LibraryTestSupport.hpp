#pragma once
// Library stores for tests: each keeps its cache files in a folder of this
// test program's own and reads none at start.
#include "library/KicadLibraryStore.hpp"

#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

inline KicadLibraryStore::Setup testStoreSetup() {
    static const std::filesystem::path folder = [] {
        auto dir = std::filesystem::temp_directory_path() / ("dv-test-store-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        return dir;
    }();
    return KicadLibraryStore::isolated(folder);
}

// Registers one symbol as a library file's reader would hand it over.
inline void addTestSymbol(KicadLibraryStore& store, KicadData::SymbolData symbol) {
    store.registerSymbol(std::move(symbol));
}

inline void addTestFootprint(KicadLibraryStore& store, const std::string& name, const KicadData::FootprintData& footprint) {
    store.registerFootprints({{name, footprint}});
}
