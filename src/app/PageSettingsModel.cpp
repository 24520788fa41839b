#include "app/PageSettingsModel.hpp"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <tuple>

#include "core/ImagePixels.hpp"
#include "documents/Document.hpp"
#include "schematic/SchematicDocument.hpp"
#include "schematic/TitleBlock.hpp"

namespace pagesettings {

const std::vector<BorderPreset>& borderPresets() {
    static const std::vector<BorderPreset> presets = {
        {"Red", {0.7f, 0.2f, 0.2f, 1.0f}, SheetBorderColors::Red},
        {"White", {0.9f, 0.9f, 0.9f, 1.0f}, SheetBorderColors::White},
        {"Cyan", {0.4f, 0.6f, 0.8f, 1.0f}, SheetBorderColors::Cyan},
        {"Orange", {1.0f, 0.6f, 0.0f, 1.0f}, SheetBorderColors::Orange},
    };
    return presets;
}

bool sameSetup(const SheetSetup& a, const SheetSetup& b) {
    auto tie = [](const SheetSetup& s) {
        return std::tie(s.paper_size, s.custom_width, s.custom_height, s.title, s.company, s.revision, s.date,
                        s.drawn_by, s.sheet_num, s.sheet_total, s.comment1, s.comment2, s.comment3, s.comment4,
                        s.logo_base64, s.border_color, s.title_width, s.title_height);
    };
    return tie(a) == tie(b);
}

bool numberSheet(SheetSetup& setup, const std::string& path, const std::vector<std::string>& projectSheets) {
    auto number = sheetNumberInProject(path, projectSheets);
    if (!number) return false;
    setup.sheet_num = std::move(number->first);
    setup.sheet_total = std::move(number->second);
    return true;
}

void copySetupKeepingIdentity(const SheetSetup& from, SheetSetup& to) {
    std::string title = to.title, num = to.sheet_num, total = to.sheet_total, fileName = to.file_name;
    to = from;
    to.title = std::move(title);
    to.sheet_num = std::move(num);
    to.sheet_total = std::move(total);
    to.file_name = std::move(fileName);
}

LogoImport importLogo(SheetSetup& setup, const std::string& path) {
    std::string data = fileToBase64(path);
    if (data.empty()) return {false, "Failed to load logo image."};
    setup.logo_base64 = std::move(data);
    return {true, "Logo imported successfully."};
}

bool markIfChanged(SchematicDocument& sheet, const SheetSetup& before) {
    if (sameSetup(before, sheet.sheetSetup)) return false;
    sheet.setModified(true);
    return true;
}

ApplyResult applyToProject(const SchematicDocument& active, const std::vector<std::shared_ptr<Document>>& open,
                           const std::vector<std::string>& projectSheets, bool projectOpen) {
    ApplyResult result;
    if (projectOpen) {
        const std::vector<std::shared_ptr<Document>> snapshot = open;
        for (const auto& doc : snapshot) {
            auto* sheet = dynamic_cast<SchematicDocument*>(doc.get());
            if (!sheet || sheet == &active) continue;
            if (sheet->isSimulation() || active.isSimulation()) continue;
            const std::string oldLogo = sheet->sheetSetup.logo_base64;
            copySetupKeepingIdentity(active.sheetSetup, sheet->sheetSetup);
            if (oldLogo != sheet->sheetSetup.logo_base64) result.logoChanged.push_back(sheet);
            sheet->setModified(true);
            ++result.openUpdated;
        }
        for (const std::string& path : projectSheets) {
            const bool isOpen = std::any_of(snapshot.begin(), snapshot.end(),
                                            [&](const auto& d) { return d && d->path == path; });
            if (isOpen) continue;
            SchematicDocument closed(path);
            bool written = false;
            try {
                std::error_code ec;
                if (std::filesystem::is_regular_file(path, ec) && closed.load()) {
                    copySetupKeepingIdentity(active.sheetSetup, closed.sheetSetup);
                    written = closed.save();
                }
            } catch (...) {
                written = false;
            }
            if (written) ++result.closedWritten;
            else result.failed.push_back(path);
        }
    }
    result.ok = result.failed.empty();
    if (result.ok) {
        result.message = "Page settings updated";
        result.level = 0;
    } else {
        result.message = "Page settings were not written to " + std::to_string(result.failed.size()) + " sheet" +
                         (result.failed.size() == 1 ? "" : "s") + ": ";
        for (std::size_t i = 0; i < result.failed.size(); ++i) {
            if (i) result.message += ", ";
            result.message += documentFileName(result.failed[i]);
        }
        result.level = 3;
    }
    return result;
}

} // namespace pagesettings
