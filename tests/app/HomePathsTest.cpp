// Home-relative display paths.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "app/HomePaths.hpp"
#include "support/TestSupport.hpp"

using dvtest::EnvVar;

TEST(HomePaths, TildeRelativePath) {
    EXPECT_EQ(tildeRelativePath("/home/ann/proj/board", "/home/ann"), "~/proj/board");
    EXPECT_EQ(tildeRelativePath("/home/ann", "/home/ann"), "~");
    EXPECT_EQ(tildeRelativePath("/home/bob/x", "/home/ann"), "");
    EXPECT_EQ(tildeRelativePath("relative/x", "/home/ann"), "");
}

TEST(HomePaths, AbbreviationUsesHomeThenUserProfile) {
    {
        EnvVar home("HOME", "/home/ann");
        EXPECT_EQ(abbreviateHomePath("/home/ann/proj"), "~/proj");
        EXPECT_EQ(abbreviateHomePath("/home/ann/./proj/../proj/"), "~/proj");
        EXPECT_EQ(abbreviateHomePath("/home/ann"), "~");
        EXPECT_EQ(abbreviateHomePath("/opt/boards"), "/opt/boards");
        EXPECT_EQ(abbreviateHomePath(""), "");
    }
    {
        EnvVar home("HOME", nullptr);
        EnvVar profile("USERPROFILE", "/users/ann");
        EXPECT_EQ(abbreviateHomePath("/users/ann/docs"), "~/docs");
        EXPECT_EQ(expandHomeTilde("~/docs"), "~/docs");  // only HOME expands
    }
}

TEST(HomePaths, ChangingHomeGivesFreshResults) {
    EnvVar a("HOME", "/home/ann");
    EXPECT_EQ(abbreviateHomePath("/home/ann/x"), "~/x");
    EnvVar b("HOME", "/home");
    EXPECT_EQ(abbreviateHomePath("/home/ann/x"), "~/ann/x");
}

TEST(HomePaths, CacheIsEmptiedBeforeThe513thPath) {
    EnvVar home("HOME", "/home/ann");
    abbreviateHomePath("/warm/up");
    for (int i = 0; homePathCacheSize() < 512; ++i) abbreviateHomePath("/fill/" + std::to_string(i));
    EXPECT_EQ(homePathCacheSize(), 512u);
    EXPECT_EQ(abbreviateHomePath("/home/ann/new"), "~/new");
    EXPECT_EQ(homePathCacheSize(), 1u);
}

TEST(HomePaths, ExpandTilde) {
    EnvVar home("HOME", "/home/ann");
    EXPECT_EQ(expandHomeTilde("~/proj/a.prjxml"), "/home/ann/proj/a.prjxml");
    EXPECT_EQ(expandHomeTilde("~"), "/home/ann");
    EXPECT_EQ(expandHomeTilde("/abs/~x"), "/abs/~x");
    EXPECT_EQ(expandHomeTilde(""), "");
}
