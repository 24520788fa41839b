#include "schematic/ui/LibraryPreview.hpp"

#include "library/KicadLibraryStore.hpp"
#include "schematic/FootprintPreview.hpp"
#include "schematic/SchematicTheme.hpp"
#include "schematic/SymbolPreview.hpp"
#include "schematic/ui/SchematicPrimitives.hpp"
#include "schematic/ui/SymbolPreviewView.hpp"
#include "uikit/ui/FileChooser.hpp"
#include "uikit/ui/ThemeWidgets.hpp"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kLinkGlyph = "\xEF\x83\x81";  // U+F0C1, the link icon

ImVec2 toImVec2(Vec2f p) { return ImVec2(p.x, p.y); }

float distance(Vec2f a, Vec2f b) { return std::hypot(a.x - b.x, a.y - b.y); }

ImVec4 disabledColour() { return ImGui::GetStyle().Colors[ImGuiCol_TextDisabled]; }
ImVec4 orangeColour() { return ensureTextContrast(ImVec4(1.0f, 0.5f, 0.0f, 1.0f), 4.5f); }

// Maps a pad's local shape points (around its centre, before rotation).
std::vector<ImVec2> mapPadPoints(const KicadData::PadData& pad, const std::vector<Vec2f>& local,
                                 const FootprintPreviewFrame& frame) {
    std::vector<ImVec2> out;
    out.reserve(local.size());
    for (const Vec2f& p : local) out.push_back(toImVec2(frame.map(padShapePoint(pad, p))));
    return out;
}

void drawCustomPadPrimitive(ImDrawList* dl, const KicadData::PadData& pad, const FootprintGraphic& g,
                            const FootprintPreviewFrame& frame, ImU32 colour) {
    const float k = frame.scale;
    const float width = std::max(k * (g.thickness > 0.f ? g.thickness : 10.f), 1.f);
    const auto map = [&](Vec2f local) { return toImVec2(frame.map(padShapePoint(pad, local))); };
    switch (g.type) {
    case FootprintGraphic::Line: {
        const ImVec2 a = map(g.start), b = map(g.end);
        dl->AddLine(a, b, colour, width);
        dl->AddCircleFilled(a, width / 2.f, colour);
        dl->AddCircleFilled(b, width / 2.f, colour);
        break;
    }
    case FootprintGraphic::Circle: {
        const float r = std::max(k * (g.radius > 0.f ? g.radius : distance(g.center, g.end)), 1.f);
        dl->AddCircle(map(g.center), r, colour, 64, width);
        break;
    }
    case FootprintGraphic::Arc: {
        const std::vector<ImVec2> path = mapPadPoints(pad, footprintArcPath(g.center, g.start, g.angle), frame);
        if (g.filled || g.thickness == 0.f) {
            dl->AddConvexPolyFilled(path.data(), static_cast<int>(path.size()), colour);
        } else {
            dl->AddPolyline(path.data(), static_cast<int>(path.size()), colour, ImDrawFlags_None, width);
            dl->AddCircleFilled(path.front(), width / 2.f, colour);
            dl->AddCircleFilled(path.back(), width / 2.f, colour);
        }
        break;
    }
    case FootprintGraphic::Polygon: {
        if (g.points.size() < 3) break;
        const std::vector<ImVec2> points = mapPadPoints(pad, g.points, frame);
        if (g.filled || g.thickness == 0.f)
            fillPolygon(dl, points.data(), static_cast<int>(points.size()), colour);
        else
            dl->AddPolyline(points.data(), static_cast<int>(points.size()), colour, ImDrawFlags_Closed, width);
        break;
    }
    default:
        break;
    }
}

