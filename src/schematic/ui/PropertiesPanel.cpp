#include "schematic/ui/PropertiesPanel.hpp"

#include "uikit/ui/PlannedFeatureWindow.hpp"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "commands/schematic/PropertyEdits.hpp"
#include "core/Notifications.hpp"
#include "documents/Document.hpp"
#include "library/KicadLibraryStore.hpp"
#include "schematic/SchematicDocument.hpp"
#include "schematic/ui/LibraryPreview.hpp"
#include "uikit/ui/FileChooser.hpp"
#include "uikit/ui/ThemeWidgets.hpp"

namespace {

// Icon font glyphs.
constexpr const char* kEye = "\xEF\x81\xAE";       // U+F06E
constexpr const char* kEyeSlash = "\xEF\x81\xB0";  // U+F070
constexpr const char* kLock = "\xEF\x80\xA3";      // U+F023
constexpr const char* kChip = "\xEF\x8B\x9B";      // U+F2DB
constexpr const char* kShapes = "\xEF\x98\x9F";    // U+F61F
constexpr const char* kFile = "\xEF\x85\x9B";      // U+F15B
constexpr const char* kLink = "\xEF\x83\x81";      // U+F0C1

ImVec4 disabledColour() { return ImGui::GetStyle().Colors[ImGuiCol_TextDisabled]; }
ImVec4 orange() { return ensureTextContrast(ImVec4(1.0f, 0.5f, 0.0f, 1.0f), 4.5f); }

// A value a widget edits over several frames (a drag, a colour picker, a
// text being typed): held here and shown instead of the model's until no
// widget is active any more, then committed as one command.
template <class T>
struct HeldEdit {
    const Document* owner = nullptr;
    std::string key;
    std::optional<T> value;

    bool holds(const Document* o, const std::string& k) const { return value && owner == o && key == k; }
    T shown(const Document* o, const std::string& k, const T& current) const {
        return holds(o, k) ? *value : current;
    }
    void hold(const Document* o, const std::string& k, T v) {
        owner = o;
        key = k;
        value = std::move(v);
    }
    // The held value once editing has ended, for that owner; the hold is dropped.
    std::optional<T> takeWhenIdle(const Document* o) {
        if (!value || owner != o) return std::nullopt;
        if (ImGui::IsAnyItemActive() || ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId | ImGuiPopupFlags_AnyPopupLevel))
            return std::nullopt;
        std::optional<T> out = std::move(value);
        value.reset();
        return out;
    }
};

struct PanelState {
    propedit::ComponentBuffers buffers;
    HeldEdit<PointF> position;               // key: designator
    HeldEdit<float> rotation;                // key: designator
    HeldEdit<DrawingItemCopy> graphic;       // key: item id
    HeldEdit<SheetSetup> setup;              // key: ""
    std::string refusal;                     // the last refused edit, shown under the Info table
    std::string refusalFor;                  // its designator

    // "Link Footprint & Save to File": the chosen file reaches the window
    // that asked, which then asks for confirmation.
    struct LinkRequest {
        std::string window;
        std::string designator;  // the component (empty: the library item)
        std::string symbol;      // the library item's name
        std::string file;        // set when the file dialog answered
        bool answered = false;
    };
    std::optional<LinkRequest> linkRequest;
    std::optional<propedit::FootprintLinkPlan> linkPlan;
    std::string linkWindow;
};

PanelState& state() {
    static PanelState s;
    return s;
}

void notify(const std::string& text, int level) { Notifications::instance().push(text, level); }

// Runs an edit; a refusal is said in a notification and under the table.
void runEdit(CommandHistory& history, const propedit::FieldEdit& edit, const std::string& designator = {}) {
    if (edit.command) {
        history.execute(edit.command);
        if (state().refusalFor == designator) state().refusal.clear();
        return;
    }
    if (!edit.message.empty()) {
        state().refusal = edit.message;
        state().refusalFor = designator;
        notify(edit.message, 2);
    }
}

