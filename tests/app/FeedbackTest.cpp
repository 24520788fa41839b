#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/AboutInfo.hpp"
#include "core/BackgroundWork.hpp"
#include "app/FeedbackModel.hpp"
#include "support/LocalHttpServer.hpp"
#include "support/TestSupport.hpp"

using namespace feedback;

namespace {

TEST(FeedbackForm, TrimmingCountingAndTheDescription) {
    EXPECT_EQ(trimWhitespace(" \t\r\n"), "");
    EXPECT_EQ(trimWhitespace("\n  PDF is blank \t"), "PDF is blank");
    EXPECT_EQ(detailsCounter(0), "0 / 2047");
    EXPECT_EQ(detailsCounter(std::string("\xC3\xA9t\xC3\xA9").size()), "5 / 2047");  // bytes, not characters
    EXPECT_EQ(composeDescription("  steps  ", false), "steps");
    EXPECT_EQ(composeDescription("steps", true), "steps\n\n---\n" + buildInfoLine());
    EXPECT_EQ(buildInfoLine().rfind(std::string("Dravolent EDA ") + about::kVersion + " \xC2\xB7 ", 0), 0u);

    Form form;
    form.summary = "   ";
    form.details = "details";
    EXPECT_FALSE(form.summaryInvalid());  // only after a send was tried
    form.tried = true;
    EXPECT_TRUE(form.summaryInvalid());
    EXPECT_FALSE(form.detailsInvalid());

    EXPECT_EQ(sendButtonLabel(Idle, 0.0), "\xEF\x87\x98  Send##SendFeedback");
    EXPECT_EQ(sendButtonLabel(Failed, 0.0), "\xEF\x87\x98  Try again##SendFeedback");
    EXPECT_EQ(sendButtonLabel(Sending, 0.0), "Sending   ##SendFeedback");
    EXPECT_EQ(sendButtonLabel(Sending, 1.0), "Sending...##SendFeedback");
}

TEST(FeedbackForm, OpeningAfterSentResetsAfterFailedKeepsTheTexts) {
    Center c;
    c.form().summary = "s";
    c.form().details = "d";
    c.reportFailure("boom");
    EXPECT_EQ(c.openDialog(0), Failed);
    EXPECT_EQ(c.state(), Idle);
    EXPECT_EQ(c.form().summary, "s");
    EXPECT_TRUE(c.form().openRequest);

    // A successful send, then "Request a Feature...": empty form in feature mode.
    c.poster = [](const platform::HttpRequest&) {
        platform::HttpResponse r;
        r.status_code = 201;
        return r;
    };
    c.baseUrl = [] { return std::string("http://127.0.0.1:1"); };
    c.sendReport({"s", "d", 0, "", ""});
    ASSERT_EQ(c.state(), Sent);
    EXPECT_EQ(c.openDialog(1), Sent);
    EXPECT_EQ(c.state(), Idle);
    EXPECT_TRUE(c.form().summary.empty());
    EXPECT_TRUE(c.form().details.empty());
    EXPECT_EQ(c.form().mode, 1);
}

// The real client against a local server: what arrives, and how each answer reads.
class FeedbackServer : public ::testing::Test {
protected:
    FeedbackServer()
        : server_([this](const dvtest::HttpTestRequest& req) {
              std::lock_guard<std::mutex> lock(mutex_);
              received_.push_back(req);
              dvtest::HttpTestResponse r;
              r.status = status_;
              r.body = "{}";
              return r;
          }) {
        center_.baseUrl = [this] {
            std::string u = server_.url("/");
            u.pop_back();
            return u;
        };
    }
    dvtest::HttpTestRequest last() {
        std::lock_guard<std::mutex> lock(mutex_);
        return received_.back();
    }
    std::mutex mutex_;
    std::vector<dvtest::HttpTestRequest> received_;
    int status_ = 201;
    dvtest::LocalHttpServer server_;
    Center center_;
};

TEST_F(FeedbackServer, ReportArrivesAsMultipartWithoutCredentialsWhenSignedOut) {
    dvtest::TempDir dir;
    dvtest::writeFile(dir / "shot.png", std::string("\x89PNG\r\n\x1a\n", 8) + "pixels");
    center_.sendReport({"PDF is blank", "what happened", 0, (dir / "shot.png").string(), ""});
    ASSERT_EQ(center_.state(), Sent);
    const dvtest::HttpTestRequest req = last();
    EXPECT_EQ(req.method, "POST");
    EXPECT_EQ(req.path, "/api/issues");
    EXPECT_EQ(req.header("Authorization"), "");
    std::vector<dvtest::MultipartPart> parts;
    ASSERT_TRUE(dvtest::parseMultipart(req.header("Content-Type"), req.body, parts));
    ASSERT_EQ(parts.size(), 4u);
    EXPECT_EQ(parts[0].name, "title");
    EXPECT_EQ(parts[0].data, "PDF is blank");
    EXPECT_EQ(parts[1].data, "what happened");
    EXPECT_EQ(parts[2].name, "type");
    EXPECT_EQ(parts[2].data, "bug");
    EXPECT_EQ(parts[3].name, "image");
    EXPECT_EQ(parts[3].fileName, "shot.png");
    EXPECT_EQ(parts[3].data, std::string("\x89PNG\r\n\x1a\n", 8) + "pixels");

    center_.sendReport({"idea", "more", 1, "", "tok-123"});
    const dvtest::HttpTestRequest signedIn = last();
    EXPECT_EQ(signedIn.header("Authorization"), "Bearer tok-123");
    parts.clear();
    ASSERT_TRUE(dvtest::parseMultipart(signedIn.header("Content-Type"), signedIn.body, parts));
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[2].data, "feature");
}

