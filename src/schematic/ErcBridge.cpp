#include "schematic/ErcBridge.hpp"

ErcBridge& ErcBridge::instance() {
    static ErcBridge bridge;
    return bridge;
}

void ErcBridge::setCallbacks(Callbacks callbacks) {
    std::lock_guard<std::mutex> lock(mutex_);
    callbacks_ = std::move(callbacks);
}

ErcBridge::Callbacks ErcBridge::callbacks() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return callbacks_;
}

void ErcBridge::recordReport(SchERC::Report report, std::string summary) {
    auto shared = std::make_shared<const SchERC::Report>(std::move(report));
    std::lock_guard<std::mutex> lock(mutex_);
    last_.report = std::move(shared);
    ++last_.runCount;
    last_.summary = std::move(summary);
}

ErcBridge::Snapshot ErcBridge::lastReport() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return last_;
}

void ErcBridge::clearReport() {
    std::lock_guard<std::mutex> lock(mutex_);
    last_.report.reset();
    last_.summary.clear();
}
