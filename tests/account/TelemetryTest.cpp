#include "account/Telemetry.hpp"

#include "account/SecretStore.hpp"
#include "account/UserConfig.hpp"
#include "core/NetShutdown.hpp"
#include "core/ServiceBaseUrl.hpp"
#include "support/LocalHttpServer.hpp"
#include "support/TestSupport.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

bool waitFor(const std::function<bool()>& done, int limitMs = 10000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

class TelemetryTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* v = std::getenv("XDG_DATA_HOME")) savedData_ = v;
        ::setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
        SecretStore::useFolder(dir / "secrets");
        UserConfig& c = config();
        c.telemetryEnabled = false;
        c.telemetryExplicitChoice = false;
        c.installId.clear();
        c.token.clear();
        Telemetry::resetForTesting();
        NetShutdown::stopping = false;
        ASSERT_TRUE(setServiceBaseUrlOverride(server.url("")));
    }
    void TearDown() override {
        gateOpen = true;
        EXPECT_TRUE(waitFor([] { return !Telemetry::isSending(); })) << "a sender outlived the test";
        Telemetry::resetForTesting();
        NetShutdown::stopping = false;
        setServiceBaseUrlOverride("");
        SecretStore::useFolder(dir / "unused");
        if (savedData_)
            ::setenv("XDG_DATA_HOME", savedData_->c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
    }

    static UserConfig& config() { return UserConfig::instance(); }
    json savedTelemetry() const {
        return json::parse(dvtest::readFile(UserConfig::configPath()))["telemetry"];
    }
    void optIn() {
        Telemetry::init();
        Telemetry::setConsent(true);
    }
    void trackMany(const std::string& prefix, int n) {
        for (int i = 0; i < n; ++i) Telemetry::track(prefix + std::to_string(i), json::object());
    }
    std::vector<dvtest::HttpTestRequest> requests() {
        std::lock_guard<std::mutex> lock(mutex);
        return received;
    }

    dvtest::TempDir dir;
    std::optional<std::string> savedData_;
    std::mutex mutex;
    std::vector<dvtest::HttpTestRequest> received;
    std::atomic<int> status{200};
    std::atomic<bool> gateOpen{true};
    dvtest::LocalHttpServer server{[this](const dvtest::HttpTestRequest& r) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            received.push_back(r);
        }
        while (!gateOpen.load() && server.waitMs(5)) {
        }
        return dvtest::HttpTestResponse{status.load(), {}, "{}"};
    }};
};

TEST_F(TelemetryTest, NothingIsRecordedOrSentBeforeThePersonOptsIn) {
    config().telemetryEnabled = true;  // an old default, never chosen
    Telemetry::track("app.start", json::object());  // before init
    Telemetry::init();
    EXPECT_FALSE(Telemetry::isEnabled());
    trackMany("e", 60);
    EXPECT_TRUE(Telemetry::queuedEventNames().empty());
    Telemetry::flush();
    Telemetry::flushAndWait(1000);
    EXPECT_FALSE(Telemetry::isSending());
    EXPECT_EQ(server.requestCount(), 0);

    // The person's explicit choice is what counts, and it is saved.
    Telemetry::setConsent(true);
    EXPECT_TRUE(Telemetry::isEnabled());
    EXPECT_EQ(savedTelemetry()["enabled"], true);
    EXPECT_EQ(savedTelemetry()["explicitChoice"], true);
    Telemetry::resetForTesting();
    Telemetry::init();
    EXPECT_TRUE(Telemetry::isEnabled()) << "a choice made earlier holds in the next run";

    trackMany("e", 3);
    EXPECT_EQ(Telemetry::queuedEventNames().size(), 3u);
    Telemetry::setConsent(false);
    EXPECT_FALSE(Telemetry::isEnabled());
    EXPECT_TRUE(Telemetry::queuedEventNames().empty());
    EXPECT_EQ(savedTelemetry()["enabled"], false);
    EXPECT_EQ(savedTelemetry()["explicitChoice"], true);
    Telemetry::track("after", json::object());
    EXPECT_TRUE(Telemetry::queuedEventNames().empty());
}

TEST_F(TelemetryTest, TheInstallIdIsMadeOnceTheSessionIdEveryRun) {
    Telemetry::init();
    const std::string install = config().installId;
    const std::string session = Telemetry::sessionId();
    EXPECT_EQ(install.size(), 22u);
    EXPECT_EQ(session.size(), 22u);
    EXPECT_EQ(install.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
              std::string::npos);
    EXPECT_EQ(savedTelemetry()["installId"], install);

    Telemetry::resetForTesting();
    Telemetry::init();
    EXPECT_EQ(config().installId, install);
    EXPECT_NE(Telemetry::sessionId(), session);
}

