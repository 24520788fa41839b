#pragma once
// The schematic canvas's right-click menu ("ComponentContextMenu"): the
// canvas actions without a target, the component's actions with one.
class SchematicDocument;

// Draws the popup while it is open; the canvas window calls it every frame.
void drawComponentContextMenu(SchematicDocument& doc);
