#include "commands/pcb/SchematicSync.hpp"
#include "design/BoardLayerId.hpp"

#include "documents/CommandHistory.hpp"
#include "documents/CommandJournal.hpp"
#include "documents/DocumentNotices.hpp"
#include "documents/ProjectManager.hpp"
#include "pcb/PcbDocument.hpp"
#include "pcb/zones/ConnectivityRequests.hpp"

#include <algorithm>
#include <mutex>
#include <set>
#include <shared_mutex>

BoardSyncSnapshot captureSyncSnapshot(PcbDocument& b) {
    b.connectivity.waitForTask();
    BoardSyncSnapshot s;
    s.footprints = b.footprints.snapshot();
    s.boardNets = b.connectivity.netMembers();
    {
        std::shared_lock<std::shared_mutex> lock(b.traces.mutex());
        for (const auto& [id, t] : b.traces.traces) s.trackNets[id] = t.net;
        for (const auto& [id, v] : b.traces.vias) s.viaNets[id] = v.net;
    }
    for (const auto& z : b.zones.zones) s.zoneNets[z.id] = z.net;
    s.copperLayers = b.layers.copperLayerCount();
    s.boardShape = b.boardDefinition;
    s.outlineMin = b.outlineMin;
    s.outlineMax = b.outlineMax;
    s.outlineEnabled = b.outlineEnabled;
    return s;
}

void applySchematicNetsToBoard(PcbDocument& b, const std::vector<BoardNetRecord>& nets) {
    b.connectivity.clearNets();
    for (const auto& rec : nets) b.connectivity.putNet(rec);

    std::map<std::string, std::map<std::string, int>> moves;  // old net -> new net -> pads
    {
        std::lock_guard<std::recursive_mutex> lock(b.footprints.mutex());
        for (auto& [name, fp] : b.footprints.footprints) {
            for (auto& pad : fp.pads) {
                const std::string now = b.connectivity.padNet(name, pad.number);
                if (!pad.net.empty() && !now.empty() && pad.net != now) ++moves[pad.net][now];
                pad.net = now;
            }
        }
    }
    std::map<std::string, std::string> successor;
    for (const auto& [old, counts] : moves) {
        int best = 0;
        for (const auto& [name, n] : counts)
            if (n > best) best = n, successor[old] = name;  // the first in name order wins a tie
    }
    for (auto& z : b.zones.zones) {
        if (z.net.empty() || b.connectivity.findNet(z.net)) continue;
        auto it = successor.find(z.net);
        if (it != successor.end()) z.net = it->second;
    }
    b.connectivity.assignCopperNets(b.footprints, b.traces);
    requestConnectivityRebuild(b.connectivity, b.footprints, b.traces, b.zones, "Update PCB from schematic");
}

namespace {

// The copper count the project's board fit states for this board; 0 when none.
int projectCopperLayers(const PcbDocument& b) {
    const ProjectManager& pm = ProjectManager::instance();
    const std::string key = pm.projectOfFile(b.path);
    if (const ProjectManager::Project* p = key.empty() ? nullptr : pm.findProject(key))
        return p->mechanical.fit.copperLayers;
    return pm.activeMechanical().fit.copperLayers;
}

bool copperOnInnerLayersFrom(const PcbDocument& b, int count) {
    // Inner copper is 1..30; with `count` layers the inner ones kept are
    // 1..count-2.
    auto lost = [&](int32_t layer) { return layer >= count - 1 && layer <= 30; };
    for (const auto& [id, t] : b.traces.traces)
        if (lost(t.layer)) return true;
    for (const auto& z : b.zones.zones)
        if (lost(z.layer)) return true;
    return false;
}

void applyProjectCopperLayers(PcbDocument& b) {
    const int count = projectCopperLayers(b);
    if (count < 2 || count > 32 || count == b.layers.copperLayerCount()) return;
    if (count < b.layers.copperLayerCount() && copperOnInnerLayersFrom(b, count)) {
        const std::string msg = "the board keeps " + std::to_string(b.layers.copperLayerCount()) +
                                " layers: copper on its inner layers would be lost with " + std::to_string(count);
        DocumentNotices::post("Copper layers kept: " + msg, 2);
        DocumentNotices::toast(2, "Copper layers kept", msg);
        return;
    }
    b.layers.setCopperLayerCount(count);
    const std::string msg = std::to_string(count) + " copper layers, as the project's board fit states";
    DocumentNotices::post("Copper layers: " + msg, 0);
    DocumentNotices::toast(0, "Copper layers", msg);
}

bool boardHasOwnOutline(const PcbDocument& b) {
    if (b.boardDefinition.hasShape()) return true;
    for (const auto& [id, l] : b.graphics.lines)
        if (l.layer == LayerEdgeCuts) return true;
    for (const auto& [id, p] : b.graphics.polygons)
        if (p.layer == LayerEdgeCuts) return true;
    for (const auto& [id, r] : b.graphics.rects)
        if (r.layer == LayerEdgeCuts) return true;
    return false;
}

} // namespace

