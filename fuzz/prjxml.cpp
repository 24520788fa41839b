// The project file reader on any bytes: a file either opens as a project or
// is refused; a project that opened lists its files, and is written and
// opened again.
#include "FuzzSupport.hpp"

#include "core/Notifications.hpp"
#include "documents/ProjectManager.hpp"
#include "documents/ProjectTree.hpp"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Each input opens in a fresh folder: opening makes the library folder.
    const fs::path folder = fuzzing::scratchFolder() / "project";
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder, ec);
    const std::string path = fuzzing::writeInput("project/Board.prjxml", data, size);
    (void)readProjectFileLists(path);
    ProjectManager& projects = ProjectManager::instance();
    if (projects.loadProject(path)) {
        if (!projects.saveProject(path)) fuzzing::fail("a project that opened could not be written");
        if (!projects.loadProject(path)) fuzzing::fail("a project written after opening cannot be opened again");
        projects.closeProject(path);
    }
    Notifications::instance().clear();
    return 0;
}
