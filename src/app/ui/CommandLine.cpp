#include "app/ui/CommandLine.hpp"

#include <cstring>

namespace AppCommandLine {

namespace {

bool beginsWithDashes(const std::string& arg) { return arg.rfind("--", 0) == 0; }

bool endsWith(const std::string& text, const char* tail) {
    const std::size_t n = std::strlen(tail);
    return text.size() >= n && text.compare(text.size() - n, n, tail) == 0;
}

} // namespace

SelfTest findSelfTest(const std::vector<std::string>& args) {
    for (const std::string& arg : args) {
        if (arg == "--check-simulator") return SelfTest::Simulator;
        if (arg == "--check-pdf-tools") return SelfTest::PdfTools;
    }
    return SelfTest::None;
}

bool isPositionalFile(const std::string& arg, const char* extension) {
    return !beginsWithDashes(arg) && arg.size() > 7 && endsWith(arg, extension);
}

bool namesProjectOrBoard(const std::vector<std::string>& args) {
    for (const std::string& arg : args) {
        if (arg == "--project" || arg == "--pcb") return true;
        if (beginsWithDashes(arg)) continue;
        if (isPositionalFile(arg, ".prjxml") || isPositionalFile(arg, ".pcbxml")) return true;
    }
    return false;
}

StartupOptions parseStartupOptions(const std::vector<std::string>& args) {
    StartupOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == "--project" && hasValue) {
            options.projectPath = args[++i];
        } else if (arg == "--pcb" && hasValue) {
            options.pcbPath = args[++i];
        } else if (arg == "--open-sheets") {
            options.openSheets = true;
        } else if (arg == "--test-project" && hasValue) {
            ++i;  // the value is consumed and not used
        } else if (beginsWithDashes(arg)) {
            continue;
        } else if (arg.size() > 7 && endsWith(arg, ".prjxml")) {
            options.projectPath = arg;
        } else if (arg.size() > 7 && endsWith(arg, ".pcbxml")) {
            options.pcbPath = arg;
        }
    }
    return options;
}

} // namespace AppCommandLine
