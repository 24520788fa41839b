#include "platform/Http.hpp"

#include "support/LocalHttpServer.hpp"
#include "support/TestSupport.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

using platform::Http;
using platform::HttpErrorCode;
using platform::HttpPart;
using platform::HttpRequest;
using platform::HttpResponse;
using dvtest::HttpTestRequest;
using dvtest::HttpTestResponse;
using dvtest::LocalHttpServer;

namespace {

HttpRequest requestFor(const std::string& url) {
    HttpRequest r;
    r.url = url;
    r.timeoutMs = 10000;
    return r;
}

// A port on 127.0.0.1 on which nothing listens.
uint16_t closedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

} // namespace

TEST(Http, GetSendsHeadersTokenAgentAndParameters) {
    HttpTestRequest seen;
    LocalHttpServer server([&](const HttpTestRequest& req) {
        seen = req;
        return HttpTestResponse{200, {{"X-Reply-Id", "42"}, {"Content-Type", "text/plain"}}, "hello"};
    });
    HttpRequest req = requestFor(server.url("/items"));
    req.headers["X-Custom"] = "abc";
    req.parameters = {{"q", "a b&c"}, {"version", "6.4.19.5"}};
    req.bearerToken = "tok123";
    req.userAgent = "DravolentEDA test";

    HttpResponse r = Http::get(req);

    EXPECT_EQ(r.status_code, 200);
    EXPECT_EQ(r.text, "hello");
    EXPECT_FALSE(r.error);
    EXPECT_TRUE(r.error.message.empty());
    EXPECT_EQ(r.header("x-reply-id"), "42");      // names compared without case
    EXPECT_EQ(r.headers.at("CONTENT-TYPE"), "text/plain");
    EXPECT_GE(r.elapsed, 0.0);

    EXPECT_EQ(seen.method, "GET");
    EXPECT_EQ(seen.path, "/items");
    EXPECT_EQ(seen.query, "q=a%20b%26c&version=6.4.19.5");
    EXPECT_EQ(seen.header("x-custom"), "abc");
    EXPECT_EQ(seen.header("Authorization"), "Bearer tok123");
    EXPECT_EQ(seen.header("User-Agent"), "DravolentEDA test");
}

TEST(Http, BuildUrlKeepsExistingQueryAndFragment) {
    EXPECT_EQ(Http::buildUrl("http://h/p", {}), "http://h/p");
    EXPECT_EQ(Http::buildUrl("http://h/p?a=1#top", {{"b", "x/y"}}), "http://h/p?a=1&b=x%2Fy#top");
}

TEST(Http, PostJsonSendsCompactUtf8Body) {
    HttpTestRequest seen;
    LocalHttpServer server([&](const HttpTestRequest& req) {
        seen = req;
        return HttpTestResponse{201, {{"Content-Type", "application/json"}}, R"({"ok":true})"};
    });
    nlohmann::json body = {{"model", "m1"}, {"text", "Xin chào"}, {"n", 3}};
    HttpResponse r = Http::postJson(requestFor(server.url("/v1/chat")), body);

    EXPECT_EQ(r.status_code, 201);
    EXPECT_EQ(nlohmann::json::parse(r.text)["ok"], true);
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.header("Content-Type"), "application/json");
    EXPECT_EQ(nlohmann::json::parse(seen.body), body);
    EXPECT_NE(seen.body.find("Xin chào"), std::string::npos);  // not \u-escaped
    EXPECT_EQ(seen.body, body.dump());  // compact: no indentation
}

TEST(Http, PostRawBodyKeepsCallerContentType) {
    HttpTestRequest seen;
    LocalHttpServer server([&](const HttpTestRequest& req) {
        seen = req;
        return HttpTestResponse{200, {}, "done"};
    });
    HttpRequest req = requestFor(server.url("/raw"));
    req.body = std::string("a\0b", 3);
    req.headers["Content-Type"] = "application/octet-stream";
    HttpResponse r = Http::post(req);
    EXPECT_EQ(r.status_code, 200);
    EXPECT_EQ(seen.body, std::string("a\0b", 3));
    EXPECT_EQ(seen.header("content-type"), "application/octet-stream");
}

