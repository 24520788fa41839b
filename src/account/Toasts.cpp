#include "account/Toasts.hpp"

#include <algorithm>
#include <chrono>
#include <functional>
#include <mutex>

namespace Toasts {

namespace {

std::mutex g_mutex;
std::vector<Entry> g_entries;

int known(int kind) { return kind >= Info && kind <= Error ? kind : Info; }

} // namespace

double now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void push(int kind, const std::string& title, const std::string& text) {
    Entry entry{kind, title, text, now()};
    std::lock_guard<std::mutex> lock(g_mutex);
    g_entries.push_back(std::move(entry));
}

float lifetimeSeconds(int kind) {
    switch (known(kind)) {
    case Success: return 4.0f;
    case Warning: return 9.0f;
    case Error: return -1.0f;
    default: return 5.5f;
    }
}

Accent accentColour(int kind) {
    switch (known(kind)) {
    case Success: return {72, 190, 140};
    case Warning: return {226, 170, 60};
    case Error: return {232, 90, 78};
    default: return {96, 170, 240};
    }
}

const char* icon(int kind) {
    switch (known(kind)) {
    case Success: return "\xE2\x9C\x93";  // check mark
    case Warning:
    case Error: return "!";
    default: return "i";
    }
}

bool expired(const Entry& entry, double at, bool hovered) {
    const float life = lifetimeSeconds(entry.kind);
    return life > 0.0f && !hovered && at - entry.created > life;
}

std::vector<Entry> takeForDrawing() {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_entries.size() > kMaxShown)
        g_entries.erase(g_entries.begin(), g_entries.end() - static_cast<std::ptrdiff_t>(kMaxShown));
    return g_entries;
}

void eraseMarked(std::vector<std::size_t> indices) {
    std::sort(indices.begin(), indices.end(), std::greater<>());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    std::lock_guard<std::mutex> lock(g_mutex);
    for (std::size_t i : indices)
        if (i < g_entries.size()) g_entries.erase(g_entries.begin() + static_cast<std::ptrdiff_t>(i));
}

std::vector<Entry> entries() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_entries;
}

int count() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return static_cast<int>(g_entries.size());
}

void clear() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_entries.clear();
}

} // namespace Toasts
