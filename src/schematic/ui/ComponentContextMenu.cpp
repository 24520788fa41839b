#include "schematic/ui/ComponentContextMenu.hpp"

#include <imgui.h>

#include "account/UserConfig.hpp"
#include "commands/canvas/AlignNudge.hpp"
#include "commands/canvas/CanvasActions.hpp"
#include "commands/canvas/ClipboardOperations.hpp"
#include "commands/canvas/ReloadFromLibrary.hpp"
#include "documents/ICommand.hpp"
#include "library/KicadLibraryStore.hpp"
#include "schematic/SchematicDocument.hpp"

void drawComponentContextMenu(SchematicDocument& doc) {
    if (!ImGui::BeginPopup("ComponentContextMenu")) return;
    CanvasEditor& e = doc.editor;
    const std::string target = contextMenuTarget(e, doc.sheet);
    if (target.empty()) {
        ImGui::TextUnformatted("Canvas Actions");
        ImGui::Separator();
        const bool canPaste = !e.clipboardComponents.empty() || !e.clipboardWires.empty() || !e.clipboardGraphics.empty();
        if (ImGui::MenuItem("Paste", "Ctrl+V", false, canPaste)) paste(doc);
        ImGui::EndPopup();
        return;
    }
    const PlacedComponent* c = doc.sheet.findComponent(target);
    ImGui::Text("Component: %s", c->name.c_str());
    ImGui::Separator();
    if (e.attributeEditMode) {
        if (ImGui::MenuItem("\xef\x80\x8c Finish Editing")) e.finishAttributeEdit();
    } else if (ImGui::MenuItem("\xef\x80\xa3 Edit Attributes (Lock Body)")) {
        beginAttributeEdit(e, target);
    }
    if (ImGui::BeginMenu("Move")) {
        struct Step {
            const char* label;
            float dx, dy;
        };
        static const Step steps[] = {
            {"Up (10px)", 0, -10}, {"Down (10px)", 0, 10}, {"Left (10px)", -10, 0}, {"Right (10px)", 10, 0}};
        for (const Step& s : steps)
            if (ImGui::MenuItem(s.label)) nudgeSelection(e, doc.sheet, doc.wires, doc.history, s.dx, s.dy);
        ImGui::EndMenu();
    }
    if (ImGui::MenuItem("Rotate (90)")) {
        if (auto command = rotateComponentCommand(doc.sheet, doc.wires, target,
                                                  rotationStepDegrees(UserConfig::instance().rotationStepDeg)))
            doc.history.execute(std::move(command));
    }
    if (ImGui::MenuItem("Reload from Library")) {
        KicadLibraryStore& store = doc.sheet.libraryStore ? *doc.sheet.libraryStore : KicadLibraryStore::instance();
        if (reloadFromLibrary(doc.sheet, doc.wires, store, doc.history, target)) doc.nets.netsDirty = true;
    }
    if (ImGui::MenuItem("\xef\x83\x85 Sync Attributes to Similar Components")) {
        if (auto command = syncAttributesToSimilar(doc.sheet, target)) doc.history.execute(std::move(command));
    }
    ImGui::EndPopup();
}