void applyBoardFitOnUpdate(PcbDocument& b) {
    applyProjectCopperLayers(b);
    const ProjectManager& pm = ProjectManager::instance();
    AIBoardDefinition::Definition def;
    std::string level, reason;
    const bool found = pm.boardDefinitionForFile(b.path, def, level, reason);
    if (!found && pm.activeBoardStack().levels.size() > 1) {
        DocumentNotices::post("Board fit not applied: " + reason, 2);
        DocumentNotices::toast(2, "Which board of the stack is this?",
                               reason + ". Bind it on the Board Fit tab (each level has a PCB field), then Update PCB "
                                        "again.");
        return;
    }
    if (def.hasShape()) {
        if (!AIBoardDefinition::Definition::equals(def, b.boardDefinition)) {
            b.setBoardDefinition(def);
            const std::string msg = "outline of " + (level.empty() ? std::string("the board fit") : level);
            DocumentNotices::post("Board fit applied: " + msg, 0);
            DocumentNotices::toast(0, "Board fit applied", msg);
        }
        b.syncBoardCutFootprint();
        return;
    }
    b.syncBoardCutFootprint();
    if (!boardHasOwnOutline(b)) {
        DocumentNotices::post("No board outline: the project has no board fit and the board no outline", 2);
        DocumentNotices::toast(2, "No board outline",
                               "This board has no outline yet, so AI placement, routing and zones are off for it. "
                               "Import the case on the Board Fit tab (it is applied here on the next Update PCB), or "
                               "use File > Import > CAD Outline.");
    }
}

bool sameFootprintForSync(const PlacedFootprint& a, const PlacedFootprint& b, bool shapeChanged) {
    if (shapeChanged && isBoardCutName(a.libName)) return false;
    if (a.libName != b.libName || a.value != b.value || a.layer != b.layer || a.x != b.x || a.y != b.y ||
        a.rotation != b.rotation)
        return false;
    if (a.pads.size() != b.pads.size() || a.models.size() != b.models.size()) return false;
    for (size_t i = 0; i < a.pads.size(); ++i) {
        const FootprintPad &p = a.pads[i], &q = b.pads[i];
        if (p.number != q.number || p.net != q.net || p.x != q.x || p.y != q.y || p.w != q.w || p.h != q.h)
            return false;
    }
    for (size_t i = 0; i < a.models.size(); ++i)
        if (!(a.models[i] == b.models[i])) return false;
    return true;
}

