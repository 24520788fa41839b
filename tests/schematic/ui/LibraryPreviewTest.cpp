// The symbol and footprint pictures of the library preview, read back from
// the window's draw list.
#include "schematic/ui/LibraryPreview.hpp"

#include "DrawListFixture.hpp"
#include "design/GraphicItems.hpp"
#include "schematic/FootprintPreview.hpp"
#include "library/KicadLibraryStore.hpp"
#include "schematic/SchematicTheme.hpp"
#include "support/LibraryTestSupport.hpp"

#include <imgui_internal.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using KicadData::FootprintData;
using KicadData::PadData;
using schematic_test::DrawListFixture;

class LibraryPreviewTest : public DrawListFixture {
protected:
    ImVec2 lastItemSize() const { return ImGui::GetItemRectSize(); }

    // Centroids of the triangles whose three vertices have the colour, from
    // index `firstIndex` of the draw list on.
    std::vector<ImVec2> triangleCentroids(int firstIndex, ImU32 colour) const {
        std::vector<ImVec2> out;
        const ImVector<ImDrawIdx>& idx = drawList_->IdxBuffer;
        const ImVector<ImDrawVert>& vtx = drawList_->VtxBuffer;
        for (int i = firstIndex; i + 2 < idx.Size; i += 3) {
            const ImDrawVert& a = vtx[idx[i]];
            const ImDrawVert& b = vtx[idx[i + 1]];
            const ImDrawVert& c = vtx[idx[i + 2]];
            if (a.col != colour || b.col != colour || c.col != colour) continue;
            out.push_back(ImVec2((a.pos.x + b.pos.x + c.pos.x) / 3.f, (a.pos.y + b.pos.y + c.pos.y) / 3.f));
        }
        return out;
    }
};

TEST_F(LibraryPreviewTest, EmptySymbolSaysSo) {
    const SchematicTheme& theme = currentSchematicTheme();
    const ImU32 accent = IM_COL32(255, 255, 0, 255);
    const int first = vertexCount();
    drawSymbolPreview(KicadData::SymbolData{}, 150.f, accent);
    EXPECT_FLOAT_EQ(lastItemSize().x, 150.f);
    EXPECT_FLOAT_EQ(lastItemSize().y, 150.f);
    const std::vector<ImU32> colours = coloursFrom(first);
    EXPECT_EQ(colours, (std::vector<ImU32>{theme.background, IM_COL32(255, 255, 0, 90), theme.text}));
}

TEST_F(LibraryPreviewTest, SymbolIsFittedIntoTheSquare) {
    const SchematicTheme& theme = currentSchematicTheme();
    KicadData::SymbolData s;
    s.rectangles.push_back({-50.f, -10.f, 50.f, 10.f});
    const ImVec2 p0 = ImGui::GetCursorScreenPos();
    const int first = vertexCount();
    drawSymbolPreview(s, 200.f, IM_COL32(255, 255, 0, 255));
    // The body's outline: fitted within the square, 8 % in from its sides.
    Box body;
    for (int i = first; i < vertexCount(); ++i) {
        const ImDrawVert& v = drawList_->VtxBuffer[i];
        if (v.col != theme.bodyOutline) continue;
        body.min = ImVec2(std::min(body.min.x, v.pos.x), std::min(body.min.y, v.pos.y));
        body.max = ImVec2(std::max(body.max.x, v.pos.x), std::max(body.max.y, v.pos.y));
    }
    ASSERT_LT(body.min.x, body.max.x);
    EXPECT_GT(body.min.x, p0.x + 0.08f * 200.f);
    EXPECT_LT(body.max.x, p0.x + 0.92f * 200.f);
    EXPECT_NEAR((body.min.x + body.max.x) / 2.f, p0.x + 100.f, 0.5f);
    EXPECT_NEAR((body.min.y + body.max.y) / 2.f, p0.y + 100.f, 0.5f);
}

TEST_F(LibraryPreviewTest, EmptyFootprintDrawsTheOriginCrossOnly) {
    const ImVec2 p0 = ImGui::GetCursorScreenPos();
    const int first = vertexCount();
    drawFootprintPreview(FootprintData{}, 120.f);
    EXPECT_FLOAT_EQ(lastItemSize().x, 120.f);
    EXPECT_FLOAT_EQ(lastItemSize().y, 200.f);  // never less than 200 high
    EXPECT_EQ(coloursFrom(first), (std::vector<ImU32>{footprintPreviewBackground(), footprintPreviewBorder(),
                                                      footprintPreviewCross()}));
    // The cross: 10 pixels across, around the box centre.
    Box cross;
    for (int i = first; i < vertexCount(); ++i) {
        const ImDrawVert& v = drawList_->VtxBuffer[i];
        if (v.col != footprintPreviewCross()) continue;
        cross.min = ImVec2(std::min(cross.min.x, v.pos.x), std::min(cross.min.y, v.pos.y));
        cross.max = ImVec2(std::max(cross.max.x, v.pos.x), std::max(cross.max.y, v.pos.y));
    }
    EXPECT_NEAR((cross.min.x + cross.max.x) / 2.f, p0.x + 60.f, 1.f);
    EXPECT_NEAR((cross.min.y + cross.max.y) / 2.f, p0.y + 100.f, 1.f);
    EXPECT_NEAR(cross.width(), 10.f, 1.1f);
}

