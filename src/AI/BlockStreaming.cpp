#include "AI/BlockStreaming.hpp"

#include "AI/DesignGenerationState.hpp"
#include "AI/SchematicBlocks.hpp"
#include "commands/DrawingItemCommands.hpp"
#include "commands/schematic/SchematicComponentCommands.hpp"
#include "documents/Document.hpp"
#include "schematic/SchematicDocument.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>

namespace {

// Frame times carry rounding; a stage boundary reached within this counts.
constexpr double kTimeSlack = 1e-6;

BlockArrangementStream& stream() {
    static BlockArrangementStream s;
    return s;
}

std::function<double()>& streamClock() {
    static std::function<double()> c = [] {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    };
    return c;
}

// The difference folded into [-180, 180].
float shortestTurn(float from, float to) {
    float d = std::fmod(to - from, 360.f);
    if (d > 180.f) d -= 360.f;
    if (d < -180.f) d += 360.f;
    return d;
}

float normalizedDegrees(float degrees) {
    float r = std::fmod(degrees, 360.f);
    return r < 0.f ? r + 360.f : r;
}

PlacedComponent* targetComponent(SchematicSheet& sheet, const StreamTarget& t) {
    if (PlacedComponent* c = sheet.findComponent(t.designator)) return c;
    return t.secondReference.empty() ? nullptr : sheet.findComponentByRef(t.secondReference);
}

void setLive(SchematicSheet& sheet, StreamTarget& t, PointF position, float rotation) {
    t.current = position;
    t.currentRotation = rotation;
    if (PlacedComponent* c = targetComponent(sheet, t)) {
        c->x = position.x;
        c->y = position.y;
        c->rotation = rotation;
    }
}

void refreshNets(SchematicDocument& doc) {
    doc.nets.netsDirty = true;
    doc.rebuildNets();
    doc.markCanvasChanged();
}

// Puts the parts back where they started and the cleared wiring back in
// place: the sheet as it stood when the stream began.
void restoreStart(SchematicDocument& doc) {
    BlockArrangementStream& s = stream();
    for (StreamTarget& t : s.targets) setLive(doc.sheet, t, t.start, t.startRotation);
    if (s.cleared)
        for (auto it = s.clearing.rbegin(); it != s.clearing.rend(); ++it) (*it)->undo();
    s.cleared = false;
    refreshNets(doc);
}

void performClearing(SchematicDocument& doc) {
    BlockArrangementStream& s = stream();
    for (const auto& command : s.clearing) command->execute();
    s.cleared = true;
    refreshNets(doc);
}

} // namespace

void setBlockStreamClock(std::function<double()> c) {
    if (c) streamClock() = std::move(c);
}

const BlockArrangementStream& blockArrangementStream() { return stream(); }
bool isBlockStreamActive() { return stream().active; }
const std::vector<StreamTarget>& blockStreamTargets() { return stream().targets; }

void resetBlockStream() { stream() = BlockArrangementStream{}; }

bool startBlockStream(const std::string& payloadText, const std::shared_ptr<SchematicDocument>& document,
                      std::string& error) {
    BlockArrangementStream& s = stream();
    if (s.active) {
        error = "Another block arrangement stream is currently active.";
        return false;
    }
    const nlohmann::json payload = parseBlockPayload(payloadText);
    if (payload.is_null()) {
        error = "The block payload is invalid.";
        return false;
    }
    std::vector<BlockPlacement> placements;
    PointF anchor;
    if (!document || !matchBlockComponents(payload, *document, placements, anchor)) {
        error = "No components for this block were found on the active sheet.";
        return false;
    }
    std::vector<std::string> designators;
    for (const auto& p : placements) designators.push_back(p.designator.empty() ? p.secondReference : p.designator);

    const BlockClearing clearing = collectBlockClearing(payload, document->sheet, document->wires, document->graphics);
    BlockArrangementStream next;
    next.clearing = blockClearingCommands(clearing, document->sheet, document->wires, document->graphics);
    for (const auto& command : next.clearing) {
        if (std::dynamic_pointer_cast<DeleteCommand>(command)) next.deleteCommand = command;
        if (std::dynamic_pointer_cast<DeleteGraphicsCommand>(command)) next.deleteGraphicsCommand = command;
    }
    for (const auto& p : placements) {
        StreamTarget t{p.designator, p.secondReference, p.current, p.target, p.current,
                       p.currentRotation, p.targetRotation, p.currentRotation, false};
        t.turns = std::fabs(shortestTurn(t.startRotation, t.targetRotation)) > 0.1f;
        next.targets.push_back(std::move(t));
    }
    next.active = true;
    next.label = blockLabel(payload);
    next.payload = payloadText;
    next.document = document;
    next.anchor = anchor;
    next.lastFrame = streamClock()();
    s = std::move(next);
    DesignGenerationState::instance().beginCanvasStream(s.label, designators);
    error.clear();
    return true;
}

