#include <gtest/gtest.h>

#include <string>

#include "app/AboutInfo.hpp"
#include "app/UpdateCheck.hpp"
#include "support/LocalHttpServer.hpp"

namespace {

TEST(AboutInfo, VersionComparison) {
    struct Case {
        const char* candidate;
        const char* current;
        bool newer;
    } cases[] = {
        {"2.0.5", "2.0.4", true},   {"2.0.10", "2.0.9", true}, {"v2.1", "2.0.4", true},
        {"2.0.4", "2.0.4", false},  {"2.0", "2.0.0", false},   {"1.9.9", "2.0.4", false},
        {"banana", "2.0.4", false}, {"", "2.0.4", false},      {"2..1", "2.0.4", false},
    };
    for (const Case& c : cases) EXPECT_EQ(about::isNewerVersion(c.candidate, c.current), c.newer) << c.candidate;
}

TEST(AboutInfo, CopiedTextHoldsVersionKindDateAndPlatformButNotTheTime) {
    const std::string text = about::copyInfoText();
    EXPECT_EQ(text, std::string("Dravolent EDA 2.0.4 (Release) | Built ") + about::buildDate() + " | " +
                        about::platformText());
    EXPECT_EQ(text.find(about::buildTime()), std::string::npos);
    EXPECT_EQ(about::siteUrl("/download"), std::string(about::kMakerSite) + "/download");
}

TEST(UpdateCheck, NewerVersionSetsTheNoticeOthersDoNot) {
    std::string answer = R"({"version": "2.1.0"})";
    int status = 200;
    dvtest::LocalHttpServer server([&](const dvtest::HttpTestRequest& req) {
        dvtest::HttpTestResponse r;
        r.status = req.path == "/api/app/version" ? status : 404;
        r.body = answer;
        return r;
    });
    std::string base = server.url("/");
    base.pop_back();

    updates::clearNotice();
    updates::CheckResult r = updates::checkNow(base);
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.newer);
    EXPECT_TRUE(updates::currentNotice().available);
    EXPECT_EQ(updates::currentNotice().version, "2.1.0");

    updates::clearNotice();
    answer = R"({"version": "2.0.4"})";
    r = updates::checkNow(base);
    EXPECT_TRUE(r.ok);
    EXPECT_FALSE(r.newer);
    EXPECT_FALSE(updates::currentNotice().available);

    answer = "not json";
    EXPECT_FALSE(updates::checkNow(base).ok);
    status = 500;
    answer = R"({"version": "9.9.9"})";
    EXPECT_FALSE(updates::checkNow(base).ok);
    EXPECT_FALSE(updates::currentNotice().available);
}

} // namespace
