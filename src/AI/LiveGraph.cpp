#include "AI/LiveGraph.hpp"

namespace AIGraph {

LiveGraph& LiveGraph::instance() {
    static LiveGraph graph;
    return graph;
}

void LiveGraph::setProject(const std::string& reason) {
    generation_.fetch_add(1);
    std::lock_guard<std::mutex> lock(mutex_);
    reason_ = reason;
    stale_ = true;
}

bool LiveGraph::startRebuild(DocumentManager& documents, const std::string& projectPath) {
    Builder builder;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        builder = builder_;
    }
    if (!builder) return false;
    bool expected = false;
    if (!building_.compare_exchange_strong(expected, true)) return false;
    try {
        builder(documents, projectPath);
    } catch (...) {
        building_ = false;
        throw;
    }
    return true;
}

void LiveGraph::setBuilder(Builder builder) {
    std::lock_guard<std::mutex> lock(mutex_);
    builder_ = std::move(builder);
}

void LiveGraph::finishRebuild() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stale_ = false;
    }
    building_ = false;
}

bool LiveGraph::stale() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return stale_;
}

std::string LiveGraph::reason() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return reason_;
}

} // namespace AIGraph
