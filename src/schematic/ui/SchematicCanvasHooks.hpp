#pragma once
// What the schematic canvas asks of the agent's schematic blocks, which live
// in a folder above it: the canvas toolbar, the block overlays, placing a
// block dropped on the canvas and tidying the agent's ratsnest marks. The
// composition root fills these at start-up; an empty hook is skipped.
#include "design/SheetMath.hpp"

#include <cstdint>
#include <functional>
#include <string>

#include <imgui.h>

class CanvasView;
class SchematicDocument;

struct SchematicCanvasHooks {
    // The toolbar over the canvas; sets the document's tool.
    std::function<void(SchematicDocument& doc, ImVec2 canvasPos, ImVec2 canvasSize)> drawToolbar;
    // Block frames (the drag sources of "AI_LOGICAL_BLOCK"), the streaming
    // heads-up display and the agent's drawing marks.
    std::function<void(SchematicDocument& doc, ImVec2 canvasMin, ImVec2 canvasMax)> drawBlockOverlays;
    // Places a dropped block (its payload text) with its anchor at `at`.
    std::function<void(SchematicDocument& doc, const std::string& payload, PointF at)> placeDroppedBlock;
    // Removes the agent's ratsnest marks whose two ends are now connected.
    std::function<void(SchematicDocument& doc)> pruneRatsnest;
    // Advances a running block arrangement: its animation frame when `doc` is
    // the sheet being arranged, then the watch that places or abandons it.
    // `time` is the interface time in seconds (ImGui::GetTime()), `frameTime`
    // the length of this frame (ImGui::GetIO().DeltaTime).
    std::function<void(SchematicDocument& doc, double time, float frameTime)> advanceBlockStream;
};
SchematicCanvasHooks& schematicCanvasHooks();