TEST_F(LibraryPreviewTest, PadShapes) {
    struct Case {
        const char* what;
        int shape;
        float ratio;
        int vertices;  // of the pad colour, without anti-aliasing
    };
    const Case cases[] = {
        {"rounded rectangle of ratio 0 is a plain rectangle", PadData::RoundRect, 0.f, 4},
        {"rounded rectangle: four quarter arcs of 9 points", PadData::RoundRect, 0.25f, 36},
        {"rectangle", PadData::Rect, 0.f, 4},
        {"trapezoid drawn as its rectangle", PadData::Trapezoid, 0.f, 4},
    };
    for (const Case& c : cases) {
        FootprintData fp;
        PadData p;
        p.w = 2.f;
        p.h = 1.f;
        p.shape = c.shape;
        p.rratio = c.ratio;
        fp.pads.push_back(p);
        const int first = vertexCount();
        drawFootprintPreview(fp, 300.f);
        int padVertices = 0;
        for (int i = first; i < vertexCount(); ++i)
            if (drawList_->VtxBuffer[i].col == footprintPreviewPadColour()) ++padVertices;
        EXPECT_EQ(padVertices, c.vertices) << c.what;
    }
}

TEST_F(LibraryPreviewTest, ConcaveCustomPadDoesNotSpillIntoItsNotch) {
    FootprintData fp;
    PadData p;
    p.x = 5.f;
    p.y = 5.f;
    p.w = 10.f;
    p.h = 10.f;
    p.shape = PadData::Custom;
    // A U around the pad centre: the notch is x -1..1, y -5..3 (relative).
    p.outline = {{-5, -5}, {-1, -5}, {-1, 3}, {1, 3}, {1, -5}, {5, -5}, {5, 5}, {-5, 5}};
    fp.pads.push_back(p);
    const ImVec2 p0 = ImGui::GetCursorScreenPos();
    const int firstIndex = drawList_->IdxBuffer.Size;
    drawFootprintPreview(fp, 300.f);
    const FootprintPreviewFrame frame = footprintPreviewFrame(footprintPreviewBounds(fp), {p0.x, p0.y},
                                                              {p0.x + 300.f, p0.y + footprintPreviewHeight(300.f)});
    const Vec2f notchMin = frame.map({4.f, 0.f});
    const Vec2f notchMax = frame.map({6.f, 8.f});
    const std::vector<ImVec2> centroids = triangleCentroids(firstIndex, footprintPreviewPadColour());
    ASSERT_FALSE(centroids.empty());
    for (const ImVec2& m : centroids)
        EXPECT_FALSE(m.x > notchMin.x + 1.5f && m.x < notchMax.x - 1.5f && m.y > notchMin.y + 1.5f &&
                     m.y < notchMax.y - 1.5f)
            << "pad colour in the notch at " << m.x << ", " << m.y;
    // And the arms either side of the notch are filled.
    bool left = false, right = false;
    const float armsEnd = frame.map({0.f, 3.f}).y;
    for (const ImVec2& m : centroids) {
        left |= m.x < notchMin.x && m.y < armsEnd;
        right |= m.x > notchMax.x && m.y < armsEnd;
    }
    EXPECT_TRUE(left);
    EXPECT_TRUE(right);
}

TEST_F(LibraryPreviewTest, GraphicsTakeTheirLayerColour) {
    FootprintData fp;
    KicadData::GraphicData silk;
    silk.type = KicadData::GraphicData::Line;
    silk.start = {-3.f, 0.f};
    silk.end = {3.f, 0.f};
    silk.layer = 35;
    fp.graphics.push_back(silk);
    KicadData::GraphicData text = silk;
    text.type = KicadData::GraphicData::Text;
    text.text = "REF**";
    text.layer = 0;
    fp.graphics.push_back(text);
    const int first = vertexCount();
    drawFootprintPreview(fp, 300.f);
    EXPECT_EQ(coloursFrom(first), (std::vector<ImU32>{footprintPreviewBackground(), footprintPreviewBorder(),
                                                      footprintPreviewCross(), footprintLayerColour(35)}));
}

} // namespace