// Commits the widgets' held edits of this document once editing has ended.
void commitHeldEdits(SchematicDocument& doc) {
    PanelState& s = state();
    const std::string positionKey = s.position.key;
    if (auto p = s.position.takeWhenIdle(&doc))
        runEdit(doc.history, propedit::positionEdit(doc.sheet, doc.wires, positionKey, p->x, p->y), positionKey);
    const std::string rotationKey = s.rotation.key;
    if (auto r = s.rotation.takeWhenIdle(&doc))
        runEdit(doc.history, propedit::rotationEdit(doc.sheet, doc.wires, rotationKey, *r), rotationKey);
    if (auto g = s.graphic.takeWhenIdle(&doc)) runEdit(doc.history, propedit::graphicItemEdit(doc.graphics, *g));
    if (auto setup = s.setup.takeWhenIdle(&doc)) runEdit(doc.history, propedit::sheetSetupEdit(doc.sheetSetup, *setup));
}

// ---- file choice and confirmation of a footprint link ----

void pickFootprintFile(const std::string& window, const std::string& designator, const std::string& symbol) {
    state().linkRequest = PanelState::LinkRequest{window, designator, symbol, {}, false};
    FileChooser::ask(footprintFileRequest(), [window](const std::vector<std::string>& paths) {
        auto& pending = state().linkRequest;
        if (!pending || pending->window != window) return;
        if (paths.empty()) {
            pending.reset();  // cancelled: nothing changes
            return;
        }
        pending->file = paths.front();
        pending->answered = true;
    });
}

