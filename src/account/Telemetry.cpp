#include "account/Telemetry.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>

#include <nlohmann/json.hpp>
#include <sodium.h>

#include "account/UserConfig.hpp"
#include "core/BackgroundWork.hpp"
#include "core/Digest.hpp"
#include "core/NetShutdown.hpp"
#include "core/ServiceBaseUrl.hpp"
#include "platform/Http.hpp"

namespace Telemetry {

namespace {

using nlohmann::json;

std::atomic<bool> g_enabled{false};
std::atomic<bool> g_sending{false};
std::mutex g_mutex;  // the queue and the session id
std::deque<json> g_queue;
std::string g_sessionId;

std::string randomId() {
    unsigned char bytes[16];
    if (sodium_init() < 0) return {};
    randombytes_buf(bytes, sizeof bytes);
    return base64UrlEncode(bytes, sizeof bytes);
}

double secondsSince1970() {
    using Ticks = std::chrono::duration<long long, std::ratio<1, 10000000>>;  // 100 ns
    const auto ticks = std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch());
    return static_cast<double>(ticks.count()) / 1e7;
}

bool anyWaiting() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return !g_queue.empty();
}

// Starts the detached sender; the caller has set the sending flag.
void startSender() {
    try {
        std::thread([] {
            BackgroundWork::Scope inFlight;
            try {
                sendPending();
            } catch (const std::exception& e) {
                std::fprintf(stderr, "[Telemetry] the sender failed: %s\n", e.what());
            } catch (...) {
                std::fprintf(stderr, "[Telemetry] the sender failed\n");
            }
            g_sending = false;
        }).detach();
    } catch (const std::exception& e) {
        g_sending = false;
        std::fprintf(stderr, "[Telemetry] no sender could be started: %s\n", e.what());
    }
}

} // namespace

void init() {
    UserConfig& config = UserConfig::instance();
    if (config.installId.empty()) {
        config.installId = randomId();
        config.save();
    }
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_sessionId = randomId();
    }
    g_enabled = config.telemetryExplicitChoice && config.telemetryEnabled;
}

void track(const std::string& name, const json& properties) {
    if (!g_enabled.load()) return;
    json event = {{"name", name}, {"ts", secondsSince1970()}};
    if (properties.is_object() && !properties.empty()) event["props"] = properties;
    std::size_t waiting = 0;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (g_queue.size() >= kMaxQueued) return;
        g_queue.push_back(std::move(event));
        waiting = g_queue.size();
    }
    if (waiting >= kSendThreshold && g_enabled.load() && !NetShutdown::stopping.load() && anyWaiting() &&
        !g_sending.exchange(true))
        startSender();
}

void setConsent(bool enabled) {
    UserConfig& config = UserConfig::instance();
    config.telemetryEnabled = enabled;
    config.telemetryExplicitChoice = true;
    config.save();
    g_enabled = enabled;
    if (!enabled) {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_queue.clear();
    }
}

bool isEnabled() { return g_enabled.load(); }

void flush() {
    if (!g_enabled.load() || NetShutdown::stopping.load()) return;
    if (!anyWaiting()) return;
    if (g_sending.exchange(true)) return;
    startSender();
}

void flushAndWait(int timeoutMs) {
    if (!g_enabled.load() || g_sending.load()) return;
    if (!anyWaiting()) return;
    if (g_sending.exchange(true)) return;
    startSender();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (g_sending.load() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

void sendPending() {
    std::vector<json> batch;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        const std::size_t n = std::min(kMaxBatch, g_queue.size());
        batch.assign(std::make_move_iterator(g_queue.begin()), std::make_move_iterator(g_queue.begin() + n));
        g_queue.erase(g_queue.begin(), g_queue.begin() + static_cast<std::ptrdiff_t>(n));
    }
    if (batch.empty()) return;
    if (postBatch(batch)) return;
    std::lock_guard<std::mutex> lock(g_mutex);
    g_queue.insert(g_queue.begin(), std::make_move_iterator(batch.begin()), std::make_move_iterator(batch.end()));
    while (g_queue.size() > kMaxQueued) g_queue.pop_front();
}

json batchBody(const std::vector<json>& events, const std::string& installId, const std::string& session) {
    return json{{"app_version", kAppVersion},
                {"events", events},
                {"install_id", installId},
                {"platform", kPlatform},
                {"session_id", session}};
}

bool postBatch(const std::vector<json>& events) {
    const UserConfig::WorkerView config = UserConfig::instance().workerView();
    platform::HttpRequest request;
    request.url = serviceBaseUrl() + "/api/telemetry";
    request.headers["Content-Type"] = "application/json";
    request.bearerToken = config.token;
    request.timeoutMs = kPostTimeoutMs;
    request.verifyTls = true;
    const platform::HttpResponse response =
        platform::Http::postJson(std::move(request), batchBody(events, config.installId, sessionId()));
    return response.status_code == 200 || response.status_code == 422;
}

std::string sessionId() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_sessionId;
}

std::vector<std::string> queuedEventNames() {
    std::lock_guard<std::mutex> lock(g_mutex);
    std::vector<std::string> names;
    for (const json& e : g_queue) names.push_back(e.value("name", std::string()));
    return names;
}

bool isSending() { return g_sending.load(); }

void resetForTesting() {
    g_enabled = false;
    std::lock_guard<std::mutex> lock(g_mutex);
    g_queue.clear();
    g_sessionId.clear();
}

} // namespace Telemetry
