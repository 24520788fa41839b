#include "app/DocumentKey.hpp"

namespace {

constexpr std::uint64_t kKeyStart = 1469598103934665603ULL;
constexpr std::uint64_t kFnvPrime = 1099511628211ULL;

} // namespace

std::uint64_t documentKey(std::string_view text) {
    std::uint64_t h = kKeyStart;
    for (char c : text) {
        h ^= static_cast<std::uint8_t>(c);
        h *= kFnvPrime;
    }
    return h;
}

std::uint64_t documentKey(std::string_view path, std::string_view displayName) {
    return documentKey(path.empty() ? displayName : path);
}

std::string documentKeyHex(std::uint64_t key) {
    if (key == 0) return "0";
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    while (key) {
        out.insert(out.begin(), digits[key & 15]);
        key >>= 4;
    }
    return out;
}
