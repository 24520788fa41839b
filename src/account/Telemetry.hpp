#pragma once
// Usage statistics: the person's consent and a bounded queue of usage events.
// This build has no sender for them yet: events wait in memory and are
// dropped at exit; nothing leaves the machine.
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace Telemetry {

// Makes the install id when the configuration has none (16 random bytes,
// URL-safe Base64, saved), a new session id, and takes the consent: the
// person's explicit choice when one was made, otherwise on.
void startSession();

// Queues an event while usage statistics are enabled; dropped when 500
// events already wait.
void track(const std::string& name, const nlohmann::json& properties);

bool isEnabled();
// Stores the choice in the configuration and saves it; turning statistics
// off discards the waiting events.
void setEnabled(bool enabled);

// No sender is built in: these return at once and send nothing.
void sendQueuedInBackground();
void flush(int timeoutMs);

std::string sessionId();
// Names of the waiting events, oldest first.
std::vector<std::string> queuedEventNames();

} // namespace Telemetry
