#pragma once
// The MCP wire: JSON-RPC 2.0, one compact JSON text per line, over a pair of
// byte streams. DvMcp::serve reads request lines, checks their size, nesting
// and shape, hands each valid request to the protocol methods and writes the
// reply line. The same loop serves the main program's socket and the relay
// program's standard input and output.
//
// Replies are written compactly, non-ASCII as UTF-8, invalid UTF-8 replaced
// by U+FFFD, object members in ascending key order.
// Request holds JSON values by value, so this header needs the full JSON type.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

namespace DvMcp {

class Host;

// JSON-RPC error codes of the server.
inline constexpr int kParseError = -32700;
inline constexpr int kInvalidRequest = -32600;
inline constexpr int kMethodNotFound = -32601;
inline constexpr int kInvalidParams = -32602;
inline constexpr int kInternalError = -32603;
inline constexpr int kServerError = -32000;  // limits, a second client, refusals

struct ServerOptions {
    std::uint64_t maxMessageBytes = 8388608;  // longest accepted request line
    std::uint64_t maxDepth = 64;              // deepest accepted nesting
    std::int32_t toolWaitMs = 1800000;        // time budget of every tool call
    std::string serverName = "dravolent";
    std::string serverVersion = "2.0.4";      // "0.0.0" is reported when empty
    // Called with "in" for every non-empty line read and "out" for every
    // line written; may be empty.
    std::function<void(const std::string& direction, const std::string& line)> trace;
};

// The options both programs use.
ServerOptions standardServerOptions();

struct Request {
    std::optional<nlohmann::json> id;  // absent: a notification
    std::string method;
    nlohmann::json params = nlohmann::json::object();
};

// Writes one message (compact, line feed, flush, trace "out").
using SendFn = std::function<void(const nlohmann::json& message)>;

// Sends one progress notification per call, counting 1, 2, 3, ...
class ProgressReporter {
public:
    ProgressReporter(SendFn send, nlohmann::json token);
    void operator()(const std::string& message) const;

private:
    SendFn send_;
    std::shared_ptr<nlohmann::json> token_;
    std::shared_ptr<std::int64_t> counter_;
};

// Progress callback as the tool layer takes it; empty when the client did
// not ask for progress.
using Progress = std::function<void(const std::string& message)>;

// Compact text of a JSON value: no blanks, non-ASCII as UTF-8, invalid UTF-8
// replaced by U+FFFD.
std::string compactJson(const nlohmann::json& value);

// The member's text when `value` is an object holding `key` as a string;
// otherwise empty.
std::string stringField(const nlohmann::json& value, const std::string& key);

// Reads one line (without its line feed). Keeps at most limit + 1 bytes and
// sets tooLong when more came. False at the end of input with nothing read.
bool readLine(std::istream& in, std::string& line, std::uint64_t limit, bool& tooLong);

// Size and nesting checks on the raw line; false with the -32000 message.
bool checkMessageLimits(const std::string& line, const ServerOptions& options, std::string& message);

// Checks and parses one request line. False with the JSON-RPC error code and
// message; the id is stored as soon as it is known to be valid.
bool parseRequest(const std::string& line, const ServerOptions& options, Request& request, int& code,
                  std::string& message);

nlohmann::json resultReply(const Request& request, nlohmann::json result);
nlohmann::json errorReply(const Request& request, int code, const std::string& message);

// Writes a message as the loop writes a reply.
void sendMessage(std::ostream& out, const ServerOptions& options, const nlohmann::json& message);

// Serves the host until the input ends; returns the number of messages
// answered or handled. At the end a still-running job is asked to stop and
// its thread is waited for.
std::size_t serve(Host& host, std::istream& in, std::ostream& out, const ServerOptions& options);

} // namespace DvMcp
