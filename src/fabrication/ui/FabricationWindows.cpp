#include "fabrication/ui/FabricationWindows.hpp"

#include "account/UserConfig.hpp"
#include "uikit/ui/FileChooser.hpp"
#include "uikit/ui/PlannedFeatureWindow.hpp"
#include "pcb/PcbDocument.hpp"

namespace {
std::vector<std::string>& gerberFiles() {
    static std::vector<std::string> files;
    return files;
}
} // namespace

void drawFabricationOutputWindow(bool* open, PcbDocument& board) {
    drawPlannedFeatureWindow("Fabrication & Assembly Output###FabricationOutput", open,
                             "Gerber, Excellon drill, IPC-D-356A netlist, job file, bill of materials and "
                             "pick-and-place outputs of the board, panelised if asked.",
                             {"Board: " + board.name()});
}

namespace GerberViewer {

void openFiles() {
    const UserConfig& config = UserConfig::instance();
    FileChooser::Request r;
    r.kind = FileChooser::Kind::OpenFiles;
    r.title = "Open Gerber / Drill Files";
    r.start = !config.lastExportDir.empty() ? config.lastExportDir : config.lastOpenDir;
    r.patterns = {"*.gbr", "*.ger", "*.gtl", "*.gbl", "*.gto", "*.gbo", "*.gts", "*.gbs", "*.gm1",
                  "*.drl", "*.xln", "*.zip"};
    r.description = "Gerber, Excellon or zip files";
    r.slot = FileChooser::SlotOpen;
    FileChooser::ask(r, [](const std::vector<std::string>& paths) {
        if (!paths.empty()) gerberFiles() = paths;
    });
}

void draw(bool* open) {
    std::vector<std::string> lines;
    for (const std::string& f : gerberFiles()) lines.push_back(f);
    if (lines.empty()) lines.push_back("No files loaded.");
    drawPlannedFeatureWindow("Gerber Viewer###GerberViewer", open,
                             "Shows Gerber and Excellon files layer by layer, to check fabrication outputs "
                             "before they are sent.",
                             lines);
}

const std::vector<std::string>& loadedFiles() { return gerberFiles(); }

} // namespace GerberViewer
