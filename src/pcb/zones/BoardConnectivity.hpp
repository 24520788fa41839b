#pragma once
// Which copper of a board belongs to which net. The net table holds each
// net's members (footprint reference, pad number); the rebuild runs as a
// background task on copies of the stores and is taken in by pollRebuild.
#include <atomic>
#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <shared_mutex>
#include <string>
#include <thread>
#include <utility>

class FootprintStore;
class TraceStore;
class PcbZoneList;

struct BoardNetRecord {
    std::string name;
    std::set<std::pair<std::string, std::string>> members;
    bool operator==(const BoardNetRecord&) const = default;
};

class BoardConnectivity {
public:
    BoardConnectivity() = default;
    ~BoardConnectivity();
    BoardConnectivity(const BoardConnectivity&) = delete;
    BoardConnectivity& operator=(const BoardConnectivity&) = delete;

    std::atomic<bool> rebuildRunning{false};

    std::string padNet(const std::string& footprint, const std::string& pad) const;
    std::optional<BoardNetRecord> findNet(const std::string& name) const;
    std::map<std::string, BoardNetRecord> netMembers() const;
    // Net derived for a track or via by the last rebuild or assignment; empty when none.
    std::string trackNet(int32_t trackId) const;
    std::string viaNet(int32_t viaId) const;

    void clearNets();
    void putNet(const BoardNetRecord& record);
    void assignCopperNets(const FootprintStore& footprints, const TraceStore& traces);
    // Copies the inputs on the calling thread (each under its own lock) and
    // rebuilds in the background. A request made while a rebuild runs is kept
    // (the newest one wins) and run once the current one ends; the current
    // one's result is then dropped, as it no longer reflects the board.
    void rebuildAsync(const FootprintStore& footprints, const TraceStore& traces, const PcbZoneList& zones,
                      const std::string& tag);
    // Takes a finished rebuild in; false while none runs, it has not
    // finished, or it was superseded (the waiting request then starts).
    bool pollRebuild();
    // Blocks until no rebuild runs or waits; the last result is then ready
    // for pollRebuild.
    void waitForRebuild();
    void waitForTask();
    void refreshNet(const std::string& name, const FootprintStore& footprints, const TraceStore& traces,
                    const PcbZoneList& zones);
    std::string lastTag() const;

    struct Tables {
        std::map<std::string, BoardNetRecord> nets;
        std::map<std::pair<std::string, std::string>, std::string> memberNet;
        std::map<int32_t, std::string> trackNets;
        std::map<int32_t, std::string> viaNets;
    };

private:
    struct Snapshot {
        std::shared_ptr<const FootprintStore> footprints;
        std::shared_ptr<const TraceStore> traces;
        std::string tag;
    };
    void startTask(Snapshot snapshot);
    // Waits for the running rebuild and takes its result in, so that a direct
    // change of the tables is not overwritten by it afterwards.
    void settle();

    mutable std::shared_mutex mutex_;
    std::optional<Snapshot> pending_;
    Tables tables_;
    std::future<Tables> task_;
    std::atomic<std::thread::id> taskThread_{};
    std::atomic<bool> stop_{false};
    std::string tag_;
};

// True when the name, taken after its first colon when it has one, begins with "DV_BoardCut".
bool isBoardCutName(const std::string& name);
