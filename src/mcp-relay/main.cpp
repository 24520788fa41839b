// dv-mcp-server: the Model Context Protocol server an outside AI client starts.
#include "mcp-relay/Relay.hpp"

#include <exception>
#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    try {
        return DvMcpRelay::runProgram(args);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "dv-mcp-server: %s\n", e.what());
        return 1;
    }
}
