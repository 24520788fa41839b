#pragma once
// A sandbox for library-store tests: a temporary folder with its own home,
// library-cache folder and data folder, and small writers of KiCad library
// files. Each store a test builds keeps its cache files in the sandbox.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/Notifications.hpp"
#include "library/ComponentStore.hpp"
#include "library/KicadLibraryStore.hpp"
#include "support/TestSupport.hpp"

namespace storetest {

namespace fs = std::filesystem;

// One symbol of a generated .kicad_sym library.
struct Sym {
    std::string name;
    std::string extends;             // parent name; empty for an ordinary symbol
    std::vector<std::string> pins;   // pin numbers
    std::string footprint;           // the Footprint property; empty: none
};

inline std::string symbolLibraryText(const std::vector<Sym>& symbols) {
    std::string text = "(kicad_symbol_lib (version 20241209) (generator \"test\")\n";
    for (const Sym& s : symbols) {
        text += "  (symbol \"" + s.name + "\"";
        if (!s.extends.empty()) text += " (extends \"" + s.extends + "\")";
        text += " (property \"Reference\" \"U\")";
        if (!s.footprint.empty()) text += " (property \"Footprint\" \"" + s.footprint + "\")";
        if (!s.pins.empty()) {
            text += "\n    (symbol \"" + s.name + "_1_1\"";
            for (const std::string& number : s.pins)
                text += " (pin passive line (at 0 0 0) (length 2.54) (name \"P" + number + "\") (number \"" + number +
                        "\"))";
            text += ")";
        }
        text += ")\n";
    }
    return text + ")\n";
}

inline void writeSymbols(const fs::path& file, const std::vector<Sym>& symbols) {
    dvtest::writeFile(file, symbolLibraryText(symbols));
}

// One footprint group with a pad and, when given, a 3-D model.
inline std::string footprintText(const std::string& name, const std::string& model = "") {
    std::string text = "(footprint \"" + name + "\" (layer \"F.Cu\")\n"
                       "  (pad \"1\" smd rect (at 0 0) (size 1.27 1.27) (layers \"F.Cu\"))\n";
    if (!model.empty()) text += "  (model \"" + model + "\")\n";
    return text + ")\n";
}

inline void writeFootprint(const fs::path& file, const std::string& name, const std::string& model = "") {
    dvtest::writeFile(file, footprintText(name, model));
}

inline void writeProject(const fs::path& folder) {
    dvtest::writeFile(folder / (folder.filename().string() + ".prjxml"),
                      "<DravolentProject><Settings/></DravolentProject>");
}

inline std::string text(const fs::path& p) {
    const std::u8string t = p.u8string();
    return std::string(t.begin(), t.end());
}

// The sandbox. HOME and the library-cache folder point into it; the
// installed KiCad libraries are off unless a test turns them on.
class StoreTest : public ::testing::Test {
protected:
    dvtest::TempDir tmp;
    fs::path home = fs::canonical(tmp.path()) / "home";
    fs::path data = fs::canonical(tmp.path()) / "data";
    fs::path root = fs::canonical(tmp.path()) / "work";
    dvtest::EnvVar homeVar{"HOME", home.c_str()};
    dvtest::EnvVar cacheVar{"DRAVOLENT_LIBRARY_CACHE", (fs::canonical(tmp.path()) / "cache").c_str()};
    dvtest::EnvVar kicadVar{"DRAVOLENT_USE_INSTALLED_KICAD", nullptr};

    void SetUp() override {
        fs::create_directories(home);
        fs::create_directories(data);
        fs::create_directories(root);
        Notifications::instance().clear();
        ComponentStore::instance().clearQueuedModels();
    }

    // A store reading no cache file and starting no thread, with its files
    // in the sandbox's data folder.
    KicadLibraryStore::Setup quiet() const { return {data, false, false, false}; }
    // A store that starts the way the program's own store does, in the sandbox.
    KicadLibraryStore::Setup full() const { return {data, true, true, false}; }

    // Messages posted since the test began, of at least the given level.
    static std::vector<std::string> messages(int minLevel = 0) {
        std::vector<std::string> out;
        for (const auto& e : Notifications::instance().entries())
            if (e.level >= minLevel) out.push_back(e.message);
        return out;
    }
    static int countStartingWith(const std::string& prefix, int minLevel = 0) {
        int n = 0;
        for (const std::string& m : messages(minLevel))
            if (m.rfind(prefix, 0) == 0) ++n;
        return n;
    }

    std::vector<std::string> lines(const std::string& file) const {
        std::vector<std::string> out;
        std::string all = dvtest::readFile(data / file);
        std::size_t start = 0;
        for (std::size_t nl; (nl = all.find('\n', start)) != std::string::npos; start = nl + 1)
            out.push_back(all.substr(start, nl - start));
        if (start < all.size()) out.push_back(all.substr(start));
        return out;
    }
};

} // namespace storetest
