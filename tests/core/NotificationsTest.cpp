#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "core/Notifications.hpp"

namespace {

using Clock = Notifications::Clock;
using namespace std::chrono_literals;

// A font where every byte is 7 pixels wide and a line 16 high; icons 14 wide.
Vec2f measure(const std::string& s) {
    if (s.empty()) return {0.0f, 16.0f};
    if (static_cast<unsigned char>(s[0]) == 0xEF) return {14.0f, 16.0f};
    return {7.0f * float(s.size()), 16.0f};
}

const Vec2f kWinPos{100, 50};
const Vec2f kWinSize{800, 600};

std::vector<std::string> messagesOf(const NotificationLayout& l) {
    std::vector<std::string> out;
    for (const auto& r : l.rows) out.push_back(r.message);
    return out;
}

bool contains(const std::vector<Notifications::Entry>& list, const std::string& message) {
    for (const auto& e : list)
        if (e.message == message) return true;
    return false;
}

TEST(Notifications, BoxGeometryOfOneSettledMessage) {
    Notifications n;
    const auto now = Clock::now();
    n.pushAt("Saved", 1, now - 1s);
    const auto l = n.layoutForDraw(now, kWinPos, kWinSize, measure);
    ASSERT_TRUE(l.visible);
    ASSERT_EQ(l.rows.size(), 1u);
    // content 14 + 10 + 35 = 59 wide, 16 high -> box 87 x 40 resting 45 px above the bottom
    EXPECT_FLOAT_EQ(l.bodyMin.x, 125);
    EXPECT_FLOAT_EQ(l.bodyMin.y, 565);
    EXPECT_FLOAT_EQ(l.bodyMax.x, 212);
    EXPECT_FLOAT_EQ(l.bodyMax.y, 605);
    EXPECT_FLOAT_EQ(l.shadowMin.x, 129);
    EXPECT_FLOAT_EQ(l.shadowMax.y, 609);
    EXPECT_FLOAT_EQ(l.accentMax.x, 129);
    EXPECT_FLOAT_EQ(l.accentMax.y, 605);
    EXPECT_FLOAT_EQ(l.boxAlpha, 1.0f);
    EXPECT_FLOAT_EQ(l.shadowColour.a, 0.4f);
    EXPECT_FLOAT_EQ(l.bodyColour.a, 0.95f);
    EXPECT_FLOAT_EQ(l.rows[0].iconPos.x, 143);
    EXPECT_FLOAT_EQ(l.rows[0].iconPos.y, 577);
    EXPECT_FLOAT_EQ(l.rows[0].textPos.x, 167);
    EXPECT_EQ(l.rows[0].icon, "\xEF\x81\x98");
    EXPECT_FLOAT_EQ(l.rows[0].textColour.r, 0.9f);
}

TEST(Notifications, FadeAndSlideAtTheWorkedAges) {
    struct Case {
        std::chrono::milliseconds age;
        float alpha;
        float slide;
    };
    const Case cases[] = {
        {150ms, 0.5f, 5.0f},   // half faded in, 5 px below its resting place
        {0ms, 0.0f, 10.0f},
        {2000ms, 1.0f, 0.0f},
        {4500ms, 0.5f, 0.0f},  // half faded out
        {5000ms, 0.0f, 0.0f},  // last moment it is kept
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.age.count());
        Notifications n;
        const auto now = Clock::now();
        n.pushAt("m", 0, now - c.age);
        const auto l = n.layoutForDraw(now, kWinPos, kWinSize, measure);
        ASSERT_EQ(l.rows.size(), 1u);
        EXPECT_NEAR(l.rows[0].alpha, c.alpha, 1e-4);
        EXPECT_NEAR(l.slide, c.slide, 1e-3);
        EXPECT_NEAR(l.bodyMin.y, 565 - c.slide, 1e-3);
        EXPECT_NEAR(l.rows[0].iconColour.a, c.alpha, 1e-4);
    }
}

TEST(Notifications, ExpiredEntriesAreRemovedByTheDraw) {
    Notifications n;
    const auto now = Clock::now();
    n.pushAt("old", 3, now - 5100ms);
    n.pushAt("young", 0, now - 1s);
    const auto l = n.layoutForDraw(now, kWinPos, kWinSize, measure);
    EXPECT_EQ(messagesOf(l), std::vector<std::string>{"young"});
    EXPECT_EQ(n.entries().size(), 1u);
    EXPECT_FALSE(n.layoutForDraw(now + 5s, kWinPos, kWinSize, measure).visible);
    EXPECT_TRUE(n.entries().empty());
}

