#include "fabrication/PdfTools.hpp"

#include <atomic>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "core/Digest.hpp"
#include "platform/AppPaths.hpp"
#include "platform/Process.hpp"

namespace PdfTools {

namespace {

std::atomic<std::uint32_t> pageCounter{0};

long long monotonicNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool isExecutableFile(const std::filesystem::path& p) {
    std::error_code ec;
    std::filesystem::file_status s = std::filesystem::status(p, ec);
    if (ec || !std::filesystem::is_regular_file(s)) return false;
    using std::filesystem::perms;
    return (s.permissions() & (perms::owner_exec | perms::group_exec | perms::others_exec)) != perms::none;
}

void printLine(std::ostream& out, const std::string& text) { out << text << '\n' << std::flush; }

int fail(std::ostream& out, const std::string& reason) {
    printLine(out, "FAILED: " + reason);
    return 1;
}

} // namespace

std::filesystem::path programFolder() { return platform::executableDir(); }

ToolLocations defaultToolLocations() {
    ToolLocations where;
    std::filesystem::path program = programFolder();
    if (!program.empty()) {
        where.folders.push_back(program / "poppler");
        where.folders.push_back(program);
    }
    where.searchPath = true;
    return where;
}

std::filesystem::path findTool(const std::string& name, const ToolLocations& where) {
    if (name.empty() || name.find('/') != std::string::npos) return {};
    for (const auto& folder : where.folders) {
        if (folder.empty()) continue;
        if (std::filesystem::path candidate = folder / name; isExecutableFile(candidate)) return candidate;
    }
    if (where.searchPath) {
        if (auto found = platform::findExecutable(name)) return *found;
    }
    return {};
}

std::string toolCommand(const std::string& name, const ToolLocations& where) {
    std::filesystem::path found = findTool(name, where);
    return found.empty() ? name : found.string();
}

int runTool(const std::string& command, const std::vector<std::string>& arguments, std::string* output,
            std::chrono::milliseconds timeout) {
    std::vector<std::string> argv;
    argv.reserve(arguments.size() + 1);
    argv.push_back(command);
    argv.insert(argv.end(), arguments.begin(), arguments.end());

    platform::ProcessOptions options;
    options.captureStdout = output != nullptr;
    options.captureStderr = true;  // read and dropped: the tools' chatter is not shown
    options.timeout = timeout;
    platform::ProcessResult result = platform::runProcess(argv, options);
    if (output) *output += result.stdoutText;
    if (!result.started || result.timedOut || result.signaled) return -1;
    return result.exitCode;
}

bool isTextToolRunnable(const ToolLocations& where) { return runTool(toolCommand("pdftotext", where), {"-v"}) == 0; }

std::string extractText(const std::string& pdfPath, bool layout, const ToolLocations& where) {
    std::vector<std::string> arguments;
    if (layout) arguments.push_back("-layout");
    arguments.push_back(pdfPath);
    arguments.push_back("-");
    std::string text;
    runTool(toolCommand("pdftotext", where), arguments, &text);
    return text;
}

std::string pageFilePrefix() {
    platform::FolderResult cache = platform::cacheDir();
    if (!cache.ok) throw std::runtime_error("no folder for page pictures: " + cache.message);
    const long long clock = monotonicNanoseconds();
    const std::uint32_t counter = pageCounter.fetch_add(1);
    return (cache.path / ("dravolent-page-" + std::to_string(clock) + "-" + std::to_string(counter))).string();
}

std::string readFileBase64(const std::string& path) {
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    if (!in) return {};
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return base64Encode(bytes);
}

std::string renderPage(const std::string& pdfPath, int page, int dotsPerInch, const ToolLocations& where) {
    if (page <= 0) return {};
    const std::string prefix = pageFilePrefix();
    const std::string pageText = std::to_string(page);
    runTool(toolCommand("pdftoppm", where),
            {"-png", "-singlefile", "-r", std::to_string(dotsPerInch), "-f", pageText, "-l", pageText, pdfPath, prefix});
    const std::string picture = prefix + ".png";
    std::string base64 = readFileBase64(picture);
    std::error_code ec;
    std::filesystem::remove(picture, ec);
    return base64;
}

std::string selfCheckPdf() {
    const std::string content = "BT /F1 12 Tf 10 50 Td (Dravolent PDF check) Tj ET";
    const std::string bodies[] = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> "
        ">> >>",
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    };
    const int count = static_cast<int>(std::size(bodies));

    std::string pdf = "%PDF-1.4\n";
    std::vector<std::size_t> offsets;
    for (int i = 0; i < count; ++i) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + bodies[i] + "\nendobj\n";
    }
    const std::size_t xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(count + 1) + "\n0000000000 65535 f \n";
    for (std::size_t offset : offsets) {
        char entry[32];
        std::snprintf(entry, sizeof entry, "%010ld 00000 n \n", static_cast<long>(offset));
        pdf += entry;
    }
    pdf += "trailer\n<< /Size " + std::to_string(count + 1) + " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) +
           "\n%%EOF\n";
    return pdf;
}

int selfCheck(const ToolLocations& where, std::ostream& out) {
    try {
        printLine(out, "pdftotext: " + toolCommand("pdftotext", where));
        printLine(out, "pdftoppm: " + toolCommand("pdftoppm", where));
        for (const char* tool : {"pdftotext", "pdftoppm"}) {
            if (findTool(tool, where).empty())
                return fail(out, std::string(tool) + " is not installed with the application");
        }
        if (!isTextToolRunnable(where)) return fail(out, "pdftotext does not start");

        // A folder and file name with blanks and non-ASCII letters check the
        // whole road from the program to the tools.
        std::filesystem::path folder;
        if (platform::FolderResult cache = platform::cacheDir(); cache.ok)
            folder = cache.path / ("dv pdf ki\xe1\xbb\x83m tra " + std::to_string(monotonicNanoseconds()));
        // Without a cache folder nothing is written (never into the working
        // folder) and the text check below fails.
        std::string text;
        std::string picture;
        if (!folder.empty()) {
            std::error_code ec;
            std::filesystem::create_directories(folder, ec);
            const std::filesystem::path file = folder / "b\xe1\xba\xa3ng ch\xc3\xa2n.pdf";
            {
                std::ofstream pdf(file, std::ios::binary);
                pdf << selfCheckPdf();
            }
            text = extractText(file.string(), true, where);
            try {
                picture = renderPage(file.string(), 1, 72, where);
            } catch (const std::exception&) {
                // no folder for the page picture: it stays empty and fails below
            }
            std::filesystem::remove_all(folder, ec);
        }

        if (text.find("Dravolent PDF check") == std::string::npos)
            return fail(out, "pdftotext did not read the test page");
        if (picture.size() >= 5 && picture.compare(0, 5, "iVBOR") == 0) {
            printLine(out, "PASSED: read the page's text and drew it to a PNG");
            return 0;
        }
        return fail(out, "pdftoppm did not draw the test page");
    } catch (const std::exception& e) {
        return fail(out, e.what());
    }
}

int selfCheck() { return selfCheck(defaultToolLocations(), std::cout); }

} // namespace PdfTools
