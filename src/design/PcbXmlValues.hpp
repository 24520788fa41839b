#pragma once
// Number and flag text of the board file, in the C form whatever the locale:
// floats "%.9g", millimetre doubles rounded to 1e-6 and "%.12g", integers in
// decimal. Reading takes the leading number of the text (a text without one
// reads 0); a value that is not a finite number is refused with
// NonFiniteValueError so that no infinite or NaN coordinate reaches the board.
#include <pugixml.hpp>

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

namespace PcbXml {

class NonFiniteValueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline std::string formatFloat(float v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 9);
    return std::string(buf, r.ptr);
}

inline std::string formatMillimetres(double v) {
    double rounded = std::round(v * 1000000.0) / 1000000.0;
    if (rounded == 0) rounded = 0; // no "-0"
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, rounded, std::chars_format::general, 12);
    return std::string(buf, r.ptr);
}

// The leading decimal number of the text in the C form: optional space and
// sign, digits with one '.', an optional exponent. "nan" and "inf" are read
// too, so that callers can refuse them. 0 when the text holds no number.
inline double parseLeadingDouble(std::string_view s, bool* found = nullptr) {
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r')) ++i;
    size_t start = i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t body = i;
    auto lower = [&](size_t k) { return k < s.size() ? char(s[k] | 0x20) : '\0'; };
    if (lower(i) == 'n' && lower(i + 1) == 'a' && lower(i + 2) == 'n') {
        if (found) *found = true;
        return std::nan("");
    }
    if (lower(i) == 'i' && lower(i + 1) == 'n' && lower(i + 2) == 'f') {
        if (found) *found = true;
        return (start < body && s[start] == '-') ? -HUGE_VAL : HUGE_VAL;
    }
    size_t digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    }
    if (!digits) {
        if (found) *found = false;
        return 0;
    }
    size_t end = i;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        size_t k = i + 1;
        if (k < s.size() && (s[k] == '+' || s[k] == '-')) ++k;
        size_t expDigits = 0;
        while (k < s.size() && s[k] >= '0' && s[k] <= '9') ++k, ++expDigits;
        if (expDigits) end = k;
    }
    std::string_view num = s.substr(body, end - body);
    double v = 0;
    auto r = std::from_chars(num.data(), num.data() + num.size(), v, std::chars_format::general);
    if (r.ec == std::errc::result_out_of_range) {
        size_t e = num.find_first_of("eE");
        bool tiny = e != std::string_view::npos && e + 1 < num.size() && num[e + 1] == '-';
        v = tiny ? 0.0 : HUGE_VAL;
    }
    if (found) *found = true;
    return (start < body && s[start] == '-') ? -v : v;
}

// The base of the number at s[i]: 16 after a "0x" prefix, which `i` then
// steps over, else 10.
inline int numberBase(std::string_view s, size_t& i) {
    if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        i += 2;
        return 16;
    }
    return 10;
}

// The value of digit `c` in `base` (10 or 16), or -1 when it is none.
inline int digitValue(char c, int base) {
    if (c >= '0' && c <= '9') return c - '0';
    if (base == 16 && c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (base == 16 && c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The leading integer of the text ("0x" reads hexadecimal), saturated to 32 bits.
inline int32_t parseLeadingInt(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r')) ++i;
    bool neg = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
    const int base = numberBase(s, i);
    long long v = 0;
    bool overflow = false;
    for (; i < s.size(); ++i) {
        const int d = digitValue(s[i], base);
        if (d < 0) break;
        if (!overflow) {
            v = v * base + d;
            if (v > (long long)INT32_MAX + 1) overflow = true;
        }
    }
    if (neg) v = -v;
    if (overflow || v > INT32_MAX) return neg ? INT32_MIN : INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(v);
}

inline bool parseFlag(std::string_view s) {
    if (s.empty()) return false;
    char c = s[0];
    return c == '1' || c == 't' || c == 'T' || c == 'y' || c == 'Y';
}

inline std::string describe(const pugi::xml_node& n, const char* attr) {
    std::string w = "<";
    w += n.name();
    pugi::xml_attribute id = n.attribute("id");
    if (!id) id = n.attribute("n");
    if (!id) id = n.attribute("name");
    if (id) {
        w += " ";
        w += id.name();
        w += "=\"";
        w += std::string(id.value()).substr(0, 40);
        w += "\"";
    }
    w += "> attribute \"";
    w += attr;
    w += "\"";
    return w;
}

inline float attrFloat(const pugi::xml_node& n, const char* name, float def) {
    pugi::xml_attribute a = n.attribute(name);
    if (!a) return def;
    double v = parseLeadingDouble(a.value());
    float f = static_cast<float>(v);
    if (!std::isfinite(v) || !std::isfinite(f))
        throw NonFiniteValueError(describe(n, name) + " holds \"" + std::string(a.value()).substr(0, 40) +
                                  "\", which is not a finite number");
    return f;
}

inline double attrMillimetres(const pugi::xml_node& n, const char* name, double def) {
    pugi::xml_attribute a = n.attribute(name);
    if (!a) return def;
    double v = parseLeadingDouble(a.value());
    if (!std::isfinite(v))
        throw NonFiniteValueError(describe(n, name) + " holds \"" + std::string(a.value()).substr(0, 40) +
                                  "\", which is not a finite number");
    return v;
}

inline int32_t attrInt(const pugi::xml_node& n, const char* name, int32_t def) {
    pugi::xml_attribute a = n.attribute(name);
    return a ? parseLeadingInt(a.value()) : def;
}

inline uint32_t attrUInt(const pugi::xml_node& n, const char* name, uint32_t def) {
    pugi::xml_attribute a = n.attribute(name);
    if (!a) return def;
    std::string_view s = a.value();
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    const int base = numberBase(s, i);
    unsigned long long v = 0;
    for (; i < s.size(); ++i) {
        const int d = digitValue(s[i], base);
        if (d < 0) break;
        v = v * base + d;
        if (v > UINT32_MAX) return UINT32_MAX;
    }
    return static_cast<uint32_t>(v);
}

inline bool attrBool(const pugi::xml_node& n, const char* name, bool def) {
    pugi::xml_attribute a = n.attribute(name);
    return a ? parseFlag(a.value()) : def;
}

inline std::string attrText(const pugi::xml_node& n, const char* name, const std::string& def = {}) {
    pugi::xml_attribute a = n.attribute(name);
    return a ? std::string(a.value()) : def;
}

inline void putFloat(pugi::xml_node n, const char* name, float v) { n.append_attribute(name) = formatFloat(v).c_str(); }
inline void putMillimetres(pugi::xml_node n, const char* name, double v) {
    n.append_attribute(name) = formatMillimetres(v).c_str();
}
inline void putInt(pugi::xml_node n, const char* name, long long v) {
    n.append_attribute(name) = std::to_string(v).c_str();
}
inline void putBool(pugi::xml_node n, const char* name, bool v) { n.append_attribute(name) = v ? "true" : "false"; }
inline void putText(pugi::xml_node n, const char* name, const std::string& v) { n.append_attribute(name) = v.c_str(); }

} // namespace PcbXml
