#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include "core/BackgroundWork.hpp"
#include "core/ServiceBaseUrl.hpp"

namespace {

TEST(BackgroundWork, WaitIdleWithNothingInFlightReturnsTrue) {
    ASSERT_EQ(BackgroundWork::inFlight.load(), 0);
    EXPECT_TRUE(BackgroundWork::waitIdle(1500));
    EXPECT_TRUE(BackgroundWork::waitIdle(0));
}

TEST(BackgroundWork, WaitIdleReturnsTrueOnceTheRequestEnds) {
    BackgroundWork::begin();
    std::atomic<int> result{-1};
    std::thread waiter([&] { result = BackgroundWork::waitIdle(60000) ? 1 : 0; });
    BackgroundWork::done();
    waiter.join();
    EXPECT_EQ(result.load(), 1);
    EXPECT_EQ(BackgroundWork::inFlight.load(), 0);
}

TEST(BackgroundWork, WaitIdleGivesUpWhileARequestStaysInFlight) {
    BackgroundWork::begin();
    EXPECT_FALSE(BackgroundWork::waitIdle(30));
    BackgroundWork::done();
    EXPECT_TRUE(BackgroundWork::waitIdle(30));
}

TEST(BackgroundWork, ScopeLowersTheCountWhenTheRequestThrows) {
    auto request = [] {
        BackgroundWork::Scope scope;
        EXPECT_EQ(BackgroundWork::inFlight.load(), 1);
        throw std::runtime_error("connection reset");
    };
    EXPECT_THROW(request(), std::runtime_error);
    EXPECT_EQ(BackgroundWork::inFlight.load(), 0);
}

TEST(BackgroundWork, CountsRequestsFromManyThreads) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < 1000; ++i) BackgroundWork::Scope scope;
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(BackgroundWork::inFlight.load(), 0);
}

TEST(ServiceBaseUrl, TrailingSlashesAreRemoved) {
    const char* cases[] = {"https://svc.example", "https://svc.example/", "https://svc.example///"};
    for (const char* c : cases) EXPECT_EQ(normalizeServiceBaseUrl(c), "https://svc.example");
    EXPECT_EQ(normalizeServiceBaseUrl("https://svc.example/api/"), "https://svc.example/api");
}

TEST(ServiceBaseUrl, AcceptsHttpsOrLocalHttpOnly) {
    struct Case {
        const char* url;
        bool ok;
    };
    const Case cases[] = {
        {"https://account.example.com", true},
        {"HTTPS://account.example.com:8443/base/", true},
        {"http://127.0.0.1:8080", true},
        {"http://localhost", true},
        {"http://[::1]:9000/", true},
        {"http://account.example.com", false},       // token would travel in the clear
        {"http://127.0.0.1@evil.example", false},    // credentials hiding the host
        {"http://127.0.0.1.evil.example", false},
        {"http://127.0.0.1:80x", false},
        {"ftp://127.0.0.1", false},
        {"https://", false},
        {"https://host name", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isAcceptableServiceUrl(c.url), c.ok) << c.url;
}

class ServiceBaseUrlOverride : public testing::Test {
protected:
    void SetUp() override { unsetenv(kServiceUrlEnvVar); }
    void TearDown() override {
        unsetenv(kServiceUrlEnvVar);
        setServiceBaseUrlOverride("");
    }
};

TEST_F(ServiceBaseUrlOverride, BuiltInAddressByDefault) {
    EXPECT_EQ(makeServiceBaseUrl(), normalizeServiceBaseUrl(kBuiltInServiceUrl));
    EXPECT_EQ(serviceBaseUrl().rfind("https://", 0), 0u);
    EXPECT_NE(serviceBaseUrl().back(), '/');
}

TEST_F(ServiceBaseUrlOverride, ConfiguredAddressReplacesTheCachedOne) {
    const std::string before = serviceBaseUrl();
    ASSERT_TRUE(setServiceBaseUrlOverride("http://127.0.0.1:5123//"));
    EXPECT_EQ(serviceBaseUrl(), "http://127.0.0.1:5123");
    EXPECT_EQ(serviceBaseUrl() + "/api/issues", "http://127.0.0.1:5123/api/issues");
    EXPECT_FALSE(setServiceBaseUrlOverride("http://collector.example"));
    EXPECT_EQ(serviceBaseUrl(), "http://127.0.0.1:5123");
    ASSERT_TRUE(setServiceBaseUrlOverride(""));
    EXPECT_EQ(serviceBaseUrl(), before);
}

TEST_F(ServiceBaseUrlOverride, EnvironmentWinsAndIsChecked) {
    ASSERT_TRUE(setServiceBaseUrlOverride("https://staging.example"));
    setenv(kServiceUrlEnvVar, "http://localhost:7000/", 1);
    EXPECT_EQ(makeServiceBaseUrl(), "http://localhost:7000");
    setenv(kServiceUrlEnvVar, "http://remote.example", 1);
    EXPECT_EQ(makeServiceBaseUrl(), "https://staging.example");
}

} // namespace
