#include "design/XmlValues.hpp"

#include "core/Units.hpp"
#include "platform/CNumbers.hpp"

#include <charconv>
#include <climits>
#include <cmath>
#include <limits>

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

} // namespace

// ---------------------------------------------------------------- shared

namespace XmlValues {

std::string formatFloat(float v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 9);
    return std::string(buf, r.ptr);
}

std::string formatDouble(double v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 17);
    return std::string(buf, r.ptr);
}

std::string formatMillimetres(double v) {
    // A value too large to scale is a whole number already, and is written
    // as it is rather than as "inf".
    const double scaled = v * 1000000.0;
    double rounded = std::isfinite(scaled) ? std::round(scaled) / 1000000.0 : v;
    if (rounded == 0) rounded = 0; // no "-0"
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, rounded, std::chars_format::general, 12);
    return std::string(buf, r.ptr);
}

std::string formatInt(int64_t v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

void putFloat(pugi::xml_node n, const char* name, float v) {
    n.append_attribute(name).set_value(formatFloat(v).c_str());
}

void putDouble(pugi::xml_node n, const char* name, double v) {
    n.append_attribute(name).set_value(formatDouble(v).c_str());
}

void putMillimetres(pugi::xml_node n, const char* name, double v) {
    n.append_attribute(name).set_value(formatMillimetres(v).c_str());
}

void putInt(pugi::xml_node n, const char* name, int64_t v) {
    n.append_attribute(name).set_value(formatInt(v).c_str());
}

void putBool(pugi::xml_node n, const char* name, bool v) { n.append_attribute(name).set_value(v ? "true" : "false"); }

void putText(pugi::xml_node n, const char* name, const std::string& v) {
    n.append_attribute(name).set_value(v.c_str());
}

pugi::xml_node putTextChild(pugi::xml_node parent, const char* name, const std::string& text) {
    pugi::xml_node c = parent.append_child(name);
    if (!text.empty()) c.append_child(pugi::node_pcdata).set_value(text.c_str());
    return c;
}

bool parseBool(std::string_view s) {
    if (s.empty()) return false;
    char c = s[0];
    return c == '1' || c == 't' || c == 'T' || c == 'y' || c == 'Y';
}

bool attrBool(const pugi::xml_node& n, const char* name, bool def) {
    pugi::xml_attribute a = n.attribute(name);
    if (!a) return def;
    return parseBool(a.value());
}

std::string attrText(const pugi::xml_node& n, const char* name, const std::string& def) {
    pugi::xml_attribute a = n.attribute(name);
    if (!a) return def;
    return a.value();
}

void readBoolInto(const pugi::xml_node& n, const char* name, bool& field) {
    if (n.attribute(name)) field = attrBool(n, name, field);
}

} // namespace XmlValues

// ---------------------------------------------------------------- sheet files

namespace SchXml {

namespace {

thread_local ReadIssues* currentIssues = nullptr;

std::string_view trimLeading(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && isSpace(s[i])) ++i;
    s.remove_prefix(i);
    if (!s.empty() && s[0] == '+') s.remove_prefix(1);
    return s;
}

// Where the element is, for messages: its name and its id or name attribute.
std::string where(const pugi::xml_node& n) {
    std::string w = "<";
    w += n.name();
    for (const char* key : {"id", "name", "net", "number"}) {
        pugi::xml_attribute a = n.attribute(key);
        if (a) {
            w += " ";
            w += key;
            w += "=\"";
            w += std::string(a.value()).substr(0, 40);
            w += "\"";
            break;
        }
    }
    w += ">";
    return w;
}

std::string shown(const char* raw) {
    std::string s(raw);
    if (s.size() > 40) s = s.substr(0, 40) + "...";
    return s;
}

int64_t parseInt64Saturating(std::string_view s, bool& overflow) {
    overflow = false;
    s = trimLeading(s);
    bool neg = false;
    if (!s.empty() && s[0] == '-') {
        neg = true;
        s.remove_prefix(1);
    }
    int base = 10;
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.remove_prefix(2);
    }
    uint64_t v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v, base);
    if (r.ec == std::errc::result_out_of_range) {
        overflow = true;
        return neg ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    }
    if (r.ec != std::errc()) return 0;
    if (v > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
        overflow = true;
        return neg ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    }
    return neg ? -static_cast<int64_t>(v) : static_cast<int64_t>(v);
}

} // namespace