TEST(Http, MultipartCarriesTextFileAndBytesParts) {
    dvtest::TempDir dir;
    const auto shot = dir / "screen shot.png";
    dvtest::writeFile(shot, std::string("\x89PNG\r\n\x1a\n\0\1\2", 11));

    std::vector<dvtest::MultipartPart> parts;
    std::string contentType;
    LocalHttpServer server([&](const HttpTestRequest& req) {
        contentType = req.header("Content-Type");
        bool ok = dvtest::parseMultipart(contentType, req.body, parts);
        return HttpTestResponse{ok ? 200 : 400, {}, {}};
    });
    HttpRequest req = requestFor(server.url("/api/issues"));
    req.bearerToken = "t";
    req.multipart = {HttpPart::text("title", "Crash on save"),
                     HttpPart::text("description", "line 1\r\nline 2"),
                     HttpPart::file("image", shot, "image/png"),
                     HttpPart::bytes("log", "log text", "run.log", "text/plain")};
    HttpResponse r = Http::post(req);

    ASSERT_EQ(r.status_code, 200) << contentType;
    ASSERT_EQ(parts.size(), 4u);
    EXPECT_EQ(parts[0].name, "title");
    EXPECT_EQ(parts[0].data, "Crash on save");
    EXPECT_TRUE(parts[0].fileName.empty());
    EXPECT_EQ(parts[1].data, "line 1\r\nline 2");
    EXPECT_EQ(parts[2].name, "image");
    EXPECT_EQ(parts[2].fileName, "screen shot.png");  // sent under its own name
    EXPECT_EQ(parts[2].contentType, "image/png");
    EXPECT_EQ(parts[2].data, dvtest::readFile(shot));
    EXPECT_EQ(parts[3].fileName, "run.log");
    EXPECT_EQ(parts[3].data, "log text");
}

TEST(Http, MultipartWithMissingFileFailsBeforeSending) {
    LocalHttpServer server([&](const HttpTestRequest&) { return HttpTestResponse{200, {}, {}}; });
    HttpRequest req = requestFor(server.url("/up"));
    req.multipart = {HttpPart::file("image", "/nonexistent/shot.png")};
    HttpResponse r = Http::post(req);
    EXPECT_EQ(r.status_code, 0);
    EXPECT_EQ(r.error.code, HttpErrorCode::LocalFileError);
    EXPECT_NE(r.error.message.find("/nonexistent/shot.png"), std::string::npos);
    EXPECT_EQ(server.requestCount(), 0);
}

TEST(Http, ErrorStatusesAreAnswersNotTransportErrors) {
    struct Case {
        int status;
        std::string body;
    };
    for (const Case& c : {Case{404, "no such page"}, Case{500, "boom"}, Case{413, ""}, Case{204, ""}}) {
        LocalHttpServer server([&](const HttpTestRequest&) { return HttpTestResponse{c.status, {}, c.body}; });
        HttpResponse r = Http::get(requestFor(server.url("/x")));
        EXPECT_EQ(r.status_code, c.status);
        EXPECT_EQ(r.text, c.body);
        EXPECT_FALSE(r.error) << r.error.message;
    }
}

TEST(Http, RedirectsFollowedOrNot) {
    LocalHttpServer server([&](const HttpTestRequest& req) {
        if (req.path == "/old") return HttpTestResponse{302, {{"Location", "/new"}}, {}};
        return HttpTestResponse{200, {{"X-Final", "yes"}}, "new place"};
    });
    HttpResponse followed = Http::get(requestFor(server.url("/old")));
    EXPECT_EQ(followed.status_code, 200);
    EXPECT_EQ(followed.text, "new place");
    EXPECT_EQ(followed.header("X-Final"), "yes");
    EXPECT_EQ(followed.url, server.url("/new"));

    HttpRequest req = requestFor(server.url("/old"));
    req.followRedirects = false;
    HttpResponse stay = Http::get(req);
    EXPECT_EQ(stay.status_code, 302);
    EXPECT_EQ(stay.header("location"), "/new");
}

TEST(Http, TimeOutAgainstSlowHandler) {
    LocalHttpServer* self = nullptr;
    LocalHttpServer server([&](const HttpTestRequest&) {
        self->waitMs(5000);
        return HttpTestResponse{200, {}, "late"};
    });
    self = &server;
    HttpRequest req = requestFor(server.url("/slow"));
    req.timeoutMs = 200;
    HttpResponse r = Http::get(req);
    EXPECT_EQ(r.status_code, 0);
    EXPECT_EQ(r.error.code, HttpErrorCode::OperationTimedOut);
    EXPECT_NE(r.error.message.find("imed out"), std::string::npos) << r.error.message;
    EXPECT_TRUE(r.text.empty());
}

TEST(Http, ConnectionRefusedCarriesCurlText) {
    HttpRequest req = requestFor("http://127.0.0.1:" + std::to_string(closedPort()) + "/");
    req.connectTimeoutMs = 2000;
    HttpResponse r = Http::get(req);
    EXPECT_EQ(r.status_code, 0);
    EXPECT_EQ(r.error.code, HttpErrorCode::ConnectionFailure);
    EXPECT_NE(r.error.message.find("onnect"), std::string::npos) << r.error.message;
    EXPECT_FALSE(platform::isTlsTrustFailure(r.error.code));
}

