#pragma once
// Whether a newer release of the program exists: asks the maker's version
// service ("<service>/api/app/version", answering {"version": "x.y.z"}) and,
// when the answer is newer than this copy, records a newer-release notice
// that the Help menu and the Updates page show. Any thread.
#include <functional>
#include <optional>
#include <string>

#include "platform/Http.hpp"

namespace updates {

struct Notice {
    bool available = false;
    std::string version;  // the newer release's version
};

Notice currentNotice();
void setNotice(const std::string& version);
void clearNotice();

// The version text of the service's answer, or none when it holds no
// version text.
std::optional<std::string> parseLatestVersion(const std::string& body);

struct CheckResult {
    bool ok = false;       // the service answered with a version
    bool newer = false;    // and it is newer than this copy
    std::string version;
    std::string message;   // why the check failed
};

using Getter = std::function<platform::HttpResponse(const platform::HttpRequest&)>;
// One check on the calling thread; sets the notice when a newer version is
// offered. An empty getter uses the program's HTTP client.
CheckResult checkNow(const std::string& baseUrl, const Getter& get = {});
// The check on a new detached thread, against serviceBaseUrl().
void startCheckInBackground();

} // namespace updates