double parseDouble(std::string_view s, bool* ok) {
    s = trimLeading(s);
    double v = 0.0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
    if (r.ec == std::errc::result_out_of_range) {
        // Beyond double range: infinite, or zero for an underflow.
        bool neg = !s.empty() && s[0] == '-';
        bool tiny = false;
        auto e = s.find_first_of("eE");
        if (e != std::string_view::npos && e + 1 < s.size() && s[e + 1] == '-') tiny = true;
        v = tiny ? 0.0 : (neg ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity());
        if (ok) *ok = true;
        return v;
    }
    if (r.ec != std::errc()) {
        if (ok) *ok = false;
        return 0.0;
    }
    if (ok) *ok = true;
    return v;
}

float parseFloat(std::string_view s, bool* ok) {
    double d = parseDouble(s, ok);
    if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max())
        return d < 0 ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
    return static_cast<float>(d);
}

int32_t parseInt(std::string_view s) {
    bool overflow = false;
    int64_t v = parseInt64Saturating(s, overflow);
    if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

uint32_t parseUInt(std::string_view s) {
    bool overflow = false;
    int64_t v = parseInt64Saturating(s, overflow);
    if (v > static_cast<int64_t>(std::numeric_limits<uint32_t>::max())) return std::numeric_limits<uint32_t>::max();
    if (v < 0) {
        // Negative text wraps as the C conversion does ("-1" is all ones),
        // within the 32-bit range.
        if (v < -static_cast<int64_t>(std::numeric_limits<uint32_t>::max())) return 0;
        return static_cast<uint32_t>(v);
    }
    return static_cast<uint32_t>(v);
}

void ReadIssues::add(std::string message) {
    ++count;
    if (messages.size() < 20) messages.push_back(std::move(message));
}

ReadIssueScope::ReadIssueScope(ReadIssues* issues) : previous_(currentIssues) { currentIssues = issues; }
ReadIssueScope::~ReadIssueScope() { currentIssues = previous_; }

void noteIssue(std::string message) {
    if (currentIssues) currentIssues->add(std::move(message));
}

float attrFloat(const pugi::xml_node& n, const char* name, float def, FloatKind kind) {
    pugi::xml_attribute a = n.attribute(name);
    if (!a) return def;
    float v = parseFloat(a.value());
    if (!std::isfinite(v)) {
        bool nan = std::isnan(v);
        if (kind == FloatKind::Coordinate && !nan) {
            float c = v < 0 ? -kCoordinateLimit : kCoordinateLimit;
            noteIssue(where(n) + " " + name + "=\"" + shown(a.value()) + "\" is out of range; clamped to " +
                      formatFloat(c) + ".");
            return c;
        }
        noteIssue(where(n) + " " + name + "=\"" + shown(a.value()) + "\" is not a finite number; read as " +
                  formatFloat(def) + ".");
        return def;
    }
    if (kind == FloatKind::Coordinate && std::fabs(v) > kCoordinateLimit) {
        float c = v < 0 ? -kCoordinateLimit : kCoordinateLimit;
        noteIssue(where(n) + " " + name + "=\"" + shown(a.value()) + "\" is out of range; clamped to " +
                  formatFloat(c) + ".");
        return c;
    }
    if (kind == FloatKind::Angle && std::fabs(v) > kAngleLimit) {
        float r = std::fmod(v, 360.f);
        if (r < 0.f) r += 360.f;
        if (r >= 360.f) r = 0.f;
        noteIssue(where(n) + " " + name + "=\"" + shown(a.value()) + "\" is not a usable angle; read as " +
                  formatFloat(r) + ".");
        return r;
    }
    return v;
}

double attrDouble(const pugi::xml_node& n, const char* name, double def) {
    pugi::xml_attribute a = n.attribute(name);
    if (!a) return def;
    double v = parseDouble(a.value());
    if (!std::isfinite(v)) {
        noteIssue(where(n) + " " + name + "=\"" + shown(a.value()) + "\" is not a finite number; read as " +
                  formatDouble(def) + ".");
        return def;
    }
    return v;
}

int32_t attrInt(const pugi::xml_node& n, const char* name, int32_t def) {
    pugi::xml_attribute a = n.attribute(name);
    if (!a) return def;
    bool overflow = false;
    int64_t v = parseInt64Saturating(a.value(), overflow);
    if (overflow || v > std::numeric_limits<int32_t>::max() || v < std::numeric_limits<int32_t>::min()) {
        int32_t c = v < 0 ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max();
        noteIssue(where(n) + " " + name + "=\"" + shown(a.value()) + "\" does not fit a 32-bit integer; read as " +
                  formatInt(c) + ".");
        return c;
    }
    return static_cast<int32_t>(v);
}

uint32_t attrUInt(const pugi::xml_node& n, const char* name, uint32_t def) {
    pugi::xml_attribute a = n.attribute(name);
    if (!a) return def;
    return parseUInt(a.value());
}

void readFloatInto(const pugi::xml_node& n, const char* name, float& field, FloatKind kind) {
    if (n.attribute(name)) field = attrFloat(n, name, field, kind);
}

const NumberReaders numberReaders{&attrFloat, &attrInt, &attrUInt};

} // namespace SchXml

