#pragma once
// The drawing frame and title block of a schematic sheet, laid out in screen
// pixels for one view: the page outline with its double border and lettered
// and numbered zones, and the box in the lower right corner with the page
// settings (company, drawn by, comments, logo, title, file, paper, date,
// revision, sheet number) and the product name. Pure layout; the canvas
// draws the result (schematic/ui/TitleBlockView).
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "design/DocumentRecords.hpp"
#include "design/SheetMath.hpp"

class CanvasView;

inline constexpr const char* kTitleBlockProduct = "Dravolent EDA 2.0.4";
// The design size of the title block box, onto which its contents are laid.
inline constexpr float kTitleBlockDesignWidth = 1728.f;
inline constexpr float kTitleBlockDesignHeight = 512.f;

// Page size in world units: A4 2970 x 2100, A3 4200 x 2970, A2 5940 x 4200,
// Custom (and any other kind) the setup's custom width x height.
PointF titleBlockPageSize(const SheetSetup& setup);
// "A4", "A3", "A2" or "Custom".
const char* titleBlockPaperName(int paperKind);

// Zones of the frame: A4 has 6 columns (1-6) and 4 rows (A-D); every other
// paper 8 columns (1-8) and 6 rows (A-F).
struct TitleBlockZones {
    int columns = 0;
    int rows = 0;
};
TitleBlockZones titleBlockZones(int paperKind);

// The frame colour: the sheet's own border colour, or the theme's page
// border colour when the sheet's is 0.
std::uint32_t titleBlockColour(const SheetSetup& setup, std::uint32_t themePageBorder);

// Position (from 1) and count of a path in the project's list of schematic
// files, as decimal texts; none when the path is empty or not in the list
// (exact text comparison).
std::optional<std::pair<std::string, std::string>> sheetNumberInProject(const std::string& path,
                                                                        const std::vector<std::string>& projectSheets);

// The sheet's identity as the title block shows it.
struct TitleBlockIdentity {
    std::string title;        // the file name of the path, else the setup's title
    std::string sheetNumber;  // from the project's list when the sheet is in it, else the setup's
    std::string sheetCount;
};
// projectSheets: the active project's schematic files (empty when no project
// is active).
TitleBlockIdentity titleBlockIdentity(const SheetSetup& setup, const std::string& path,
                                      const std::vector<std::string>& projectSheets);

// The canvas shows the document's display name after "File: " while the
// sheet has no file text of its own; fills it in when it is empty.
void fillTitleBlockFileText(SheetSetup& setup, const std::string& displayName);

// Screen-pixel drawing of one frame and title block, all in one colour.
struct TitleBlockRect {
    PointF min, max;
    float thickness = 1.f;
};
struct TitleBlockLine {
    PointF from, to;
    float thickness = 1.f;
};
struct TitleBlockText {
    std::string text;
    PointF position;  // top left of the text
    float height = 0.f;
};
struct TitleBlockLayout {
    std::uint32_t colour = 0;
    TitleBlockZones zones;
    TitleBlockRect outerBorder, innerBorder, box;
    std::vector<TitleBlockLine> lines;  // zone ticks, then the box's rules
    std::vector<TitleBlockText> texts;  // zone labels, then the box's texts
    // The logo's column above the 136 rule, less the margin on every side;
    // present when the setup has a logo.
    std::optional<TitleBlockRect> logoArea;
};

// The layout for the view's pan and zoom (a world point p is drawn at
// origin + pan + p x zoom).
TitleBlockLayout layoutTitleBlock(const CanvasView& view, const SheetSetup& setup, const TitleBlockIdentity& identity,
                                  std::uint32_t colour);

// Where a picture of the given size goes in the logo area: scaled uniformly
// to fit, centred across, its top at the area's top. A side below 1 pixel
// counts as the area's own.
TitleBlockRect placeTitleBlockLogo(const TitleBlockRect& area, float pictureWidth, float pictureHeight);