TEST_F(FeedbackServer, EachAnswerMapsToItsMessage) {
    struct Case {
        int status;
        bool sent;
        const char* error;
    } cases[] = {
        {200, true, ""},
        {201, true, ""},
        {202, false, "The server answered HTTP 202."},
        {401, false, "Your session has expired. Sign in again, then retry."},
        {403, false, "Your session has expired. Sign in again, then retry."},
        {413, false, "The screenshot is too large. Attach a smaller image."},
        {500, false, "The server answered HTTP 500."},
    };
    for (const Case& c : cases) {
        status_ = c.status;
        center_.sendReport({"s", "d", 0, "", ""});
        EXPECT_EQ(center_.state(), c.sent ? Sent : Failed) << c.status;
        EXPECT_EQ(center_.errorText(), c.sent ? std::string() : c.error) << c.status;
        if (!c.sent) center_.openDialog(0);
    }
}

TEST(FeedbackSend, NoServerMeansCouldNotReachIt) {
    Center c;
    c.baseUrl = [] {
        // A port nobody listens on: the server is made and stopped at once.
        dvtest::LocalHttpServer gone([](const dvtest::HttpTestRequest&) { return dvtest::HttpTestResponse{}; });
        std::string u = gone.url("/");
        u.pop_back();
        return u;
    };
    c.sendReport({"s", "d", 0, "", ""});
    EXPECT_EQ(c.state(), Failed);
    EXPECT_EQ(c.errorText().rfind("Could not reach the server", 0), 0u) << c.errorText();
}

TEST_F(FeedbackServer, StartSendRunsOnItsOwnThreadAndRefusesASecondSend) {
    center_.token = [] { return std::string(); };
    status_ = 200;
    ASSERT_TRUE(center_.startSend("s", "d", 0, ""));
    // A second send while the first is in flight (or already done) is refused
    // only while sending; wait for the first to end.
    for (int i = 0; i < 1500 && center_.state() == Sending; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(center_.state(), Sent);
    EXPECT_TRUE(BackgroundWork::waitIdle(15000));
    EXPECT_EQ(server_.requestCount(), 1);
}

TEST(FeedbackSend, RefusedWhileSending) {
    Center c;
    c.reportFailure("x");
    std::atomic<bool> release{false};
    c.poster = [&](const platform::HttpRequest&) {
        while (!release.load()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        platform::HttpResponse r;
        r.status_code = 200;
        return r;
    };
    c.baseUrl = [] { return std::string("http://127.0.0.1:1"); };
    c.token = [] { return std::string(); };
    ASSERT_TRUE(c.startSend("s", "d", 0, ""));
    EXPECT_EQ(c.state(), Sending);
    EXPECT_EQ(c.errorText(), "");  // cleared when the send starts
    EXPECT_FALSE(c.startSend("s", "d", 0, ""));
    EXPECT_EQ(c.openDialog(0), Sending);  // the menu leaves a running send alone
    EXPECT_EQ(c.state(), Sending);
    release = true;
    for (int i = 0; i < 1500 && c.state() == Sending; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(c.state(), Sent);
    EXPECT_TRUE(BackgroundWork::waitIdle(15000));
}

} // namespace