TEST_F(TelemetryTest, TheQueueHoldsAtMost500Events) {
    optIn();
    NetShutdown::stopping = true;  // no sender while the queue fills
    trackMany("e", 501);
    const auto names = Telemetry::queuedEventNames();
    ASSERT_EQ(names.size(), 500u);
    EXPECT_EQ(names.front(), "e0");
    EXPECT_EQ(names.back(), "e499");
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(TelemetryTest, TheFiftiethWaitingEventSendsOneBatch) {
    optIn();
    config().token = "tok-abc";
    config().save();
    Telemetry::track("ai.request", json{{"mode", "raw"}, {"status", 200}});
    trackMany("e", 48);
    EXPECT_FALSE(Telemetry::isSending());
    EXPECT_EQ(Telemetry::queuedEventNames().size(), 49u);

    const double before = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    Telemetry::track("last", json::object());
    ASSERT_TRUE(waitFor([&] { return server.requestCount() == 1 && !Telemetry::isSending(); }));
    EXPECT_TRUE(Telemetry::queuedEventNames().empty());

    const dvtest::HttpTestRequest r = requests().at(0);
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.path, "/api/telemetry");
    EXPECT_EQ(r.header("Content-Type"), "application/json");
    EXPECT_EQ(r.header("Authorization"), "Bearer tok-abc");
    const json body = json::parse(r.body);
    EXPECT_EQ(body.size(), 5u);
    EXPECT_EQ(body["app_version"], "2.0.4");
    EXPECT_EQ(body["platform"], "Linux");
    EXPECT_EQ(body["install_id"], config().installId);
    EXPECT_EQ(body["session_id"], Telemetry::sessionId());
    ASSERT_EQ(body["events"].size(), 50u);
    const json& first = body["events"][0];
    EXPECT_EQ(first["name"], "ai.request");
    EXPECT_EQ(first["props"], (json{{"mode", "raw"}, {"status", 200}}));
    EXPECT_FALSE(body["events"][1].contains("props")) << "an empty object gives no props";
    EXPECT_EQ(body["events"][49]["name"], "last");
    EXPECT_NEAR(first["ts"].get<double>(), before, 60.0);
}

TEST_F(TelemetryTest, WithoutASignInNoAuthorizationIsSent) {
    optIn();
    trackMany("e", 2);
    Telemetry::flushAndWait(5000);
    ASSERT_TRUE(waitFor([&] { return server.requestCount() == 1; }));
    EXPECT_EQ(requests()[0].header("Authorization"), "");
}

TEST_F(TelemetryTest, DeliveryDependsOnTheAnswer) {
    struct Case {
        int status;
        bool delivered;
    } cases[] = {{200, true}, {422, true}, {500, false}, {401, false}};
    for (const Case& c : cases) {
        Telemetry::resetForTesting();
        optIn();
        status = c.status;
        trackMany("e", 3);
        Telemetry::flushAndWait(5000);
        ASSERT_TRUE(waitFor([] { return !Telemetry::isSending(); }));
        EXPECT_EQ(Telemetry::queuedEventNames().size(), c.delivered ? 0u : 3u) << c.status;
    }

    // No answer at all: the batch stays.
    auto closed = std::make_unique<dvtest::LocalHttpServer>([](const dvtest::HttpTestRequest&) {
        return dvtest::HttpTestResponse{};
    });
    const std::string gone = closed->url("");
    closed.reset();
    ASSERT_TRUE(setServiceBaseUrlOverride(gone));
    Telemetry::resetForTesting();
    optIn();
    trackMany("e", 3);
    Telemetry::flushAndWait(8000);
    ASSERT_TRUE(waitFor([] { return !Telemetry::isSending(); }));
    EXPECT_EQ(Telemetry::queuedEventNames().size(), 3u);
}

// 450 wait, a sender takes 200, 100 more arrive, the batch fails: the
// returned batch goes back in front and the 50 oldest of it are dropped.
TEST_F(TelemetryTest, AFailedBatchReturnsToTheFrontCutToTheNewest500) {
    optIn();
    NetShutdown::stopping = true;
    trackMany("e", 450);
    status = 500;
    gateOpen = false;
    std::thread sender([] { Telemetry::sendPending(); });
    ASSERT_TRUE(waitFor([&] { return server.requestCount() == 1; }));
    EXPECT_EQ(Telemetry::queuedEventNames().size(), 250u);
    trackMany("n", 100);
    gateOpen = true;
    sender.join();

    const auto names = Telemetry::queuedEventNames();
    ASSERT_EQ(names.size(), 500u);
    EXPECT_EQ(names[0], "e50");
    EXPECT_EQ(names[149], "e199");
    EXPECT_EQ(names[150], "e200");
    EXPECT_EQ(names[399], "e449");
    EXPECT_EQ(names[400], "n0");
    EXPECT_EQ(names[499], "n99");
}

TEST_F(TelemetryTest, NothingIsSentOnceTheProgramIsStopping) {
    optIn();
    trackMany("e", 5);
    NetShutdown::stopping = true;
    Telemetry::flush();
    EXPECT_FALSE(Telemetry::isSending());
    trackMany("f", 60);
    EXPECT_FALSE(Telemetry::isSending());
    EXPECT_EQ(server.requestCount(), 0);
}

} // namespace