void streamBlockFrame(SchematicDocument& doc, double now, double frameTime) {
    BlockArrangementStream& s = stream();
    if (!s.active || s.document.lock().get() != &doc) return;
    DesignGenerationState& state = DesignGenerationState::instance();
    s.elapsed += std::max(0.0, frameTime);
    s.lastFrame = now;
    const double t = s.elapsed + kTimeSlack;

    // The old wiring goes first, also when the first frame comes late.
    if (!s.cleared) performClearing(doc);

    if (t < kStreamClearEnd) {
        state.setCanvasStreamStatus("Clearing old block wiring & obsolete markers...");
    } else if (t < kStreamGlideEnd) {
        state.setCanvasStreamStatus("Streaming components into pin positions & rotations...");
        const double u = std::clamp((s.elapsed - kStreamClearEnd) / (kStreamGlideEnd - kStreamClearEnd), 0.0, 1.0);
        const float k = static_cast<float>((1.0 - std::cos(std::numbers::pi * u)) / 2.0);
        for (StreamTarget& target : s.targets) {
            if (!targetComponent(doc.sheet, target)) continue;
            const PointF at{target.start.x + (target.target.x - target.start.x) * k,
                            target.start.y + (target.target.y - target.start.y) * k};
            const float turn = shortestTurn(target.startRotation, target.targetRotation);
            setLive(doc.sheet, target, at, normalizedDegrees(target.startRotation + turn * k));
        }
        doc.markCanvasChanged();
    } else if (t < kStreamAlignEnd) {
        state.setCanvasStreamStatus("Aligning NetLabels & power rails in vertical columns...");
        for (StreamTarget& target : s.targets)
            if (targetComponent(doc.sheet, target)) setLive(doc.sheet, target, target.target, target.targetRotation);
        doc.markCanvasChanged();
    } else if (t < kStreamApplyAt) {
        state.setCanvasStreamStatus("Routing Manhattan orthogonal nets (0 crossings)...");
    } else if (!s.applied) {
        applyBlockStream(doc, state, kStreamAppliedSuffix);
    }
}

void applyBlockStream(SchematicDocument& doc, DesignGenerationState& state, const std::string& suffix) {
    BlockArrangementStream& s = stream();
    s.applied = true;
    // The live glide and the directly performed clearing are taken back, so
    // that the placement's one step records the whole change from the sheet
    // as it was; nothing is drawn in between.
    restoreStart(doc);
    PointF boxMin, boxMax;
    const bool placed = placeAiBlockOnSheet(s.payload, doc.sheet, doc.wires, doc.graphics, doc.nets, doc.history,
                                            s.anchor, doc, boxMin, boxMax, s.clearing);
    const std::string label = s.label;
    doc.markCanvasChanged();
    if (placed) doc.view.zoomToFit(boxMin, boxMax);
    resetBlockStream();
    if (placed)
        state.endCanvasStream("Rearranged " + label + suffix);
    else
        state.endCanvasStream("Block arrangement of " + label +
                              " could not be placed; the sheet was left as it was before the stream.");
}

void watchBlockStream(const std::vector<std::shared_ptr<Document>>& openDocuments, double now) {
    BlockArrangementStream& s = stream();
    if (!s.active) return;
    const std::shared_ptr<SchematicDocument> doc = s.document.lock();
    const bool open = doc && std::any_of(openDocuments.begin(), openDocuments.end(),
                                         [&](const std::shared_ptr<Document>& d) { return d.get() == doc.get(); });
    DesignGenerationState& state = DesignGenerationState::instance();
    if (!open) {
        const std::string label = s.label;
        if (doc) restoreStart(*doc);
        resetBlockStream();
        state.endCanvasStream("Block arrangement of " + label +
                              " was abandoned: its sheet was closed while the layout was still streaming.");
        return;
    }
    if (now - s.lastFrame > kStreamWatchTimeout) applyBlockStream(*doc, state, kStreamLeftSuffix);
}
