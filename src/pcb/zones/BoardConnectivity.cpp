#include "pcb/zones/BoardConnectivity.hpp"

#include "pcb/FootprintStore.hpp"
#include "pcb/PcbZone.hpp"
#include "pcb/TraceStore.hpp"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <mutex>

namespace {

// Net of the pad whose copper rectangle holds the point, or empty text.
std::string netAtPoint(const std::map<std::string, PlacedFootprint>& fps,
                       const std::map<std::pair<std::string, std::string>, std::string>& memberNet, Vec2f p,
                       int32_t layer) {
    for (const auto& [name, fp] : fps) {
        for (const FootprintPad& pad : fp.pads) {
            if (layer >= 0 && !pad.layers.empty() && pad.drill <= 0) {
                bool on = false;
                for (int32_t l : pad.layers) on = on || l == layer || l == -1;
                if (!on) continue;
            }
            Vec2f c = Vec2f{fp.x, fp.y} + rotatePointAround(Vec2f{pad.x, pad.y}, fp.rotation, Vec2f{0, 0});
            Vec2f local = rotatePointAround(p - c, -(pad.rot + fp.rotation), Vec2f{0, 0});
            if (std::fabs(local.x) > pad.w / 2 || std::fabs(local.y) > pad.h / 2) continue;
            auto it = memberNet.find({name, pad.number});
            if (it != memberNet.end() && !it->second.empty()) return it->second;
            if (!pad.net.empty()) return pad.net;
        }
    }
    return {};
}

void deriveCopperNets(BoardConnectivity::Tables& t, const std::map<std::string, PlacedFootprint>& fps,
                      const TraceStore& traces, const std::atomic<bool>* stop) {
    t.trackNets.clear();
    t.viaNets.clear();
    for (const auto& [id, tr] : traces.traces) {
        if (stop && stop->load()) return;
        std::string net;
        if (!tr.points.empty()) net = netAtPoint(fps, t.memberNet, tr.points.front(), tr.layer);
        if (net.empty() && tr.points.size() > 1) net = netAtPoint(fps, t.memberNet, tr.points.back(), tr.layer);
        if (!net.empty()) t.trackNets[id] = net;
    }
    for (const auto& [id, v] : traces.vias) {
        if (stop && stop->load()) return;
        std::string net = netAtPoint(fps, t.memberNet, Vec2f{v.x, v.y}, -1);
        if (!net.empty()) t.viaNets[id] = net;
    }
}

} // namespace

bool isBoardCutName(const std::string& name) {
    auto colon = name.find(':');
    std::string rest = colon == std::string::npos ? name : name.substr(colon + 1);
    return rest.rfind("DV_BoardCut", 0) == 0;
}

BoardConnectivity::~BoardConnectivity() {
    stop_ = true;
    waitForTask();
}

std::string BoardConnectivity::padNet(const std::string& footprint, const std::string& pad) const {
    std::shared_lock<std::shared_mutex> lock(mutex_);
    auto it = tables_.memberNet.find({footprint, pad});
    return it == tables_.memberNet.end() ? std::string() : it->second;
}

std::optional<BoardNetRecord> BoardConnectivity::findNet(const std::string& name) const {
    std::shared_lock<std::shared_mutex> lock(mutex_);
    auto it = tables_.nets.find(name);
    if (it == tables_.nets.end()) return std::nullopt;
    return it->second;
}

std::map<std::string, BoardNetRecord> BoardConnectivity::netMembers() const {
    std::shared_lock<std::shared_mutex> lock(mutex_);
    return tables_.nets;
}

std::string BoardConnectivity::trackNet(int32_t id) const {
    std::shared_lock<std::shared_mutex> lock(mutex_);
    auto it = tables_.trackNets.find(id);
    return it == tables_.trackNets.end() ? std::string() : it->second;
}

std::string BoardConnectivity::viaNet(int32_t id) const {
    std::shared_lock<std::shared_mutex> lock(mutex_);
    auto it = tables_.viaNets.find(id);
    return it == tables_.viaNets.end() ? std::string() : it->second;
}

std::string BoardConnectivity::lastTag() const {
    std::shared_lock<std::shared_mutex> lock(mutex_);
    return tag_;
}

void BoardConnectivity::clearNets() {
    settle();
    std::unique_lock<std::shared_mutex> lock(mutex_);
    tables_ = Tables{};
}

void BoardConnectivity::putNet(const BoardNetRecord& record) {
    if (record.name.empty()) return;
    settle();
    std::unique_lock<std::shared_mutex> lock(mutex_);
    tables_.nets[record.name] = record;
    for (const auto& m : record.members) tables_.memberNet[m] = record.name;
}

