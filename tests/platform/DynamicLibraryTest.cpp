#include "platform/DynamicLibrary.hpp"

#include <gtest/gtest.h>

using platform::DynamicLibrary;

namespace {

using CosFn = double (*)(double);

TEST(DynamicLibrary, OpensTheFirstCandidateThatLoadsAndReportsEachFailure) {
    auto r = DynamicLibrary::open({"libdv-no-such-library.so.1", "/no/such/folder/libm.so.6", "libm.so.6", "libc.so.6"});
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_TRUE(r.message.empty());
    EXPECT_EQ(r.library.name(), "libm.so.6");
    ASSERT_EQ(r.failures.size(), 2u);
    EXPECT_EQ(r.failures[0].rfind("libdv-no-such-library.so.1: ", 0), 0u) << r.failures[0];
    EXPECT_EQ(r.failures[1].rfind("/no/such/folder/libm.so.6: ", 0), 0u) << r.failures[1];

    auto cosine = r.library.function<CosFn>("cos");
    ASSERT_NE(cosine, nullptr);
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);

    std::string error;
    EXPECT_EQ(r.library.symbol("dv_no_such_symbol", &error), nullptr);
    EXPECT_NE(error.find("dv_no_such_symbol"), std::string::npos) << error;
}

TEST(DynamicLibrary, FailureListsEveryCandidate) {
    auto r = DynamicLibrary::open({"libdv-missing-a.so", "", "libdv-missing-b.so"});
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.library.isOpen());
    EXPECT_EQ(r.failures.size(), 2u);  // the empty name is skipped
    EXPECT_NE(r.message.find("libdv-missing-a.so"), std::string::npos);
    EXPECT_NE(r.message.find("libdv-missing-b.so"), std::string::npos);

    auto none = DynamicLibrary::open({});
    EXPECT_FALSE(none.ok);
    EXPECT_FALSE(none.message.empty());

    std::string error;
    EXPECT_EQ(none.library.symbol("cos", &error), nullptr);
    EXPECT_FALSE(error.empty());
}

TEST(DynamicLibrary, MovesOwnership) {
    auto r = DynamicLibrary::open({"libm.so.6"});
    ASSERT_TRUE(r.ok);
    DynamicLibrary moved = std::move(r.library);
    EXPECT_FALSE(r.library.isOpen());
    EXPECT_TRUE(r.library.name().empty());
    ASSERT_TRUE(moved.isOpen());
    EXPECT_DOUBLE_EQ(moved.function<CosFn>("cos")(0.0), 1.0);

    auto other = DynamicLibrary::open({"libc.so.6"});
    ASSERT_TRUE(other.ok);
    moved = std::move(other.library);  // closes libm, takes libc
    EXPECT_EQ(moved.name(), "libc.so.6");
    EXPECT_NE(moved.symbol("strlen"), nullptr);

    moved.close();
    EXPECT_FALSE(moved.isOpen());
    EXPECT_EQ(moved.symbol("strlen"), nullptr);
}

} // namespace