bool recordSchematicSync(PcbDocument& b, BoardSyncSnapshot before) {
    BoardSyncSnapshot after = captureSyncSnapshot(b);
    std::vector<std::string> changed;
    for (const auto& [name, rec] : before.boardNets) {
        auto it = after.boardNets.find(name);
        if (it == after.boardNets.end() || !(it->second.members == rec.members)) changed.push_back(name);
    }
    for (const auto& [name, rec] : after.boardNets)
        if (!before.boardNets.count(name)) changed.push_back(name);
    std::sort(changed.begin(), changed.end());
    if (changed.empty()) {
        before.boardNets.clear();
        after.boardNets.clear();
    }
    const bool shapeChanged = !AIBoardDefinition::Definition::equals(before.boardShape, after.boardShape) ||
                              !(before.outlineMin == after.outlineMin) || !(before.outlineMax == after.outlineMax) ||
                              before.outlineEnabled != after.outlineEnabled;
    for (auto it = before.footprints.begin(); it != before.footprints.end();) {
        auto other = after.footprints.find(it->first);
        if (other != after.footprints.end() && sameFootprintForSync(it->second, other->second, shapeChanged)) {
            after.footprints.erase(other);
            it = before.footprints.erase(it);
        } else {
            ++it;
        }
    }
    auto dropEqual = [](std::map<int32_t, std::string>& a, std::map<int32_t, std::string>& c) {
        for (auto it = a.begin(); it != a.end();) {
            auto o = c.find(it->first);
            if (o != c.end() && o->second == it->second) {
                c.erase(o);
                it = a.erase(it);
            } else {
                ++it;
            }
        }
    };
    dropEqual(before.trackNets, after.trackNets);
    dropEqual(before.viaNets, after.viaNets);
    dropEqual(before.zoneNets, after.zoneNets);
    const bool nothing = before.footprints.empty() && after.footprints.empty() && before.boardNets.empty() &&
                         after.boardNets.empty() && before.trackNets.empty() && after.trackNets.empty() &&
                         before.viaNets.empty() && after.viaNets.empty() && before.zoneNets.empty() &&
                         after.zoneNets.empty() && before.copperLayers == after.copperLayers && !shapeChanged;
    if (nothing) return false;
    b.history.execute(std::make_shared<SchematicSyncCommand>(b, std::move(before), std::move(after), std::move(changed),
                                                             shapeChanged));
    return true;
}

void applySyncState(PcbDocument& b, const BoardSyncSnapshot& state, const BoardSyncSnapshot& previous,
                    bool withShape) {
    b.connectivity.waitForTask();
    if (state.copperLayers >= 2) b.layers.setCopperLayerCount(state.copperLayers);
    if (withShape) {
        b.boardDefinition = state.boardShape;
        b.outlineMin = state.outlineMin;
        b.outlineMax = state.outlineMax;
        b.outlineEnabled = state.outlineEnabled;
    }
    {
        std::lock_guard<std::recursive_mutex> lock(b.footprints.mutex());
        for (const auto& [name, fp] : previous.footprints)
            if (!state.footprints.count(name)) b.footprints.remove(name);
        for (const auto& [name, fp] : state.footprints) b.footprints.put(fp);
    }
    if (!state.boardNets.empty() || !previous.boardNets.empty()) {
        b.connectivity.clearNets();
        for (const auto& [name, rec] : state.boardNets) b.connectivity.putNet(rec);
    }
    {
        std::unique_lock<std::shared_mutex> lock(b.traces.mutex());
        for (const auto& [id, net] : state.trackNets)
            if (Trace* t = b.traces.findTrace(id)) t->net = net;
        for (const auto& [id, net] : state.viaNets)
            if (PcbVia* v = b.traces.findVia(id)) v->net = net;
    }
    for (const auto& [id, net] : state.zoneNets)
        if (PcbZone* z = b.zones.find(id)) z->net = net;
    b.boardEdited = true;
    b.setModified(true);
}

SchematicSyncCommand::SchematicSyncCommand(PcbDocument& board, BoardSyncSnapshot before, BoardSyncSnapshot after,
                                           std::vector<std::string> changedNets, bool shapeChanged)
    : board_(board), before_(std::move(before)), after_(std::move(after)), changedNets_(std::move(changedNets)),
      shapeChanged_(shapeChanged) {}

void SchematicSyncCommand::execute() {
    if (firstRun_) {
        firstRun_ = false;  // the board already holds the result
        return;
    }
    applySyncState(board_, after_, before_, shapeChanged_);
}

void SchematicSyncCommand::undo() { applySyncState(board_, before_, after_, shapeChanged_); }

void SchematicSyncCommand::affectedIds(std::vector<std::string>& ids) const {
    for (const auto& [name, fp] : before_.footprints) ids.push_back(CommandJournal::footprintRef(name));
    for (const auto& [name, fp] : after_.footprints) ids.push_back(CommandJournal::footprintRef(name));
    for (const auto& net : changedNets_) ids.push_back(CommandJournal::netRef(net));
}
