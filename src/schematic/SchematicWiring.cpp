#include "schematic/SchematicWiring.hpp"

#include "documents/DocumentNotices.hpp"

WiringDesign& wiringDesignRecord() {
    static WiringDesign record;
    return record;
}

std::mutex& wiringLock() {
    static std::mutex lock;
    return lock;
}

std::atomic<bool>& wiringInProgress() {
    static std::atomic<bool> flag{false};
    return flag;
}

bool routeSchematicWiring(WiringDesign& design, const std::vector<std::string>&, std::mutex& lock,
                          std::atomic<bool>& inProgress) {
    std::lock_guard<std::mutex> guard(lock);
    inProgress = true;
    DocumentNotices::post("Auto Wire: the schematic wiring engine is not built into this version yet (" +
                              std::to_string(design.nets.size()) + " net(s) were read from the sheet)",
                          2);
    inProgress = false;
    return false;
}
