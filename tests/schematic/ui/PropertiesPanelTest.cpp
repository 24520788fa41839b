// The Properties window drawn without a display: whatever it shows (a
// component with a missing footprint, a drawing item, the title block, a
// library item, nothing), drawing it never changes the sheet and never adds
// an undo step; a closed window draws nothing.
#include "schematic/ui/PropertiesPanel.hpp"

#include "schematic/ui/InterfaceContext.hpp"
#include "library/KicadLibraryStore.hpp"
#include "schematic/SchematicDocument.hpp"
#include "schematic/SchematicFile.hpp"
#include "support/LibraryTestSupport.hpp"
#include "support/TestSupport.hpp"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <functional>
#include <memory>
#include <string>

namespace {

using schematic_test::InterfaceContext;

class PropertiesWindow : public ::testing::Test {
protected:
    void SetUp() override {
        context_ = std::make_unique<InterfaceContext>(ImVec2(1000, 800));
        ImGuiIO& io = ImGui::GetIO();
        io.Fonts->Build();

        KicadData::SymbolData r;
        r.name = "PropsTestR";
        r.referencePrefix = "R";
        r.footprint = "PropsLib:PropsR0805";
        KicadData::PinData a, b;
        a.number = "1";
        b.number = "2";
        b.x = 2.54f;
        r.pins = {a, b};
        addTestSymbol(KicadLibraryStore::instance(), r);
        KicadData::FootprintData fp;
        fp.name = "PropsR0805";
        addTestFootprint(KicadLibraryStore::instance(), "PropsR0805", fp);

        doc = std::make_shared<SchematicDocument>((dir / "panel.schxml").string());
        doc->sheet.placeSymbol("PropsTestR", 0, 0, "R1");
        doc->sheet.findComponent("R1")->footprint = "Gone:NoSuchFootprint";  // the symbol's can be found
        GraphicItems::Text text;
        text.content = "note";
        doc->graphics.addText(text);
    }
    void TearDown() override {
        context_.reset();
    }

    void frames(int n, bool& open, Document* shown) {
        for (int i = 0; i < n; ++i) {
            ImGui::NewFrame();
            drawSchematicPropertiesWindow(&open, shown, "Properties###Properties_test");
            ImGui::EndFrame();
        }
    }
    std::string sheetState() {
        const auto file = dir / ("state" + std::to_string(++saved) + ".schxml");
        EXPECT_TRUE(writeSchematicXml(file.string(), doc->sheet, doc->wires, doc->graphics, doc->sheetSetup,
                                      doc->simulation, false));
        return dvtest::readFile(file);
    }

    dvtest::TempDir dir;
    int saved = 0;
    std::shared_ptr<SchematicDocument> doc;
    std::unique_ptr<InterfaceContext> context_;
};

TEST_F(PropertiesWindow, DrawingWhatIsSelectedChangesNothing) {
    struct Case {
        const char* what;
        std::function<void(CanvasEditor&)> select;
    } cases[] = {
        {"component with a missing footprint", [](CanvasEditor& e) { e.selectedComponents = {"R1"}; }},
        {"drawing item", [](CanvasEditor& e) { e.selectedGraphics = {1}; }},
        {"two components and nothing else", [](CanvasEditor& e) { e.selectedComponents = {"R1", "R9"}; }},
        {"nothing: title block", [](CanvasEditor&) {}},
        {"library item", [](CanvasEditor& e) { e.selectionName = "PropsTestR"; }},
        {"unknown library item", [](CanvasEditor& e) { e.selectionName = "NoSuchSymbol"; }},
        {"a designator that has gone", [](CanvasEditor& e) { e.selectedComponents = {"R7"}; }},
    };
    const std::string before = sheetState();
    for (const Case& c : cases) {
        doc->editor.clearSelection();
        doc->editor.selectedComponents.clear();
        doc->editor.selectedGraphics.clear();
        doc->editor.selectionName.clear();
        c.select(doc->editor);
        bool open = true;
        frames(3, open, doc.get());
        EXPECT_TRUE(open) << c.what;
        EXPECT_EQ(sheetState(), before) << c.what;
        EXPECT_EQ(doc->history.undoCount(), 0u) << c.what;
        EXPECT_EQ(doc->sheet.findComponent("R1")->footprint, "Gone:NoSuchFootprint") << c.what;
    }
    bool open = true;
    frames(2, open, nullptr);  // no document: only the hint texts
}

// A person clicks the Title field, types over several frames and presses
// Enter: the sheet does not change while the field is being edited, and the
// edit lands as one undo step that undo takes back.
TEST_F(PropertiesWindow, ATitleTypedOverSeveralFramesIsOneUndoStep) {
    ImGuiIO& io = ImGui::GetIO();
    io.KeyMap[ImGuiKey_Enter] = 13;
    bool open = true;
    const char* window = "Properties###Properties_test";
    auto frame = [&](ImVec2 mouse, bool down) {
        io.MousePos = mouse;
        io.MouseDown[0] = down;
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(500, 700));
        drawSchematicPropertiesWindow(&open, doc.get(), window);
        ImGui::EndFrame();
    };
    frame(ImVec2(-1, -1), false);
    ImGuiWindow* w = ImGui::FindWindowByName(window);
    ASSERT_NE(w, nullptr);
    const ImGuiID titleId = w->GetID("Title");
    // Find the field by hovering down the window.
    ImVec2 at(-1, -1);
    for (float y = 0; y < 700 && at.x < 0; y += 3) {
        frame(ImVec2(40, y), false);
        if (ImGui::GetCurrentContext()->HoveredId == titleId) at = ImVec2(40, y);
    }
    ASSERT_GE(at.x, 0) << "the Title field was not found";
    const std::string title = doc->sheetSetup.title;

    frame(at, true);  // press: the field takes the keyboard
    frame(at, false);
    for (char c : std::string("XY")) {
        io.AddInputCharacter(static_cast<unsigned>(c));
        frame(at, false);
        EXPECT_EQ(doc->sheetSetup.title, title) << "the model changed while the field was being edited";
    }
    io.KeysDown[13] = true;  // Enter ends the edit
    frame(at, false);
    io.KeysDown[13] = false;
    frame(at, false);
    frame(at, false);

    EXPECT_NE(doc->sheetSetup.title, title);
    EXPECT_NE(doc->sheetSetup.title.find("XY"), std::string::npos) << doc->sheetSetup.title;
    EXPECT_EQ(doc->history.undoCount(), 1u);
    ASSERT_TRUE(doc->history.undo().ok);
    EXPECT_EQ(doc->sheetSetup.title, title);
}

TEST_F(PropertiesWindow, AClosedWindowIsNotBegun) {
    bool open = false;
    ImGui::NewFrame();
    drawSchematicPropertiesWindow(&open, doc.get(), "Properties###Properties_closed");
    EXPECT_EQ(ImGui::FindWindowByName("Properties###Properties_closed"), nullptr);
    ImGui::EndFrame();
    drawSchematicPropertiesWindow(nullptr, doc.get(), "Properties###Properties_closed");
}

} // namespace
