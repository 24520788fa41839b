#pragma once
// Reading the main program's command line. Pure functions over the argument
// list (the program name excluded), so the rules are tested without a window.
#include <string>
#include <vector>

namespace AppCommandLine {

// The two self-test switches; they are answered before anything else starts.
enum class SelfTest { None, Simulator, PdfTools };

// The first argument, from the start, that equals "--check-simulator" or
// "--check-pdf-tools" decides; later arguments are not looked at.
SelfTest findSelfTest(const std::vector<std::string>& args);

// True for an argument that does not begin with "--", is longer than seven
// characters and ends in the given extension (".prjxml" or ".pcbxml").
bool isPositionalFile(const std::string& arg, const char* extension);

// The pre-scan made before the GUI manager is initialised: true when the
// command line names a project or a board, so the last session is not
// restored. "--project" and "--pcb" count whether or not a value follows; the
// pre-scan knows no "--test-project", so a project file given as its value
// counts too.
bool namesProjectOrBoard(const std::vector<std::string>& args);

struct StartupOptions {
    std::string projectPath;  // empty = none
    std::string pcbPath;      // empty = none
    bool openSheets = false;  // --open-sheets
};

// The main scan. Switches that take a value but stand last are ignored; when
// the project or the board is named more than once, the last one wins.
StartupOptions parseStartupOptions(const std::vector<std::string>& args);

} // namespace AppCommandLine
