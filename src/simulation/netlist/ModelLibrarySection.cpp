#include "simulation/netlist/ModelLibrarySection.hpp"

#include <fstream>

namespace {

std::string trimLeft(const std::string& text) {
    std::size_t start = text.find_first_not_of(" \t");
    return start == std::string::npos ? std::string() : text.substr(start);
}

std::string trimArgument(const std::string& text) {
    std::string out = trimLeft(text);
    std::size_t end = out.find_last_not_of(" \t\r\n");
    return end == std::string::npos ? std::string() : out.substr(0, end + 1);
}

bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

} // namespace

std::string quoteSpicePath(const std::string& path) {
    std::string out = "\"";
    for (char c : path) out += c == '\\' ? '/' : c;
    out += '"';
    return out;
}

void inlineModelLibrary(std::ostream& deck, const std::string& libraryRoot) {
    if (libraryRoot.empty()) return;
    std::string root = libraryRoot;
    if (root.back() != '/') root += '/';

    deck << "* === SPICE Model Library (Inlined with Absolute Paths) ===\n";
    std::ifstream index(root + "index.lib", std::ios::binary);
    if (!index) {
        deck << ".include " << quoteSpicePath(root + "index.lib") << "\n\n";
        return;
    }

    std::string line;
    while (std::getline(index, line)) {
        std::string trimmed = trimLeft(line);
        if (startsWith(trimmed, ".endl")) continue;
        bool isInclude = startsWith(trimmed, ".include");
        bool isLib = !isInclude && startsWith(trimmed, ".lib");
        if (!isInclude && !isLib) {
            deck << line << '\n';
            continue;
        }
        std::string argument = trimArgument(trimmed.substr(isInclude ? 8 : 4));
        if (argument.empty()) {
            deck << line << '\n';
            continue;
        }
        if (isLib && argument.find_first_of(" \t") != std::string::npos) {
            // A file and a section: the section name stays after the file.
            if (argument.front() == '/')
                deck << line << '\n';
            else
                deck << ".lib " << root << argument << '\n';
            continue;
        }
        if (argument.size() >= 2 && argument.front() == '"' && argument.back() == '"')
            argument = argument.substr(1, argument.size() - 2);
        std::string path = !argument.empty() && argument.front() == '/' ? argument : root + argument;
        deck << ".include " << quoteSpicePath(path) << '\n';
    }
    deck << '\n';
}