// ---------------------------------------------------------------- board file

namespace PcbXml {

namespace {

// The base of the number at s[i]: 16 after a "0x" prefix, which `i` then
// steps over, else 10.
int numberBase(std::string_view s, size_t& i) {
    if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        i += 2;
        return 16;
    }
    return 10;
}

// The value of digit `c` in `base` (10 or 16), or -1 when it is none.
int digitValue(char c, int base) {
    if (c >= '0' && c <= '9') return c - '0';
    if (base == 16 && c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (base == 16 && c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Where the value is, for messages: the element with its id, n or name
// attribute, and the attribute's name.
std::string describe(const pugi::xml_node& n, const char* attr) {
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

[[noreturn]] void refuse(const pugi::xml_node& n, const char* name, const pugi::xml_attribute& a) {
    throw NonFiniteValueError(describe(n, name) + " holds \"" + std::string(a.value()).substr(0, 40) +
                              "\", which is not a finite number");
}

float floatOfKind(const pugi::xml_node& n, const char* name, float def, FloatKind kind) {
    return kind == FloatKind::Coordinate ? attrLength(n, name, def) : attrFloat(n, name, def);
}

} // namespace

double parseLeadingDouble(std::string_view s, bool* found) {
    size_t i = 0;
    while (i < s.size() && isSpace(s[i])) ++i;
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

int32_t parseLeadingInt(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && isSpace(s[i])) ++i;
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

float attrFloat(const pugi::xml_node& n, const char* name, float def) {
    pugi::xml_attribute a = n.attribute(name);
    if (!a) return def;
    double v = parseLeadingDouble(a.value());
    float f = static_cast<float>(v);
    if (!std::isfinite(v) || !std::isfinite(f)) refuse(n, name, a);
    return f;
}

float attrLength(const pugi::xml_node& n, const char* name, float def) {
    const float v = attrFloat(n, name, def);
    if (std::fabs(v) > kBoardLengthLimit)
        throw OutOfRangeValueError(describe(n, name) + " holds \"" + std::string(n.attribute(name).value()).substr(0, 40) +
                                   "\", beyond the board's range of +-" + formatFloat(kBoardLengthLimit) + " mils");
    return v;
}

double attrMillimetres(const pugi::xml_node& n, const char* name, double def) {
    pugi::xml_attribute a = n.attribute(name);
    if (!a) return def;
    double v = parseLeadingDouble(a.value());
    if (!std::isfinite(v)) refuse(n, name, a);
    const double limit = double(kBoardLengthLimit) / double(kMilPerMm);
    if (std::fabs(v) > limit)
        throw OutOfRangeValueError(describe(n, name) + " holds \"" + std::string(a.value()).substr(0, 40) +
                                   "\", beyond the board's range of +-" + formatMillimetres(std::round(limit)) + " mm");
    return v;
}

int32_t attrInt(const pugi::xml_node& n, const char* name, int32_t def) {
    pugi::xml_attribute a = n.attribute(name);
    return a ? parseLeadingInt(a.value()) : def;
}

uint32_t attrUInt(const pugi::xml_node& n, const char* name, uint32_t def) {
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

const NumberReaders numberReaders{&floatOfKind, &attrInt, &attrUInt};

} // namespace PcbXml

// ---------------------------------------------------------------- project file

namespace ProjectXml {

void putNumber(pugi::xml_node n, const char* name, double v) { putText(n, name, platform::formatDouble(v)); }

void putFlag(pugi::xml_node n, const char* name, bool v) { putText(n, name, v ? "1" : "0"); }

int32_t parseInteger(std::string_view s) {
    const auto v = platform::parseInteger(s, true);
    return v ? static_cast<int32_t>(*v) : 0;
}

double attrNumber(const pugi::xml_node& n, const char* name, double def) {
    const pugi::xml_attribute a = n.attribute(name);
    if (!a) return def;
    const auto v = platform::parseDouble(a.value(), {.allowNonFinite = false, .allowSurroundingSpace = true});
    return v ? *v : def;
}

int32_t attrInteger(const pugi::xml_node& n, const char* name, int32_t def) {
    const pugi::xml_attribute a = n.attribute(name);
    return a ? parseInteger(a.value()) : def;
}

bool attrFlag(const pugi::xml_node& n, const char* name, bool def) {
    const pugi::xml_attribute a = n.attribute(name);
    if (!a) return def;
    const std::string_view v = a.value();
    return v == "1" || v == "true";
}

} // namespace ProjectXml
