#pragma once
// The process-wide set of library footprints, found by their library name
// ("Library:Footprint" or a bare footprint name). Library scanning fills it;
// importers and tests register footprints directly.
#include "library/KicadFootprintData.hpp"

#include <map>
#include <memory>
#include <mutex>
#include <string>

class KicadFootprintLibrary {
public:
    static KicadFootprintLibrary& instance();

    // The footprint of that name, trying also the name's "_TopExtracted" and
    // "_BottomExtracted" variants and, for "Lib:Name", the bare "Name".
    // An empty pointer when none is known. Thread-safe.
    std::shared_ptr<const KicadData::FootprintData> findFootprint(const std::string& name) const;

    void addFootprint(const std::string& name, KicadData::FootprintData footprint);
    void removeFootprint(const std::string& name);
    void clear();

private:
    std::shared_ptr<const KicadData::FootprintData> findExact(const std::string& name) const;

    mutable std::mutex mutex_;
    std::map<std::string, std::shared_ptr<const KicadData::FootprintData>> footprints_;
};
