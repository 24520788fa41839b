#include "platform/Http.hpp"

#include <curl/curl.h>
#include <nlohmann/json.hpp>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <memory>
#include <mutex>
#include <system_error>

namespace platform {

namespace {

void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string lowered(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string trimmed(std::string_view s) {
    size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '\r' || s[a] == '\n')) ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r' || s[b - 1] == '\n')) --b;
    return std::string(s.substr(a, b - a));
}

HttpErrorCode mapCurlCode(CURLcode c) {
    switch (c) {
    case CURLE_OK: return HttpErrorCode::Ok;
    case CURLE_COULDNT_CONNECT: return HttpErrorCode::ConnectionFailure;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return HttpErrorCode::HostResolutionFailure;
    case CURLE_OPERATION_TIMEDOUT: return HttpErrorCode::OperationTimedOut;
    case CURLE_SSL_CONNECT_ERROR: return HttpErrorCode::SslConnectError;
    case CURLE_SSL_CERTPROBLEM: return HttpErrorCode::SslLocalCertificateError;
    case CURLE_PEER_FAILED_VERIFICATION: return HttpErrorCode::SslRemoteCertificateError;
    case CURLE_SSL_CACERT_BADFILE: return HttpErrorCode::SslCaCertError;
    case CURLE_SSL_CRL_BADFILE: return HttpErrorCode::SslCrlError;
    case CURLE_SSL_ISSUER_ERROR: return HttpErrorCode::SslIssuerError;
    case CURLE_SSL_INVALIDCERTSTATUS: return HttpErrorCode::SslCertStatusError;
    case CURLE_TOO_MANY_REDIRECTS: return HttpErrorCode::TooManyRedirects;
    case CURLE_ABORTED_BY_CALLBACK: return HttpErrorCode::AbortedByCallback;
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL: return HttpErrorCode::InvalidUrl;
    case CURLE_SEND_ERROR: return HttpErrorCode::SendError;
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE: return HttpErrorCode::ReceiveError;
    case CURLE_READ_ERROR:
    case CURLE_FILE_COULDNT_READ_FILE:
    case CURLE_WRITE_ERROR: return HttpErrorCode::LocalFileError;
    default: return HttpErrorCode::Other;
    }
}

struct CurlDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct SlistDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
struct MimeDeleter {
    void operator()(curl_mime* m) const { curl_mime_free(m); }
};

// What the libcurl callbacks of one transfer share.
struct Transfer {
    const HttpRequest* request = nullptr;
    HttpResponse* response = nullptr;
    std::ofstream* file = nullptr;     // download target, when any
    bool stoppedByCaller = false;      // a callback of the caller said stop
    bool fileWriteFailed = false;
};

size_t onWrite(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    std::string_view block(data, n);
    if (t->file) {
        t->file->write(data, static_cast<std::streamsize>(n));
        if (!*t->file) {
            t->fileWriteFailed = true;
            return 0;
        }
        return n;
    }
    if (t->request->write) {
        if (!t->request->write(block)) {
            t->stoppedByCaller = true;
            return 0;
        }
        return n;
    }
    t->response->text.append(block);
    return n;
}

size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    std::string_view line(data, n);
    if (line.substr(0, 5) == "HTTP/") {
        // A new answer begins (after a redirect or a 100 Continue).
        t->response->headers.clear();
        return n;
    }
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) return n;
    std::string name = trimmed(line.substr(0, colon));
    std::string value = trimmed(line.substr(colon + 1));
    if (name.empty()) return n;
    auto it = t->response->headers.find(name);
    if (it == t->response->headers.end())
        t->response->headers.emplace(std::move(name), std::move(value));
    else
        it->second += ", " + value;
    return n;
}

int onProgress(void* user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal, curl_off_t ulNow) {
    auto* t = static_cast<Transfer*>(user);
    if (!t->request->progress) return 0;
    HttpProgress p{dlTotal, dlNow, ulTotal, ulNow};
    if (t->request->progress(p)) return 0;
    t->stoppedByCaller = true;
    return 1;
}

const char* methodName(Http::Method m) {
    switch (m) {
    case Http::Method::Get: return "GET";
    case Http::Method::Post: return "POST";
    case Http::Method::Put: return "PUT";
    case Http::Method::Patch: return "PATCH";
    case Http::Method::Delete: return "DELETE";
    case Http::Method::Head: return "HEAD";
    }
    return "GET";
}

