#include "core/Notifications.hpp"

#include <algorithm>

#include "core/FrameWake.hpp"

namespace {

thread_local int t_suppressDepth = 0;

float ageSeconds(Notifications::Clock::time_point now, Notifications::Clock::time_point then) {
    return std::chrono::duration<float>(now - then).count();
}

} // namespace

Notifications& Notifications::instance() {
    static Notifications queue;
    return queue;
}

void Notifications::push(const std::string& message, int level) { pushAt(message, level, Clock::now()); }

void Notifications::pushAt(const std::string& message, int level, Clock::time_point when) {
    if (t_suppressDepth > 0 && static_cast<unsigned>(level) <= 1u) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Without this the list would grow while nothing draws it.
        dropExpiredLocked(Clock::now());
        entries_.push_back(Entry{message, level, when, 5.0f});
    }
    FrameWake::request();
}

void Notifications::suppress() { ++t_suppressDepth; }

void Notifications::unsuppress() {
    if (t_suppressDepth > 0) --t_suppressDepth;
}

int Notifications::suppressionDepth() { return t_suppressDepth; }

void Notifications::dropExpiredLocked(Clock::time_point now) {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [now](const Entry& e) { return ageSeconds(now, e.time) > e.displayTime; }),
                   entries_.end());
}

NotificationLayout Notifications::layoutForDraw(Clock::time_point now, Vec2f windowPos, Vec2f windowSize,
                                                const MeasureText& measure) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (entries_.empty()) return {};
    dropExpiredLocked(now);
    return computeNotificationLayout(entries_, now, windowPos, windowSize, measure);
}

std::vector<Notifications::Entry> Notifications::entries() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return entries_;
}

void Notifications::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.clear();
}

std::string notificationIcon(int level) {
    switch (level) {
    case 0: return "\xEF\x81\x9A"; // U+F05A circle with "i"
    case 1: return "\xEF\x81\x98"; // U+F058 circle with tick
    case 2: return "\xEF\x81\xB1"; // U+F071 triangle with "!"
    case 3: return "\xEF\x81\x97"; // U+F057 circle with cross
    default: return {};
    }
}

NotificationColour notificationColour(int level) {
    switch (level) {
    case 0: return {0.2f, 0.6f, 1.0f, 1.0f};
    case 1: return {0.2f, 0.8f, 0.4f, 1.0f};
    case 2: return {1.0f, 0.7f, 0.0f, 1.0f};
    case 3: return {0.9f, 0.3f, 0.3f, 1.0f};
    default: return {0.0f, 0.0f, 0.0f, 0.0f};
    }
}

float notificationAlpha(float age, float displayTime) {
    if (age < 0.3f) return age / 0.3f;
    if (age > displayTime - 1.0f) return 1.0f - (age - (displayTime - 1.0f));
    return 1.0f;
}

NotificationLayout computeNotificationLayout(const std::vector<Notifications::Entry>& alive,
                                             Notifications::Clock::time_point now, Vec2f windowPos,
                                             Vec2f windowSize, const Notifications::MeasureText& measure) {
    NotificationLayout out;
    if (alive.empty()) return out;
    const std::size_t first = alive.size() > Notifications::kMaxShown ? alive.size() - Notifications::kMaxShown : 0;
    const std::size_t count = alive.size() - first;

    struct Measured {
        Vec2f icon;
        Vec2f text;
        float age;
    };
    std::vector<Measured> sizes;
    sizes.reserve(count);
    float contentW = 0.0f;
    float contentH = 0.0f;
    float boxAlpha = 0.0f;
    for (std::size_t i = first; i < alive.size(); ++i) {
        const auto& e = alive[i];
        const float age = ageSeconds(now, e.time);
        const float alpha = notificationAlpha(age, e.displayTime);
        NotificationRow row;
        row.level = e.level;
        row.icon = notificationIcon(e.level);
        row.message = e.message;
        row.alpha = alpha;
        const Vec2f iconSize = measure ? measure(row.icon) : Vec2f{};
        const Vec2f textSize = measure ? measure(row.message) : Vec2f{};
        contentW = std::max(contentW, iconSize.x + 10.0f + textSize.x);
        contentH += std::max(textSize.y, iconSize.y);
        boxAlpha = std::max(boxAlpha, alpha);
        sizes.push_back({iconSize, textSize, age});
        out.rows.push_back(std::move(row));
    }

    const float W = contentW + 28.0f;
    const float H = contentH + 8.0f * float(count - 1) + 24.0f;
    const float newestAge = sizes.back().age;
    const float slide = newestAge < 0.3f ? (1.0f - newestAge / 0.3f) * 10.0f : 0.0f;
    const float x = windowPos.x + 25.0f;
    const float y = windowPos.y + windowSize.y - 45.0f - slide - H;

    out.visible = true;
    out.boxAlpha = boxAlpha;
    out.slide = slide;
    out.shadowMin = {x + 4.0f, y + 4.0f};
    out.shadowMax = {x + W + 4.0f, y + H + 4.0f};
    out.shadowColour = {0.0f, 0.0f, 0.0f, 0.4f * boxAlpha};
    out.bodyMin = {x, y};
    out.bodyMax = {x + W, y + H};
    out.bodyColour = {0.15f, 0.15f, 0.15f, 0.95f * boxAlpha};
    out.accentMin = {x, y};
    out.accentMax = {x + 4.0f, y + H};
    out.accentColour = notificationColour(out.rows.back().level);
    out.accentColour.a *= boxAlpha;

    float rowY = y + 12.0f;
    for (std::size_t i = 0; i < out.rows.size(); ++i) {
        auto& row = out.rows[i];
        const NotificationColour levelColour = notificationColour(row.level);
        // A level without a colour of its own stays invisible, text included.
        const bool known = levelColour.a > 0.0f;
        row.iconPos = {x + 18.0f, rowY};
        row.iconColour = {levelColour.r, levelColour.g, levelColour.b, levelColour.a * row.alpha};
        row.textPos = {x + 18.0f + sizes[i].icon.x + 10.0f, rowY};
        row.textColour = {0.9f, 0.9f, 0.9f, known ? row.alpha : 0.0f};
        rowY += std::max(sizes[i].text.y, sizes[i].icon.y) + 8.0f;
    }
    return out;
}
