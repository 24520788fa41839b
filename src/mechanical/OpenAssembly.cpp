#include "mechanical/OpenAssembly.hpp"

#include <filesystem>

#include <pugixml.hpp>

OpenAssembly& OpenAssembly::instance() {
    static OpenAssembly assembly;
    return assembly;
}

bool OpenAssembly::isOpen() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return open_;
}

std::string OpenAssembly::filePath() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return open_ ? path_ : std::string();
}

bool OpenAssembly::open(const std::string& path, std::string& error) {
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_file(std::filesystem::path(path).c_str());
    if (!parsed) {
        error = "could not read " + path + ": " + parsed.description();
        return false;
    }
    const pugi::xml_node root = doc.child("DravolentAssembly");
    if (!root) {
        error = path + " is not an assembly file";
        return false;
    }
    AIAssembly::Assembly a;
    a.name = root.attribute("name").value();
    a.project = root.attribute("project").value();
    for (const pugi::xml_node& b : root.child("Boards").children("Board"))
        a.boards.push_back({b.attribute("id").value(), b.attribute("name").value(), b.attribute("project").value(),
                            b.attribute("pcb").value(), b.attribute("what").value(), b.attribute("pinout").value()});
    for (const pugi::xml_node& c : root.child("Connections").children()) {
        (void)c;
        ++a.connectionCount;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    open_ = true;
    path_ = path;
    assembly_ = std::move(a);
    return true;
}

void OpenAssembly::close() {
    std::lock_guard<std::mutex> lock(mutex_);
    open_ = false;
    path_.clear();
    assembly_ = {};
}

AIAssembly::Assembly OpenAssembly::snapshot() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return assembly_;
}
