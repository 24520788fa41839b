#include "pcb/OutlineImportRequest.hpp"

#include "documents/DocumentNotices.hpp"

namespace {
std::string& pendingOutline() {
    static std::string path;
    return path;
}
} // namespace

void setPendingOutlineImport(const std::string& path) {
    pendingOutline() = path;
    // The board editor that picks the file up is not built into this version.
    DocumentNotices::post("Board outline import is not built into this version yet; " + path +
                              " waits for the board editor",
                          2);
}

std::string takePendingOutlineImport() {
    std::string path;
    path.swap(pendingOutline());
    return path;
}
