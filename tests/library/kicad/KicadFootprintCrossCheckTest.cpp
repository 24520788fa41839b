// KiCad 9 as the independent reader of footprints: its pcbnew module
// (through tools/kicad_pads.py) reads the installed footprint library and
// footprints this program wrote, and every pad must agree with what our
// reader makes of the same footprint.
#include "library/kicad/KicadFootprintReader.hpp"
#include "library/kicad/KicadItemCompare.hpp"
#include "library/kicad/KicadLibraryWriter.hpp"

#include "platform/Process.hpp"
#include "support/TestSupport.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace KicadData;
namespace fs = std::filesystem;

namespace {

const char* const kKicadPython = "/usr/bin/python3";

// The pad records of the installed library hold this many pads in all.
constexpr size_t kInstalledPadCount = 385640;

struct KicadPad {
    std::string number;
    double x = 0, y = 0, angle = 0, w = 0, h = 0;
    std::string shape;
    double drillX = 0, drillY = 0, offsetX = 0, offsetY = 0;
    std::set<std::string> layers;
};

struct KicadFootprint {
    bool loaded = false;
    bool referenceShown = false;
    bool valueShown = false;
    std::vector<KicadPad> pads;
};

// What the cross-checks compare of one of our footprints.
struct OurFootprint {
    std::vector<PadData> pads;
    bool referenceShown = true;
    bool valueShown = true;
};

std::vector<std::string> split(const std::string& line, char by) {
    std::vector<std::string> out;
    size_t from = 0;
    while (true) {
        const size_t at = line.find(by, from);
        out.push_back(line.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) return out;
        from = at + 1;
    }
}

std::string unescapeField(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\' || i + 1 == s.size()) {
            out += s[i];
            continue;
        }
        const char c = s[++i];
        out += c == 't' ? '\t' : c == 'n' ? '\n' : c;
    }
    return out;
}

struct KicadRun {
    bool ok = false;
    std::string problem;
    std::map<std::string, KicadFootprint> footprints; // by file path
};

// Runs the pad lister under KiCad's Python over the given folders or files.
KicadRun kicadPads(const std::vector<std::string>& paths) {
    KicadRun run;
    const fs::path script = fs::path(DV_SOURCE_DIR) / "tools" / "kicad_pads.py";
    std::vector<std::string> argv = {kKicadPython, script.string()};
    argv.insert(argv.end(), paths.begin(), paths.end());
    platform::ProcessOptions options;
    options.outputLimit = size_t(1) << 30;
    options.timeout = std::chrono::minutes(20);
    const platform::ProcessResult result = platform::runProcess(argv, options);
    if (!result.started || result.signaled || result.timedOut || result.outputTruncated ||
        (result.exitCode != 0 && result.exitCode != 1)) {
        run.problem = "kicad_pads.py did not run to its end (exit " + std::to_string(result.exitCode) +
                      "): " + result.errorMessage + result.stderrText.substr(0, 2000);
        return run;
    }
    KicadFootprint* current = nullptr;
    const std::string& text = result.stdoutText;
    for (size_t from = 0; from < text.size();) {
        size_t end = text.find('\n', from);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(from, end - from);
        from = end + 1;
        if (line.empty()) continue;
        const std::vector<std::string> f = split(line, '\t');
        if (f[0] == "FP" && f.size() == 5) {
            current = &run.footprints[f[1]];
            current->loaded = true;
            current->referenceShown = f[3] == "1";
            current->valueShown = f[4] == "1";
        } else if (f[0] == "ERR" && f.size() == 2) {
            run.footprints[f[1]].loaded = false;
            current = nullptr;
        } else if (f[0] == "PAD" && f.size() == 13 && current) {
            KicadPad p;
            p.number = unescapeField(f[1]);
            p.x = std::stod(f[2]);
            p.y = std::stod(f[3]);
            p.angle = std::stod(f[4]);
            p.w = std::stod(f[5]);
            p.h = std::stod(f[6]);
            p.shape = f[7];
            p.drillX = std::stod(f[8]);
            p.drillY = std::stod(f[9]);
            p.offsetX = std::stod(f[10]);
            p.offsetY = std::stod(f[11]);
            for (const std::string& name : split(f[12], ','))
                if (!name.empty()) p.layers.insert(name);
            current->pads.push_back(std::move(p));
        } else {
            run.problem = "unexpected line from kicad_pads.py: " + line.substr(0, 200);
            return run;
        }
    }
    run.ok = true;
    return run;
}

