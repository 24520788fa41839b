#include "mcp/McpListener.hpp"

namespace DvMcp {

void stopListener(Listener* listener) {
    if (listener) listener->stop();
}

void destroyListener(Listener* listener) { delete listener; }

} // namespace DvMcp