HttpResponse perform(Http::Method method, const HttpRequest& req, std::ofstream* file) {
    initCurlOnce();
    HttpResponse resp;
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl) {
        resp.error = {HttpErrorCode::Other, "could not start an HTTP transfer", CURLE_FAILED_INIT};
        return resp;
    }
    CURL* h = curl.get();
    char errorBuffer[CURL_ERROR_SIZE] = {0};
    Transfer transfer{&req, &resp, file, false, false};

    const std::string url = Http::buildUrl(req.url, req.parameters);
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    // Addresses may come from documents and outside services: only HTTP(S),
    // also after redirects.
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, onWrite);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, req.progress ? 0L : 1L);

    if (req.timeoutMs > 0) curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, req.timeoutMs);
    if (req.connectTimeoutMs > 0) curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, req.connectTimeoutMs);
    if (req.lowSpeedLimit > 0 && req.lowSpeedTimeSec > 0) {
        curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, req.lowSpeedLimit);
        curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, req.lowSpeedTimeSec);
    }
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, req.followRedirects ? 1L : 0L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, req.maxRedirects);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, req.verifyTls ? 1L : 0L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, req.verifyTls ? 2L : 0L);
    if (!req.caBundlePath.empty()) curl_easy_setopt(h, CURLOPT_CAINFO, req.caBundlePath.c_str());
    if (req.noRevocationCheck) curl_easy_setopt(h, CURLOPT_SSL_OPTIONS, static_cast<long>(CURLSSLOPT_NO_REVOKE));
    if (!req.userAgent.empty()) curl_easy_setopt(h, CURLOPT_USERAGENT, req.userAgent.c_str());

    std::unique_ptr<curl_slist, SlistDeleter> headerList;
    auto addHeader = [&](const std::string& line) {
        curl_slist* next = curl_slist_append(headerList.get(), line.c_str());
        if (next) {
            (void)headerList.release();
            headerList.reset(next);
        }
    };
    bool hasAuthorization = false;
    for (const auto& [name, value] : req.headers) {
        if (lowered(name) == "authorization") hasAuthorization = true;
        // "Name;" is libcurl's way to send a header with an empty value.
        addHeader(value.empty() ? name + ";" : name + ": " + value);
    }
    if (!req.bearerToken.empty() && !hasAuthorization) addHeader("Authorization: Bearer " + req.bearerToken);

    std::unique_ptr<curl_mime, MimeDeleter> mime;
    const bool hasBody = method == Http::Method::Post || method == Http::Method::Put || method == Http::Method::Patch;
    if (hasBody && !req.multipart.empty()) {
        mime.reset(curl_mime_init(h));
        for (const HttpPart& part : req.multipart) {
            curl_mimepart* mp = curl_mime_addpart(mime.get());
            curl_mime_name(mp, part.name.c_str());
            switch (part.kind) {
            case HttpPart::Kind::Text:
                curl_mime_data(mp, part.value.data(), part.value.size());
                break;
            case HttpPart::Kind::Bytes:
                curl_mime_data(mp, part.value.data(), part.value.size());
                curl_mime_filename(mp, part.fileName.empty() ? "data" : part.fileName.c_str());
                break;
            case HttpPart::Kind::File: {
                std::error_code ec;
                if (!std::filesystem::is_regular_file(part.filePath, ec)) {
                    resp.error = {HttpErrorCode::LocalFileError,
                                  "could not read " + part.filePath.string(), CURLE_READ_ERROR};
                    return resp;
                }
                curl_mime_filedata(mp, part.filePath.c_str());
                if (!part.fileName.empty()) curl_mime_filename(mp, part.fileName.c_str());
                break;
            }
            }
            if (!part.contentType.empty()) curl_mime_type(mp, part.contentType.c_str());
        }
        curl_easy_setopt(h, CURLOPT_MIMEPOST, mime.get());
        if (method != Http::Method::Post) curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, methodName(method));
    } else if (hasBody) {
        curl_easy_setopt(h, CURLOPT_POST, 1L);
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, req.body.data());
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(req.body.size()));
        if (method != Http::Method::Post) curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, methodName(method));
    } else if (method == Http::Method::Head) {
        curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
    } else if (method == Http::Method::Delete) {
        curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, "DELETE");
    } else {
        curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
    }
    if (headerList) curl_easy_setopt(h, CURLOPT_HTTPHEADER, headerList.get());

    const CURLcode rc = curl_easy_perform(h);

    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    double total = 0;
    curl_easy_getinfo(h, CURLINFO_TOTAL_TIME, &total);
    char* effective = nullptr;
    curl_easy_getinfo(h, CURLINFO_EFFECTIVE_URL, &effective);
    resp.elapsed = total;
    if (effective) resp.url = effective;

    if (rc == CURLE_OK) {
        resp.status_code = status;
        return resp;
    }
    // A transfer that did not finish has no usable answer, even when a status
    // line had already arrived: its body is incomplete.
    resp.status_code = 0;
    HttpErrorCode code = mapCurlCode(rc);
    if (transfer.stoppedByCaller) code = HttpErrorCode::AbortedByCallback;
    std::string message = errorBuffer[0] ? std::string(errorBuffer) : std::string(curl_easy_strerror(rc));
    if (transfer.fileWriteFailed) message = "could not write the downloaded data: " + message;
    resp.error = {code, message, static_cast<int>(rc)};
    return resp;
}

} // namespace

