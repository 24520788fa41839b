#include "commands/schematic/CanvasSelectionEdits.hpp"

#include <memory>
#include <vector>

#include "commands/schematic/PasteCommand.hpp"
#include "commands/schematic/SchematicComponentCommands.hpp"
#include "schematic/SchematicDocument.hpp"

namespace {

struct Clipboard {
    std::vector<ClipboardComponent> components;
    std::vector<ClipboardWire> wires;
};

Clipboard& clipboard() {
    static Clipboard c;
    return c;
}

bool hasSelection(const CanvasEditor& e) { return !e.selectedComponents.empty() || !e.selectedWires.empty(); }

} // namespace

bool canvasClipboardHasContent() { return !clipboard().components.empty() || !clipboard().wires.empty(); }

void clearCanvasClipboard() {
    clipboard().components.clear();
    clipboard().wires.clear();
}

void clearSelection(CanvasEditor& e) {
    e.clearSelection();
    e.selectedFootprints.clear();
    e.selectedTracks.clear();
    e.selectedTrackPoints.clear();
    e.selectedVias.clear();
    e.dragState = CanvasEditor::DragNone;
}

bool copySelection(SchematicDocument& doc) {
    if (!hasSelection(doc.editor)) return false;
    Clipboard copy;
    copySchematicSelection(doc.sheet, doc.wires, doc.editor, copy.components, copy.wires);
    if (copy.components.empty() && copy.wires.empty()) return false;
    clipboard() = std::move(copy);
    return true;
}

bool deleteSelection(SchematicDocument& doc) {
    std::vector<PlacedComponent> components;
    std::vector<Wire> wires;
    for (const PlacedComponent& c : doc.sheet.components)
        if (doc.editor.selectedComponents.count(c.id)) components.push_back(c);
    for (const Wire& w : doc.wires.wires)
        if (doc.editor.selectedWires.count(w.id)) wires.push_back(w);
    if (components.empty() && wires.empty()) return false;
    doc.history.execute(std::make_shared<DeleteCommand>(doc.sheet, doc.wires, std::move(components), std::move(wires)));
    clearSelection(doc.editor);
    doc.nets.netsDirty = true;
    doc.refreshPending = true;
    return true;
}

bool cutSelection(SchematicDocument& doc) {
    if (!copySelection(doc)) return false;
    return deleteSelection(doc);
}

bool pasteClipboard(SchematicDocument& doc) {
    if (!canvasClipboardHasContent()) return false;
    const Clipboard& c = clipboard();
    auto paste = std::make_shared<PasteCommand>(doc.sheet, doc.wires, c.components, c.wires, doc.view.mouseWorldSnapped());
    doc.history.execute(paste);
    clearSelection(doc.editor);
    for (const std::string& id : paste->pastedDesignators()) doc.editor.selectedComponents.insert(id);
    for (int32_t id : paste->pastedWireIds()) doc.editor.selectedWires.insert(id);
    doc.nets.netsDirty = true;
    doc.refreshPending = true;
    return true;
}
