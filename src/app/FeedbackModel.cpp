#include "app/FeedbackModel.hpp"

#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <thread>

#include "account/UserConfig.hpp"
#include "app/AboutInfo.hpp"
#include "core/BackgroundWork.hpp"
#include "core/Notifications.hpp"
#include "core/ServiceBaseUrl.hpp"

namespace feedback {

std::string trimWhitespace(std::string_view text) {
    const char* blanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(blanks);
    return std::string(text.substr(first, last - first + 1));
}

std::string buildInfoLine() {
    return std::string("Dravolent EDA ") + about::kVersion + " \xC2\xB7 " + about::osName() + " \xC2\xB7 built " +
           about::buildDate();
}

std::string composeDescription(const std::string& details, bool includeVersion) {
    std::string description = trimWhitespace(details);
    if (includeVersion) description += "\n\n---\n" + buildInfoLine();
    return description;
}

std::string detailsCounter(std::size_t bytes) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%zu / %zu", bytes, kDetailsMax);
    return buf;
}

std::string sendButtonLabel(int state, double time) {
    static const char* const kDots[4] = {"   ", ".  ", ".. ", "..."};
    switch (state) {
    case Sending: {
        const long step = static_cast<long>(std::floor(time * 3.0));
        return std::string("Sending") + kDots[((step % 4) + 4) % 4] + "##SendFeedback";
    }
    case Failed: return "\xEF\x87\x98  Try again##SendFeedback";  // U+F1D8
    default: return "\xEF\x87\x98  Send##SendFeedback";
    }
}

void Form::reset() {
    summary.clear();
    details.clear();
    screenshotPath.clear();
    tried = false;
}

platform::HttpRequest buildRequest(const Report& report, const std::string& baseUrl) {
    platform::HttpRequest req;
    req.url = baseUrl + "/api/issues";
    req.multipart.push_back(platform::HttpPart::text("title", report.summary));
    req.multipart.push_back(platform::HttpPart::text("description", report.description));
    req.multipart.push_back(platform::HttpPart::text("type", report.mode == 0 ? "bug" : "feature"));
    if (!report.screenshotPath.empty())
        req.multipart.push_back(platform::HttpPart::file("image", std::filesystem::path(report.screenshotPath)));
    // A signed-out person sends no credentials at all.
    req.bearerToken = report.token;
    req.timeoutMs = 15000;
    req.verifyTls = true;
    return req;
}

Answer interpretAnswer(const platform::HttpResponse& r) {
    switch (r.status_code) {
    case 200:
    case 201: return {true, {}};
    case 0:
        return {false, r.error.message.empty() ? "Could not reach the server."
                                               : "Could not reach the server: " + r.error.message};
    case 401:
    case 403: return {false, "Your session has expired. Sign in again, then retry."};
    case 413: return {false, "The screenshot is too large. Attach a smaller image."};
    default: return {false, "The server answered HTTP " + std::to_string(r.status_code) + "."};
    }
}

Center::Center()
    : baseUrl([] { return serviceBaseUrl(); }),
      poster([](const platform::HttpRequest& req) { return platform::Http::post(req); }),
      token([] { return UserConfig::instance().token; }) {}

std::string Center::errorText() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return error_;
}

int Center::openDialog(int mode) {
    int previous = state();
    if (previous == Sent) {
        form_.reset();
        state_.exchange(Idle, std::memory_order_acq_rel);
    } else if (previous == Failed) {
        state_.exchange(Idle, std::memory_order_acq_rel);
    }
    form_.openRequest = true;
    form_.mode = mode == 0 ? 0 : 1;
    return previous;
}

bool Center::startSend(const std::string& summary, const std::string& description, int mode,
                       const std::string& screenshotPath) {
    int expected = state();
    if (expected == Sending) return false;
    if (!state_.compare_exchange_strong(expected, Sending, std::memory_order_acq_rel)) return false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        error_.clear();
    }
    Report report{summary, description, mode, screenshotPath, token ? token() : std::string()};
    try {
        std::thread([this, report = std::move(report)] { sendReport(report); }).detach();
    } catch (const std::exception& e) {
        reportFailure(e.what());
    }
    return true;
}

void Center::sendReport(const Report& report) {
    BackgroundWork::Scope inFlight;
    try {
        const platform::HttpRequest req = buildRequest(report, baseUrl ? baseUrl() : serviceBaseUrl());
        Notifications::instance().push("Sending feedback...", 0);
        const platform::HttpResponse response = poster(req);
        const Answer answer = interpretAnswer(response);
        if (answer.sent) {
            state_.exchange(Sent, std::memory_order_acq_rel);
            Notifications::instance().push("Feedback submitted successfully!", 1);
        } else {
            reportFailure(answer.error);
        }
    } catch (const std::exception& e) {
        reportFailure(e.what());
    } catch (...) {
        reportFailure("unknown error");
    }
}

void Center::reportFailure(const std::string& text) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        error_ = text;
    }
    state_.exchange(Failed, std::memory_order_acq_rel);
    Notifications::instance().push("Failed to submit feedback: " + text, 3);
}

void Center::resetAfterSent() {
    form_.reset();
    state_.exchange(Idle, std::memory_order_acq_rel);
}

Center& center() {
    static Center c;
    return c;
}

} // namespace feedback
