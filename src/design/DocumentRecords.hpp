#pragma once
// Records shared by the schematic and board files: design variants, what a
// variant changes on one part, and the page and title-block settings.
#include "design/SimulationSettings.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct DesignVariant {
    std::string name;
    std::string description;
};

struct VariantOverride {
    std::optional<bool> dnp;
    std::optional<bool> exclude_from_bom;
    std::optional<bool> exclude_from_pos_files;
    std::optional<bool> exclude_from_sim;
    std::optional<bool> exclude_from_board;
    std::map<std::string, std::string> fields;

    bool operator==(const VariantOverride&) const = default;
};

// Variant name -> what that variant changes.
using VariantOverrideMap = std::map<std::string, VariantOverride>;

// Today's local date as "%Y-%m-%d".
std::string todayLocalDate();

struct SheetSetup {
    int32_t paper_size = 0;  // 0 A4, 1 A3, 2 A2, 3 Custom
    float custom_width = 1169.f;
    float custom_height = 827.f;
    std::string title = "Untitled Sheet";
    std::string company = "Dravolent EDA";
    std::string revision = "V1.0";
    std::string date = todayLocalDate();
    std::string drawn_by = "Author";
    std::string sheet_num = "1";
    std::string sheet_total = "1";
    std::string file_name;  // shown in the drawn title block; not stored
    std::string comment1, comment2, comment3, comment4;
    std::string logo_base64;
    uint32_t border_color = 0;  // 0 follows the canvas theme
    float title_width = 1728.f;
    float title_height = 512.f;
};

// The border colours the page settings window offers besides "Theme" (0).
namespace SheetBorderColors {
inline constexpr uint32_t Red = 4281479860u;
inline constexpr uint32_t White = 4293322470u;
inline constexpr uint32_t Cyan = 4291335780u;
inline constexpr uint32_t Orange = 4278231295u;
} // namespace SheetBorderColors
