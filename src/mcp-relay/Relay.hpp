#pragma once
// The dv-mcp-server program: relays an outside AI client's MCP lines between
// its standard input and output and the running Dravolent's local socket, or
// answers the protocol itself with a stand-alone host that offers no tools and
// says why.
#include "mcp/JsonRpc.hpp"

#include <string>
#include <vector>

namespace platform {
class LocalStream;
}

namespace DvMcpRelay {

// Exit statuses.
inline constexpr int kExitOk = 0;
inline constexpr int kExitTraceFile = 1;
inline constexpr int kExitUsage = 2;
// Dravolent's socket could not be reached (the client was still answered
// alone), or the relay lost the socket through an error.
inline constexpr int kExitSocket = 3;

extern const char* const kStandaloneNotice;
extern const char* const kTakenNotice;
extern const char* const kNotRunningNotice;

enum class Reach { Connected, Taken, NotReachable };

// Connects to the socket at path and looks (0.3 s) for the refusal a busy
// Dravolent sends a second client. Connected leaves the stream open.
Reach connectToDravolent(const std::string& path, platform::LocalStream& stream, std::string& why);

// Copies standard input to the socket and the socket to standard output until
// one side ends. 0 for a normal end, kExitSocket when a send or receive failed.
// When the socket side closes while the client is still attached, the process
// ends at once.
int relayConnection(platform::LocalStream& stream);

// Serves MCP on standard input and output with a stand-alone host whose notice
// says why no tools are offered; 0 when the input ends.
int runStandalone(const DvMcp::ServerOptions& options, const std::string& notice);

// The --tools printer: every tool the server can offer as a JSON array of
// {"description", "name"}, indented by two.
std::string toolsJson();

// The whole program; args without the program name.
int runProgram(const std::vector<std::string>& args);

} // namespace DvMcpRelay
