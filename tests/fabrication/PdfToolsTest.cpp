#include "fabrication/PdfTools.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <sstream>

#include "core/Digest.hpp"
#include "platform/Process.hpp"
#include "support/TestSupport.hpp"

namespace {

namespace fs = std::filesystem;

// Points the user's cache folder at a private temporary folder for a test.
class ScopedCacheHome {
public:
    ScopedCacheHome() {
        const char* old = std::getenv("XDG_CACHE_HOME");
        if (old) old_ = old;
        hadOld_ = old != nullptr;
        setenv("XDG_CACHE_HOME", dir_.path().c_str(), 1);
    }
    ~ScopedCacheHome() {
        if (hadOld_)
            setenv("XDG_CACHE_HOME", old_.c_str(), 1);
        else
            unsetenv("XDG_CACHE_HOME");
    }
    fs::path cacheFolder() const { return dir_ / "dravolent"; }

private:
    dvtest::TempDir dir_;
    std::string old_;
    bool hadOld_ = false;
};

void writeTool(const fs::path& folder, const std::string& name, const std::string& script) {
    dvtest::writeFile(folder / name, "#!/bin/sh\n" + script);
    fs::permissions(folder / name, fs::perms::owner_all);
}

void linkRealTool(const fs::path& folder, const std::string& name) {
    auto real = platform::findExecutable(name);
    ASSERT_TRUE(real) << name << " is not installed";
    fs::create_directories(folder);
    fs::create_symlink(*real, folder / name);
}

struct CheckOutput {
    int status = -1;
    std::string text;
};

CheckOutput selfCheckIn(const fs::path& folder) {
    std::ostringstream out;
    CheckOutput r;
    r.status = PdfTools::selfCheck(PdfTools::ToolLocations{{folder}, false}, out);
    r.text = out.str();
    return r;
}

// Width and height of a PNG given as Base64.
std::pair<unsigned, unsigned> pngSize(const std::string& base64) {
    std::string bytes = base64Decode(base64);
    if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return {0, 0};
    auto word = [&](std::size_t at) {
        unsigned v = 0;
        for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    return {word(16), word(20)};
}

TEST(PdfToolsSelfCheck, PassesWithThePopplerToolsOfThisMachine) {
    ScopedCacheHome cache;
    testing::internal::CaptureStdout();
    int status = PdfTools::selfCheck();
    std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 0) << printed;
    EXPECT_EQ(printed, "pdftotext: " + platform::findExecutable("pdftotext")->string() + "\n" +
                           "pdftoppm: " + platform::findExecutable("pdftoppm")->string() + "\n" +
                           "PASSED: read the page's text and drew it to a PNG\n");
    // The test folder and the page picture are gone again.
    EXPECT_TRUE(fs::is_empty(cache.cacheFolder()));
}

TEST(PdfToolsSelfCheck, EveryFailureHasItsLineAndStatusOne) {
    struct Case {
        const char* name;
        std::string textTool;  // "real", "" (absent) or a script
        std::string pageTool;
        const char* failure;
    } cases[] = {
        {"no tools", "", "", "pdftotext is not installed with the application"},
        {"no page tool", "real", "", "pdftoppm is not installed with the application"},
        {"text tool broken", "exit 3\n", "real", "pdftotext does not start"},
        {"text tool reads nothing", "exit 0\n", "real", "pdftotext did not read the test page"},
        {"page tool draws nothing", "real", "exit 0\n", "pdftoppm did not draw the test page"},
    };
    for (const auto& c : cases) {
        ScopedCacheHome cache;
        dvtest::TempDir dir;
        const fs::path tools = dir / "tools";
        fs::create_directories(tools);
        for (auto [name, how] : {std::pair<const char*, std::string>{"pdftotext", c.textTool}, {"pdftoppm", c.pageTool}}) {
            if (how == "real")
                linkRealTool(tools, name);
            else if (!how.empty())
                writeTool(tools, name, how);
        }
        CheckOutput r = selfCheckIn(tools);
        EXPECT_EQ(r.status, 1) << c.name;
        auto command = [&](const char* name, const std::string& how) {
            return how.empty() ? std::string(name) : (tools / name).string();
        };
        EXPECT_EQ(r.text, "pdftotext: " + command("pdftotext", c.textTool) + "\n" + "pdftoppm: " +
                              command("pdftoppm", c.pageTool) + "\n" + "FAILED: " + c.failure + "\n")
            << c.name;
    }
}

TEST(PdfToolsFind, PopplerFolderThenProgramFolderThenPath) {
    dvtest::TempDir dir;
    writeTool(dir / "poppler", "pdftotext", "exit 0\n");
    writeTool(dir.path(), "pdftotext", "exit 0\n");
    writeTool(dir.path(), "pdftoppm", "exit 0\n");
    fs::create_directories(dir / "poppler" / "pdftoppm");  // a folder is no tool
    dvtest::writeFile(dir / "poppler" / "pdfinfo", "not executable");

    PdfTools::ToolLocations where{{dir / "poppler", dir.path()}, false};
    EXPECT_EQ(PdfTools::findTool("pdftotext", where), dir / "poppler" / "pdftotext");
    EXPECT_EQ(PdfTools::findTool("pdftoppm", where), dir / "pdftoppm");
    EXPECT_TRUE(PdfTools::findTool("pdfinfo", where).empty());
    EXPECT_EQ(PdfTools::toolCommand("pdfinfo", where), "pdfinfo");

    where.searchPath = true;
    EXPECT_EQ(PdfTools::findTool("pdfinfo", where), *platform::findExecutable("pdfinfo"));

    auto defaults = PdfTools::defaultToolLocations();
    ASSERT_EQ(defaults.folders.size(), 2u);
    EXPECT_EQ(defaults.folders[0], PdfTools::programFolder() / "poppler");
    EXPECT_EQ(defaults.folders[1], PdfTools::programFolder());
    EXPECT_TRUE(defaults.searchPath);
}

TEST(PdfToolsRun, ArgumentsReachTheToolUnchanged) {
    dvtest::TempDir dir;
    writeTool(dir.path(), "pdftotext", "for a in \"$@\"; do printf '%s\\n' \"$a\"; done\n");
    PdfTools::ToolLocations where{{dir.path()}, false};
    const std::string path = "/tmp/a \"quoted\" \\ name/b\xe1\xba\xa3ng ch\xc3\xa2n.pdf";
    EXPECT_EQ(PdfTools::extractText(path, false, where), path + "\n-\n");
    EXPECT_EQ(PdfTools::extractText(path, true, where), "-layout\n" + path + "\n-\n");
    EXPECT_EQ(PdfTools::extractText("", false, where), "\n-\n");
}

TEST(PdfToolsRun, StatusStartFailureAndTimeLimit) {
    dvtest::TempDir dir;
    writeTool(dir.path(), "status", "echo out; echo err >&2; exit 7\n");
    writeTool(dir.path(), "hang", "exec sleep 30\n");
    std::string output;
    EXPECT_EQ(PdfTools::runTool((dir / "status").string(), {}, &output), 7);
    EXPECT_EQ(output, "out\n");
    EXPECT_EQ(PdfTools::runTool((dir / "missing").string(), {}), -1);
    EXPECT_EQ(PdfTools::runTool((dir / "hang").string(), {}, nullptr, std::chrono::milliseconds(100)), -1);

    EXPECT_TRUE(PdfTools::isTextToolRunnable());
    writeTool(dir.path(), "pdftotext", "exit 1\n");
    EXPECT_FALSE(PdfTools::isTextToolRunnable(PdfTools::ToolLocations{{dir.path()}, false}));
}

TEST(PdfToolsRender, PagesAreDrawnAtTheAskedResolution) {
    ScopedCacheHome cache;
    dvtest::TempDir dir;
    const fs::path pdf = dir / "page one.pdf";
    dvtest::writeFile(pdf, PdfTools::selfCheckPdf());
    // The page is 200 x 100 points.
    for (auto [dpi, width, height] : {std::tuple{72, 200u, 100u}, std::tuple{144, 400u, 200u}}) {
        std::string png = PdfTools::renderPage(pdf.string(), 1, dpi);
        EXPECT_EQ(png.rfind("iVBOR", 0), 0u) << dpi;
        EXPECT_EQ(pngSize(png), std::make_pair(width, height)) << dpi;
    }
    EXPECT_EQ(PdfTools::renderPage(pdf.string(), 2, 72), "");  // no such page
    EXPECT_TRUE(fs::is_empty(cache.cacheFolder()));
    EXPECT_NE(PdfTools::extractText(pdf.string(), false).find("Dravolent PDF check"), std::string::npos);
}

TEST(PdfToolsRender, ArgumentsAndNoRunForPagesBelowOne) {
    ScopedCacheHome cache;
    dvtest::TempDir dir;
    writeTool(dir.path(), "pdftoppm", "for a in \"$@\"; do printf '%s\\n' \"$a\"; done >> '" + (dir / "ran").string() +
                                          "'\n");
    PdfTools::ToolLocations where{{dir.path()}, false};
    EXPECT_EQ(PdfTools::renderPage("/x.pdf", 0, 150, where), "");
    EXPECT_EQ(PdfTools::renderPage("/x.pdf", -2, 150, where), "");
    EXPECT_FALSE(fs::exists(dir / "ran"));

    EXPECT_EQ(PdfTools::renderPage("/x.pdf", 3, 150, where), "");  // the fake draws nothing
    const std::string ran = dvtest::readFile(dir / "ran");
    std::smatch m;
    ASSERT_TRUE(std::regex_match(ran, m, std::regex("-png\n-singlefile\n-r\n150\n-f\n3\n-l\n3\n/x\\.pdf\n(.*)\n")))
        << ran;
    EXPECT_TRUE(std::regex_match(m[1].str(), std::regex(".*/dravolent/dravolent-page-[0-9]+-[0-9]+")));
    EXPECT_EQ(fs::path(m[1].str()).parent_path(), cache.cacheFolder());
}

TEST(PdfToolsRender, PageFilePrefixesNeverRepeat) {
    ScopedCacheHome cache;
    std::string a = PdfTools::pageFilePrefix();
    std::string b = PdfTools::pageFilePrefix();
    EXPECT_NE(a, b);
    EXPECT_EQ(fs::path(a).parent_path(), cache.cacheFolder());
}

TEST(PdfToolsFiles, Base64OfAFile) {
    dvtest::TempDir dir;
    dvtest::writeFile(dir / "m", "Man");
    dvtest::writeFile(dir / "two", std::string("\x00\xff", 2));
    EXPECT_EQ(PdfTools::readFileBase64((dir / "m").string()), "TWFu");
    EXPECT_EQ(PdfTools::readFileBase64((dir / "two").string()), "AP8=");
    EXPECT_EQ(PdfTools::readFileBase64((dir / "missing").string()), "");
}

TEST(PdfToolsFiles, TestPdfHasAConsistentCrossReference) {
    const std::string pdf = PdfTools::selfCheckPdf();
    EXPECT_EQ(pdf.rfind("%PDF-1.4\n", 0), 0u);
    EXPECT_NE(pdf.find("<< /Length 49 >>\nstream\nBT /F1 12 Tf 10 50 Td (Dravolent PDF check) Tj ET\nendstream"),
              std::string::npos);
    const std::size_t xref = pdf.find("xref\n0 6\n0000000000 65535 f \n");
    ASSERT_NE(xref, std::string::npos);
    for (int i = 1; i <= 5; ++i) {
        const std::string entry = pdf.substr(xref + 9 + 20 * static_cast<std::size_t>(i), 20);
        ASSERT_EQ(entry.substr(10), " 00000 n \n") << i;
        const std::size_t offset = std::stoul(entry.substr(0, 10));
        EXPECT_EQ(pdf.compare(offset, 8, std::to_string(i) + " 0 obj\n"), 0) << i;
    }
    const std::string tail = "trailer\n<< /Size 6 /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    EXPECT_EQ(pdf.substr(pdf.size() - tail.size()), tail);
}

} // namespace
