#include "support/LocalHttpServer.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstring>
#include <stdexcept>

namespace dvtest {

namespace {

constexpr size_t kMaxRequestBytes = 16u << 20;
constexpr int kMaxConnections = 64;

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return {};
    size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

bool sendAll(int fd, const std::string& data) {
    size_t sent = 0;
    while (sent < data.size()) {
        ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

const char* reason(int status) {
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 413: return "Payload Too Large";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

// Value of a "key=value" parameter in a header such as Content-Type or
// Content-Disposition, quotes removed.
std::string headerParam(const std::string& header, const std::string& key) {
    const std::string low = lower(header);
    size_t pos = 0;
    while ((pos = low.find(key + "=", pos)) != std::string::npos) {
        if (pos == 0 || low[pos - 1] == ';' || low[pos - 1] == ' ') break;
        ++pos;
    }
    if (pos == std::string::npos) return {};
    size_t start = pos + key.size() + 1;
    if (start < header.size() && header[start] == '"') {
        size_t end = header.find('"', start + 1);
        return header.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
    }
    size_t end = header.find(';', start);
    return trim(header.substr(start, end == std::string::npos ? std::string::npos : end - start));
}

} // namespace

bool NoCaseLess::operator()(const std::string& a, const std::string& b) const {
    return lower(a) < lower(b);
}

std::string HttpTestRequest::header(const std::string& name) const {
    auto it = headers.find(name);
    return it == headers.end() ? std::string() : it->second;
}

bool parseMultipart(const std::string& contentType, const std::string& body, std::vector<MultipartPart>& parts) {
    parts.clear();
    if (lower(contentType).rfind("multipart/form-data", 0) != 0) return false;
    const std::string boundary = headerParam(contentType, "boundary");
    if (boundary.empty()) return false;
    const std::string delim = "--" + boundary;
    size_t pos = body.find(delim);
    if (pos == std::string::npos) return false;
    pos += delim.size();
    while (true) {
        if (body.compare(pos, 2, "--") == 0) return true;  // closing delimiter
        if (body.compare(pos, 2, "\r\n") != 0) return false;
        pos += 2;
        const size_t headEnd = body.find("\r\n\r\n", pos);
        if (headEnd == std::string::npos) return false;
        MultipartPart part;
        size_t line = pos;
        while (line < headEnd) {
            size_t eol = body.find("\r\n", line);
            if (eol == std::string::npos || eol > headEnd) eol = headEnd;
            const std::string h = body.substr(line, eol - line);
            const size_t colon = h.find(':');
            if (colon != std::string::npos) {
                const std::string name = lower(trim(h.substr(0, colon)));
                const std::string value = trim(h.substr(colon + 1));
                if (name == "content-disposition") {
                    part.name = headerParam(value, "name");
                    part.fileName = headerParam(value, "filename");
                } else if (name == "content-type") {
                    part.contentType = value;
                }
            }
            line = eol + 2;
        }
        const size_t dataStart = headEnd + 4;
        const size_t next = body.find("\r\n" + delim, dataStart);
        if (next == std::string::npos) return false;
        part.data = body.substr(dataStart, next - dataStart);
        parts.push_back(std::move(part));
        pos = next + 2 + delim.size();
    }
}

LocalHttpServer::LocalHttpServer(Handler handler, int lifetimeSeconds)
    : handler_(std::move(handler)), lifetimeSeconds_(lifetimeSeconds) {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0) throw std::runtime_error("socket failed");
    int one = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listenFd_, 16) != 0) {
        ::close(listenFd_);
        throw std::runtime_error("bind/listen on 127.0.0.1 failed");
    }
    socklen_t len = sizeof addr;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    acceptThread_ = std::thread([this] { acceptLoop(); });
}

LocalHttpServer::~LocalHttpServer() { stop(); }

std::string LocalHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

bool LocalHttpServer::waitMs(int ms) {
    std::unique_lock<std::mutex> lock(mutex_);
    return !wake_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping_.load(); });
}

void LocalHttpServer::stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_.exchange(true) && !acceptThread_.joinable()) return;
    }
    wake_.notify_all();
    if (acceptThread_.joinable()) acceptThread_.join();
    std::vector<std::thread> workers;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        workers.swap(workers_);
    }
    for (auto& t : workers)
        if (t.joinable()) t.join();
    if (listenFd_ >= 0) {
        ::close(listenFd_);
        listenFd_ = -1;
    }
}

