#include "pcb/PcbDocument.hpp"

#include "core/Notifications.hpp"

#include <chrono>
#include <cstdio>
#include <filesystem>

namespace {

double interfaceClockSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

std::string zoneFillFailureText(const std::string& board, const ZoneFillFailure& f, const BoardLayers& layers) {
    std::string text = "Zone fill failed on " + board + ": ";
    if (f.zoneId != 0) {
        text += "zone " + std::to_string(f.zoneId);
        if (!f.zoneName.empty()) text += " \"" + f.zoneName + "\"";
        const BoardLayer* layer = layers.find(f.layer);
        text += " (net " + (f.net.empty() ? std::string("none") : f.net) + ", layer " +
                (layer && !layer->name.empty() ? layer->name : std::to_string(f.layer)) + ")";
        text += " was left unfilled: ";
    }
    return text + f.reason;
}

void PcbDocument::reportZoneFillFailures() {
    for (const ZoneFillFailure& f : zones.fillFailures)
        Notifications::instance().push(zoneFillFailureText(displayName, f, layers), 3);
    zones.fillFailures.clear();
}

PcbDocument::PcbDocument(const std::string& pathOrName, bool untitled)
    : Document(pathOrName, untitled), history(this) {}

PcbDocument::~PcbDocument() {
    dfmRun.waitForCheck();
    zones.cancelAndWait();
    connectivity.waitForTask();
}

PcbBoardStores PcbDocument::stores() {
    return PcbBoardStores{footprints, traces,  layers,     connectivity,   graphics,       settings,
                          zones,      outlineMin, outlineMax, outlineEnabled, boardDefinition};
}

void PcbDocument::startConnectivityRebuild(const std::string& tag) {
    connectivity.rebuildAsync(footprints, traces, zones, tag);
}

bool PcbDocument::load() {
    if (path.empty()) return false;
    // A load replaces every store; background work still reading copies is
    // independent, but a running rebuild must not be taken in afterwards.
    connectivity.waitForRebuild();
    connectivity.pollRebuild();
    zones.cancelAndWait();
    zones.pollRebuild();
    zones.fillFailures.clear();
    bool ok = false;
    try {
        ok = readPcbXml(path, stores());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "[PCB] reading %s failed: %s\n", path.c_str(), e.what());
        ok = false;
    }
    if (!ok) {
        Notifications::instance().push("PcbDocument failed to load: " + displayName, 3);
        return false;
    }
    tagBoardShapeDrawings(graphics, boardDefinition);
    syncBoardCutFootprint();
    modified = false;
    untitled = false;
    displayName = documentFileName(path);
    Notifications::instance().push("PcbDocument loaded successfully: " + displayName, 0);
    startConnectivityRebuild("PcbDocument::load");
    loadSettling = true;
    return true;
}

bool PcbDocument::save() {
    if (untitled || path.empty()) return false;
    bool ok = false;
    try {
        ok = writePcbXml(path, stores(), outlineEnabled);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "[PCB] writing %s failed: %s\n", path.c_str(), e.what());
        return false;
    }
    if (!ok) return false;
    modified = false;
    ++changeCount;
    discardRecoveryCopies();
    return true;
}

bool PcbDocument::saveAs(const std::string& newPath) {
    path = newPath;
    displayName = documentFileName(newPath);
    untitled = false;
    return save();
}

bool PcbDocument::saveCopy(const std::string& target) {
    if (target.empty()) return false;
    Notifications::Suppress quiet;
    try {
        return writePcbXml(target, stores(), outlineEnabled);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "[PCB] writing a copy to %s failed: %s\n", target.c_str(), e.what());
        return false;
    }
}

void PcbDocument::setModified(bool value) {
    ++changeCount;
    modified = value;
    if (value) view3dStale = true;
}

bool PcbDocument::undo() {
    if (tool == 2 && routedTrackId != -1) {
        takeBackRouteStep();
        return true;
    }
    int32_t drag = editor.dragState;
    bool dragging = drag == CanvasEditor::DragRubberBand || drag == CanvasEditor::DragMoveSelection ||
                    drag == CanvasEditor::DragGraphicPoint || drag == CanvasEditor::DragTracks;
    if (dragging && leftMouseDown) return false;
    if (!history.canUndo()) return false;
    if (!history.undo()) return false;
    startConnectivityRebuild("PcbDocument::undo");
    if (!zones.zones.empty()) zoneRefillPending = true;
    return true;
}

bool PcbDocument::redo() {
    if (tool == 2 && routedTrackId != -1) return false;
    int32_t drag = editor.dragState;
    bool dragging = drag == CanvasEditor::DragRubberBand || drag == CanvasEditor::DragMoveSelection ||
                    drag == CanvasEditor::DragGraphicPoint || drag == CanvasEditor::DragTracks;
    if (dragging && leftMouseDown) return false;
    if (!history.canRedo()) return false;
    if (!history.redo()) return false;
    startConnectivityRebuild("PcbDocument::redo");
    if (!zones.zones.empty()) zoneRefillPending = true;
    return true;
}

bool PcbDocument::isBusy() const {
    return zoneRefillPending || loadSettling || zones.busy.load() || connectivity.rebuildRunning.load();
}

bool PcbDocument::pollBackgroundWork() {
    if (dfmRun.running()) return false;
    bool result = false;
    if (zones.busy.load() && zones.pollRebuild()) {
        reportZoneFillFailures();
        startConnectivityRebuild("PCB_Panel_ZoneRebuildDone");
        result = true;
    }
    if (connectivity.rebuildRunning.load() && connectivity.pollRebuild()) result = true;
    if (loadSettling && !connectivity.rebuildRunning.load()) {
        loadSettling = false;
        for (const PcbZone& z : zones.zones)
            if (z.fillPolygons.empty() && z.outline.size() >= 3) zoneRefillPending = true;
        result = true;
    }
    if (zoneRefillPending && !zones.busy.load() && !connectivity.rebuildRunning.load()) {
        zoneRefillPending = false;
        if (!zones.zones.empty()) zones.startRebuild(footprints, traces, connectivity, graphics, {});
    }
    return result;
}

void PcbDocument::clearZoneFills() {
    if (zones.busy.load()) {
        zones.cancelAndWait();
        if (zones.refill.valid()) {
            try {
                zones.refill.get();
            } catch (...) {
            }
        }
        zones.busy = false;
        zones.cancel->store(false);
    }
    for (PcbZone& z : zones.zones) {
        z.fillPolygons.clear();
        z.bounds = {1e30f, 1e30f, -1e30f, -1e30f};
    }
    ++changeCount;
    modified = true;
    view3dStale = true;
}

void PcbDocument::removeAllZones() {
    zones.zones.clear();
    startConnectivityRebuild("");
}

void PcbDocument::setStatus(const std::string& text) {
    statusText = text;
    statusTime = interfaceClockSeconds();
}

void PcbDocument::takeBackRouteStep() {
    Trace* t = traces.findTrace(routedTrackId);
    if (!t || t->points.size() <= 1) {
        if (t) traces.removeTrace(routedTrackId);
        routedTrackId = -1;
        routePoints.clear();
        setStatus("Route dropped: nothing was laid");
        return;
    }
    t->points.pop_back();
    if (t->bulges.size() > t->points.size() - 1) t->bulges.resize(t->points.size() - 1);
    t->markStale();
    routeAnchor = t->points.back();
    if (!routePoints.empty()) routePoints.pop_back();
}
