// The sheet frame and title block laid out in screen pixels: zones per paper,
// the sheet's identity, the place and size of every text, the colour rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "schematic/CanvasView.hpp"
#include "schematic/TitleBlock.hpp"

namespace {

CanvasView viewAt(float zoom, PointF origin = {0.f, 0.f}, PointF pan = {0.f, 0.f}) {
    CanvasView v;
    v.viewOrigin = origin;
    v.pan = pan;
    v.zoom = zoom;
    return v;
}

const TitleBlockText* findText(const TitleBlockLayout& layout, const std::string& text) {
    for (const TitleBlockText& t : layout.texts)
        if (t.text == text) return &t;
    return nullptr;
}

std::vector<std::string> textsOf(const TitleBlockLayout& layout) {
    std::vector<std::string> out;
    for (const TitleBlockText& t : layout.texts) out.push_back(t.text);
    return out;
}

TitleBlockLayout layoutOf(const SheetSetup& setup, float zoom = 1.f, const std::string& path = "",
                          const std::vector<std::string>& projectSheets = {}) {
    return layoutTitleBlock(viewAt(zoom), setup, titleBlockIdentity(setup, path, projectSheets), 0xff0000ffu);
}

TEST(TitleBlock, ZonesAndPageSizePerPaper) {
    struct Case {
        int paper;
        float width, height;  // page, world units
        int columns, rows;
        const char* name;
    };
    const Case cases[] = {
        {0, 2970.f, 2100.f, 6, 4, "A4"},
        {1, 4200.f, 2970.f, 8, 6, "A3"},
        {2, 5940.f, 4200.f, 8, 6, "A2"},
        {3, 1169.f, 827.f, 8, 6, "Custom"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SheetSetup setup;
        setup.paper_size = c.paper;
        const TitleBlockLayout layout = layoutOf(setup);
        EXPECT_EQ(layout.zones.columns, c.columns);
        EXPECT_EQ(layout.zones.rows, c.rows);
        EXPECT_FLOAT_EQ(layout.outerBorder.max.x, c.width - 4);
        EXPECT_FLOAT_EQ(layout.outerBorder.max.y, c.height - 4);
        EXPECT_FLOAT_EQ(layout.innerBorder.min.x, 20.f);
        EXPECT_FLOAT_EQ(layout.innerBorder.max.y, c.height - 20);
        EXPECT_STREQ(titleBlockPaperName(c.paper), c.name);
        ASSERT_NE(findText(layout, c.name), nullptr);

        // Each column number and row letter twice (both margins); no more.
        const std::vector<std::string> texts = textsOf(layout);
        for (int col = 1; col <= c.columns + 1; ++col)
            EXPECT_EQ(std::count(texts.begin(), texts.end(), std::to_string(col)), col <= c.columns ? 2 : 0) << col;
        for (int row = 0; row <= c.rows; ++row)
            EXPECT_EQ(std::count(texts.begin(), texts.end(), std::string(1, char('A' + row))), row < c.rows ? 2 : 0);
        // One-pixel ticks between neighbouring zones, in both margins.
        const auto ticks = std::count_if(layout.lines.begin(), layout.lines.end(),
                                         [](const TitleBlockLine& l) { return l.thickness == 1.f; });
        EXPECT_EQ(ticks, 2 * (c.columns - 1) + 2 * (c.rows - 1));
    }
    SheetSetup custom;
    custom.paper_size = 3;
    custom.custom_width = 5000.f;
    custom.custom_height = 3000.f;
    EXPECT_FLOAT_EQ(titleBlockPageSize(custom).x, 5000.f);
    EXPECT_FLOAT_EQ(titleBlockPageSize(custom).y, 3000.f);
}

TEST(TitleBlock, ZoneLabelsSitInTheMargins) {
    SheetSetup setup;  // A4: columns 2930 / 6 wide, rows 2060 / 4 high
    const float z = 2.f;
    const TitleBlockLayout layout = layoutTitleBlock(viewAt(z, {100.f, 50.f}, {10.f, 20.f}), setup,
                                                     titleBlockIdentity(setup, "", {}), 0u);
    const float ox = 110.f, oy = 70.f;  // origin + pan
    const float columnWidth = 2930.f / 6 * z, rowHeight = 2060.f / 4 * z;
    std::vector<const TitleBlockText*> ones, bs;
    for (const TitleBlockText& t : layout.texts) {
        if (t.text == "1") ones.push_back(&t);
        if (t.text == "B") bs.push_back(&t);
    }
    ASSERT_EQ(ones.size(), 2u);
    ASSERT_EQ(bs.size(), 2u);
    EXPECT_FLOAT_EQ(ones[0]->position.x, ox + 20 * z + columnWidth / 2 - 4 * z);
    EXPECT_FLOAT_EQ(ones[0]->position.y, oy + 4 * z + 2 * z);             // top margin
    EXPECT_FLOAT_EQ(ones[1]->position.y, oy + (2100 - 20) * z + 2 * z);    // bottom margin
    EXPECT_FLOAT_EQ(ones[0]->height, 12 * z);
    EXPECT_FLOAT_EQ(bs[0]->position.x, ox + 4 * z + 4 * z);                // left margin
    EXPECT_FLOAT_EQ(bs[1]->position.x, ox + (2970 - 20) * z + 4 * z);      // right margin
    EXPECT_FLOAT_EQ(bs[0]->position.y, oy + 20 * z + rowHeight * 1.5f - 6 * z);
}

TEST(TitleBlock, SheetIdentityFromPathAndProject) {
    SheetSetup setup;
    setup.sheet_num = "2";
    setup.sheet_total = "9";
    const std::vector<std::string> project = {"/p/a.schxml", "/p/b.schxml", "/p/power.schxml", "/p/d.schxml",
                                              "/p/e.schxml"};
    struct Case {
        const char* path;
        const char* title;
        const char* id;
    };
    const Case cases[] = {
        {"", "Untitled Sheet", "Id: 2/9"},                 // unsaved: the setup's title and numbers
        {"/p/power.schxml", "power.schxml", "Id: 3/5"},    // third of five project sheets
        {"/q/power.schxml", "power.schxml", "Id: 2/9"},    // outside the project's list
        {"/p/./power.schxml", "power.schxml", "Id: 2/9"},  // the list is compared as text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const TitleBlockLayout layout = layoutOf(setup, 1.f, c.path, project);
        EXPECT_NE(findText(layout, std::string("Title: ") + c.title), nullptr);
        EXPECT_NE(findText(layout, std::string("Sheet: /") + c.title + "/"), nullptr);
        EXPECT_NE(findText(layout, c.id), nullptr);
    }
    // Without an active project (no list) the setup's numbers stand.
    EXPECT_NE(findText(layoutOf(setup, 1.f, "/p/power.schxml", {}), "Id: 2/9"), nullptr);
    EXPECT_FALSE(sheetNumberInProject("", {""}));
}

TEST(TitleBlock, BoxTextsAtTheirPlacesAndScales) {
    SheetSetup setup;  // A4 at zoom 1: the box spans (1222, 1568) to (2950, 2080)
    setup.comment2 = "Second comment";
    setup.date = "2026-01-02";
    setup.file_name = "";
    struct Expect {
        std::string text;
        float x, y, height;
    };
    struct Case {
        float boxWidth, boxHeight;
        std::vector<Expect> texts;
    };
    // t = box height / 512, sx = box width / 1728, R = 16 t; rules measured up
    // from the bottom (2080) in t and left from the right (2950) in sx.
    const Case cases[] = {
        {1728.f, 512.f,
         {{"Dravolent EDA", 1238.f, 1584.f, 32.f},
          {"Design: Author", 1238.f, 1632.f, 24.f},
          {"Second comment", 1238.f, 1672.f, 24.f},
          {"Sheet: /Untitled Sheet/", 1238.f, 1800.f, 24.f},
          {"File: ", 1238.f, 1840.f, 24.f},
          {"Title: Untitled Sheet", 1238.f, 1896.f, 32.f},
          {"Size: ", 1238.f, 1960.f, 24.f},
          {"A4", 1222.f + 80.f, 1960.f, 24.f},
          {"Date: 2026-01-02", 1510.f + 16.f, 1960.f, 24.f},
          {"Rev: V1.0", 2534.f + 16.f, 1960.f, 24.f},
          {"Dravolent EDA 2.0.4", 1238.f, 2008.f, 24.f},
          {"Id: 1/1", 2550.f, 2008.f, 24.f}}},
        // Twice as high: every text height, margin and vertical distance doubles.
        {1728.f, 1024.f,
         {{"Dravolent EDA", 1254.f, 1056.f + 32.f, 64.f},
          {"Design: Author", 1254.f, 1056.f + 32.f + 96.f, 48.f},
          {"Second comment", 1254.f, 1056.f + 32.f + 176.f, 48.f},
          {"Dravolent EDA 2.0.4", 1254.f, 2080.f - 176.f + 32.f, 48.f},
          {"Id: 1/1", 2534.f + 32.f, 2080.f - 176.f + 32.f, 48.f}}},
        // Twice as wide: only the horizontal places of the rules move.
        {3456.f, 512.f,
         {{"Dravolent EDA", 2950.f - 3456.f + 16.f, 1584.f, 32.f},
          {"Date: 2026-01-02", 2950.f - 2880.f + 16.f, 1960.f, 24.f},
          {"Id: 1/1", 2950.f - 832.f + 16.f, 2008.f, 24.f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.boxWidth * 10000 + c.boxHeight);
        SheetSetup s = setup;
        s.title_width = c.boxWidth;
        s.title_height = c.boxHeight;
        const TitleBlockLayout layout = layoutOf(s);
        EXPECT_FLOAT_EQ(layout.box.min.x, 2950.f - c.boxWidth);
        EXPECT_FLOAT_EQ(layout.box.min.y, 2080.f - c.boxHeight);
        for (const Expect& e : c.texts) {
            const TitleBlockText* t = findText(layout, e.text);
            ASSERT_NE(t, nullptr) << e.text;
            EXPECT_FLOAT_EQ(t->position.x, e.x) << e.text;
            EXPECT_FLOAT_EQ(t->position.y, e.y) << e.text;
            EXPECT_FLOAT_EQ(t->height, e.height) << e.text;
        }
    }
}

TEST(TitleBlock, EmptyLinesAreSkippedAndLabelsStay) {
    SheetSetup setup;
    setup.company.clear();
    setup.drawn_by.clear();
    setup.comment1 = "First";
    setup.comment3 = "Third";
    const TitleBlockLayout layout = layoutOf(setup);
    EXPECT_EQ(findText(layout, ""), nullptr);
    EXPECT_EQ(findText(layout, "Design: "), nullptr);
    // The first comment moves up into the drawn-by line's place.
    ASSERT_NE(findText(layout, "First"), nullptr);
    EXPECT_FLOAT_EQ(findText(layout, "First")->position.y, 1632.f);
    EXPECT_FLOAT_EQ(findText(layout, "Third")->position.y, 1672.f);
    // A label with no value is still shown.
    EXPECT_NE(findText(layout, "File: "), nullptr);

    SheetSetup named;
    fillTitleBlockFileText(named, "Untitled-SCH-1");
    EXPECT_EQ(named.file_name, "Untitled-SCH-1");
    fillTitleBlockFileText(named, "other");
    EXPECT_EQ(named.file_name, "Untitled-SCH-1");
    EXPECT_NE(findText(layoutOf(named), "File: Untitled-SCH-1"), nullptr);
}

TEST(TitleBlock, LineThicknessFollowsZoomWithAOnePixelFloor) {
    struct Case {
        float zoom, thickness;
    };
    for (const Case& c : {Case{0.25f, 1.f}, Case{0.5f, 1.f}, Case{1.f, 2.f}, Case{3.f, 6.f}}) {
        const TitleBlockLayout layout = layoutOf(SheetSetup{}, c.zoom);
        EXPECT_FLOAT_EQ(layout.outerBorder.thickness, c.thickness) << c.zoom;
        EXPECT_FLOAT_EQ(layout.innerBorder.thickness, c.thickness) << c.zoom;
        EXPECT_FLOAT_EQ(layout.box.thickness, c.thickness) << c.zoom;
        EXPECT_FLOAT_EQ(layout.lines.back().thickness, c.thickness) << c.zoom;  // a rule of the box
    }
}

TEST(TitleBlock, ColourFollowsThemeUnlessTheSheetHasOne) {
    SheetSetup setup;
    EXPECT_EQ(titleBlockColour(setup, 0xff112233u), 0xff112233u);
    setup.border_color = SheetBorderColors::Orange;
    EXPECT_EQ(titleBlockColour(setup, 0xff112233u), SheetBorderColors::Orange);
}

TEST(TitleBlock, LogoFitsItsColumn) {
    SheetSetup setup;
    EXPECT_FALSE(layoutOf(setup).logoArea);
    setup.logo_base64 = "iVBORw0KGgo=";
    const TitleBlockLayout layout = layoutOf(setup);
    ASSERT_TRUE(layout.logoArea);
    // The column right of the 416 rule, above the 136 rule, less R = 16 all round.
    const TitleBlockRect& area = *layout.logoArea;
    EXPECT_FLOAT_EQ(area.min.x, 2534.f + 16.f);
    EXPECT_FLOAT_EQ(area.max.x, 2950.f - 16.f);
    EXPECT_FLOAT_EQ(area.min.y, 1568.f + 16.f);
    EXPECT_FLOAT_EQ(area.max.y, 1568.f + 16.f + 512.f - 136.f - 32.f);

    struct Case {
        float w, h;
        float left, top, width, height;
    };
    const Case cases[] = {
        {200.f, 100.f, 2550.f, 1584.f, 384.f, 192.f},                    // limited by the width
        {100.f, 400.f, 2742.f - 43.f, 1584.f, 86.f, 344.f},              // by the height, centred
        {0.f, 344.f, 2550.f, 1584.f, 384.f, 344.f},                      // no width: the column's
        {384.f, 0.5f, 2550.f, 1584.f, 384.f, 344.f},                     // no height: the column's
    };
    for (const Case& c : cases) {
        const TitleBlockRect at = placeTitleBlockLogo(area, c.w, c.h);
        EXPECT_NEAR(at.min.x, c.left, 1e-3) << c.w << "x" << c.h;
        EXPECT_NEAR(at.min.y, c.top, 1e-3);
        EXPECT_NEAR(at.max.x - at.min.x, c.width, 1e-3);
        EXPECT_NEAR(at.max.y - at.min.y, c.height, 1e-3);
    }
    // A box too small for any margin leaves no room instead of a mirrored picture.
    const TitleBlockRect none = placeTitleBlockLogo({{10.f, 10.f}, {5.f, 5.f}, 0.f}, 20.f, 20.f);
    EXPECT_FLOAT_EQ(none.max.x - none.min.x, 0.f);
}

} // namespace
