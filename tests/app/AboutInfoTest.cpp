// What the About window says the program is built with, held against what
// the build really links (cmake/Dependencies.cmake) and installs
// (tools/packages.txt).
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "app/AboutInfo.hpp"
#include "support/TestSupport.hpp"

namespace {

std::string sourceFile(const char* relative) {
    return dvtest::readFile(std::string(DV_SOURCE_DIR) + "/" + relative);
}

// The packages the build looks up: find_package(<name>) and the modules of
// pkg_check_modules(<var> ... <module>); comment lines are skipped.
std::set<std::string> linkedPackages() {
    std::set<std::string> out;
    const std::string text = sourceFile("cmake/Dependencies.cmake");
    static const std::regex findPackage(R"(^\s*find_package\((\w+))");
    static const std::regex pkgModule(R"(^\s*pkg_check_modules\(\w+[^)]*\s(\S+)\))");
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        std::smatch m;
        if (std::regex_search(line, m, findPackage) || std::regex_search(line, m, pkgModule)) out.insert(m[1]);
        start = end + 1;
    }
    return out;
}

bool packageListed(const std::string& package) {
    const std::string text = "\n" + sourceFile("tools/packages.txt") + "\n";
    return text.find("\n" + package + "\n") != std::string::npos;
}

} // namespace

TEST(AboutInfo, NamesTheLibrariesAndProgramsTheBuildReallyUses) {
    const std::set<std::string> linked = linkedPackages();
    ASSERT_GT(linked.size(), 5u) << "cmake/Dependencies.cmake was not read";
    const std::string said = about::builtWithText();

    // What is linked or started appears under its own name. The first column
    // keeps the table honest: each one must really be in the build.
    struct Used {
        const char* package;  // as cmake/Dependencies.cmake or tools/packages.txt names it
        bool linkedLibrary;   // looked up by the build (else an installed program or file)
        const char* shown;    // what the About window must say
    };
    const Used used[] = {
        {"imgui", true, "Dear ImGui 1.86"},   {"glfw3", true, "GLFW"},           {"glew", true, "GLEW"},
        {"pugixml", true, "pugixml"},         {"nlohmann_json", true, "nlohmann/json"},
        {"CURL", true, "libcurl"},            {"libzip", true, "libzip"},        {"libsodium", true, "libsodium"},
        {"polyclipping", true, "Clipper 1"},  {"libstb-dev", false, "stb_image"},
        {"libngspice0", false, "ngspice"},    {"poppler-utils", false, "poppler-utils"},
        {"zenity", false, "zenity"},          {"xdg-utils", false, "xdg-open"}, {"fonts-roboto", false, "Roboto"},
    };
    for (const Used& u : used) {
        if (u.linkedLibrary)
            EXPECT_EQ(linked.count(u.package), 1u) << u.package << " is not looked up by the build";
        else
            EXPECT_TRUE(packageListed(u.package)) << u.package << " is not in tools/packages.txt";
        EXPECT_NE(said.find(u.shown), std::string::npos) << said;
    }

    // Nothing is claimed that the build does not link: not Clipper2 (the
    // polygon adapter offers its operations over Clipper 1), and not the
    // 3-D libraries, which no part of this build uses yet.
    struct NotUsed {
        const char* shown;
        const char* package;
    };
    const NotUsed claims[] = {{"Clipper2", "Clipper2"}, {"OpenCASCADE", "OpenCASCADE"}, {"Assimp", "assimp"}};
    for (const NotUsed& c : claims) {
        ASSERT_EQ(linked.count(c.package), 0u) << c.package << " is linked now: name it in the About window";
        EXPECT_EQ(said.find(c.shown), std::string::npos) << said;
    }

    // Every entry says what it does here, and the sentence lists each once.
    for (const about::Component& c : about::builtWith()) {
        EXPECT_GT(std::string(c.use).size(), 3u) << c.name;
        EXPECT_EQ(said.find(c.name), said.rfind(c.name)) << c.name;
    }
    EXPECT_EQ(said.rfind("Built with ", 0), 0u);
    EXPECT_EQ(said.back(), '.');
}