bool kicadAvailable(std::string& why) {
    if (!fs::is_directory(kicadtest::kFootprintRoot)) {
        why = std::string("KiCad's footprint libraries are not installed (") + kicadtest::kFootprintRoot + ")";
        return false;
    }
    const platform::ProcessResult probe = platform::runProcess({kKicadPython, "-c", "import pcbnew"});
    if (!probe.succeeded()) {
        why = "KiCad's pcbnew Python module is not available to " + std::string(kKicadPython);
        return false;
    }
    return true;
}

// Our shape code for KiCad's shape name; KiCad makes a chamfered rectangle
// of a file's "roundrect" with chamfers.
int shapeCode(const std::string& kicadShape) {
    static const std::map<std::string, int> kCodes = {{"circle", 0},    {"rect", 1},           {"oval", 2},
                                                      {"trapezoid", 3}, {"roundrect", 4},      {"chamfered_rect", 4},
                                                      {"custom", 5}};
    const auto it = kCodes.find(kicadShape);
    return it == kCodes.end() ? -1 : it->second;
}

// KiCad's names of our board layer ids 0 to 47 ("" for the unused 32).
const std::vector<std::string>& layerNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n(48);
        n[0] = "F.Cu";
        for (int id = 1; id <= 30; ++id) n[size_t(id)] = "In" + std::to_string(id) + ".Cu";
        n[31] = "B.Cu";
        const char* const rest[] = {"F.Paste", "B.Paste", "F.SilkS",  "B.SilkS",   "F.Mask",    "B.Mask",
                                    "F.Fab",   "B.Fab",   "F.CrtYd",  "B.CrtYd",   "Dwgs.User", "Edge.Cuts",
                                    "Eco1.User", "Eco2.User", "Cmts.User"};
        for (int id = 33; id <= 47; ++id) n[size_t(id)] = rest[id - 33];
        return n;
    }();
    return names;
}

std::string layerName(int32_t id) {
    if (id >= 0 && id < 48 && !layerNames()[size_t(id)].empty()) return layerNames()[size_t(id)];
    return "<id " + std::to_string(id) + ">";
}

// KiCad's layer set in the terms of our board layers: layers the board
// model has no place for (adhesive, margin, the numbered user layers) are
// read as Dwgs.User.
std::set<std::string> asOurLayers(const std::set<std::string>& kicad) {
    static const std::set<std::string> known(layerNames().begin(), layerNames().end());
    std::set<std::string> ours;
    for (const std::string& name : kicad) ours.insert(known.count(name) ? name : std::string("Dwgs.User"));
    return ours;
}

double angleGap(double a, double b) {
    double d = std::fmod(a - b, 360.0);
    if (d < 0) d += 360.0;
    return std::min(d, 360.0 - d);
}

constexpr double kMilTolerance = 0.01;
constexpr double kDegreeTolerance = 0.001;

// Differences between our pads and KiCad's for one footprint.
std::vector<std::string> padDifferences(const std::vector<PadData>& ours, const std::vector<KicadPad>& kicad) {
    std::vector<std::string> out;
    if (ours.size() != kicad.size()) {
        out.push_back("pad count " + std::to_string(ours.size()) + " vs KiCad " + std::to_string(kicad.size()));
        return out;
    }
    for (size_t i = 0; i < ours.size(); ++i) {
        const PadData& a = ours[i];
        const KicadPad& k = kicad[i];
        auto label = [&] { return "pad " + std::to_string(i) + " (\"" + a.number + "\"): "; };
        auto length = [&](const char* what, double mine, double theirs) {
            if (std::fabs(mine - theirs) > kMilTolerance)
                out.push_back(label() + what + " " + std::to_string(mine) + " vs KiCad " + std::to_string(theirs));
        };
        if (a.number != k.number) out.push_back(label() + "number vs KiCad \"" + k.number + "\"");
        length("x", a.x, k.x);
        length("y", a.y, k.y);
        length("width", a.w, k.w);
        length("height", a.h, k.h);
        // Our rotation turns the other way from KiCad's orientation.
        if (angleGap(a.rot, -k.angle) > kDegreeTolerance)
            out.push_back(label() + "rotation " + std::to_string(a.rot) + " vs KiCad orientation " +
                          std::to_string(k.angle));
        // KiCad makes a rounded rectangle of corner ratio 0 without chamfers
        // a plain rectangle.
        const bool squareCorners = a.shape == PadData::RoundRect && a.rratio == 0 && k.shape == "rect";
        if (a.shape != shapeCode(k.shape) && !squareCorners)
            out.push_back(label() + "shape " + std::to_string(a.shape) + " vs KiCad " + k.shape);
        length("drill x", a.drillSizeX, k.drillX);
        length("drill y", a.drillSizeY, k.drillY);
        length("offset x", a.drillOffsetX, k.offsetX);
        length("offset y", a.drillOffsetY, k.offsetY);
        std::set<std::string> mine;
        for (int32_t id : a.layers) mine.insert(layerName(id));
        const std::set<std::string> theirs = asOurLayers(k.layers);
        if (mine != theirs) {
            std::string m, t;
            for (const auto& n : mine) m += n + " ";
            for (const auto& n : theirs) t += n + " ";
            out.push_back(label() + "layers {" + m + "} vs KiCad {" + t + "}");
        }
    }
    return out;
}

