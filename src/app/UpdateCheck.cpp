#include "app/UpdateCheck.hpp"

#include <cstdio>
#include <exception>
#include <mutex>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/AboutInfo.hpp"
#include "core/BackgroundWork.hpp"
#include "core/ServiceBaseUrl.hpp"

namespace updates {

namespace {
std::mutex g_mutex;
Notice g_notice;
} // namespace

Notice currentNotice() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_notice;
}

void setNotice(const std::string& version) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_notice.available = true;
    g_notice.version = version;
}

void clearNotice() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_notice = Notice{};
}

std::optional<std::string> parseLatestVersion(const std::string& body) {
    const nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
    if (!j.is_object()) return std::nullopt;
    for (const char* key : {"version", "latest"}) {
        auto it = j.find(key);
        if (it != j.end() && it->is_string() && !it->get<std::string>().empty() && it->get<std::string>().size() < 64)
            return it->get<std::string>();
    }
    return std::nullopt;
}

CheckResult checkNow(const std::string& baseUrl, const Getter& get) {
    CheckResult result;
    BackgroundWork::Scope inFlight;
    try {
        platform::HttpRequest req;
        req.url = baseUrl + "/api/app/version";
        req.timeoutMs = 15000;
        req.headers["Accept"] = "application/json";
        const platform::HttpResponse r = get ? get(req) : platform::Http::get(req);
        if (r.status_code != 200) {
            result.message = r.status_code == 0 ? "Could not reach the server: " + r.error.message
                                                : "The server answered HTTP " + std::to_string(r.status_code) + ".";
            return result;
        }
        auto version = parseLatestVersion(r.text);
        if (!version) {
            result.message = "The answer held no version.";
            return result;
        }
        result.ok = true;
        result.version = *version;
        result.newer = about::isNewerVersion(*version, about::kVersion);
        if (result.newer) setNotice(*version);
    } catch (const std::exception& e) {
        result.message = e.what();
    }
    return result;
}

void startCheckInBackground() {
    try {
        std::thread([] {
            const CheckResult r = checkNow(serviceBaseUrl());
            if (!r.ok) std::fprintf(stderr, "[Updates] check failed: %s\n", r.message.c_str());
        }).detach();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "[Updates] could not start the check: %s\n", e.what());
    }
}

} // namespace updates
