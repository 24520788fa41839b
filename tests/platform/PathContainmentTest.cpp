#include "platform/PathContainment.hpp"

#include <gtest/gtest.h>

namespace {

struct InsideCase {
    const char* child;
    const char* parent;
    bool inside;        // strictly below
    bool sameOrInside;
};

class Containment : public ::testing::TestWithParam<InsideCase> {};

TEST_P(Containment, ByComponentsNotText) {
    const InsideCase& c = GetParam();
    EXPECT_EQ(platform::isInside(c.child, c.parent), c.inside) << c.child << " in " << c.parent;
    EXPECT_EQ(platform::isSameOrInside(c.child, c.parent), c.sameOrInside) << c.child << " in " << c.parent;
}

INSTANTIATE_TEST_SUITE_P(
    PathContainment, Containment,
    ::testing::Values(InsideCase{"/libs/lib_x/a.kicad_sym", "/libs/lib_x", true, true},
                      InsideCase{"/libs/lib_x2/a", "/libs/lib_x", false, false},
                      InsideCase{"/libs/lib_x2", "/libs/lib_x", false, false},
                      InsideCase{"/libs/lib_x", "/libs/lib_x", false, true},
                      InsideCase{"/libs/lib_x/", "/libs/lib_x", false, true},
                      InsideCase{"/libs/lib_x/sub/", "/libs/lib_x/", true, true},
                      InsideCase{"/libs/lib_x/../secret", "/libs/lib_x", false, false},
                      InsideCase{"/libs/lib_x/a/../../lib_x/b", "/libs/lib_x", true, true},
                      InsideCase{"/libs/lib_x/./a/.", "/libs/./lib_x", true, true},
                      InsideCase{"/libs/lib_x/..name", "/libs/lib_x", true, true},
                      InsideCase{"/libs/lib_x/..", "/libs/lib_x", false, false},
                      InsideCase{"/libs", "/libs/lib_x", false, false},
                      InsideCase{"/etc/passwd", "/", true, true},
                      InsideCase{"a/b", "a", true, true},
                      InsideCase{"a/b", "./a", true, true},
                      InsideCase{"../a", ".", false, false},
                      InsideCase{"b", ".", true, true},
                      InsideCase{"../../x", "..", false, false},
                      InsideCase{"../a/b", "../a", true, true},
                      InsideCase{"/a/b", "a", false, false},
                      InsideCase{"a/b", "/a", false, false},
                      InsideCase{"", "/a", false, false},
                      InsideCase{"/a", "", false, false},
                      InsideCase{"/A/b", "/a", false, false}));

TEST(PathContainment, SingleFileNames) {
    for (const char* good : {"a.txt", "..name", "name..", ".hidden", "a b", "C:x", "..."})
        EXPECT_TRUE(platform::isSingleFileName(good)) << good;
    for (std::string bad : {std::string(""), std::string("."), std::string(".."), std::string("a/b"),
                            std::string("/etc"), std::string("a\\b"), std::string("\\\\server"), std::string("dir/"),
                            std::string("a\0b", 3)})
        EXPECT_FALSE(platform::isSingleFileName(bad)) << bad;
}

TEST(PathContainment, NormaliseSeparators) {
    EXPECT_EQ(platform::normaliseSeparators("libs\\x\\a.kicad_mod"), "libs/x/a.kicad_mod");
    EXPECT_EQ(platform::normaliseSeparators("C:\\a/b\\\\c"), "C:/a/b//c");
    EXPECT_EQ(platform::normaliseSeparators(""), "");
}

} // namespace
