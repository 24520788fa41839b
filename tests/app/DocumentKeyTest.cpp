#include <gtest/gtest.h>

#include "app/DocumentKey.hpp"

namespace {

TEST(DocumentKey, FnvFromTheProgramsStartValue) {
    struct Case {
        std::string text;
        const char* hex;
    };
    const Case cases[] = {
        {"", "14650fb0739d0383"},  // the start value itself
        {"a", "44bd8ad473cd9906"},
        {"/home/u/board.pcbxml", "6bce59032e7e21b8"},
        {"\xC3\x9Cn\xC3\xAF" "code.schxml", "9d1f0c2b3887bd8e"}, // bytes above 0x7F taken unsigned
    };
    for (const auto& c : cases) EXPECT_EQ(documentKeyHex(documentKey(c.text)), c.hex) << c.text;
    EXPECT_EQ(documentKey(""), 1469598103934665603ULL);
}

TEST(DocumentKey, PathFirstThenDisplayName) {
    EXPECT_EQ(documentKey("/p/a.schxml", "Untitled"), documentKey("/p/a.schxml"));
    EXPECT_EQ(documentKeyHex(documentKey("", "Untitled")), "26c27de885dd96a2");
}

TEST(DocumentKey, HexHasNoLeadingZeros) {
    EXPECT_EQ(documentKeyHex(0), "0");
    EXPECT_EQ(documentKeyHex(0x0abcULL), "abc");
    EXPECT_EQ(documentKeyHex(0xffffffffffffffffULL), "ffffffffffffffff");
}

} // namespace
