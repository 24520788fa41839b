#pragma once
// Reading PDF files through poppler's command-line tools: the text of a PDF
// with pdftotext, one page as a PNG picture with pdftoppm, and the
// "--check-pdf-tools" self-test.
//
// The tools are looked for in the folder "poppler" beside the program, then
// beside the program, then on PATH. Every run is a child process started
// with an argument vector (no shell, no quoting), with a time limit.
#include <chrono>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace PdfTools {

// Longest run allowed to one tool before it is stopped.
inline constexpr std::chrono::milliseconds kToolTimeout{120000};

// Where the tools are looked for, in order.
struct ToolLocations {
    std::vector<std::filesystem::path> folders;
    bool searchPath = true;  // then the folders of PATH
};

// The folder holding the running program's file; empty when unknown.
std::filesystem::path programFolder();

// The program's "poppler" folder, the program folder, then PATH.
ToolLocations defaultToolLocations();

// The full path of the tool's executable, or an empty path.
std::filesystem::path findTool(const std::string& name, const ToolLocations& where = defaultToolLocations());

// The found path, else the bare tool name (then resolved through PATH).
std::string toolCommand(const std::string& name, const ToolLocations& where = defaultToolLocations());

// Runs the tool with the arguments, its standard input and error on the null
// device; collects standard output into *output when given. Returns the
// exit status, or -1 when it did not start, was killed or ran past the limit.
int runTool(const std::string& command, const std::vector<std::string>& arguments, std::string* output = nullptr,
            std::chrono::milliseconds timeout = kToolTimeout);

// True when pdftotext started with "-v" ends with status 0.
bool isTextToolRunnable(const ToolLocations& where = defaultToolLocations());

// The text pdftotext prints for the file (with "-layout" when asked); empty
// when it printed nothing or did not start.
std::string extractText(const std::string& pdfPath, bool layout, const ToolLocations& where = defaultToolLocations());

// A fresh path prefix for a rendered page in the user's cache folder:
// "dravolent-page-" + clock + "-" + counter. Throws std::runtime_error when
// the cache folder cannot be had.
std::string pageFilePrefix();

// The whole file as standard Base64; empty when it cannot be opened.
std::string readFileBase64(const std::string& path);

// The page (first page 1) drawn at the resolution, as Base64 PNG text;
// empty when nothing was drawn.
std::string renderPage(const std::string& pdfPath, int page, int dotsPerInch,
                       const ToolLocations& where = defaultToolLocations());

// The one-page test PDF of the self-test.
std::string selfCheckPdf();

// The self-test on the default locations, printing to standard output.
// 0 when both tools passed, 1 otherwise.
int selfCheck();
int selfCheck(const ToolLocations& where, std::ostream& out);

} // namespace PdfTools
