#pragma once
// The process-wide record of the person's consent to the connected MCP
// client: who it is (its name and version) and whether it waits, may work,
// or was declined. The connection fills it at "initialize", the tool
// dispatcher checks its text before any tool runs, the shell's approval
// dialog changes it when the person presses Allow or Deny, and the socket
// endpoint clears it when the connection ends. Every operation takes the one
// lock; every change asks the interface for a fresh frame, so the question
// shows (and goes) at once even while the window rests.
#include <cstdint>
#include <mutex>
#include <string>

namespace DvMcp {

enum class ApprovalState : int { None = 0, Waiting = 1, Allowed = 2, Declined = 3 };

class Approval {
public:
    static Approval& instance();

    // Records the client ("an MCP client" when the name is empty) and the
    // version it reports (see versionText), and makes it wait for the
    // person, or allows it at once when the environment variable
    // DRAVOLENT_MCP_AUTO_ALLOW holds an explicit true value (1, true, yes or
    // on, in any letter case). Read on every call. Each call is a new
    // request with a serial number of its own.
    void request(const std::string& clientName, const std::string& clientVersion);
    void request(const std::string& clientName) { request(clientName, std::string()); }
    // Waiting, allowed or declined become allowed / declined; none stays none.
    void allow();
    void decline();
    // No client: empty name, state none.
    void reset();

    ApprovalState state() const;
    std::string clientName() const;
    std::string clientVersion() const;  // empty when the client named none
    // Everything at once, read under the one lock: what the approval dialog
    // shows and which request it answers.
    struct Snapshot {
        ApprovalState state = ApprovalState::None;
        std::string clientName;
        std::string clientVersion;
        std::uint64_t serial = 0;  // of the last request; 0 before the first
    };
    Snapshot snapshot() const;
    // Empty when the client may work; otherwise why it may not.
    std::string statusText() const;

    // True for an explicit true value of DRAVOLENT_MCP_AUTO_ALLOW.
    static bool autoAllowValue(const char* value);
    // A client's version as the person is shown it: the printable ASCII
    // characters only (any other byte becomes '?'), blanks trimmed at both
    // ends, at most 40 bytes.
    static std::string versionText(const std::string& raw);

private:
    Approval() = default;
    void changed();  // asks the interface for a frame
    mutable std::mutex lock_;
    std::string clientName_;
    std::string clientVersion_;
    ApprovalState state_ = ApprovalState::None;
    std::uint64_t serial_ = 0;
};

extern const char* const kApprovalDeclinedText;
extern const char* const kApprovalWaitingText;

} // namespace DvMcp