void BoardConnectivity::assignCopperNets(const FootprintStore& footprints, const TraceStore& traces) {
    settle();
    std::unique_lock<std::shared_mutex> lock(mutex_);
    deriveCopperNets(tables_, footprints.footprints, traces, nullptr);
}

void BoardConnectivity::rebuildAsync(const FootprintStore& footprints, const TraceStore& traces,
                                     const PcbZoneList& zones, const std::string& tag) {
    (void)zones;
    // The copies are made here, on the owner's thread, each under its store's
    // own lock; the task never sees the live stores.
    Snapshot snapshot{std::make_shared<const FootprintStore>(footprints),
                      std::make_shared<const TraceStore>(traces), tag};
    if (rebuildRunning.load()) {
        // The running rebuild works on an older board: this request runs
        // after it, and replaces any request already waiting.
        pending_ = std::move(snapshot);
        return;
    }
    waitForTask();
    startTask(std::move(snapshot));
}

void BoardConnectivity::startTask(Snapshot snapshot) {
    Tables base;
    {
        std::unique_lock<std::shared_mutex> lock(mutex_);
        base.nets = tables_.nets;
        base.memberNet = tables_.memberNet;
        tag_ = snapshot.tag;
    }
    rebuildRunning = true;
    stop_ = false;
    auto fps = std::move(snapshot.footprints);
    auto ts = std::move(snapshot.traces);
    task_ = std::async(std::launch::async, [this, fps, ts, base]() mutable {
        taskThread_ = std::this_thread::get_id();
        Tables out = std::move(base);
        try {
            for (const auto& [name, fp] : fps->footprints) {
                for (const FootprintPad& pad : fp.pads) {
                    if (pad.net.empty()) continue;
                    auto key = std::make_pair(name, pad.number);
                    if (out.memberNet.count(key)) continue;
                    out.memberNet[key] = pad.net;
                    BoardNetRecord& rec = out.nets[pad.net];
                    rec.name = pad.net;
                    rec.members.insert(key);
                }
            }
            deriveCopperNets(out, fps->footprints, *ts, &stop_);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "[PCB] connectivity rebuild failed: %s\n", e.what());
        }
        return out;
    });
}

bool BoardConnectivity::pollRebuild() {
    if (!rebuildRunning.load() || !task_.valid()) return false;
    if (task_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
    Tables result = task_.get();
    if (pending_) {
        // Superseded: the waiting request starts from the current tables and
        // the older result is dropped.
        Snapshot next = std::move(*pending_);
        pending_.reset();
        startTask(std::move(next));
        return false;
    }
    {
        std::unique_lock<std::shared_mutex> lock(mutex_);
        tables_ = std::move(result);
    }
    rebuildRunning = false;
    return true;
}

void BoardConnectivity::waitForRebuild() {
    if (std::this_thread::get_id() == taskThread_.load()) return;
    while (rebuildRunning.load() && task_.valid()) {
        task_.wait();
        if (!pending_) return;
        Snapshot next = std::move(*pending_);
        pending_.reset();
        (void)task_.get();
        startTask(std::move(next));
    }
}

void BoardConnectivity::settle() {
    waitForRebuild();
    pollRebuild();
}

void BoardConnectivity::waitForTask() {
    if (!task_.valid()) return;
    if (std::this_thread::get_id() == taskThread_) return;
    task_.wait();
}

void BoardConnectivity::refreshNet(const std::string& name, const FootprintStore& footprints,
                                   const TraceStore& traces, const PcbZoneList& zones) {
    (void)zones;
    settle();
    std::unique_lock<std::shared_mutex> lock(mutex_);
    for (auto it = tables_.trackNets.begin(); it != tables_.trackNets.end();)
        it = it->second == name ? tables_.trackNets.erase(it) : std::next(it);
    for (auto it = tables_.viaNets.begin(); it != tables_.viaNets.end();)
        it = it->second == name ? tables_.viaNets.erase(it) : std::next(it);
    for (const auto& [id, t] : traces.traces) {
        if (t.net != name || t.points.empty()) continue;
        std::string net = netAtPoint(footprints.footprints, tables_.memberNet, t.points.front(), t.layer);
        if (net.empty() && t.points.size() > 1)
            net = netAtPoint(footprints.footprints, tables_.memberNet, t.points.back(), t.layer);
        if (!net.empty()) tables_.trackNets[id] = net;
    }
    for (const auto& [id, v] : traces.vias) {
        if (v.net != name) continue;
        std::string net = netAtPoint(footprints.footprints, tables_.memberNet, Vec2f{v.x, v.y}, -1);
        if (!net.empty()) tables_.viaNets[id] = net;
    }
}
