#include "library/KicadFootprintLibrary.hpp"

KicadFootprintLibrary& KicadFootprintLibrary::instance() {
    static KicadFootprintLibrary library;
    return library;
}

std::shared_ptr<const KicadData::FootprintData> KicadFootprintLibrary::findExact(const std::string& name) const {
    auto it = footprints_.find(name);
    return it == footprints_.end() ? nullptr : it->second;
}

std::shared_ptr<const KicadData::FootprintData> KicadFootprintLibrary::findFootprint(const std::string& name) const {
    if (name.empty()) return nullptr;
    std::lock_guard<std::mutex> lock(mutex_);
    for (const char* suffix : {"", "_TopExtracted", "_BottomExtracted"}) {
        if (auto fp = findExact(name + suffix)) return fp;
    }
    auto colon = name.find(':');
    if (colon != std::string::npos && colon + 1 < name.size()) {
        std::string bare = name.substr(colon + 1);
        for (const char* suffix : {"", "_TopExtracted", "_BottomExtracted"}) {
            if (auto fp = findExact(bare + suffix)) return fp;
        }
    }
    return nullptr;
}

void KicadFootprintLibrary::addFootprint(const std::string& name, KicadData::FootprintData footprint) {
    if (footprint.name.empty()) footprint.name = name;
    auto ptr = std::make_shared<const KicadData::FootprintData>(std::move(footprint));
    std::lock_guard<std::mutex> lock(mutex_);
    footprints_[name] = std::move(ptr);
}

void KicadFootprintLibrary::removeFootprint(const std::string& name) {
    std::lock_guard<std::mutex> lock(mutex_);
    footprints_.erase(name);
}

void KicadFootprintLibrary::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    footprints_.clear();
}
