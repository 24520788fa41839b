#include "schematic/SchematicDocument.hpp"

#include <atomic>

#include "core/Notifications.hpp"
#include "library/KicadLibraryStore.hpp"
#include "schematic/SchematicFile.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iostream>

namespace {
uint64_t nextCanvasRevision() {
    static std::atomic<uint64_t> counter{0};
    return ++counter;
}
} // namespace

void SchematicDocument::markCanvasChanged() { canvasRevision = nextCanvasRevision(); }

SchematicDocument::SchematicDocument(const std::string& path)
    : Document(path, false), sheet(KicadLibraryStore::instance()), history(this),
      simulationMode(hasSimulationExtension(path)) {
    markCanvasChanged();
}

SchematicDocument::SchematicDocument(const std::string& displayName, Untitled)
    : Document(displayName, true), sheet(KicadLibraryStore::instance()), history(this) {
    markCanvasChanged();
}

std::shared_ptr<SchematicDocument> SchematicDocument::create(const std::string& path) {
    return std::make_shared<SchematicDocument>(path);
}

SchematicDocument::~SchematicDocument() = default;

void SchematicDocument::rebuildNets(SchematicNetTable& table, SchematicSheet& s, WireList& w) {
    rebuildSchematicNets(table, s, w);
}

void SchematicDocument::refreshNets() {
    if (netsRevision != changeCount) {
        nets.netsDirty = true;
        netsRevision = changeCount;
    }
    rebuildNets();
}

bool SchematicDocument::load() {
    if (untitled || path.empty()) return false;
    try {
        if (!readSchematicXml(path, sheet, wires, graphics, sheetSetup, simulation)) return false;
    } catch (const std::exception& e) {
        std::cerr << "[SCH] loading " << path << " failed: " << e.what() << "\n";
        return false;
    }
    modified = false;
    untitled = false;
    ++changeCount;
    displayName = documentFileName(path);
    nets.netsDirty = true;
    return true;
}

bool SchematicDocument::save() {
    if (untitled || path.empty()) return false;
    try {
        if (!writeSchematicXml(path, sheet, wires, graphics, sheetSetup, simulation, true)) return false;
    } catch (const std::exception& e) {
        std::cerr << "[SCH] saving " << path << " failed: " << e.what() << "\n";
        return false;
    }
    modified = false;
    ++changeCount;
    discardRecoveryCopies();
    return true;
}

bool SchematicDocument::saveAs(const std::string& newPath) {
    path = newPath;
    displayName = documentFileName(newPath);
    untitled = false;
    return save();
}

bool SchematicDocument::saveCopy(const std::string& target) {
    if (target.empty()) return false;
    Notifications::Suppress quiet;
    try {
        return writeSchematicXml(target, sheet, wires, graphics, sheetSetup, simulation, false);
    } catch (const std::exception& e) {
        std::cerr << "[SCH] copying to " << target << " failed: " << e.what() << "\n";
        return false;
    }
}

std::vector<CrossProbeOutline> crossProbeOutlines(const SchematicSheet& sheet, CanvasView& view,
                                                  const std::function<bool(const std::string&)>& isProbed,
                                                  const std::function<BoxF(const PlacedComponent&)>& localBounds,
                                                  float pulse, bool isPublisher, bool panRequested) {
    std::vector<CrossProbeOutline> out;
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    const float strength = 0.65f + 0.35f * pulse;
    const auto colour = [](float alpha) {
        const uint32_t a = static_cast<uint32_t>(std::clamp(static_cast<int>(alpha), 0, 255));
        return 0u | (170u << 8) | (255u << 16) | (a << 24);
    };
    for (const auto& c : sheet.components) {
        const std::string& ref = c.designatorAttribute.content.empty() ? c.id : c.designatorAttribute.content;
        if (!isProbed(ref)) continue;
        BoxF b = localBounds(c);
        if (b.maxX < b.minX || b.maxY < b.minY) b = {0, 0, 0, 0};
        b = {b.minX - 4, b.minY - 4, b.maxX + 4, b.maxY + 4};
        std::array<PointF, 4> world;
        const PointF local[4] = {{b.minX, b.minY}, {b.maxX, b.minY}, {b.maxX, b.maxY}, {b.minX, b.maxY}};
        for (int i = 0; i < 4; ++i) {
            world[i] = c.localToSheet(local[i]);
            minX = std::min(minX, world[i].x);
            minY = std::min(minY, world[i].y);
            maxX = std::max(maxX, world[i].x);
            maxY = std::max(maxY, world[i].y);
        }
        if (isPublisher) continue;
        std::array<PointF, 4> screen;
        for (int i = 0; i < 4; ++i) screen[i] = view.worldToScreen(world[i]);
        out.push_back({screen, colour(strength * 60.f), 7.f});
        out.push_back({screen, colour(strength * 255.f), 2.f});
    }
    if (panRequested && maxX >= minX && maxY >= minY) {
        const PointF a = view.screenToWorld(view.viewOrigin);
        const PointF b = view.screenToWorld({view.viewOrigin.x + view.viewSize.x, view.viewOrigin.y + view.viewSize.y});
        const bool inSight = minX >= a.x && maxX <= b.x && minY >= a.y && maxY <= b.y;
        if (!inSight) view.centerOn({(minX + maxX) / 2.f, (minY + maxY) / 2.f});
    }
    return out;
}

std::string toLowerCopy(const std::string& text) {
    std::string out = text;
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

namespace {
SchematicDocument* drawnDocument = nullptr;
}

SchematicDocument* currentCanvasDocument() { return drawnDocument; }
CanvasDocumentScope::CanvasDocumentScope(SchematicDocument* doc) { drawnDocument = doc; }
CanvasDocumentScope::~CanvasDocumentScope() { drawnDocument = nullptr; }