bool CaseInsensitiveLess::operator()(const std::string& a, const std::string& b) const {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const int ca = std::tolower(static_cast<unsigned char>(a[i]));
        const int cb = std::tolower(static_cast<unsigned char>(b[i]));
        if (ca != cb) return ca < cb;
    }
    return a.size() < b.size();
}

bool isTlsTrustFailure(HttpErrorCode code) {
    switch (code) {
    case HttpErrorCode::SslConnectError:
    case HttpErrorCode::SslLocalCertificateError:
    case HttpErrorCode::SslRemoteCertificateError:
    case HttpErrorCode::SslCaCertError:
    case HttpErrorCode::SslCrlError:
    case HttpErrorCode::SslIssuerError:
    case HttpErrorCode::SslCertStatusError: return true;
    default: return false;
    }
}

std::string HttpResponse::header(const std::string& name) const {
    auto it = headers.find(name);
    return it == headers.end() ? std::string() : it->second;
}

HttpPart HttpPart::text(std::string name, std::string value) {
    HttpPart p;
    p.kind = Kind::Text;
    p.name = std::move(name);
    p.value = std::move(value);
    return p;
}

HttpPart HttpPart::file(std::string name, std::filesystem::path path, std::string contentType, std::string fileName) {
    HttpPart p;
    p.kind = Kind::File;
    p.name = std::move(name);
    p.filePath = std::move(path);
    p.contentType = std::move(contentType);
    p.fileName = std::move(fileName);
    return p;
}

HttpPart HttpPart::bytes(std::string name, std::string content, std::string fileName, std::string contentType) {
    HttpPart p;
    p.kind = Kind::Bytes;
    p.name = std::move(name);
    p.value = std::move(content);
    p.fileName = std::move(fileName);
    p.contentType = std::move(contentType);
    return p;
}

std::string Http::buildUrl(const std::string& url, const HttpParameters& parameters) {
    if (parameters.empty()) return url;
    initCurlOnce();
    std::string out = url;
    // Parameters go before a fragment, after any query already present.
    std::string fragment;
    if (size_t hash = out.find('#'); hash != std::string::npos) {
        fragment = out.substr(hash);
        out.resize(hash);
    }
    char sep = out.find('?') == std::string::npos ? '?' : '&';
    for (const auto& [key, value] : parameters) {
        char* k = curl_easy_escape(nullptr, key.data(), static_cast<int>(key.size()));
        char* v = curl_easy_escape(nullptr, value.data(), static_cast<int>(value.size()));
        out += sep;
        out += k ? k : "";
        out += '=';
        out += v ? v : "";
        curl_free(k);
        curl_free(v);
        sep = '&';
    }
    return out + fragment;
}

HttpResponse Http::send(Method method, const HttpRequest& request) {
    return perform(method, request, nullptr);
}

HttpResponse Http::get(const HttpRequest& request) { return send(Method::Get, request); }

HttpResponse Http::post(const HttpRequest& request) { return send(Method::Post, request); }

HttpResponse Http::postJson(HttpRequest request, const nlohmann::json& body) {
    request.body = body.dump();
    request.multipart.clear();
    if (request.headers.find("Content-Type") == request.headers.end())
        request.headers["Content-Type"] = "application/json";
    return send(Method::Post, request);
}

HttpResponse Http::download(const HttpRequest& request, const std::filesystem::path& target) {
    std::filesystem::path part = target;
    part += ".part";
    std::error_code ec;
    HttpResponse resp;
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        if (!out) {
            resp.error = {HttpErrorCode::LocalFileError, "could not write " + part.string(), CURLE_WRITE_ERROR};
            return resp;
        }
        HttpRequest req = request;
        req.write = nullptr;
        resp = perform(Method::Get, req, &out);
        out.flush();
        if (!out && !resp.error) {
            resp.status_code = 0;
            resp.error = {HttpErrorCode::LocalFileError, "could not write " + part.string(), CURLE_WRITE_ERROR};
        }
    }
    if (resp.error || resp.status_code < 200 || resp.status_code >= 300) {
        std::filesystem::remove(part, ec);
        return resp;
    }
    std::filesystem::rename(part, target, ec);
    if (ec) {
        std::filesystem::remove(part, ec);
        resp.status_code = 0;
        resp.error = {HttpErrorCode::LocalFileError, "could not replace " + target.string(), CURLE_WRITE_ERROR};
    }
    return resp;
}

} // namespace platform