void drawPreviewPad(ImDrawList* dl, const KicadData::PadData& pad, const FootprintPreviewFrame& frame) {
    const ImU32 colour = footprintPreviewPadColour();
    const float k = frame.scale;
    const float small = std::min(pad.w, pad.h);
    const ImVec2 centre = toImVec2(frame.map({pad.x, pad.y}));
    switch (pad.shape) {
    case KicadData::PadData::Circle:
        dl->AddCircleFilled(centre, small * k / 2.f, colour);
        return;
    case KicadData::PadData::Oval: {
        const std::array<Vec2f, 2> ends = ovalPadEnds(pad.w, pad.h);
        const std::vector<ImVec2> e = mapPadPoints(pad, {ends[0], ends[1]}, frame);
        dl->AddLine(e[0], e[1], colour, small * k);
        dl->AddCircleFilled(e[0], small * k / 2.f, colour);
        dl->AddCircleFilled(e[1], small * k / 2.f, colour);
        return;
    }
    case KicadData::PadData::RoundRect: {
        const std::vector<ImVec2> outline = mapPadPoints(pad, roundedRectPadOutline(pad.w, pad.h, pad.rratio), frame);
        dl->AddConvexPolyFilled(outline.data(), static_cast<int>(outline.size()), colour);
        return;
    }
    case KicadData::PadData::Custom: {
        if (!pad.polygons.empty()) {
            for (const std::vector<Vec2f>& polygon : pad.polygons) {
                const std::vector<ImVec2> points = mapPadPoints(pad, polygon, frame);
                fillPolygon(dl, points.data(), static_cast<int>(points.size()), colour);
            }
        } else {
            const std::vector<ImVec2> points = mapPadPoints(pad, pad.outline, frame);
            fillPolygon(dl, points.data(), static_cast<int>(points.size()), colour);
        }
        for (const FootprintGraphic& g : pad.primitives) drawCustomPadPrimitive(dl, pad, g, frame, colour);
        return;
    }
    default: {
        const float hw = pad.w / 2.f, hh = pad.h / 2.f;
        const std::vector<ImVec2> corners = mapPadPoints(pad, {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}}, frame);
        dl->AddConvexPolyFilled(corners.data(), 4, colour);
        return;
    }
    }
}

void drawPreviewGraphic(ImDrawList* dl, const KicadData::GraphicData& g, const FootprintPreviewFrame& frame) {
    const ImU32 colour = footprintLayerColour(g.layer);
    const float k = frame.scale;
    const float width = std::max(k * (g.thickness > 0.f ? g.thickness : 0.15f), 1.f);
    switch (g.type) {
    case FootprintGraphic::Line:
        dl->AddLine(toImVec2(frame.map(g.start)), toImVec2(frame.map(g.end)), colour, width);
        break;
    case FootprintGraphic::Circle: {
        const float r = k * (g.radius > 0.001f ? g.radius : distance(g.center, g.end));
        dl->AddCircle(toImVec2(frame.map(g.center)), r, colour, 64, width);
        break;
    }
    case FootprintGraphic::Arc: {
        std::vector<ImVec2> path;
        for (const Vec2f& p : footprintArcPath(g.center, g.start, g.angle)) path.push_back(toImVec2(frame.map(p)));
        dl->AddPolyline(path.data(), static_cast<int>(path.size()), colour, ImDrawFlags_None, width);
        break;
    }
    case FootprintGraphic::Polygon: {
        std::vector<ImVec2> points;
        points.reserve(g.points.size());
        for (const Vec2f& p : g.points) points.push_back(toImVec2(frame.map(p)));
        if (g.filled)
            fillPolygon(dl, points.data(), static_cast<int>(points.size()), colour);
        else
            dl->AddPolyline(points.data(), static_cast<int>(points.size()), colour, ImDrawFlags_Closed, width);
        break;
    }
    default:
        break;  // texts are not drawn
    }
}

// "Manual Load .kicad_mod": loads the chosen footprint file into the library
// store, so that the next frame finds the footprint.
void askManualFootprintLoad() {
    FileChooser::ask(footprintFileRequest(), [](const std::vector<std::string>& paths) {
        if (paths.empty()) return;  // cancelled
        KicadLibraryStore::instance().loadFootprintLibrary(paths.front(), false);
    });
}

void drawModelTab(KicadLibraryStore& store, const KicadData::SymbolData& symbol) {
    const std::string& fpName = symbol.footprint;
    if (fpName.empty()) {
        ImGui::TextColored(disabledColour(), "No footprint linked.");
        return;
    }
    const FootprintPtr footprint = store.locateFootprint(fpName, symbol.sourcePath, "");
    if (!footprint) {
        ImGui::TextColored(orangeColour(), "Footprint data not loaded.");
        return;
    }
    drawFootprintModelView(*footprint);
}

} // namespace

Footprint3DPreviewDrawer& footprint3DPreviewDrawer() {
    static Footprint3DPreviewDrawer drawer;
    return drawer;
}

void drawFootprintModelView(const KicadData::FootprintData& footprint) {
    if (const Footprint3DPreviewDrawer& drawer = footprint3DPreviewDrawer()) {
        drawer(footprint.models, footprint);
        return;
    }
    for (const KicadData::ModelData& model : footprint.models) ImGui::BulletText("%s", model.path.c_str());
}

