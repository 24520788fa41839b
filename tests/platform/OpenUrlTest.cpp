#include "platform/OpenUrl.hpp"

#include "PlatformTestHelpers.hpp"

#include <gtest/gtest.h>

using platformtest::ScopedEnv;

namespace {

namespace fs = std::filesystem;

struct UrlCase {
    std::string url;
    bool accepted;
};

class WebUrls : public ::testing::TestWithParam<UrlCase> {};

TEST_P(WebUrls, OnlyHttpAndHttpsWithoutControlCharacters) {
    EXPECT_EQ(platform::isWebUrl(GetParam().url), GetParam().accepted) << GetParam().url;
}

INSTANTIATE_TEST_SUITE_P(
    OpenUrl, WebUrls,
    ::testing::Values(UrlCase{"http://example.com", true}, UrlCase{"https://example.com/a?b=c&d#e", true},
                      UrlCase{"HTTPS://Example.COM/", true}, UrlCase{"hTtP://127.0.0.1:8080/x", true},
                      UrlCase{"", false}, UrlCase{"example.com", false}, UrlCase{"ftp://example.com", false},
                      UrlCase{"file:///etc/passwd", false}, UrlCase{"javascript:alert(1)", false},
                      UrlCase{"mailto:someone@example.com", false}, UrlCase{"httpx://example.com", false},
                      UrlCase{"http:example.com", false}, UrlCase{"http:/example.com", false},
                      UrlCase{"http://", false}, UrlCase{"https:///path", false}, UrlCase{" http://a", false},
                      UrlCase{"-http://a", false}, UrlCase{"http://a b", false}, UrlCase{"http://a\nb", false},
                      UrlCase{"http://a\tb", false}, UrlCase{"http://a\x7f", false},
                      UrlCase{std::string("http://a\0b", 10), false}));

// Replaces xdg-open with a recorder for the length of a test.
class OpenWith : public ::testing::Test {
protected:
    void SetUp() override {
        platformtest::writeArgumentRecorder(dir_ / "bin" / "xdg-open", log());
        path_.emplace("PATH", (dir_ / "bin").string() + ":/usr/bin:/bin");
    }
    fs::path log() const { return dir_ / "opened"; }
    std::string recorded() {
        EXPECT_TRUE(platformtest::waitForFile(log()));
        return dvtest::readFile(log());
    }
    dvtest::TempDir dir_;
    std::optional<ScopedEnv> path_;
};

TEST_F(OpenWith, UrlIsPassedAsOneArgument) {
    const std::string url = "https://example.com/search?q=a b&x=';rm -rf ~'";
    EXPECT_FALSE(platform::isWebUrl(url));  // a space: refused
    const std::string clean = "HTTPS://example.com/search?q=a%20b&x=';rm%20-rf%20~'";
    auto r = platform::openUrl(clean);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(recorded(), clean + "\n");
}

TEST_F(OpenWith, RefusedUrlStartsNothing) {
    auto r = platform::openUrl("file:///etc/passwd");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find("Refused"), std::string::npos);
    // Prove nothing was started: the next, good call is the only one recorded.
    ASSERT_TRUE(platform::openUrl("http://example.com").ok);
    EXPECT_EQ(recorded(), "http://example.com\n");
}

TEST_F(OpenWith, ExistingPathIsPassedAbsolute) {
    dvtest::writeFile(dir_ / "docs" / "-readme.txt", "x");
    auto r = platform::openPath(dir_ / "docs" / "." / "-readme.txt");
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(recorded(), (dir_ / "docs" / "-readme.txt").string() + "\n");
}

TEST_F(OpenWith, MissingPathIsRefused) {
    auto r = platform::openPath(dir_ / "nothing-here");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find("does not exist"), std::string::npos);
    EXPECT_FALSE(platform::openPath("").ok);
}

TEST(OpenUrl, MissingOpenerIsReported) {
    dvtest::TempDir empty;
    ScopedEnv path("PATH", empty.path().string());
    auto r = platform::openUrl("https://example.com");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find("xdg-open"), std::string::npos);
}

} // namespace
