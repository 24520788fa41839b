#pragma once
// Base address of the maker's account service, shared by every HTTPS user
// of the program (feedback, sign-in, account, usage statistics, the hosted
// AI gateway). Callers append paths that begin with "/".
//
// The built-in address can be replaced, for a test server or a staging
// service: the environment variable DRAVOLENT_SERVICE_URL wins, then an
// address set with setServiceBaseUrlOverride (the user configuration's
// loader calls it). A replacement must be https, or plain http to the local
// machine only (127.0.0.1, localhost, [::1]), so that account tokens never
// travel unencrypted across a network; any other value is refused with a
// warning on standard error and the built-in address stays.
#include <string>
#include <string_view>

inline constexpr const char* kBuiltInServiceUrl = "https://account.dravolent.com";
inline constexpr const char* kServiceUrlEnvVar = "DRAVOLENT_SERVICE_URL";

// url without its trailing "/" characters.
std::string normalizeServiceBaseUrl(std::string_view url);

// True for an https address with a host, or an http address whose host is
// 127.0.0.1, localhost or [::1].
bool isAcceptableServiceUrl(std::string_view url);

// A new text with the address in force (replacement or built-in), trailing
// "/" removed. Reads the environment on every call.
std::string makeServiceBaseUrl();

// The address in force, built by makeServiceBaseUrl on first use and kept;
// setServiceBaseUrlOverride makes the next call build it again.
std::string serviceBaseUrl();

// Replaces the built-in address (an empty text removes the replacement).
// Returns false, changing nothing, when url is not acceptable.
bool setServiceBaseUrlOverride(std::string_view url);
