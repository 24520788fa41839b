#pragma once
// Usage statistics: a few named usage events, kept in memory and sent in
// batches to the account service (POST <service>/api/telemetry) while the
// person allows it. Statistics stay off until the person has switched them
// on in the preferences: before that explicit choice no event is queued and
// nothing is sent. Events are never written to disk; those still waiting at
// exit are lost.
//
// Request body (compact JSON): "app_version", "events" (oldest first; each
// {"name", "ts": seconds since 1970 with a fraction, "props" when the
// recorder gave a non-empty object}), "install_id", "platform",
// "session_id". Headers: Content-Type application/json and, while signed
// in, the bearer token. A batch counts as delivered on 200 or 422; any other
// outcome puts it back at the front of the queue.
#include <cstddef>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace Telemetry {

inline constexpr const char* kAppVersion = "2.0.4";
inline constexpr const char* kPlatform = "Linux";
inline constexpr std::size_t kMaxQueued = 500;
inline constexpr std::size_t kSendThreshold = 50;
inline constexpr std::size_t kMaxBatch = 200;
inline constexpr long kPostTimeoutMs = 6000;

// Called once after the user configuration is loaded: makes the install id
// when there is none (and saves), makes a new session id, and takes the
// person's choice (off while no choice was made).
void init();
// Former name of init().
inline void startSession() { init(); }

// Records an event while statistics are on; dropped when 500 wait. Starts a
// sender once 50 or more wait. Any thread; never waits for the network.
void track(const std::string& name, const nlohmann::json& properties);

// The preferences switch: stores the choice (and that one was made), saves,
// and on "off" discards the waiting events.
void setConsent(bool enabled);
bool isEnabled();

// Starts a sender unless statistics are off, the program is stopping,
// nothing waits, or a sender runs. Returns at once.
void flush();
// Starts a sender and waits for it up to the limit; returns at once when
// statistics are off, a sender already runs or nothing waits.
void flushAndWait(int timeoutMs);
// Former form of flushAndWait.
inline void flush(int timeoutMs) { flushAndWait(timeoutMs); }

// One pass of a sender: takes up to 200 events, posts them, and puts them
// back at the front of the queue (cut to the newest 500) when they were not
// delivered.
void sendPending();
// Posts one batch; true when it counts as delivered (status 200 or 422).
bool postBatch(const std::vector<nlohmann::json>& events);

// The request body for a batch.
nlohmann::json batchBody(const std::vector<nlohmann::json>& events, const std::string& installId,
                         const std::string& sessionId);

std::string sessionId();
// Names of the waiting events, oldest first.
std::vector<std::string> queuedEventNames();
bool isSending();

// Back to the state before init(): off, empty queue, no session. Tests.
void resetForTesting();

} // namespace Telemetry
