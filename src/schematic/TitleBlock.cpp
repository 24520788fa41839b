#include "schematic/TitleBlock.hpp"

#include <algorithm>
#include <string>

#include "documents/Document.hpp"
#include "schematic/CanvasView.hpp"

PointF titleBlockPageSize(const SheetSetup& setup) {
    switch (setup.paper_size) {
    case 0: return {2970.f, 2100.f};
    case 1: return {4200.f, 2970.f};
    case 2: return {5940.f, 4200.f};
    default: return {setup.custom_width, setup.custom_height};
    }
}

const char* titleBlockPaperName(int paperKind) {
    switch (paperKind) {
    case 0: return "A4";
    case 1: return "A3";
    case 2: return "A2";
    default: return "Custom";
    }
}

TitleBlockZones titleBlockZones(int paperKind) {
    if (paperKind == 0) return {6, 4};
    return {8, 6};
}

std::uint32_t titleBlockColour(const SheetSetup& setup, std::uint32_t themePageBorder) {
    return setup.border_color != 0 ? setup.border_color : themePageBorder;
}

std::optional<std::pair<std::string, std::string>> sheetNumberInProject(const std::string& path,
                                                                        const std::vector<std::string>& projectSheets) {
    if (path.empty()) return std::nullopt;
    const auto it = std::find(projectSheets.begin(), projectSheets.end(), path);
    if (it == projectSheets.end()) return std::nullopt;
    return std::make_pair(std::to_string(it - projectSheets.begin() + 1), std::to_string(projectSheets.size()));
}

TitleBlockIdentity titleBlockIdentity(const SheetSetup& setup, const std::string& path,
                                      const std::vector<std::string>& projectSheets) {
    TitleBlockIdentity id;
    id.title = path.empty() ? setup.title : documentFileName(path);
    if (auto number = sheetNumberInProject(path, projectSheets)) {
        id.sheetNumber = std::move(number->first);
        id.sheetCount = std::move(number->second);
    } else {
        id.sheetNumber = setup.sheet_num;
        id.sheetCount = setup.sheet_total;
    }
    return id;
}

void fillTitleBlockFileText(SheetSetup& setup, const std::string& displayName) {
    if (setup.file_name.empty() && !displayName.empty()) setup.file_name = displayName;
}

