#pragma once
// The electrical rules check panel of the schematic editor, its item detail
// pane and dialogs, and the findings' flags on the schematic canvas.
#include <cstdint>

#include <imgui.h>

#include "schematic/SchErc.hpp"

class CanvasView;
class DocumentManager;
class SchematicDocument;

// The "Electrical Rules Check (ERC)" window with `open` as its close flag.
void drawErcPanel(bool* open, DocumentManager& documents);

// The lower pane of the panel: the selected finding of `report` (published
// with bridge run count `runCount`) and its actions.
void drawErcItemDetail(DocumentManager& documents, const SchERC::Report& report, std::int64_t runCount);

// The panel's modal dialogs, drawn at the end of its window.
void drawExcludeErcItemDialog(const SchERC::Report& report);
void drawFixErcItemsDialog(DocumentManager& documents);
void drawErcRulesDialog(DocumentManager& documents);

// The findings' flags on one schematic canvas, drawn after the sheet into
// `drawList`; also carries out the panel's requests to show a finding on this
// canvas (zoom and centre). `canvasOrigin`/`canvasSize`: the canvas rectangle
// on the screen. Call inside the canvas window (hover and clicks are its).
// True when a click on a flag selected its finding this frame.
bool drawErcMarkers(SchematicDocument& document, CanvasView& view, ImDrawList* drawList, ImVec2 canvasOrigin,
                    ImVec2 canvasSize);
