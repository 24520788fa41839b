#pragma once
// Automatic wiring of a schematic sheet from a design record: the parts and
// the nets that should connect them. The record is process-wide (the Auto
// Wire command fills it from the active sheet); the wiring routine holds the
// process-wide wiring lock for its whole run and raises the wiring flag
// while it works.
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "schematic/ComponentItem.hpp"

struct WiringNet {
    std::string name;
    std::vector<std::string> members;  // "<reference>:<pin>"
    std::string note;
};

struct WiringDesign {
    std::string projectName;
    std::string description;
    std::vector<ComponentItem> components;
    std::vector<WiringNet> nets;
};

WiringDesign& wiringDesignRecord();
std::mutex& wiringLock();
std::atomic<bool>& wiringInProgress();

// Lays out wires for the record's nets on the sheets that hold its parts,
// leaving the listed item ids where they are. True when wires were laid.
// This build has no wiring engine yet: it says so (a warning notice) and
// returns false without touching any sheet.
bool routeSchematicWiring(WiringDesign& design, const std::vector<std::string>& fixedIds, std::mutex& lock,
                          std::atomic<bool>& inProgress);