namespace {

void addZones(TitleBlockLayout& out, float z) {
    const TitleBlockRect& o = out.outerBorder;
    const TitleBlockRect& in = out.innerBorder;
    const float columnWidth = (in.max.x - in.min.x) / static_cast<float>(out.zones.columns);
    const float rowHeight = (in.max.y - in.min.y) / static_cast<float>(out.zones.rows);
    for (int c = 0; c < out.zones.columns; ++c) {
        const float left = in.min.x + columnWidth * static_cast<float>(c);
        if (c > 0) {
            out.lines.push_back({{left, in.min.y}, {left, o.min.y}, 1.f});
            out.lines.push_back({{left, in.max.y}, {left, o.max.y}, 1.f});
        }
        const std::string number = std::to_string(c + 1);
        const float x = left + columnWidth / 2 - 4 * z;
        out.texts.push_back({number, {x, o.min.y + 2 * z}, 12 * z});
        out.texts.push_back({number, {x, in.max.y + 2 * z}, 12 * z});
    }
    for (int r = 0; r < out.zones.rows; ++r) {
        const float top = in.min.y + rowHeight * static_cast<float>(r);
        if (r > 0) {
            out.lines.push_back({{o.min.x, top}, {in.min.x, top}, 1.f});
            out.lines.push_back({{in.max.x, top}, {o.max.x, top}, 1.f});
        }
        const std::string letter(1, static_cast<char>('A' + r));
        const float y = top + rowHeight / 2 - 6 * z;
        out.texts.push_back({letter, {o.min.x + 4 * z, y}, 12 * z});
        out.texts.push_back({letter, {in.max.x + 4 * z, y}, 12 * z});
    }
}

void addBox(TitleBlockLayout& out, const SheetSetup& setup, const TitleBlockIdentity& identity, float z, float T) {
    const float right = out.innerBorder.max.x, bottom = out.innerBorder.max.y;
    const float left = right - setup.title_width * z, top = bottom - setup.title_height * z;
    const float sx = setup.title_width * z / kTitleBlockDesignWidth;
    const float t = setup.title_height * z / kTitleBlockDesignHeight;
    const float R = 16 * t;
    out.box = {{left, top}, {right, bottom}, T};

    // Rules, measured up from the bottom in t and left from the right in sx.
    const float rule296 = bottom - 296 * t, rule200 = bottom - 200 * t;
    const float rule136 = bottom - 136 * t, rule88 = bottom - 88 * t;
    const float column1440 = right - 1440 * sx, column416 = right - 416 * sx;
    out.lines.push_back({{left, rule296}, {column416, rule296}, T});
    out.lines.push_back({{left, rule200}, {column416, rule200}, T});
    out.lines.push_back({{left, rule136}, {right, rule136}, T});
    out.lines.push_back({{left, rule88}, {right, rule88}, T});
    out.lines.push_back({{column1440, rule136}, {column1440, rule88}, T});
    out.lines.push_back({{column416, top}, {column416, bottom}, T});

    const auto text = [&](std::string s, float x, float y, float height) {
        out.texts.push_back({std::move(s), {x, y}, height});
    };
    // Company, then drawn by and the comments, each line only when it has text.
    if (!setup.company.empty()) text(setup.company, left + R, top + R, 32 * t);
    float y = top + R + 48 * t;
    const auto line = [&](const std::string& s) {
        text(s, left + R, y, 24 * t);
        y += 40 * t;
    };
    if (!setup.drawn_by.empty()) line("Design: " + setup.drawn_by);
    for (const std::string* comment : {&setup.comment1, &setup.comment2, &setup.comment3, &setup.comment4})
        if (!comment->empty()) line(*comment);

    text("Sheet: /" + identity.title + "/", left + R, rule296 + R, 24 * t);
    text("File: " + setup.file_name, left + R, rule296 + R + 40 * t, 24 * t);
    text("Title: " + identity.title, left + R, rule200 + R, 32 * t);
    text("Size: ", left + R, rule136 + R, 24 * t);
    text(titleBlockPaperName(setup.paper_size), left + 5 * R, rule136 + R, 24 * t);
    text("Date: " + setup.date, column1440 + R, rule136 + R, 24 * t);
    text("Rev: " + setup.revision, column416 + R, rule136 + R, 24 * t);
    text(kTitleBlockProduct, left + R, rule88 + R, 24 * t);
    text("Id: " + identity.sheetNumber + "/" + identity.sheetCount, column416 + R, rule88 + R, 24 * t);

    if (!setup.logo_base64.empty()) {
        const float availableHeight = (bottom - top) - 136 * t - 2 * R;
        out.logoArea = TitleBlockRect{{column416 + R, top + R}, {right - R, top + R + availableHeight}, 0.f};
    }
}

} // namespace

TitleBlockLayout layoutTitleBlock(const CanvasView& view, const SheetSetup& setup, const TitleBlockIdentity& identity,
                                  std::uint32_t colour) {
    TitleBlockLayout out;
    out.colour = colour;
    const float z = view.zoom;
    const float T = std::max(2 * z, 1.f);
    const PointF page = titleBlockPageSize(setup);
    const auto P = [&](float x, float y) { return view.worldToScreen({x, y}); };
    out.outerBorder = {P(4, 4), P(page.x - 4, page.y - 4), T};
    out.innerBorder = {P(20, 20), P(page.x - 20, page.y - 20), T};
    out.zones = titleBlockZones(setup.paper_size);
    addZones(out, z);
    addBox(out, setup, identity, z, T);
    return out;
}

TitleBlockRect placeTitleBlockLogo(const TitleBlockRect& area, float pictureWidth, float pictureHeight) {
    const float availableWidth = area.max.x - area.min.x;
    const float availableHeight = area.max.y - area.min.y;
    if (!(availableWidth > 0.f) || !(availableHeight > 0.f)) return {area.min, area.min, 0.f};
    const float w = pictureWidth < 1.f ? availableWidth : pictureWidth;
    const float h = pictureHeight < 1.f ? availableHeight : pictureHeight;
    const float scale = std::min(availableWidth / w, availableHeight / h);
    const float drawnWidth = w * scale, drawnHeight = h * scale;
    const float left = (area.min.x + area.max.x) / 2 - drawnWidth / 2;
    return {{left, area.min.y}, {left + drawnWidth, area.min.y + drawnHeight}, 0.f};
}
