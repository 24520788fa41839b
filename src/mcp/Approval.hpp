#pragma once
// The process-wide record of the person's consent to the connected MCP
// client: who it is and whether it waits, may work, or was declined. The
// connection fills it at "initialize", the tool dispatcher checks its text
// before any tool runs, the copilot panel's card changes it when the person
// presses Allow, Decline or Revoke, and the socket endpoint clears it when
// the connection ends. Every operation takes the one lock.
#include <mutex>
#include <string>

namespace DvMcp {

enum class ApprovalState : int { None = 0, Waiting = 1, Allowed = 2, Declined = 3 };

class Approval {
public:
    static Approval& instance();

    // Records the client ("an MCP client" when the name is empty) and makes
    // it wait for the person, or allows it at once when the environment
    // variable DRAVOLENT_MCP_AUTO_ALLOW holds an explicit true value
    // (1, true, yes or on, in any letter case). Read on every call.
    void request(const std::string& clientName);
    // Waiting, allowed or declined become allowed / declined; none stays none.
    void allow();
    void decline();
    // No client: empty name, state none.
    void reset();

    ApprovalState state() const;
    std::string clientName() const;
    // Empty when the client may work; otherwise why it may not.
    std::string statusText() const;

    // True for an explicit true value of DRAVOLENT_MCP_AUTO_ALLOW.
    static bool autoAllowValue(const char* value);

private:
    Approval() = default;
    mutable std::mutex lock_;
    std::string clientName_;
    ApprovalState state_ = ApprovalState::None;
};

extern const char* const kApprovalDeclinedText;
extern const char* const kApprovalWaitingText;

} // namespace DvMcp
