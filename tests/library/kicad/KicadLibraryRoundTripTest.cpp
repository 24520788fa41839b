// Round trips over KiCad's own libraries: every installed footprint and
// symbol read, written by our writer, and read back gives the same record
// (up to what the file format settles, see KicadItemCompare.hpp, and the
// rounding of numbers to four decimals).
#include "library/kicad/KicadFootprintReader.hpp"
#include "library/kicad/KicadItemCompare.hpp"
#include "library/kicad/KicadLibraryWriter.hpp"
#include "library/kicad/KicadSymbolReader.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using namespace KicadData;
namespace fs = std::filesystem;

namespace {

// A length in mils goes through four decimals of millimetres (0.002 mil)
// and single-precision arithmetic on both sides.
constexpr float kMilTolerance = 0.005f;
constexpr float kMmTolerance = 0.0001f;
constexpr float kAngleTolerance = 0.0002f;

std::vector<fs::path> entries(const fs::path& folder, const char* extension, bool folders) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().extension() == extension && (folders ? e.is_directory() : e.is_regular_file()))
            out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

TEST(KicadCorpus, EveryInstalledFootprintRoundTrips) {
    if (!kicadtest::corpusTestsRequested()) GTEST_SKIP() << kicadtest::kCorpusSkipReason;
    const auto& installed = kicadtest::installedFootprints();
    if (installed.empty())
        GTEST_SKIP() << "KiCad's footprint libraries are not installed (" << kicadtest::kFootprintRoot << ")";
    size_t differing = 0;
    std::vector<std::string> problems;
    for (const kicadtest::InstalledFootprint& item : installed) {
        if (!item.read) {
            ADD_FAILURE() << "could not read " << item.file;
            continue;
        }
        std::vector<FootprintData> back;
        parseFootprints(formatFootprint(item.footprint), back, 0.0f);
        std::vector<std::string> found;
        if (back.size() != 1) found.push_back("read back " + std::to_string(back.size()) + " footprints");
        else
            found = kicadtest::footprintDifferences(kicadtest::expectedAfterWriting(item.footprint), back[0],
                                                    kMilTolerance, kAngleTolerance);
        if (found.empty()) continue;
        ++differing;
        if (problems.size() < 40)
            for (size_t i = 0; i < found.size() && i < 5; ++i) problems.push_back(item.file + ": " + found[i]);
    }
    EXPECT_EQ(differing, 0u) << "of " << installed.size() << " footprints";
    for (const std::string& p : problems) ADD_FAILURE() << p;
}

// Texts holding KiCad's backslash escapes (quotes, backslashes, line breaks
// in descriptions and names) are compared like any other: the reader undoes
// the escapes the writer makes.
TEST(KicadCorpus, EveryInstalledSymbolRoundTrips) {
    if (!kicadtest::corpusTestsRequested()) GTEST_SKIP() << kicadtest::kCorpusSkipReason;
    const fs::path root = kicadtest::kSymbolRoot;
    if (!fs::is_directory(root)) GTEST_SKIP() << "KiCad's symbol libraries are not installed (" << root << ")";
    size_t libraries = 0, symbols = 0, differing = 0;
    std::vector<std::string> problems;
    for (const fs::path& file : entries(root, ".kicad_sym", false)) {
        ++libraries;
        std::vector<SymbolData> read;
        if (!loadSymbolLibraryFile(file.string(), read)) {
            ADD_FAILURE() << "could not read " << file;
            continue;
        }
        std::vector<SymbolData> back;
        readSymbolLibraryText(formatSymbolLibrary(read), back);
        if (back.size() != read.size()) {
            ADD_FAILURE() << file << ": " << read.size() << " symbols written, " << back.size() << " read back";
            continue;
        }
        for (size_t i = 0; i < read.size(); ++i) {
            ++symbols;
            const std::vector<std::string> found = kicadtest::symbolDifferences(
                kicadtest::expectedSymbolAfterWriting(read[i]), back[i], kMmTolerance, kAngleTolerance);
            if (found.empty()) continue;
            ++differing;
            if (problems.size() < 40)
                for (size_t k = 0; k < found.size() && k < 5; ++k)
                    problems.push_back(file.filename().string() + " " + read[i].name + ": " + found[k]);
        }
    }
    EXPECT_GT(libraries, 0u);
    EXPECT_GT(symbols, 0u);
    EXPECT_EQ(differing, 0u) << "of " << symbols << " symbols compared";
    for (const std::string& p : problems) ADD_FAILURE() << p;
}

} // namespace