TEST(Http, OnlyHttpSchemesAreFetched) {
    HttpResponse r = Http::get(requestFor("file:///etc/passwd"));
    EXPECT_EQ(r.status_code, 0);
    EXPECT_EQ(r.error.code, HttpErrorCode::InvalidUrl);
    EXPECT_TRUE(r.text.empty());
}

TEST(Http, ProgressCallbackStopsTransferAndReportsNoStatus) {
    const std::string big(4 << 20, 'x');
    LocalHttpServer server([&](const HttpTestRequest&) { return HttpTestResponse{200, {}, big}; });
    HttpRequest req = requestFor(server.url("/big"));
    int64_t seenMax = 0;
    req.progress = [&](const platform::HttpProgress& p) {
        seenMax = std::max(seenMax, p.downloaded);
        return p.downloaded <= 1024 * 1024;  // a size cap, as callers use it
    };
    HttpResponse r = Http::get(req);
    EXPECT_EQ(r.status_code, 0);
    EXPECT_EQ(r.error.code, HttpErrorCode::AbortedByCallback);
    EXPECT_FALSE(r.error.message.empty());
    EXPECT_GT(seenMax, 1024 * 1024);
}

TEST(Http, WriteCallbackReceivesStreamAndCanStop) {
    std::string payload;
    for (int i = 0; i < 2000; ++i) payload += "data: {\"n\":" + std::to_string(i) + "}\n\n";
    LocalHttpServer server([&](const HttpTestRequest&) {
        return HttpTestResponse{200, {{"Content-Type", "text/event-stream"}}, payload};
    });
    std::string streamed;
    HttpRequest req = requestFor(server.url("/stream"));
    req.write = [&](std::string_view block) {
        streamed.append(block);
        return true;
    };
    HttpResponse r = Http::get(req);
    EXPECT_EQ(r.status_code, 200);
    EXPECT_TRUE(r.text.empty());
    EXPECT_EQ(streamed, payload);

    req.write = [&](std::string_view) { return false; };
    HttpResponse stopped = Http::get(req);
    EXPECT_EQ(stopped.status_code, 0);
    EXPECT_EQ(stopped.error.code, HttpErrorCode::AbortedByCallback);
}

TEST(Http, DownloadReplacesTargetOnlyOnSuccess) {
    dvtest::TempDir dir;
    const auto target = dir / "model.step";
    dvtest::writeFile(target, "old contents");
    LocalHttpServer server([&](const HttpTestRequest& req) {
        if (req.path == "/missing") return HttpTestResponse{404, {}, "not here"};
        return HttpTestResponse{200, {}, "ISO-10303-21;\nnew"};
    });

    HttpResponse missing = Http::download(requestFor(server.url("/missing")), target);
    EXPECT_EQ(missing.status_code, 404);
    EXPECT_EQ(dvtest::readFile(target), "old contents");
    EXPECT_FALSE(std::filesystem::exists(dir / "model.step.part"));

    HttpResponse ok = Http::download(requestFor(server.url("/model")), target);
    EXPECT_EQ(ok.status_code, 200);
    EXPECT_TRUE(ok.text.empty());
    EXPECT_EQ(dvtest::readFile(target), "ISO-10303-21;\nnew");
    EXPECT_FALSE(std::filesystem::exists(dir / "model.step.part"));

    HttpResponse unwritable = Http::download(requestFor(server.url("/model")), dir / "no-folder" / "x.step");
    EXPECT_EQ(unwritable.status_code, 0);
    EXPECT_EQ(unwritable.error.code, HttpErrorCode::LocalFileError);
}

TEST(Http, ConcurrentRequestsFromManyThreads) {
    std::atomic<int> served{0};
    LocalHttpServer server([&](const HttpTestRequest& req) {
        ++served;
        return HttpTestResponse{200, {}, req.query};
    });
    std::vector<std::thread> threads;
    std::atomic<int> good{0};
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&, i] {
            HttpRequest req = requestFor(server.url("/n"));
            req.parameters = {{"i", std::to_string(i)}};
            HttpResponse r = Http::get(req);
            if (r.status_code == 200 && r.text == "i=" + std::to_string(i)) ++good;
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(good.load(), 8);
    EXPECT_EQ(served.load(), 8);
}

TEST(Http, TlsTrustFailuresAreExactlyTheSeven) {
    using C = HttpErrorCode;
    for (C c : {C::SslConnectError, C::SslLocalCertificateError, C::SslRemoteCertificateError, C::SslCaCertError,
                C::SslCrlError, C::SslIssuerError, C::SslCertStatusError})
        EXPECT_TRUE(platform::isTlsTrustFailure(c));
    for (C c : {C::Ok, C::ConnectionFailure, C::HostResolutionFailure, C::OperationTimedOut, C::AbortedByCallback,
                C::Other})
        EXPECT_FALSE(platform::isTlsTrustFailure(c));
}