void drawSymbolPreview(const KicadData::SymbolData& symbol, float size, ImU32 accent) {
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const ImVec2 p0 = ImGui::GetCursorScreenPos();
    const ImVec2 p1(p0.x + size, p0.y + size);
    const SchematicTheme& theme = currentSchematicTheme();
    dl->AddRectFilled(p0, p1, theme.background, 4.f);
    dl->AddRect(p0, p1, (accent & ~IM_COL32_A_MASK) | (90u << IM_COL32_A_SHIFT), 4.f, ImDrawFlags_None, 1.f);
    dl->PushClipRect(p0, p1, true);
    KicadData::Point2f lo, hi;
    if (symbol.unitBounds(1, lo, hi)) {
        const SymbolView view = fitSymbolView(symbol, {p0.x, p0.y}, {p1.x, p1.y}, 1, 0.08f);
        drawSymbolWithView(dl, symbol, view, theme);
    } else {
        dl->AddText(ImVec2(p0.x + 10.f, p0.y + 10.f), theme.text, "Empty symbol");
    }
    dl->PopClipRect();
    ImGui::Dummy(ImVec2(size, size));
}

void drawFootprintPreview(const KicadData::FootprintData& footprint, float width) {
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const float height = footprintPreviewHeight(width);
    const ImVec2 p0 = ImGui::GetCursorScreenPos();
    const ImVec2 p1(p0.x + width, p0.y + height);
    dl->AddRectFilled(p0, p1, footprintPreviewBackground());
    dl->AddRect(p0, p1, footprintPreviewBorder(), 0.f, ImDrawFlags_None, 1.f);
    dl->PushClipRect(p0, p1, true);

    const FootprintPreviewFrame frame = footprintPreviewFrame(footprintPreviewBounds(footprint), {p0.x, p0.y},
                                                              {p1.x, p1.y});
    const ImVec2 origin = toImVec2(frame.map({0.f, 0.f}));
    const ImU32 cross = footprintPreviewCross();
    dl->AddLine(ImVec2(origin.x - 5.f, origin.y), ImVec2(origin.x + 5.f, origin.y), cross, 1.f);
    dl->AddLine(ImVec2(origin.x, origin.y - 5.f), ImVec2(origin.x, origin.y + 5.f), cross, 1.f);

    for (const KicadData::PadData& pad : footprint.pads) drawPreviewPad(dl, pad, frame);
    for (const KicadData::GraphicData& g : footprint.graphics) drawPreviewGraphic(dl, g, frame);

    dl->PopClipRect();
    ImGui::Dummy(ImVec2(width, height));
}

void drawLibraryPreview(const std::string& name, const std::function<void()>& linkButton) {
    KicadLibraryStore& store = KicadLibraryStore::instance();
    const SymbolPtr symbol = store.findSymbol(name);
    if (!symbol) {
        ImGui::TextColored(ensureTextContrast(ImVec4(1, 0, 0, 1), 4.5f), "Symbol '%s' not found.", name.c_str());
        return;
    }
    ImGui::TextColored(disabledColour(), "LIBRARY PREVIEW");
    ImGui::TextColored(ensureTextContrast(ImVec4(0, 1, 1, 1), 4.5f), "%s", name.c_str());
    ImGui::Separator();
    const float w = ImGui::GetContentRegionAvail().x;

    if (!ImGui::BeginTabBar("LibraryPreviewTabs")) return;
    if (ImGui::BeginTabItem("Symbol")) {
        drawSymbolPreview(*symbol, symbolPreviewSide(w), IM_COL32(255, 255, 0, 255));
        ImGui::EndTabItem();
    }
    if (ImGui::BeginTabItem("Footprint")) {
        const std::string& fpName = symbol->footprint;
        ImGui::Spacing();
        if (!fpName.empty()) {
            ImGui::TextWrapped("Linked: %s", fpName.c_str());
            if (const FootprintPtr footprint = store.locateFootprint(fpName, symbol->sourcePath, "")) {
                drawFootprintPreview(*footprint, w);
            } else {
                ImGui::TextColored(orangeColour(), "Footprint data not loaded.");
                if (readableButton("Manual Load .kicad_mod")) askManualFootprintLoad();
            }
        } else {
            ImGui::TextColored(disabledColour(), "No footprint linked.");
        }
        ImGui::Spacing();
        ImGui::Separator();
        if (linkButton) {
            linkButton();
        } else {
            const std::string label = std::string(kLinkGlyph) + " Link Footprint & Save to File";
            ImGui::BeginDisabled();
            readableButton(label.c_str(), ImVec2(-1.f, 28.f));
            ImGui::EndDisabled();
        }
        ImGui::EndTabItem();
    }
    if (ImGui::BeginTabItem("3D Model")) {
        drawModelTab(store, *symbol);
        ImGui::EndTabItem();
    }
    ImGui::EndTabBar();
}

FileChooser::Request footprintFileRequest() {
    FileChooser::Request request;
    request.kind = FileChooser::Kind::OpenFile;
    request.title = "Select Footprint File";
    request.patterns = {"*.kicad_mod"};
    request.description = "KiCad Footprint (*.kicad_mod)";
    request.slot = FileChooser::SlotImport;
    return request;
}
