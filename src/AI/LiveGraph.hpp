#pragma once
// The process-wide live design graph: the graph the agent reads of the open
// project, rebuilt in the background when the design changes. Edits that
// change the design mark the held graph stale; the graph builder installs
// the routine that starts a rebuild.
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

class DocumentManager;

namespace AIGraph {

class LiveGraph {
public:
    static LiveGraph& instance();

    // Raises the generation, keeps the reason text and marks the held graph
    // stale (e.g. "schematic was pushed to PCB").
    void setProject(const std::string& reason);
    // Starts a background rebuild for the project unless one is running or
    // no builder is installed; true when one was started.
    bool startRebuild(DocumentManager& documents, const std::string& projectPath);

    // The routine that starts a rebuild; it calls finishRebuild when done.
    using Builder = std::function<void(DocumentManager&, const std::string& projectPath)>;
    void setBuilder(Builder builder);
    void finishRebuild();

    std::uint64_t generation() const { return generation_.load(); }
    bool stale() const;
    bool building() const { return building_.load(); }
    std::string reason() const;

private:
    std::atomic<std::uint64_t> generation_{0};
    std::atomic<bool> building_{false};
    mutable std::mutex mutex_;
    std::string reason_;
    bool stale_ = true;
    Builder builder_;
};

} // namespace AIGraph
