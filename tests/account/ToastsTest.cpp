#include "account/Toasts.hpp"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

class ToastsTest : public ::testing::Test {
protected:
    void SetUp() override { Toasts::clear(); }
    void TearDown() override { Toasts::clear(); }
};

TEST_F(ToastsTest, KindsTimeIconAndColour) {
    struct Case {
        int kind;
        float lifetime;
        const char* icon;
        Toasts::Accent accent;
    } cases[] = {
        {Toasts::Info, 5.5f, "i", {96, 170, 240}},
        {Toasts::Success, 4.0f, "\xE2\x9C\x93", {72, 190, 140}},
        {Toasts::Warning, 9.0f, "!", {226, 170, 60}},
        {Toasts::Error, -1.0f, "!", {232, 90, 78}},
        {7, 5.5f, "i", {96, 170, 240}},  // unknown kinds are information
        {-1, 5.5f, "i", {96, 170, 240}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Toasts::lifetimeSeconds(c.kind), c.lifetime) << c.kind;
        EXPECT_STREQ(Toasts::icon(c.kind), c.icon) << c.kind;
        const Toasts::Accent a = Toasts::accentColour(c.kind);
        EXPECT_EQ(a.r, c.accent.r) << c.kind;
        EXPECT_EQ(a.g, c.accent.g) << c.kind;
        EXPECT_EQ(a.b, c.accent.b) << c.kind;
    }
}

TEST_F(ToastsTest, ExpiryWaitsForTheLifetimeAndForThePointerToLeave) {
    const Toasts::Entry success{Toasts::Success, "Saved", "", 100.0};
    EXPECT_FALSE(Toasts::expired(success, 104.0, false));
    EXPECT_TRUE(Toasts::expired(success, 104.01, false));
    EXPECT_FALSE(Toasts::expired(success, 110.0, true)) << "hovered";
    EXPECT_TRUE(Toasts::expired(success, 110.0, false)) << "gone as soon as the pointer leaves";
    const Toasts::Entry error{Toasts::Error, "Failed", "", 100.0};
    EXPECT_FALSE(Toasts::expired(error, 1e9, false));
    const Toasts::Entry odd{7, "?", "", 100.0};
    EXPECT_FALSE(Toasts::expired(odd, 105.5, false));
    EXPECT_TRUE(Toasts::expired(odd, 105.6, false));
}

TEST_F(ToastsTest, OnlyTheFiveNewestAreKeptForDrawing) {
    Toasts::push(Toasts::Error, "t0", "");
    for (int i = 1; i < 7; ++i) Toasts::push(Toasts::Info, "t" + std::to_string(i), "text");
    const double now = Toasts::now();
    const auto shown = Toasts::takeForDrawing();
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_EQ(shown.front().title, "t2") << "the two oldest went, the error toast among them";
    EXPECT_EQ(shown.back().title, "t6");
    EXPECT_EQ(shown.back().text, "text");
    EXPECT_LE(shown.back().created, now);
    EXPECT_EQ(Toasts::count(), 5);
}

TEST_F(ToastsTest, MarkedEntriesAreErasedOnceEachEvenWhenPushedMeanwhile) {
    for (int i = 0; i < 4; ++i) Toasts::push(Toasts::Info, "t" + std::to_string(i), "");
    const auto shown = Toasts::takeForDrawing();
    Toasts::push(Toasts::Info, "late", "");  // pushed while drawing: only appends
    Toasts::eraseMarked({1, 3, 1, 42});
    std::vector<std::string> titles;
    for (const auto& e : Toasts::entries()) titles.push_back(e.title);
    EXPECT_EQ(titles, (std::vector<std::string>{"t0", "t2", "late"}));
}

TEST_F(ToastsTest, AnyThreadMayPush) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < 50; ++i) Toasts::push(Toasts::Info, "x", "");
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(Toasts::count(), 200);
}

} // namespace
