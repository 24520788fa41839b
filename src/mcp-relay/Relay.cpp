#include "mcp-relay/Relay.hpp"

#include "mcp-relay/FakeHost.hpp"
#include "mcp/Server.hpp"
#include "mcp/ToolCatalogue.hpp"
#include "platform/LocalSocket.hpp"
#include "platform/LocalSocketBytes.hpp"
#include "platform/PrivateFile.hpp"

#include <nlohmann/json.hpp>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <system_error>
#include <thread>

namespace DvMcpRelay {

using nlohmann::json;

const char* const kStandaloneNotice = "running standalone: no Dravolent is attached, so no design tools are offered.";
const char* const kTakenNotice =
    "another MCP client is already connected to this Dravolent. Close that client, or disconnect Dravolent there, "
    "then reconnect this one.";
const char* const kNotRunningNotice =
    "Dravolent is not running, or has no project open. Start Dravolent, open a project, then reconnect this client.";

namespace {

const char* const kUsage =
    "usage: dv-mcp-server [--trace FILE] [--standalone] [--socket] [--tools]\n"
    "  Speaks MCP on stdin/stdout and forwards to the running Dravolent.\n"
    "  --standalone  never connect; answer the protocol alone (tests)\n"
    "  --socket      print the socket path and exit\n"
    "  --tools       print every tool it can offer, as JSON (the packer)\n"
    "  See docs/MCP_SERVER.md and scripts/mcp_smoke.\n";

void note(const std::string& text) { std::fprintf(stderr, "dv-mcp-server: %s\n", text.c_str()); }

} // namespace

Reach connectToDravolent(const std::string& path, platform::LocalStream& stream, std::string& why) {
    if (path.empty() || path.size() > 107) {
        why = path.empty() ? "no folder for the socket" : "the socket path is too long";
        return Reach::NotReachable;
    }
    platform::ConnectResult connected = platform::connectLocal(path);
    if (!connected.ok) {
        why = connected.message;
        return Reach::NotReachable;
    }
    char peeked[512];
    const platform::ReceiveResult r =
        platform::peekSome(connected.stream, peeked, sizeof peeked - 1, std::chrono::milliseconds(300));
    if (r.status == platform::ReceiveStatus::Data) {
        peeked[r.size] = '\0';
        if (std::string_view(peeked, r.size).find("already connected") != std::string_view::npos) {
            why = "another client holds Dravolent";
            return Reach::Taken;
        }
    }
    stream = std::move(connected.stream);
    return Reach::Connected;
}

int relayConnection(platform::LocalStream& stream) {
    std::atomic<bool> socketClosed{false};
    std::atomic<bool> inputEnded{false};
    std::atomic<bool> receiveFailed{false};

    auto pump = [&] {
        char buffer[8192];
        for (;;) {
            const platform::ReceiveResult r = platform::receiveSome(stream, buffer, sizeof buffer);
            if (r.status != platform::ReceiveStatus::Data) {
                if (r.status == platform::ReceiveStatus::Error) receiveFailed.store(true);
                break;
            }
            std::fwrite(buffer, 1, r.size, stdout);
            std::fflush(stdout);
        }
        socketClosed.exchange(true);
        if (inputEnded.load()) return;
        // The client is still attached, blocked in its read of standard input:
        // nothing more can reach it, so end here.
        std::fflush(stdout);
        std::_Exit(receiveFailed.load() ? kExitSocket : kExitOk);
    };

    std::thread output;
    try {
        output = std::thread(pump);
    } catch (const std::system_error& e) {
        note(std::string("cannot start the relay thread: ") + e.what());
        return kExitSocket;
    }

    bool sendFailed = false;
    std::string line;
    while (!socketClosed.load()) {
        if (!std::getline(std::cin, line)) break;
        line.push_back('\n');
        if (!stream.writeAll(line)) {
            sendFailed = true;
            break;
        }
    }
    inputEnded.exchange(true);
    platform::shutdownSending(stream);
    output.join();
    stream.close();
    if (sendFailed) note("lost the connection to Dravolent while sending");
    if (receiveFailed.load()) note("lost the connection to Dravolent while receiving");
    return sendFailed || receiveFailed.load() ? kExitSocket : kExitOk;
}

int runStandalone(const DvMcp::ServerOptions& options, const std::string& notice) {
    auto host = std::make_unique<DvMcp::FakeHost>();
    host->capabilitySet = DvMcp::Capabilities::none();
    host->noticeText = notice;
    DvMcp::ServerOptions served = options;
    served.serverVersion = "2.0.4";
    note(notice);
    DvMcp::serve(*host, std::cin, std::cout, served);
    host.reset();
    return kExitOk;
}

std::string toolsJson() {
    DvMcp::FakeHost host;
    host.capabilitySet = DvMcp::Capabilities::all();
    json tools = json::array();
    for (const DvMcp::ToolDescriptor& d : DvMcp::toolDescriptors(host))
        tools.push_back({{"description", d.description}, {"name", d.name}});
    return tools.dump(2, ' ', false, json::error_handler_t::replace);
}

int runProgram(const std::vector<std::string>& args) {
    DvMcp::ServerOptions options = DvMcp::standardServerOptions();
    options.serverVersion.clear();
    auto traceFile = std::make_shared<platform::PrivateAppendFile>();
    bool standalone = false;

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--trace" && i + 1 < args.size()) {
            std::string why;
            auto file = std::make_shared<platform::PrivateAppendFile>();
            if (!file->open(args[++i], why)) {
                note("cannot write the trace file");
                return kExitTraceFile;
            }
            traceFile = file;
            options.trace = [traceFile](const std::string& direction, const std::string& text) {
                traceFile->write(direction + " " + text + "\n");
            };
        } else if (arg == "--standalone") {
            standalone = true;
        } else if (arg == "--socket") {
            std::printf("%s\n", DvMcp::socketPath().c_str());
            return kExitOk;
        } else if (arg == "--help") {
            std::fputs(kUsage, stderr);
            return kExitOk;
        } else if (arg == "--tools") {
            std::printf("%s\n", toolsJson().c_str());
            return kExitOk;
        } else {
            note("unknown argument " + arg + " (try --help)");
            return kExitUsage;
        }
    }

    std::ios::sync_with_stdio(false);
    if (standalone) return runStandalone(options, kStandaloneNotice);

    const std::string path = DvMcp::socketPath();
    platform::LocalStream stream;
    std::string why;
    switch (connectToDravolent(path, stream, why)) {
    case Reach::Connected:
        note("connected to Dravolent");
        return relayConnection(stream);
    case Reach::Taken:
        return runStandalone(options, kTakenNotice);
    case Reach::NotReachable:
        break;
    }
    note("could not reach Dravolent's socket" + (path.empty() ? std::string() : " " + path) + ": " + why);
    runStandalone(options, kNotRunningNotice);
    return kExitSocket;
}

} // namespace DvMcpRelay
