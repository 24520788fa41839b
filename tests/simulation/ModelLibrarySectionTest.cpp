#include "simulation/netlist/ModelLibrarySection.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "support/TestSupport.hpp"

namespace {

std::string section(const std::string& root) {
    std::ostringstream out;
    inlineModelLibrary(out, root);
    return out.str();
}

TEST(ModelLibrarySection, IncludesAndLibsBecomeAbsolute) {
    dvtest::TempDir dir;
    const std::string root = dir.path().string();  // no trailing slash: one is added
    dvtest::writeFile(dir / "index.lib",
                      ".include diodes.lib\n"
                      ".lib opamps.lib\n"
                      ".lib bjt.lib NPN_SECTION\n"
                      ".endl\n"
                      "* generic models\n");
    EXPECT_EQ(section(root), "* === SPICE Model Library (Inlined with Absolute Paths) ===\n"
                             ".include \"" + root + "/diodes.lib\"\n"
                             ".include \"" + root + "/opamps.lib\"\n"
                             ".lib " + root + "/bjt.lib NPN_SECTION\n"
                             "* generic models\n"
                             "\n");
}

TEST(ModelLibrarySection, LineRules) {
    dvtest::TempDir dir;
    const std::string root = dir.path().string() + "/";
    struct Case {
        const char* line;
        std::string expected;
    } cases[] = {
        {".INCLUDE rel.lib", ".INCLUDE rel.lib"},                                 // capitals: unchanged
        {"  .include \"sub dir/a.lib\"  ", ".include \"" + root + "sub dir/a.lib\""}, // quotes dropped, root added
        {".include /abs/x.lib", ".include \"/abs/x.lib\""},
        {".include win\\dir\\x.lib", ".include \"" + root + "win/dir/x.lib\""},
        {".lib /abs/y.lib SECT", ".lib /abs/y.lib SECT"},
        {".lib C:/x.lib", ".include \"" + root + "C:/x.lib\""},
        {".include", ".include"},
        {"  R1 a b 1k", "  R1 a b 1k"},
    };
    for (const auto& c : cases) {
        dvtest::writeFile(dir / "index.lib", std::string(c.line) + "\n");
        EXPECT_EQ(section(root),
                  "* === SPICE Model Library (Inlined with Absolute Paths) ===\n" + c.expected + "\n\n")
            << c.line;
    }
}

TEST(ModelLibrarySection, MissingRootOrIndex) {
    EXPECT_EQ(section(""), "");
    dvtest::TempDir dir;
    EXPECT_EQ(section(dir.path().string()), "* === SPICE Model Library (Inlined with Absolute Paths) ===\n"
                                            ".include \"" + dir.path().string() + "/index.lib\"\n\n");
}

TEST(ModelLibrarySection, QuotePathTurnsBackslashes) {
    EXPECT_EQ(quoteSpicePath("C:\\models\\a b.lib"), "\"C:/models/a b.lib\"");
}

} // namespace
