#include "mcp/JsonRpc.hpp"

#include "mcp/Host.hpp"
#include "mcp/Protocol.hpp"

#include <istream>
#include <ostream>
#include <stdexcept>

namespace DvMcp {

using nlohmann::json;

ServerOptions standardServerOptions() { return ServerOptions{}; }

ProgressReporter::ProgressReporter(SendFn send, json token)
    : send_(std::move(send)),
      token_(std::make_shared<json>(std::move(token))),
      counter_(std::make_shared<std::int64_t>(0)) {}

void ProgressReporter::operator()(const std::string& message) const {
    ++*counter_;
    json note = {{"jsonrpc", "2.0"},
                 {"method", "notifications/progress"},
                 {"params", {{"progressToken", *token_}, {"progress", *counter_}, {"message", message}}}};
    if (send_) send_(note);
}

std::string compactJson(const json& value) {
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string stringField(const json& value, const std::string& key) {
    if (!value.is_object()) return {};
    auto it = value.find(key);
    if (it == value.end() || !it->is_string()) return {};
    return it->get<std::string>();
}

bool readLine(std::istream& in, std::string& line, std::uint64_t limit, bool& tooLong) {
    line.clear();
    tooLong = false;
    if (!in.good()) return false;
    std::streambuf* buffer = in.rdbuf();
    if (!buffer) return false;
    for (;;) {
        const int c = buffer->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            in.setstate(std::ios::eofbit);
            return !line.empty() || tooLong;
        }
        if (c == '\n') return true;
        if (line.size() <= limit)
            line.push_back(static_cast<char>(c));
        else
            tooLong = true;
    }
}

bool checkMessageLimits(const std::string& line, const ServerOptions& options, std::string& message) {
    if (line.size() > options.maxMessageBytes) {
        message = "message is " + std::to_string(line.size()) + " bytes; the limit is " +
                  std::to_string(options.maxMessageBytes);
        return false;
    }
    std::uint64_t depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (const char c : line) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest) deepest = depth;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    if (deepest > options.maxDepth) {
        message = "message nests " + std::to_string(deepest) + " levels deep; the limit is " +
                  std::to_string(options.maxDepth);
        return false;
    }
    return true;
}

bool parseRequest(const std::string& line, const ServerOptions& options, Request& request, int& code,
                  std::string& message) {
    if (!checkMessageLimits(line, options, message)) {
        code = kServerError;
        return false;
    }
    json value = json::parse(line, nullptr, false, false);
    if (value.is_discarded()) {
        code = kParseError;
        message = "not JSON";
        return false;
    }
    if (!value.is_object()) {
        code = kInvalidRequest;
        message = "a request must be a JSON object";
        return false;
    }
    if (auto it = value.find("id"); it != value.end()) {
        if (it->is_boolean() || it->is_array() || it->is_object()) {
            code = kInvalidRequest;
            message = "\"id\" must be a string, a number or null";
            return false;
        }
        request.id = *it;
    }
    auto version = value.find("jsonrpc");
    if (version == value.end() || !version->is_string() || version->get<std::string>() != "2.0") {
        code = kInvalidRequest;
        message = "\"jsonrpc\" must be \"2.0\"";
        return false;
    }
    auto method = value.find("method");
    if (method == value.end() || !method->is_string()) {
        code = kInvalidRequest;
        message = "\"method\" must be a string";
        return false;
    }
    request.method = method->get<std::string>();
    auto params = value.find("params");
    if (params == value.end() || params->is_null()) {
        request.params = json::object();
    } else if (params->is_object()) {
        request.params = std::move(*params);
    } else {
        code = kInvalidParams;
        message = "\"params\" must be an object";
        return false;
    }
    return true;
}

json resultReply(const Request& request, json result) {
    return {{"jsonrpc", "2.0"}, {"id", request.id ? *request.id : json(nullptr)}, {"result", std::move(result)}};
}

json errorReply(const Request& request, int code, const std::string& message) {
    return {{"jsonrpc", "2.0"},
            {"id", request.id ? *request.id : json(nullptr)},
            {"error", {{"code", code}, {"message", message}}}};
}

void sendMessage(std::ostream& out, const ServerOptions& options, const json& message) {
    std::string line = compactJson(message);
    line.push_back('\n');
    out.write(line.data(), static_cast<std::streamsize>(line.size()));
    out.flush();
    line.pop_back();
    if (options.trace) options.trace("out", line);
}

std::size_t serve(Host& host, std::istream& in, std::ostream& out, const ServerOptions& options) {
    std::size_t handled = 0;
    const SendFn send = [&out, &options](const json& message) { sendMessage(out, options, message); };
    std::string line;
    bool tooLong = false;
    while (readLine(in, line, options.maxMessageBytes, tooLong)) {
        if (line.empty() && !tooLong) continue;
        if (options.trace) {
            if (tooLong)
                options.trace("in", line.substr(0, 200) + "\xE2\x80\xA6");
            else
                options.trace("in", line);
        }
        ++handled;
        Request request;
        std::optional<json> reply;
        if (tooLong) {
            reply = errorReply(request, kServerError,
                               "message is longer than " + std::to_string(options.maxMessageBytes) + " bytes");
        } else {
            int code = 0;
            std::string message;
            if (!parseRequest(line, options, request, code, message)) {
                reply = errorReply(request, code, message);
            } else {
                try {
                    reply = handleRequest(host, request, options, send);
                } catch (const std::exception& e) {
                    reply = errorReply(request, kInternalError, std::string("Dravolent failed: ") + e.what());
                } catch (...) {
                    reply = errorReply(request, kInternalError, "Dravolent failed");
                }
            }
        }
        if (reply) send(*reply);
    }
    if (host.jobs.isRunning()) host.stopLayout();
    host.jobs.join();
    return handled;
}

} // namespace DvMcp
