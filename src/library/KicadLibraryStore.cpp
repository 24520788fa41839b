#include "library/KicadLibraryStore.hpp"

KicadLibraryStore& KicadLibraryStore::instance() {
    static KicadLibraryStore store;
    return store;
}

std::shared_ptr<const KicadData::SymbolData> KicadLibraryStore::findSymbol(const std::string& name) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = symbols_.find(name);
    if (it == symbols_.end()) return {};
    return it->second;
}

void KicadLibraryStore::addSymbol(KicadData::SymbolData symbol) {
    auto p = std::make_shared<const KicadData::SymbolData>(std::move(symbol));
    std::lock_guard<std::mutex> lock(mutex_);
    symbols_[p->name] = std::move(p);
}

void KicadLibraryStore::removeSymbol(const std::string& name) {
    std::lock_guard<std::mutex> lock(mutex_);
    symbols_.erase(name);
}

void KicadLibraryStore::clearSymbols() {
    std::lock_guard<std::mutex> lock(mutex_);
    symbols_.clear();
}

void KicadLibraryStore::addLibraryFolder(const std::filesystem::path& folder) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& f : folders_)
        if (f == folder) return;
    folders_.push_back(folder);
}

std::vector<std::filesystem::path> KicadLibraryStore::libraryFolders() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return folders_;
}

void KicadLibraryStore::clearLibraryFolders() {
    std::lock_guard<std::mutex> lock(mutex_);
    folders_.clear();
}
