#pragma once
// A tiny HTTP/1.1 server for tests: listens on 127.0.0.1 on a port the system
// picks, serves each connection on a thread of its own (one request per
// connection, then "Connection: close"), and calls the test's handler with the
// parsed request. Bounded: requests over 16 MiB are refused, at most 64
// connections are served, and the server stops by itself after its lifetime
// (30 s by default) or when it goes away.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace dvtest {

struct NoCaseLess {
    bool operator()(const std::string& a, const std::string& b) const;
};

struct HttpTestRequest {
    std::string method;
    std::string target;  // as sent: path and query
    std::string path;    // without the query
    std::string query;   // after '?', empty when none
    std::map<std::string, std::string, NoCaseLess> headers;
    std::string body;
    std::string header(const std::string& name) const;
};

struct HttpTestResponse {
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
};

// One part of a multipart/form-data body.
struct MultipartPart {
    std::string name;
    std::string fileName;     // empty for a text field
    std::string contentType;  // empty when the part named none
    std::string data;
};

// Splits a multipart/form-data body using the boundary of its Content-Type.
// Returns false when the boundary is missing or the body is malformed.
bool parseMultipart(const std::string& contentType, const std::string& body, std::vector<MultipartPart>& parts);

class LocalHttpServer {
public:
    using Handler = std::function<HttpTestResponse(const HttpTestRequest&)>;

    explicit LocalHttpServer(Handler handler, int lifetimeSeconds = 30);
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    uint16_t port() const { return port_; }
    // "http://127.0.0.1:<port>" followed by the path.
    std::string url(const std::string& path = "/") const;
    // Number of requests handed to the handler so far.
    int requestCount() const { return requests_.load(); }

    // For slow handlers: waits up to the time, returning early (false) when the
    // server is stopping, so a destructor never waits for a long sleep.
    bool waitMs(int ms);

    void stop();

private:
    void acceptLoop();
    void serve(int fd);

    Handler handler_;
    int listenFd_ = -1;
    uint16_t port_ = 0;
    int lifetimeSeconds_;
    std::atomic<bool> stopping_{false};
    std::atomic<int> requests_{0};
    std::thread acceptThread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<std::thread> workers_;
};

} // namespace dvtest