OurFootprint ourFootprint(const FootprintData& fp) {
    OurFootprint out;
    out.pads = fp.pads;
    out.referenceShown = !fp.referenceText || !fp.referenceText->hide;
    out.valueShown = !fp.valueText || !fp.valueText->hide;
    return out;
}

// Our pads against KiCad's for every footprint file KiCad listed; failures
// are collected into `problems` (the first few in full).
void compareAll(const std::map<std::string, OurFootprint>& ours, const KicadRun& kicad, size_t& kicadPads,
                std::vector<std::string>& problems, size_t& differing) {
    kicadPads = 0;
    differing = 0;
    for (const auto& [file, fp] : kicad.footprints) {
        kicadPads += fp.pads.size();
        std::vector<std::string> found;
        const auto mine = ours.find(file);
        if (!fp.loaded) found.push_back("KiCad could not load it");
        else if (mine == ours.end()) found.push_back("our reader gave no footprint");
        else {
            found = padDifferences(mine->second.pads, fp.pads);
            if (mine->second.referenceShown != fp.referenceShown)
                found.push_back(std::string("reference text ") + (fp.referenceShown ? "shown" : "hidden") +
                                " by KiCad, not by us");
            if (mine->second.valueShown != fp.valueShown)
                found.push_back(std::string("value text ") + (fp.valueShown ? "shown" : "hidden") +
                                " by KiCad, not by us");
        }
        if (found.empty()) continue;
        ++differing;
        if (problems.size() < 40)
            for (size_t i = 0; i < found.size() && i < 5; ++i) problems.push_back(file + ": " + found[i]);
    }
    for (const auto& [file, footprint] : ours)
        if (!kicad.footprints.count(file)) {
            ++differing;
            if (problems.size() < 40) problems.push_back(file + ": KiCad did not list it");
        }
}

TEST(KicadCorpus, InstalledLibraryPadsAsKicadReadsThem) {
    if (!kicadtest::corpusTestsRequested()) GTEST_SKIP() << kicadtest::kCorpusSkipReason;
    std::string why;
    if (!kicadAvailable(why)) GTEST_SKIP() << why;

    std::map<std::string, OurFootprint> ours;
    std::set<std::string> folders;
    size_t ourPads = 0;
    for (const kicadtest::InstalledFootprint& item : kicadtest::installedFootprints()) {
        folders.insert(fs::path(item.file).parent_path().string());
        if (!item.read) {
            ADD_FAILURE() << "our reader could not read " << item.file;
            continue;
        }
        ourPads += item.footprint.pads.size();
        ours[item.file] = ourFootprint(item.footprint);
    }

    const KicadRun kicad = kicadPads(std::vector<std::string>(folders.begin(), folders.end()));
    ASSERT_TRUE(kicad.ok) << kicad.problem;
    size_t kicadPadsTotal = 0, differing = 0;
    std::vector<std::string> problems;
    compareAll(ours, kicad, kicadPadsTotal, problems, differing);
    EXPECT_EQ(kicadPadsTotal, kInstalledPadCount);
    EXPECT_EQ(ourPads, kicadPadsTotal);
    EXPECT_EQ(kicad.footprints.size(), ours.size());
    EXPECT_EQ(differing, 0u) << "footprints whose pads differ from KiCad's reading, first ones:";
    for (const std::string& p : problems) ADD_FAILURE() << p;
}

