#pragma once
// The shared state of the design generation pipeline that the schematic
// canvas's block stream reports to: whether a live canvas stream runs, its
// status line, label and designators, and the chat messages the pipeline
// posts. Guarded by its own lock; any thread may read it.
#include "AI/ChatMessage.hpp"

#include <chrono>
#include <mutex>
#include <string>
#include <vector>

class DesignGenerationState {
public:
    static DesignGenerationState& instance();

    struct CanvasStream {
        bool running = false;
        std::string mode;    // "arrange" while a block arrangement streams
        std::string status;  // the stage line shown in the agent's panel
        std::string label;
        std::vector<std::string> designators;
        std::chrono::steady_clock::time_point started{};
    };

    void beginCanvasStream(const std::string& label, const std::vector<std::string>& designators);
    // Clears the stream state and posts `text` as an "assistant" message.
    void endCanvasStream(const std::string& text);
    void setCanvasStreamStatus(const std::string& text);

    CanvasStream canvasStream() const;
    std::vector<ChatMessage> chat() const;
    void appendChat(ChatMessage message);
    // Back to a fresh state (no stream, no messages).
    void clear();

private:
    mutable std::mutex mutex_;
    CanvasStream stream_;
    std::vector<ChatMessage> chat_;
};