// ---- the library preview section, frame after frame ----

namespace {

using schematic_test::InterfaceContext;

class LibraryPreviewSection : public ::testing::Test {
protected:
    void SetUp() override {
        context_ = std::make_unique<InterfaceContext>(ImVec2(800, 600));
        ImGuiIO& io = ImGui::GetIO();
        io.Fonts->Build();

        KicadData::SymbolData symbol;
        symbol.name = "PreviewTestOpAmp";
        symbol.footprint = "PreviewLib:PreviewTestSOIC";
        symbol.rectangles.push_back({-5.f, -5.f, 5.f, 5.f});
        addTestSymbol(KicadLibraryStore::instance(), symbol);
        KicadData::FootprintData fp;
        fp.name = "PreviewTestSOIC";
        KicadData::ModelData model;
        model.path = "${KICAD9_3DMODEL_DIR}/Package_SO.3dshapes/SOIC-8.wrl";
        fp.models.push_back(model);
        addTestFootprint(KicadLibraryStore::instance(), "PreviewTestSOIC", fp);

        footprint3DPreviewDrawer() = [this](std::vector<KicadData::ModelData> models,
                                            const KicadData::FootprintData& footprint) {
            ++drawn;
            modelCount = models.size();
            footprintName = footprint.name;
        };
    }
    void TearDown() override {
        footprint3DPreviewDrawer() = nullptr;
        context_.reset();
    }

    // One frame of the section in a window, the mouse at `mouse`, pressed or not.
    void frame(const std::string& name, ImVec2 mouse = ImVec2(-1, -1), bool pressed = false) {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = mouse;
        io.MouseDown[0] = pressed;
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(400, 600));
        ImGui::Begin("Preview", nullptr, ImGuiWindowFlags_NoDecoration);
        drawLibraryPreview(name, [this] {
            ++linkButtons;
            ImGui::Button("link");
        });
        ImGui::End();
        ImGui::EndFrame();
    }
    // The centre of the tab whose label begins with `label`, after a frame.
    ImVec2 tabCentre(const char* label) {
        ImGuiContext& g = *ImGui::GetCurrentContext();
        for (int i = 0; i < g.TabBars.GetMapSize(); ++i) {
            ImGuiTabBar* bar = g.TabBars.TryGetMapData(i);
            if (!bar) continue;
            for (ImGuiTabItem& tab : bar->Tabs) {
                const char* name = bar->GetTabName(&tab);
                if (std::string(name).rfind(label, 0) != 0) continue;
                return ImVec2(bar->BarRect.Min.x + tab.Offset + tab.Width / 2.f,
                              (bar->BarRect.Min.y + bar->BarRect.Max.y) / 2.f);
            }
        }
        return ImVec2(-1, -1);
    }
    void click(const std::string& name, ImVec2 at) {
        frame(name, at, false);
        frame(name, at, true);
        frame(name, at, false);
        frame(name);
    }

    std::unique_ptr<InterfaceContext> context_;
    int drawn = 0;
    int linkButtons = 0;
    size_t modelCount = 0;
    std::string footprintName;
};

TEST_F(LibraryPreviewSection, TabsShowTheSymbolFootprintAndModels) {
    frame("PreviewTestOpAmp");
    frame("PreviewTestOpAmp");  // the tabs are laid out on the second frame
    EXPECT_EQ(drawn, 0);  // the Symbol tab first
    EXPECT_EQ(linkButtons, 0);

    const ImVec2 footprintTab = tabCentre("Footprint");
    ASSERT_GE(footprintTab.x, 0.f);
    click("PreviewTestOpAmp", footprintTab);
    EXPECT_GT(linkButtons, 0);  // the Footprint tab ends with the link button
    EXPECT_EQ(drawn, 0);

    const ImVec2 modelTab = tabCentre("3D Model");
    ASSERT_GE(modelTab.x, 0.f);
    click("PreviewTestOpAmp", modelTab);
    ASSERT_GT(drawn, 0);
    EXPECT_EQ(modelCount, 1u);
    EXPECT_EQ(footprintName, "PreviewTestSOIC");
}

TEST_F(LibraryPreviewSection, UnknownSymbolShowsNoTabs) {
    frame("NoSuchPreviewSymbol");
    EXPECT_LT(tabCentre("Symbol").x, 0.f);
    EXPECT_EQ(drawn, 0);
    EXPECT_EQ(linkButtons, 0);
}

} // namespace