void LocalHttpServer::acceptLoop() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(lifetimeSeconds_);
    int served = 0;
    while (!stopping_.load() && std::chrono::steady_clock::now() < deadline && served < kMaxConnections) {
        pollfd p{listenFd_, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) continue;
        int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        ++served;
        std::lock_guard<std::mutex> lock(mutex_);
        workers_.emplace_back([this, fd] {
            serve(fd);
            ::close(fd);
        });
    }
}

void LocalHttpServer::serve(int fd) {
    std::string data;
    auto readMore = [&]() -> bool {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!stopping_.load() && std::chrono::steady_clock::now() < deadline) {
            pollfd p{fd, POLLIN, 0};
            int r = ::poll(&p, 1, 50);
            if (r < 0) return false;
            if (r == 0) continue;
            char buf[16384];
            ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) return false;
            data.append(buf, static_cast<size_t>(n));
            return data.size() <= kMaxRequestBytes;
        }
        return false;
    };

    size_t headEnd;
    while ((headEnd = data.find("\r\n\r\n")) == std::string::npos)
        if (!readMore()) return;

    HttpTestRequest req;
    {
        const std::string head = data.substr(0, headEnd);
        size_t eol = head.find("\r\n");
        const std::string requestLine = head.substr(0, eol);
        size_t sp1 = requestLine.find(' ');
        size_t sp2 = requestLine.find(' ', sp1 + 1);
        if (sp1 == std::string::npos || sp2 == std::string::npos) return;
        req.method = requestLine.substr(0, sp1);
        req.target = requestLine.substr(sp1 + 1, sp2 - sp1 - 1);
        size_t q = req.target.find('?');
        req.path = req.target.substr(0, q);
        if (q != std::string::npos) req.query = req.target.substr(q + 1);
        size_t line = eol == std::string::npos ? head.size() : eol + 2;
        while (line < head.size()) {
            size_t end = head.find("\r\n", line);
            if (end == std::string::npos) end = head.size();
            const std::string h = head.substr(line, end - line);
            const size_t colon = h.find(':');
            if (colon != std::string::npos) req.headers[trim(h.substr(0, colon))] = trim(h.substr(colon + 1));
            line = end + 2;
        }
    }
    data.erase(0, headEnd + 4);

    if (lower(req.header("Expect")) == "100-continue" && !sendAll(fd, "HTTP/1.1 100 Continue\r\n\r\n")) return;

    if (lower(req.header("Transfer-Encoding")) == "chunked") {
        std::string body;
        while (true) {
            size_t eol;
            while ((eol = data.find("\r\n")) == std::string::npos)
                if (!readMore()) return;
            const size_t size = std::stoul(data.substr(0, eol), nullptr, 16);
            while (data.size() < eol + 2 + size + 2)
                if (!readMore()) return;
            body.append(data, eol + 2, size);
            data.erase(0, eol + 2 + size + 2);
            if (size == 0) break;
        }
        req.body = std::move(body);
    } else {
        const std::string lengthText = req.header("Content-Length");
        const size_t length = lengthText.empty() ? 0 : std::stoul(lengthText);
        if (length > kMaxRequestBytes) {
            sendAll(fd, "HTTP/1.1 413 Payload Too Large\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            return;
        }
        while (data.size() < length)
            if (!readMore()) return;
        req.body = data.substr(0, length);
    }

    ++requests_;
    HttpTestResponse resp = handler_(req);
    if (stopping_.load()) return;

    std::string out = "HTTP/1.1 " + std::to_string(resp.status) + " " + reason(resp.status) + "\r\n";
    bool hasLength = false;
    for (const auto& [name, value] : resp.headers) {
        if (lower(name) == "content-length") hasLength = true;
        out += name + ": " + value + "\r\n";
    }
    if (!hasLength) out += "Content-Length: " + std::to_string(resp.body.size()) + "\r\n";
    out += "Connection: close\r\n\r\n";
    if (req.method != "HEAD") out += resp.body;
    sendAll(fd, out);
}

} // namespace dvtest
