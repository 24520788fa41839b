#pragma once
// One message of the copilot's conversation as other code reads it: who wrote
// it, what it says, and its flags (non-zero while the message carries a card
// that waits for the person's decision).
#include <cstdint>
#include <string>

struct ChatMessage {
    std::string role;      // "user", "assistant" or "system"
    std::string content;
    std::uint8_t flags = 0;
};
