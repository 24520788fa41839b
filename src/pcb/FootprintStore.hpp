#pragma once
// The footprints placed on one board, by name, with the board's design
// variants. A recursive lock guards the store so one operation may call another.
#include "pcb/PlacedFootprint.hpp"
#include "design/DocumentRecords.hpp"

#include <array>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

class FootprintStore {
public:
    FootprintStore() = default;
    FootprintStore(const FootprintStore& other);
    FootprintStore& operator=(const FootprintStore&) = delete;

    std::map<std::string, PlacedFootprint> footprints;
    std::vector<DesignVariant> designVariants;
    int32_t nextNumber = 1;

    PlacedFootprint* find(const std::string& name);
    void put(const PlacedFootprint& fp);
    void remove(const std::string& name);
    // Empties the footprints without taking the lock (the board file reader's start).
    void clear();
    std::map<std::string, PlacedFootprint> snapshot() const;
    std::string uniqueName(const std::string& prefix);
    PlacedFootprint* placeFromLibrary(const std::string& libraryName, const std::string& name, Vec2f position);
    void flipFootprints(const std::set<std::string>& names);
    std::string designatorAt(Vec2f point, float margin);
    void moveDesignatorTo(const std::string& name, Vec2f point);
    void rotateDesignator(const std::string& name, float angle);

    std::recursive_mutex& mutex() const { return mutex_; }

private:
    mutable std::recursive_mutex mutex_;
};

// Four board-space corners of the designator's text box, then its centre.
// All zero for a footprint without a designator.
std::array<Vec2f, 5> designatorCorners(const PlacedFootprint& fp);

// Mirrors a drawing item about the local x axis onto the other board side.
void mirrorFootprintGraphic(FootprintGraphic& g);
