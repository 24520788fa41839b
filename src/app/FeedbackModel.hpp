#pragma once
// Sending a bug report or a feature request to the maker's account service,
// without the dialog's drawing: the form and its checks, the multipart
// request to "<service>/api/issues", the answer's meaning, and the send
// state (0 idle, 1 sending, 2 sent, 3 failed) shared with the sending
// thread. At most one report is in flight.
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/Http.hpp"

namespace feedback {

enum State : int { Idle = 0, Sending = 1, Sent = 2, Failed = 3 };

inline constexpr std::size_t kSummaryMax = 127;   // bytes of UTF-8
inline constexpr std::size_t kDetailsMax = 2047;
inline constexpr std::uintmax_t kLargeScreenshot = 10485760;  // 10 MiB: warned about, still sent

// Without leading and trailing spaces, tabs, carriage returns and line feeds.
std::string trimWhitespace(std::string_view text);
// "Dravolent EDA 2.0.4 · Linux · built <date>".
std::string buildInfoLine();
// The trimmed details, with "\n\n---\n" and the build line when asked.
std::string composeDescription(const std::string& details, bool includeVersion);
// "<bytes> / 2047".
std::string detailsCounter(std::size_t bytes);
// The send button's label for the state; `time` is the interface clock.
std::string sendButtonLabel(int state, double time);

struct Form {
    int mode = 0;  // 0 bug report, 1 feature request
    std::string summary;
    std::string details;
    std::string screenshotPath;
    bool includeVersion = true;
    bool tried = false;
    bool openRequest = false;

    // Summary, details and screenshot emptied, the tried flag cleared.
    void reset();
    bool summaryInvalid() const { return tried && trimWhitespace(summary).empty(); }
    bool detailsInvalid() const { return tried && trimWhitespace(details).empty(); }
};

struct Report {
    std::string summary;
    std::string description;
    int mode = 0;
    std::string screenshotPath;
    std::string token;  // the signed-in account's access token; empty when signed out
};

// The multipart POST: "title", "description", "type" ("bug" for mode 0,
// else "feature") and, with a screenshot, the file part "image" under its
// own name; 15 s, TLS verified. The bearer token only when there is one.
platform::HttpRequest buildRequest(const Report& report, const std::string& baseUrl);

struct Answer {
    bool sent = false;
    std::string error;  // the reason shown to the person when not sent
};
Answer interpretAnswer(const platform::HttpResponse& response);

// Hands the request to the network; replaced in tests.
using Poster = std::function<platform::HttpResponse(const platform::HttpRequest&)>;

class Center {
public:
    Center();

    int state() const { return state_.load(std::memory_order_acquire); }
    std::string errorText() const;
    Form& form() { return form_; }

    // The Help menu's entry: after a sent report the form is reset and the
    // state goes back to idle; after a failed one the state goes back to
    // idle and the texts stay. Sets the open request and the mode. Returns
    // the state before.
    int openDialog(int mode);

    // Refused (false) while a report is being sent. Otherwise the state
    // becomes "sending" and a detached thread sends the report.
    bool startSend(const std::string& summary, const std::string& description, int mode,
                   const std::string& screenshotPath);
    // The sending thread's work, run on the calling thread.
    void sendReport(const Report& report);
    void reportFailure(const std::string& text);

    // The thank-you view: "Send another" keeps the dialog, "Done" closes it;
    // both reset the form and go back to idle.
    void resetAfterSent();

    // Where reports go and how (defaults: serviceBaseUrl(), the one HTTP
    // client, the configuration's access token).
    std::function<std::string()> baseUrl;
    Poster poster;
    std::function<std::string()> token;

private:
    std::atomic<int> state_{Idle};
    mutable std::mutex mutex_;
    std::string error_;
    Form form_;
};

// The process-wide feedback state of the GUI manager.
Center& center();

} // namespace feedback