// Turns an answered file choice into a plan and draws the question.
void drawLinkConfirmation(const std::string& window, SchematicDocument* doc) {
    PanelState& s = state();
    KicadLibraryStore& store = KicadLibraryStore::instance();
    if (s.linkRequest && s.linkRequest->answered && s.linkRequest->window == window) {
        const PanelState::LinkRequest request = *s.linkRequest;
        s.linkRequest.reset();
        if (!request.designator.empty()) {
            const PlacedComponent* c = doc ? doc->sheet.findComponent(request.designator) : nullptr;
            if (c) s.linkPlan = propedit::planFootprintLink(store, doc->sheet, *c, request.file);
        } else {
            s.linkPlan = propedit::planFootprintLinkForSymbol(store, doc ? &doc->sheet : nullptr, request.symbol,
                                                             request.file);
        }
        if (s.linkPlan) {
            s.linkWindow = window;
            ImGui::OpenPopup("Link Footprint##confirm");
        }
    }
    if (!ImGui::BeginPopupModal("Link Footprint##confirm", nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return;
    if (!s.linkPlan || s.linkWindow != window) {
        ImGui::CloseCurrentPopup();
        ImGui::EndPopup();
        return;
    }
    ImGui::PushTextWrapPos(ImGui::GetFontSize() * 32.f);
    ImGui::TextUnformatted(s.linkPlan->question.c_str());
    ImGui::PopTextWrapPos();
    ImGui::Spacing();
    const char* accept = s.linkPlan->writeLibrary ? "Link and Save" : "Relink Components";
    if (readableButton(accept)) {
        const propedit::FootprintLinkResult result = propedit::applyFootprintLink(
            store, doc ? &doc->sheet : nullptr, doc ? &doc->history : nullptr, *s.linkPlan);
        notify(result.message, result.level);
        s.linkPlan.reset();
        ImGui::CloseCurrentPopup();
    }
    ImGui::SameLine();
    if (readableButton("Cancel")) {
        s.linkPlan.reset();
        ImGui::CloseCurrentPopup();
    }
    ImGui::EndPopup();
}

void linkButton(const std::string& window, const std::string& designator, const std::string& symbol) {
    const std::string label = std::string(kLink) + " Link Footprint & Save to File";
    if (readableButton(label.c_str(), ImVec2(-1.f, 28.f))) pickFootprintFile(window, designator, symbol);
}

// ---- Info table ----

bool drawAttributeRow(const char* label, std::string& buffer, TextAttribute* attribute, bool readOnly,
                      CommandHistory* history, SchematicSheet* sheet, const std::string& designator,
                      const char* kind) {
    ImGui::TableNextRow();
    ImGui::TableSetColumnIndex(0);
    ImGui::AlignTextToFramePadding();
    ImGui::TextColored(disabledColour(), "%s", label);
    ImGui::TableSetColumnIndex(1);
    const float frame = ImGui::GetFrameHeight();
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    ImGui::SetNextItemWidth(std::max(10.f, ImGui::GetContentRegionAvail().x - (2.f * spacing + 2.f * frame)));
    ImGui::InputText((std::string("##") + label).c_str(), &buffer, readOnly ? ImGuiInputTextFlags_ReadOnly : 0);
    const bool committed = ImGui::IsItemDeactivatedAfterEdit();

    ImGui::SameLine();
    const bool shown = !attribute || attribute->visible;
    ImGui::PushStyleColor(ImGuiCol_Text, ensureTextContrast(shown ? ImVec4(0.4f, 1.0f, 0.4f, 1.0f)
                                                                  : ImVec4(0.5f, 0.5f, 0.5f, 1.0f),
                                                            4.5f));
    const std::string eye = std::string(shown ? kEye : kEyeSlash) + "##" + label + "_vis";
    const bool flip = ImGui::Button(eye.c_str(), ImVec2(frame, frame));
    ImGui::PopStyleColor();
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("Toggle Visibility");
    if (flip && attribute) {
        if (history && sheet && !designator.empty() && kind)
            runEdit(*history, propedit::attributeVisibilityEdit(*sheet, designator, kind, "", !attribute->visible),
                    designator);
    }
    ImGui::SameLine();
    const std::string lock = std::string(kLock) + "##" + label + "_lock";
    ImGui::Button(lock.c_str(), ImVec2(frame, frame));
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("Lock Property (Not implemented)");
    return committed;
}

bool beginPropertyTable(const char* id) {
    if (!ImGui::BeginTable(id, 2, ImGuiTableFlags_SizingStretchProp)) return false;
    ImGui::TableSetupColumn("Label", ImGuiTableColumnFlags_WidthFixed, 100.f);
    ImGui::TableSetupColumn("Val", ImGuiTableColumnFlags_WidthStretch);
    return true;
}

void drawGeneralTab(SchematicDocument& doc, PlacedComponent& c, const std::string& window) {
    PanelState& s = state();
    const std::string id = c.id;
    if (ImGui::CollapsingHeader("Info", ImGuiTreeNodeFlags_DefaultOpen) && beginPropertyTable("InfoTbl")) {
        if (drawAttributeRow("Designator", s.buffers.designatorEdits[id], &c.designatorAttribute, false, &doc.history,
                             &doc.sheet, id, "CompName")) {
            const std::string wanted = s.buffers.designatorEdits[id];
            const propedit::FieldEdit edit =
                propedit::designatorEdit(doc.sheet, doc.wires, doc.editor.selectedComponents, id, wanted);
            if (!edit.command) s.buffers.designatorEdits[id] = id;  // refused or empty: show the designator again
            runEdit(doc.history, edit, id);
            if (edit.command) s.buffers.editedComponentId = wanted;
        }
        // The rename above may have moved the component's entry.
        PlacedComponent* now = doc.sheet.findComponent(s.buffers.editedComponentId);
        if (!now) now = doc.sheet.findComponent(id);
        if (now) {
            const std::string& d = now->id;
            if (drawAttributeRow("Value", s.buffers.valueEdits[id], &now->valueAttribute, false, &doc.history,
                                 &doc.sheet, d, "CompValue"))
                runEdit(doc.history, propedit::valueEdit(doc.sheet, d, s.buffers.valueEdits[id]), d);
            std::string& comment = s.buffers.commentEdits[id];
            if (drawAttributeRow("Comment", comment, nullptr, false, &doc.history, &doc.sheet, d, nullptr))
                runEdit(doc.history, propedit::commentEdit(doc.sheet, d, comment), d);

            ImGui::TableNextRow();
            ImGui::TableSetColumnIndex(0);
            ImGui::AlignTextToFramePadding();
            ImGui::TextColored(disabledColour(), "Exclude from PCB");
            ImGui::TableSetColumnIndex(1);
            bool excluded = propedit::excludedFromPcb(*now);
            if (ImGui::Checkbox("##ExcludeFromPCB", &excluded))
                runEdit(doc.history, propedit::excludeFromPcbEdit(doc.sheet, d, excluded), d);
        }
        ImGui::EndTable();
        if (!s.refusal.empty() && (s.refusalFor == id || s.refusalFor == c.id))
            ImGui::TextColored(ensureTextContrast(ImVec4(1.0f, 0.4f, 0.4f, 1.0f), 4.5f), "%s", s.refusal.c_str());
    }
    PlacedComponent* comp = doc.sheet.findComponent(c.id);
    if (!comp) return;
    const std::string d = comp->id;

    if (ImGui::CollapsingHeader("Location", ImGuiTreeNodeFlags_DefaultOpen) && beginPropertyTable("LocTable")) {
        ImGui::TableNextRow();
        ImGui::TableSetColumnIndex(0);
        ImGui::AlignTextToFramePadding();
        ImGui::TextColored(disabledColour(), "Position");
        ImGui::TableSetColumnIndex(1);
        PointF pos = s.position.shown(&doc, d, PointF{comp->x, comp->y});
        const float half = ImGui::GetContentRegionAvail().x * 0.5f - 5.f;
        ImGui::SetNextItemWidth(half);
        if (ImGui::InputFloat("##X", &pos.x, 0.f, 0.f, "%.2f")) s.position.hold(&doc, d, pos);
        ImGui::SameLine();
        ImGui::SetNextItemWidth(half);
        if (ImGui::InputFloat("##Y", &pos.y, 0.f, 0.f, "%.2f")) s.position.hold(&doc, d, pos);

        ImGui::TableNextRow();
        ImGui::TableSetColumnIndex(0);
        ImGui::AlignTextToFramePadding();
        ImGui::TextColored(disabledColour(), "Rotation");
        ImGui::TableSetColumnIndex(1);
        float rotation = s.rotation.shown(&doc, d, comp->rotation);
        ImGui::SetNextItemWidth(-1.f);
        if (ImGui::InputFloat("##Rot", &rotation, 0.f, 0.f, "%.0f")) s.rotation.hold(&doc, d, rotation);
        ImGui::EndTable();
    }

    ImGui::Spacing();
    ImGui::Separator();
    ImGui::TextColored(disabledColour(), "%s Linked Footprint", kChip);
    KicadLibraryStore& store = KicadLibraryStore::instance();
    const propedit::FootprintView view = propedit::resolveFootprint(store, *comp, doc.path, true);
    if (view.name.empty()) {
        ImGui::TextColored(disabledColour(), "No footprint assigned.");
    } else if (view.footprint) {
        drawFootprintPreview(*view.footprint, ImGui::GetContentRegionAvail().x);
        ImGui::TextColored(disabledColour(), "%s", view.shortName.c_str());
    } else {
        ImGui::TextColored(orange(), "Footprint '%s' not loaded.", view.shortName.c_str());
        if (ImGui::IsItemHovered())
            ImGui::SetTooltip("Searched in original source and project 'lib' folder but failed.");
        if (!view.repairName.empty()) {
            const std::string label = "Use the symbol's footprint '" + view.repairName + "'";
            if (readableButton(label.c_str()))
                runEdit(doc.history, propedit::footprintRepairEdit(doc.sheet, d, view.repairName), d);
        }
    }
    ImGui::Spacing();
    ImGui::Separator();
    linkButton(window, d, {});
}

void draw3DTab(SchematicDocument& doc, PlacedComponent& c) {
    if (c.footprint.empty()) {
        ImGui::TextColored(disabledColour(), "No footprint linked.");
        return;
    }
    const propedit::FootprintView view = propedit::resolveFootprint(KicadLibraryStore::instance(), c, doc.path, false);
    if (!view.footprint) {
        ImGui::TextColored(orange(), "Footprint data not loaded.");
        if (!view.repairName.empty()) {
            const std::string label = "Use the symbol's footprint '" + view.repairName + "'##3d";
            if (readableButton(label.c_str()))
                runEdit(doc.history, propedit::footprintRepairEdit(doc.sheet, c.id, view.repairName), c.id);
        }
        return;
    }
    if (const Footprint3DPreviewDrawer& drawer = footprint3DPreviewDrawer()) {
        drawer(view.footprint->models, *view.footprint);
        return;
    }
    for (const KicadData::ModelData& model : view.footprint->models) ImGui::BulletText("%s", model.path.c_str());
}

void drawPinsTab(SchematicDocument& doc, PlacedComponent& c) {
    const ImGuiTableFlags flags = ImGuiTableFlags_RowBg | ImGuiTableFlags_Borders | ImGuiTableFlags_ScrollY;
    if (!ImGui::BeginTable("PinTbl", 5, flags)) return;
    ImGui::TableSetupColumn("No", ImGuiTableColumnFlags_WidthFixed, 30.f);
    ImGui::TableSetupColumn("Name", ImGuiTableColumnFlags_WidthStretch);
    ImGui::TableSetupColumn("Pos", ImGuiTableColumnFlags_WidthFixed, 60.f);
    ImGui::TableSetupColumn("Show Num", ImGuiTableColumnFlags_WidthFixed, 40.f);
    ImGui::TableSetupColumn("Show Name", ImGuiTableColumnFlags_WidthFixed, 40.f);
    ImGui::TableHeadersRow();
    const std::string designator = c.id;
    // The edits below may change the pins; work from a copy of what is shown.
    const std::vector<ComponentPin> pins = c.pins;
    for (const ComponentPin& pin : pins) {
        ImGui::TableNextRow();
        ImGui::TableSetColumnIndex(0);
        ImGui::TextUnformatted(pin.number.c_str());
        ImGui::TableSetColumnIndex(1);
        ImGui::TextUnformatted(pin.name.c_str());
        ImGui::TableSetColumnIndex(2);
        ImGui::Text("(%.1f, %.1f)", pin.x, pin.y);
        ImGui::TableSetColumnIndex(3);
        bool showNumber = pin.numberAttribute.visible;
        if (ImGui::Checkbox(("##ShowNum" + pin.number).c_str(), &showNumber))
            runEdit(doc.history,
                    propedit::attributeVisibilityEdit(doc.sheet, designator, "PinNumber", pin.number, showNumber),
                    designator);
        ImGui::TableSetColumnIndex(4);
        bool showName = pin.nameAttribute.visible;
        if (ImGui::Checkbox(("##ShowName" + pin.number).c_str(), &showName))
            runEdit(doc.history,
                    propedit::attributeVisibilityEdit(doc.sheet, designator, "PinName", pin.number, showName),
                    designator);
    }
    ImGui::EndTable();
}

void drawComponentProperties(SchematicDocument& doc, PlacedComponent& c, const std::string& window) {
    ImGui::Text("%s Component Properties", kChip);
    ImGui::Separator();
    if (!ImGui::BeginTabBar("Tabs")) return;
    const std::string designator = c.id;
    if (ImGui::BeginTabItem("General")) {
        drawGeneralTab(doc, c, window);
        ImGui::EndTabItem();
    }
    // A rename in the General tab may have moved the component.
    PlacedComponent* now = doc.sheet.findComponent(state().buffers.editedComponentId);
    if (!now) now = doc.sheet.findComponent(designator);
    if (now && ImGui::BeginTabItem("3D Model")) {
        draw3DTab(doc, *now);
        ImGui::EndTabItem();
    }
    if (now && ImGui::BeginTabItem("Pins")) {
        drawPinsTab(doc, *now);
        ImGui::EndTabItem();
    }
    ImGui::EndTabBar();
}

// ---- drawing items ----

void drawGraphicItemProperties(SchematicDocument& doc, int32_t id) {
    PanelState& s = state();
    const std::optional<DrawingItemCopy> current = DrawingItemCopy::find(doc.graphics, id);
    if (!current) return;
    const std::string key = std::to_string(id);
    DrawingItemCopy item = s.graphic.shown(&doc, key, *current);
    if (item.kind() != current->kind()) item = *current;
    bool changed = false;
    std::visit(
        [&](auto& x) {
            if constexpr (requires { x.color; }) {
                ImVec4 colour = ImGui::ColorConvertU32ToFloat4(x.color);
                if (ImGui::ColorEdit4("Color", &colour.x, ImGuiColorEditFlags_AlphaBar)) {
                    x.color = ImGui::ColorConvertFloat4ToU32(colour);
                    changed = true;
                }
            }
            if constexpr (std::is_same_v<std::decay_t<decltype(x)>, GraphicItems::Text>) {
                ImGui::TextUnformatted("Content:");
                if (ImGui::InputTextMultiline("##Content", &x.content,
                                              ImVec2(-1.f, ImGui::GetTextLineHeight() * 8.f)))
                    changed = true;
                if (ImGui::DragFloat("Size", &x.size, 0.5f, 1.f, 100.f, "%.3f")) changed = true;
            } else if constexpr (requires { x.thickness; }) {
                if (ImGui::DragFloat("Thickness", &x.thickness, 0.1f, 0.5f, 10.f, "%.3f")) changed = true;
            }
        },
        item.item);
    if (changed) s.graphic.hold(&doc, key, item);
}

// ---- title block ----

void drawTitleBlockEditor(SchematicDocument& doc) {
    if (!ImGui::CollapsingHeader("Title Block Info", ImGuiTreeNodeFlags_DefaultOpen)) return;
    PanelState& s = state();
    SheetSetup setup = s.setup.shown(&doc, "", doc.sheetSetup);
    bool changed = false;
    ImGui::PushItemWidth(100.f);
    float width = setup.custom_width, height = setup.custom_height;
    if (ImGui::InputFloat("Width", &width, 1.f, 10.f, "%.1f")) changed = true;
    ImGui::SameLine();
    if (ImGui::InputFloat("Height", &height, 1.f, 10.f, "%.1f")) changed = true;
    if (changed && (width != setup.custom_width || height != setup.custom_height)) {
        setup.custom_width = width;
        setup.custom_height = height;
        setup.paper_size = 3;  // a size typed in is a custom page
    }
    ImGui::PopItemWidth();
    changed |= ImGui::InputText("Title", &setup.title);
    changed |= ImGui::InputText("Company", &setup.company);
    changed |= ImGui::InputText("Revision", &setup.revision);
    changed |= ImGui::InputText("Drawn By", &setup.drawn_by);
    changed |= ImGui::InputText("Date", &setup.date);
    ImGui::PushItemWidth(100.f);
    changed |= ImGui::InputText("Sheet No.", &setup.sheet_num);
    ImGui::SameLine();
    changed |= ImGui::InputText("Total", &setup.sheet_total);
    ImGui::PopItemWidth();
    if (changed) s.setup.hold(&doc, "", setup);
    ImGui::Spacing();
    ImGui::BeginDisabled();
    ImGui::Button("Page Setup...");
    ImGui::EndDisabled();
    if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
        ImGui::SetTooltip("The page is set up in the page settings window.");
    ImGui::SameLine();
    ImGui::Text("Size: %s", propedit::paperSizeName(setup.paper_size));
}

} // namespace

void drawSchematicPropertiesWindow(bool* open, Document* doc, const std::string& windowName) {
    if (!open || !*open) return;
    const std::string title = windowName.empty() ? std::string("Properties###Properties") : windowName;
    auto* sch = dynamic_cast<SchematicDocument*>(doc);
    // Begun as the shell's panels are: docked in the layout's Properties slot.
    const float fontSize = ImGui::GetFontSize();
    if (!beginShellWindow(title.c_str(), open, 26.f * fontSize, 30.f * fontSize)) {
        endShellWindow(title.c_str());
        return;
    }
    PanelState& s = state();
    if (sch) commitHeldEdits(*sch);

    const CanvasEditor* editor = sch ? &sch->editor : nullptr;
    const bool selected = editor && (!editor->selectedComponents.empty() || !editor->selectedWires.empty() ||
                                     !editor->selectedGraphics.empty());
    const std::string libraryItem = editor ? editor->selectionName : std::string();

    if (!selected) {
        if (!libraryItem.empty()) {
            drawLibraryPreview(libraryItem, [&] { linkButton(title, {}, libraryItem); });
            drawLinkConfirmation(title, sch);
            endShellWindow(title.c_str());
            return;
        }
        if (!sch) {
            ImGui::TextColored(disabledColour(), "Select an item in Library to preview.");
            if (doc) ImGui::TextColored(disabledColour(), "Or select an item in Schematic to edit.");
            endShellWindow(title.c_str());
            return;
        }
    }

    std::string id;
    if (editor && editor->selectedComponents.size() == 1) id = *editor->selectedComponents.begin();
    PlacedComponent* component = (sch && !id.empty()) ? sch->sheet.findComponent(id) : nullptr;
    if (id.empty())
        s.buffers.refresh(nullptr);
    else if (component)
        s.buffers.refresh(component);

    if (component) {
        drawComponentProperties(*sch, *component, title);
    } else if (id.empty() && editor && editor->selectedGraphics.size() == 1) {
        ImGui::Text("%s Graphic Object", kShapes);
        ImGui::Separator();
        drawGraphicItemProperties(*sch, *editor->selectedGraphics.begin());
    } else if (id.empty() && sch) {
        ImGui::Text("%s Document Settings", kFile);
        ImGui::Separator();
        drawTitleBlockEditor(*sch);
    } else if (id.empty()) {
        ImGui::TextColored(disabledColour(), "No active document selected.");
    }
    drawLinkConfirmation(title, sch);
    endShellWindow(title.c_str());
}
