#include "core/ServiceBaseUrl.hpp"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>

namespace {

std::mutex& urlMutex() {
    static std::mutex m;
    return m;
}

std::string& overrideUrl() {
    static std::string url;
    return url;
}

std::optional<std::string>& cachedUrl() {
    static std::optional<std::string> url;
    return url;
}

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && startsWithNoCase(a, b);
}

// The authority part ("host[:port]") of an address after its scheme.
std::string_view authorityOf(std::string_view rest) {
    const std::size_t end = rest.find_first_of("/?#");
    return end == std::string_view::npos ? rest : rest.substr(0, end);
}

bool validPort(std::string_view port) {
    if (port.empty() || port.size() > 5) return false;
    return std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

std::string normalizeServiceBaseUrl(std::string_view url) {
    while (!url.empty() && url.back() == '/') url.remove_suffix(1);
    return std::string(url);
}

bool isAcceptableServiceUrl(std::string_view url) {
    if (std::any_of(url.begin(), url.end(),
                    [](char c) { return std::isspace(static_cast<unsigned char>(c)) || std::iscntrl(static_cast<unsigned char>(c)); }))
        return false;
    bool secure = false;
    std::string_view rest;
    if (startsWithNoCase(url, "https://")) {
        secure = true;
        rest = url.substr(8);
    } else if (startsWithNoCase(url, "http://")) {
        rest = url.substr(7);
    } else {
        return false;
    }
    const std::string_view authority = authorityOf(rest);
    // Credentials in the address ("user@host") would hide the real host.
    if (authority.empty() || authority.find('@') != std::string_view::npos) return false;

    std::string_view host;
    std::string_view afterHost;
    if (authority.front() == '[') {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos) return false;
        host = authority.substr(0, close + 1);
        afterHost = authority.substr(close + 1);
    } else {
        const std::size_t colon = authority.find(':');
        host = authority.substr(0, colon);
        afterHost = colon == std::string_view::npos ? std::string_view{} : authority.substr(colon);
    }
    if (host.empty()) return false;
    if (!afterHost.empty() && (afterHost.front() != ':' || !validPort(afterHost.substr(1)))) return false;
    if (secure) return true;
    return host == "127.0.0.1" || equalsNoCase(host, "localhost") || host == "[::1]";
}

namespace {

// The address in force; the caller holds urlMutex().
std::string buildLocked() {
    if (const char* env = std::getenv(kServiceUrlEnvVar); env && *env) {
        if (isAcceptableServiceUrl(env)) return normalizeServiceBaseUrl(env);
        std::fprintf(stderr, "[Account] %s is not an https address or a local http address; ignored.\n",
                     kServiceUrlEnvVar);
    }
    if (!overrideUrl().empty()) return normalizeServiceBaseUrl(overrideUrl());
    return normalizeServiceBaseUrl(kBuiltInServiceUrl);
}

} // namespace

std::string makeServiceBaseUrl() {
    std::lock_guard<std::mutex> lock(urlMutex());
    return buildLocked();
}

std::string serviceBaseUrl() {
    std::lock_guard<std::mutex> lock(urlMutex());
    if (!cachedUrl()) cachedUrl() = buildLocked();
    return *cachedUrl();
}

bool setServiceBaseUrlOverride(std::string_view url) {
    if (!url.empty() && !isAcceptableServiceUrl(url)) {
        std::fprintf(stderr, "[Account] Refused service address: not https and not on this machine.\n");
        return false;
    }
    std::lock_guard<std::mutex> lock(urlMutex());
    overrideUrl() = std::string(url);
    cachedUrl().reset();
    return true;
}
