#pragma once
// The one HTTP client of the program: blocking requests over libcurl, one
// easy handle per call, safe to use from any number of threads at once.
//
//   platform::HttpRequest req;
//   req.url = "https://example.org/api/items";
//   req.headers["Accept"] = "application/json";
//   req.timeoutMs = 15000;
//   platform::HttpResponse r = platform::Http::get(req);
//   if (r.status_code == 0) ... r.error.message ...   // no HTTP answer
//
// A response with status_code 0 means no usable HTTP answer arrived: no
// connection, a TLS failure, a time-out, or a transfer stopped by a callback.
// Its error carries the code and libcurl's own message; on success the error
// message is empty.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace platform {

// Orders header names without regard to case, so lookups ignore case.
struct CaseInsensitiveLess {
    bool operator()(const std::string& a, const std::string& b) const;
};

// Header map: names compared without regard to case.
using HttpHeaders = std::map<std::string, std::string, CaseInsensitiveLess>;

// Query parameters, appended to the address in order, percent-encoded.
using HttpParameters = std::vector<std::pair<std::string, std::string>>;

enum class HttpErrorCode {
    Ok,
    ConnectionFailure,          // the server refused or could not be reached
    HostResolutionFailure,      // the host name did not resolve
    OperationTimedOut,          // total, connect or low-speed limit hit
    SslConnectError,            // the TLS handshake failed
    SslLocalCertificateError,   // a problem with the local client certificate
    SslRemoteCertificateError,  // the server's certificate failed verification
    SslCaCertError,             // the CA bundle file could not be used
    SslCrlError,                // the revocation list file could not be used
    SslIssuerError,             // the issuer check failed
    SslCertStatusError,         // the certificate status was invalid
    TooManyRedirects,
    AbortedByCallback,          // the progress or write callback said stop
    InvalidUrl,                 // malformed address or a scheme other than http/https
    SendError,
    ReceiveError,
    LocalFileError,             // a file to send or to write could not be used
    Other,
};

// True for the seven errors that mean the server's certificate could not be
// trusted (handshake, client certificate, verification, CA file, CRL file,
// issuer, certificate status). Time-outs, refusals and aborts are not.
bool isTlsTrustFailure(HttpErrorCode code);

struct HttpError {
    HttpErrorCode code = HttpErrorCode::Ok;
    std::string message;  // libcurl's error text; empty on success
    int curlCode = 0;     // the raw CURLcode, for diagnostics
    explicit operator bool() const { return code != HttpErrorCode::Ok; }
};

struct HttpResponse {
    long status_code = 0;  // 0 when no usable HTTP answer arrived
    std::string text;      // the body (empty when a write callback took it)
    HttpHeaders headers;   // of the final answer after redirects
    HttpError error;
    double elapsed = 0.0;  // seconds, whole transfer
    std::string url;       // the address finally answered, after redirects

    // The value of one response header, or empty.
    std::string header(const std::string& name) const;
};

struct HttpProgress {
    int64_t downloadTotal = 0;  // 0 while unknown
    int64_t downloaded = 0;
    int64_t uploadTotal = 0;
    int64_t uploaded = 0;
};

// One part of a multipart/form-data body.
struct HttpPart {
    enum class Kind { Text, File, Bytes };
    Kind kind = Kind::Text;
    std::string name;
    std::string value;                  // Text: the value; Bytes: the content
    std::filesystem::path filePath;     // File: read when the request is sent
    std::string fileName;               // File/Bytes: file name announced to the server
    std::string contentType;            // optional

    static HttpPart text(std::string name, std::string value);
    // The file is sent under its own file name unless one is given.
    static HttpPart file(std::string name, std::filesystem::path path,
                         std::string contentType = {}, std::string fileName = {});
    static HttpPart bytes(std::string name, std::string content, std::string fileName,
                          std::string contentType = {});
};

struct HttpRequest {
    std::string url;
    HttpHeaders headers;
    HttpParameters parameters;
    std::string body;               // raw body for POST/PUT/PATCH
    std::vector<HttpPart> multipart;// when not empty, the body is this form instead
    std::string bearerToken;        // when not empty: "Authorization: Bearer <token>"
    std::string userAgent;          // when not empty: the User-Agent header
    long timeoutMs = 0;             // whole transfer; 0 = no limit
    long connectTimeoutMs = 0;      // 0 = libcurl's default
    long lowSpeedLimit = 0;         // bytes per second ...
    long lowSpeedTimeSec = 0;       // ... for this many seconds aborts (both > 0)
    bool followRedirects = true;
    long maxRedirects = 50;
    bool verifyTls = true;
    std::string caBundlePath;       // when not empty: CA bundle file to trust
    bool noRevocationCheck = false;
    // Called as data moves; returning false stops the transfer.
    std::function<bool(const HttpProgress&)> progress;
    // When set, receives the body block by block instead of `text`;
    // returning false stops the transfer.
    std::function<bool(std::string_view)> write;
};

class Http {
public:
    enum class Method { Get, Post, Put, Patch, Delete, Head };

    static HttpResponse get(const HttpRequest& request);
    static HttpResponse post(const HttpRequest& request);
    // POST with the JSON value as body (compact, UTF-8); sets Content-Type to
    // application/json unless the request names one.
    static HttpResponse postJson(HttpRequest request, const nlohmann::json& body);
    static HttpResponse send(Method method, const HttpRequest& request);

    // GET into a file: the body goes to "<target>.part", which replaces the
    // target only when the transfer succeeded with a 2xx status; otherwise the
    // part file is removed and the target is left as it was. The response's
    // text stays empty.
    static HttpResponse download(const HttpRequest& request, const std::filesystem::path& target);

    // The address with the parameters appended, percent-encoded.
    static std::string buildUrl(const std::string& url, const HttpParameters& parameters);
};

} // namespace platform
