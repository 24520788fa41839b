#include "AI/DesignGenerationState.hpp"

DesignGenerationState& DesignGenerationState::instance() {
    static DesignGenerationState state;
    return state;
}

void DesignGenerationState::beginCanvasStream(const std::string& label, const std::vector<std::string>& designators) {
    std::lock_guard lock(mutex_);
    stream_.running = true;
    stream_.mode = "arrange";
    stream_.status = "Starting live canvas stream...";
    stream_.started = std::chrono::steady_clock::now();
    stream_.label = label;
    stream_.designators = designators;
}

void DesignGenerationState::endCanvasStream(const std::string& text) {
    std::lock_guard lock(mutex_);
    stream_.running = false;
    stream_.status.clear();
    stream_.label.clear();
    stream_.designators.clear();
    chat_.push_back(ChatMessage{"assistant", text, 0});
}

void DesignGenerationState::setCanvasStreamStatus(const std::string& text) {
    std::lock_guard lock(mutex_);
    stream_.status = text;
}

DesignGenerationState::CanvasStream DesignGenerationState::canvasStream() const {
    std::lock_guard lock(mutex_);
    return stream_;
}

std::vector<ChatMessage> DesignGenerationState::chat() const {
    std::lock_guard lock(mutex_);
    return chat_;
}

void DesignGenerationState::appendChat(ChatMessage message) {
    std::lock_guard lock(mutex_);
    chat_.push_back(std::move(message));
}

void DesignGenerationState::clear() {
    std::lock_guard lock(mutex_);
    stream_ = {};
    chat_.clear();
}