TEST(KicadCorpus, WrittenFootprintsReadByKicadWithTheSamePads) {
    if (!kicadtest::corpusTestsRequested()) GTEST_SKIP() << kicadtest::kCorpusSkipReason;
    std::string why;
    if (!kicadAvailable(why)) GTEST_SKIP() << why;

    // Every installed footprint, written by our writer into a library folder
    // of the same name, then read by KiCad and compared with what our reader
    // made of the original.
    dvtest::TempDir temp;
    std::set<std::string> folders;
    std::map<std::string, OurFootprint> ours;
    for (const kicadtest::InstalledFootprint& item : kicadtest::installedFootprints()) {
        if (!item.read) {
            ADD_FAILURE() << "our reader could not read " << item.file;
            continue;
        }
        const fs::path folder = temp / (item.library + ".pretty");
        const fs::path out = folder / fs::path(item.file).filename();
        dvtest::writeFile(out, formatFootprint(item.footprint));
        folders.insert(folder.string());
        // What the writer keeps: the value text is always written shown.
        OurFootprint expected = ourFootprint(item.footprint);
        expected.valueShown = true;
        ours[out.string()] = std::move(expected);
    }
    ASSERT_FALSE(ours.empty());

    const KicadRun kicad = kicadPads(std::vector<std::string>(folders.begin(), folders.end()));
    ASSERT_TRUE(kicad.ok) << kicad.problem;
    size_t kicadPadsTotal = 0, differing = 0;
    std::vector<std::string> problems;
    compareAll(ours, kicad, kicadPadsTotal, problems, differing);
    EXPECT_EQ(kicad.footprints.size(), ours.size());
    EXPECT_EQ(differing, 0u) << "written footprints whose pads KiCad reads differently, first ones:";
    for (const std::string& p : problems) ADD_FAILURE() << p;
}

// KiCad 6.0.11's demos (the setup unpacks them into the cache folder) hold
// footprints in the older format: every one reads, with the pads KiCad 9
// reads from the same files.
TEST(KicadDemos, OlderFormatFootprintsAsKicadReadsThem) {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    const char* home = std::getenv("HOME");
    const fs::path base = cache && *cache ? fs::path(cache) : fs::path(home ? home : "") / ".cache";
    const fs::path demos = base / "dravolent" / "kicad6-demos" / "usr" / "share" / "kicad" / "demos";
    std::error_code ec;
    if (!fs::is_directory(demos, ec)) GTEST_SKIP() << "KiCad 6.0.11's demos are not unpacked (tools/setup.sh --test)";
    std::string why;
    if (!kicadAvailable(why)) GTEST_SKIP() << why;

    std::map<std::string, OurFootprint> ours;
    std::set<std::string> folders;
    for (auto it = fs::recursive_directory_iterator(demos, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (it->path().extension() != ".kicad_mod" || it->path().parent_path().extension() != ".pretty") continue;
        std::vector<FootprintData> read;
        ASSERT_TRUE(loadFootprintFile(it->path().string(), read)) << it->path();
        ASSERT_EQ(read.size(), 1u) << it->path();
        OurFootprint mine = ourFootprint(read[0]);
        // KiCad 9 takes the number off a pad without copper (a paste or mask
        // aperture) when it reads an older file; we keep the file's text.
        for (PadData& pad : mine.pads)
            if (std::none_of(pad.layers.begin(), pad.layers.end(), [](int32_t l) { return l >= 0 && l <= 31; }))
                pad.number.clear();
        ours[it->path().string()] = std::move(mine);
        folders.insert(it->path().parent_path().string());
    }
    ASSERT_GE(ours.size(), 30u);
    const KicadRun kicad = kicadPads(std::vector<std::string>(folders.begin(), folders.end()));
    ASSERT_TRUE(kicad.ok) << kicad.problem;
    size_t kicadPadsTotal = 0, differing = 0;
    std::vector<std::string> problems;
    compareAll(ours, kicad, kicadPadsTotal, problems, differing);
    EXPECT_EQ(kicad.footprints.size(), ours.size());
    EXPECT_GT(kicadPadsTotal, 0u);
    EXPECT_EQ(differing, 0u) << "older-format footprints whose pads differ from KiCad's reading, first ones:";
    for (const std::string& p : problems) ADD_FAILURE() << p;
}

} // namespace
