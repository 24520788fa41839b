#include "platform/CNumbers.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace platform {

namespace {

std::string_view trimSpace(std::string_view text) {
    auto isSpace = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

// from_chars does not take a '+' sign; the C library does.
bool dropPlus(std::string_view& text) {
    if (text.empty() || text.front() != '+') return true;
    text.remove_prefix(1);
    return !text.empty() && text.front() != '+' && text.front() != '-';
}

} // namespace

std::string formatDouble(double value) {
    if (value == 0.0) return "0";
    char buffer[64];
    auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, r.ptr);
}

std::string formatFixed(double value, int decimals) {
    decimals = std::clamp(decimals, 0, 100);
    char buffer[512];
    auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    std::string text(buffer, r.ptr);
    if (text.size() > 1 && text.front() == '-' &&
        text.find_first_not_of("0.", 1) == std::string::npos)
        text.erase(0, 1);  // no "-0.00"
    return text;
}

std::string formatInteger(long long value) {
    char buffer[32];
    auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, r.ptr);
}

std::optional<double> parseDouble(std::string_view text, NumberParseOptions options) {
    if (options.allowSurroundingSpace) text = trimSpace(text);
    if (!dropPlus(text) || text.empty()) return std::nullopt;
    const char* end = text.data() + text.size();
    double value = 0.0;
    auto r = std::from_chars(text.data(), end, value);
    if (r.ptr != end) return std::nullopt;
    if (r.ec == std::errc::result_out_of_range) {
        // Too large or too small; only the second is a number we can keep.
        long double wide = 0.0L;
        auto w = std::from_chars(text.data(), end, wide);
        if (w.ec != std::errc() || w.ptr != end || std::fabs(wide) >= 1.0L) return std::nullopt;
        return static_cast<double>(wide);
    }
    if (r.ec != std::errc()) return std::nullopt;
    if (!options.allowNonFinite && !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<long long> parseInteger(std::string_view text, bool allowSurroundingSpace) {
    if (allowSurroundingSpace) text = trimSpace(text);
    if (!dropPlus(text) || text.empty()) return std::nullopt;
    const char* end = text.data() + text.size();
    long long value = 0;
    auto r = std::from_chars(text.data(), end, value);
    if (r.ec != std::errc() || r.ptr != end) return std::nullopt;
    return value;
}

} // namespace platform
