#include "app/ui/AssetPaths.hpp"

#include <system_error>

#include "app/FontFiles.hpp"
#include "platform/AppPaths.hpp"

namespace fs = std::filesystem;

namespace {

// Existence that treats "not there" errors as absence and raises any other
// file-system error.
bool existsStrict(const fs::path& p) {
    std::error_code ec;
    const bool found = fs::exists(p, ec);
    if (!ec) return found;
    if (ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory ||
        ec == std::errc::filename_too_long || ec == std::errc::invalid_argument)
        return false;
    throw fs::filesystem_error("exists", p, ec);
}

const char* kSystemRoboto[] = {
    "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/",
    "/usr/share/fonts/truetype/roboto/hinted/",
    "/usr/share/fonts/truetype/roboto/",
};

fs::path robotoFace(const fs::path& assets, const char* file) {
    std::vector<fs::path> candidates{assets / "Roboto" / "static" / file};
    for (const char* dir : kSystemRoboto) candidates.push_back(fs::path(dir) / file);
    return firstExistingFile(candidates);
}

} // namespace

fs::path findAssetsFolderFrom(const fs::path& programFolder, const std::vector<fs::path>& extra) {
    std::vector<fs::path> candidates{programFolder.parent_path() / "Resources" / "assets", programFolder / "assets",
                                     "/usr/share/dravolent/assets"};
    candidates.insert(candidates.end(), extra.begin(), extra.end());
    for (const fs::path& c : candidates)
        if (existsStrict(c)) return c;
    std::error_code ec;
    return fs::current_path(ec) / "assets";
}

fs::path findAssetsFolder() {
    fs::path program = platform::executableDir();
    if (program.empty()) {
        std::error_code ec;
        program = fs::current_path(ec);
    }
    std::vector<fs::path> extra;
#ifdef DV_SOURCE_DIR
    extra.push_back(fs::path(DV_SOURCE_DIR) / "assets");
#endif
    return findAssetsFolderFrom(program, extra);
}

fs::path firstExistingFile(const std::vector<fs::path>& candidates) {
    for (const fs::path& c : candidates) {
        std::error_code ec;
        if (fs::is_regular_file(c, ec)) return c;
    }
    return {};
}

fs::path robotoRegularFont(const fs::path& assets) { return robotoFace(assets, "Roboto-Regular.ttf"); }

fs::path robotoBoldFont(const fs::path& assets) { return robotoFace(assets, "Roboto-Bold.ttf"); }

fs::path iconFont(const fs::path& assets) { return iconFontPath(assets); }
