#include "mcp/Approval.hpp"

#include "core/FrameWake.hpp"

#include <cctype>
#include <cstdlib>

namespace DvMcp {

const char* const kApprovalDeclinedText =
    "The person declined this client in Dravolent, so it may not read or change the design. Ask them to "
    "reconnect it and press Allow in Dravolent's AI panel.";
const char* const kApprovalWaitingText =
    "Dravolent is waiting for the person to allow this client: they press Allow on the card in Dravolent's "
    "AI panel. Nothing was run. Ask them to allow it, then call again.";

Approval& Approval::instance() {
    // Never destroyed: a connection thread left running at exit may still
    // reach it while static objects are being torn down.
    static Approval* record = new Approval;
    return *record;
}

bool Approval::autoAllowValue(const char* value) {
    if (!value) return false;
    std::string word;
    for (const char* p = value; *p; ++p)
        if (!std::isspace(static_cast<unsigned char>(*p)))
            word.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(*p))));
    return word == "1" || word == "true" || word == "yes" || word == "on";
}

std::string Approval::versionText(const std::string& raw) {
    std::string text;
    for (const char c : raw) {
        const unsigned char u = static_cast<unsigned char>(c);
        text.push_back(u >= 0x20 && u < 0x7F ? c : '?');
    }
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    if (text.size() > 40) text.resize(40);
    return text;
}

void Approval::changed() { FrameWake::request(); }

void Approval::request(const std::string& clientName, const std::string& clientVersion) {
    const bool automatic = autoAllowValue(std::getenv("DRAVOLENT_MCP_AUTO_ALLOW"));
    {
        std::lock_guard<std::mutex> guard(lock_);
        clientName_ = clientName.empty() ? "an MCP client" : clientName;
        clientVersion_ = versionText(clientVersion);
        state_ = automatic ? ApprovalState::Allowed : ApprovalState::Waiting;
        ++serial_;
    }
    changed();
}

void Approval::allow() {
    {
        std::lock_guard<std::mutex> guard(lock_);
        if (state_ != ApprovalState::None) state_ = ApprovalState::Allowed;
    }
    changed();
}

void Approval::decline() {
    {
        std::lock_guard<std::mutex> guard(lock_);
        if (state_ != ApprovalState::None) state_ = ApprovalState::Declined;
    }
    changed();
}

void Approval::reset() {
    {
        std::lock_guard<std::mutex> guard(lock_);
        clientName_.clear();
        clientVersion_.clear();
        state_ = ApprovalState::None;
    }
    changed();
}

ApprovalState Approval::state() const {
    std::lock_guard<std::mutex> guard(lock_);
    return state_;
}

std::string Approval::clientName() const {
    std::lock_guard<std::mutex> guard(lock_);
    return clientName_;
}

std::string Approval::clientVersion() const {
    std::lock_guard<std::mutex> guard(lock_);
    return clientVersion_;
}

Approval::Snapshot Approval::snapshot() const {
    std::lock_guard<std::mutex> guard(lock_);
    return {state_, clientName_, clientVersion_, serial_};
}

std::string Approval::statusText() const {
    std::lock_guard<std::mutex> guard(lock_);
    switch (state_) {
    case ApprovalState::Allowed: return {};
    case ApprovalState::Declined: return kApprovalDeclinedText;
    default: return kApprovalWaitingText;
    }
}

} // namespace DvMcp
