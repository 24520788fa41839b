#include "account/Telemetry.hpp"

#include <atomic>
#include <deque>
#include <mutex>

#include <nlohmann/json.hpp>
#include <sodium.h>

#include "account/UserConfig.hpp"
#include "app/Digest.hpp"

namespace Telemetry {

namespace {

constexpr std::size_t kMaxQueued = 500;

struct Event {
    std::string name;
    nlohmann::json properties;
};

std::atomic<bool> g_enabled{false};
std::mutex g_mutex;
std::deque<Event> g_queue;
std::string g_sessionId;

std::string randomId() {
    unsigned char bytes[16];
    if (sodium_init() < 0) return {};
    randombytes_buf(bytes, sizeof bytes);
    return base64UrlEncode(bytes, sizeof bytes);
}

} // namespace

void startSession() {
    UserConfig& config = UserConfig::instance();
    if (config.installId.empty()) {
        config.installId = randomId();
        config.save();
    }
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_sessionId = randomId();
    }
    g_enabled = config.telemetryExplicitChoice ? config.telemetryEnabled : true;
}

void track(const std::string& name, const nlohmann::json& properties) {
    if (!g_enabled.load()) return;
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_queue.size() >= kMaxQueued) return;
    g_queue.push_back({name, properties});
}

bool isEnabled() { return g_enabled.load(); }

void setEnabled(bool enabled) {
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

void sendQueuedInBackground() {}

void flush(int timeoutMs) { (void)timeoutMs; }

std::string sessionId() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_sessionId;
}

std::vector<std::string> queuedEventNames() {
    std::lock_guard<std::mutex> lock(g_mutex);
    std::vector<std::string> names;
    for (const Event& e : g_queue) names.push_back(e.name);
    return names;
}

} // namespace Telemetry
