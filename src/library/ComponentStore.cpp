#include "library/ComponentStore.hpp"

ComponentStore& ComponentStore::instance() {
    static ComponentStore store;
    return store;
}

void ComponentStore::queueKicad3dModel(const KicadData::ModelData& model, const std::string& targetFolder) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!seen_.emplace(model.path, targetFolder).second) return;
    queued_.push_back({model, targetFolder});
}

std::vector<ComponentStore::ModelRequest> ComponentStore::queuedModels() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return queued_;
}

void ComponentStore::clearQueuedModels() {
    std::lock_guard<std::mutex> lock(mutex_);
    queued_.clear();
    seen_.clear();
}
