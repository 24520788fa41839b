#pragma once
// Pastes the components and wires of the schematic canvas clipboard onto a
// sheet as one undoable step, centred on the paste offset (the mouse).
#include "documents/ICommand.hpp"
#include "schematic/CanvasEditor.hpp"
#include "schematic/WireList.hpp"

#include <map>
#include <string>
#include <vector>

class PasteCommand : public ICommand {
public:
    PasteCommand(SchematicSheet& sheet, WireList& wires, std::vector<ClipboardComponent> components,
                 std::vector<ClipboardWire> wireEntries, PointF offset);
    void execute() override;
    void undo() override;
    void affectedIds(std::vector<std::string>& ids) const override;

    const std::vector<std::string>& pastedDesignators() const { return pastedDesignators_; }
    const std::vector<int32_t>& pastedWireIds() const { return pastedWireIds_; }

private:
    void pasteFirstTime();
    void pasteAgain();

    SchematicSheet& sheet_;
    WireList& wires_;
    std::vector<ClipboardComponent> components_;
    std::vector<ClipboardWire> wireEntries_;
    PointF offset_;
    std::vector<std::string> pastedDesignators_;
    std::vector<int32_t> pastedWireIds_;
    // What the first execute put on the sheet; a redo puts back the same
    // components and wires under the same designators and ids, so that the
    // steps recorded after the paste find them again.
    bool pasted_ = false;
    std::vector<PlacedComponent> pastedComponents_;
    std::vector<Wire> pastedWires_;
};