TEST(Notifications, NewestEightDrawnOlderKeptUntilTheyExpire) {
    Notifications n;
    const auto base = Clock::now();
    for (int i = 0; i < 10; ++i) n.pushAt("msg" + std::to_string(i), 0, base - 1s + i * 10ms);
    auto l = n.layoutForDraw(base, kWinPos, kWinSize, measure);
    EXPECT_EQ(messagesOf(l), (std::vector<std::string>{"msg2", "msg3", "msg4", "msg5", "msg6", "msg7", "msg8",
                                                        "msg9"}));
    EXPECT_EQ(n.entries().size(), 10u);
    // 8 rows of 16 plus 7 gaps of 8 plus 24
    EXPECT_FLOAT_EQ(l.bodyMax.y - l.bodyMin.y, 8 * 16 + 7 * 8 + 24);
    EXPECT_FLOAT_EQ(l.rows[1].iconPos.y - l.rows[0].iconPos.y, 24);

    // msg0 and msg1 expire first.
    l = n.layoutForDraw(base + 4015ms, kWinPos, kWinSize, measure);
    EXPECT_EQ(l.rows.size(), 8u);
    EXPECT_EQ(l.rows.front().message, "msg2");
    EXPECT_EQ(n.entries().size(), 8u);
}

TEST(Notifications, AccentTakesTheNewestLevel) {
    Notifications n;
    const auto now = Clock::now();
    n.pushAt("error first", 3, now - 2s);
    n.pushAt("warning", 2, now - 2s);
    n.pushAt("success last", 1, now - 1s);
    const auto l = n.layoutForDraw(now, kWinPos, kWinSize, measure);
    EXPECT_FLOAT_EQ(l.accentColour.r, 0.2f);
    EXPECT_FLOAT_EQ(l.accentColour.g, 0.8f);
    EXPECT_FLOAT_EQ(l.accentColour.b, 0.4f);
    EXPECT_FLOAT_EQ(l.accentColour.a, 1.0f);
    EXPECT_FLOAT_EQ(l.rows[0].iconColour.r, 0.9f); // the error row keeps its own colour
    // widest row sets the width: "success last" is 12 bytes = 84 px
    EXPECT_FLOAT_EQ(l.bodyMax.x - l.bodyMin.x, 14 + 10 + 84 + 28);
}

TEST(Notifications, UnknownLevelTakesARowButIsInvisible) {
    Notifications n;
    const auto now = Clock::now();
    n.pushAt("before", 0, now - 2s);
    n.pushAt("strange", 7, now - 1s);
    const auto l = n.layoutForDraw(now, kWinPos, kWinSize, measure);
    ASSERT_EQ(l.rows.size(), 2u);
    const auto& row = l.rows[1];
    EXPECT_TRUE(row.icon.empty());
    EXPECT_FLOAT_EQ(row.iconColour.a, 0.0f);
    EXPECT_FLOAT_EQ(row.textColour.a, 0.0f);
    EXPECT_FLOAT_EQ(row.textPos.x, 125 + 18 + 0 + 10);
    EXPECT_FLOAT_EQ(l.accentColour.a, 0.0f);
    EXPECT_FLOAT_EQ(l.bodyMax.y - l.bodyMin.y, 16 + 16 + 8 + 24);
    EXPECT_EQ(notificationIcon(-1), "");
}

TEST(Notifications, PushDropsEntriesThatCouldNeverShowAgain) {
    Notifications n;
    const auto now = Clock::now();
    n.pushAt("stale", 0, now - 6s);
    n.pushAt("recent", 0, now - 4s);
    n.push("new", 2);
    const auto e = n.entries();
    EXPECT_FALSE(contains(e, "stale"));
    EXPECT_TRUE(contains(e, "recent"));
    EXPECT_TRUE(contains(e, "new"));
}

TEST(Notifications, SuppressionIsPerThreadAndLowLevelsOnly) {
    Notifications n;
    {
        Notifications::Suppress guard;
        n.push("info", 0);
        n.push("success", 1);
        n.push("warning", 2);
        n.push("error", 3);
        n.push("negative", -1); // compared unsigned: not a low level
        std::thread other([&] { n.push("info from another thread", 0); });
        other.join();
    }
    n.push("info after", 0);
    const auto e = n.entries();
    EXPECT_FALSE(contains(e, "info"));
    EXPECT_FALSE(contains(e, "success"));
    for (const char* m : {"warning", "error", "negative", "info from another thread", "info after"})
        EXPECT_TRUE(contains(e, m)) << m;
}

TEST(Notifications, SuppressGuardIsReleasedByAnException) {
    const int before = Notifications::suppressionDepth();
    try {
        Notifications::Suppress guard;
        Notifications::Suppress nested;
        EXPECT_EQ(Notifications::suppressionDepth(), before + 2);
        throw std::runtime_error("write failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(Notifications::suppressionDepth(), before);
    Notifications::unsuppress(); // unpaired: never goes below zero
    EXPECT_EQ(Notifications::suppressionDepth(), 0);
}

TEST(Notifications, ConcurrentPushesAreAllKept) {
    Notifications n;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&n, t] {
            for (int i = 0; i < 100; ++i) n.push("t" + std::to_string(t), 2);
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(n.entries().size(), 800u);
    EXPECT_EQ(n.layoutForDraw(Clock::now(), kWinPos, kWinSize, measure).rows.size(), 8u);
}

TEST(Notifications, EmptyQueueDrawsNothing) {
    Notifications n;
    EXPECT_FALSE(n.layoutForDraw(Clock::now(), kWinPos, kWinSize, measure).visible);
}

} // namespace
