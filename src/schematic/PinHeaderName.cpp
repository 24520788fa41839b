#include "schematic/PinHeaderName.hpp"

#include <initializer_list>

namespace {

bool isDigit(char ch) { return ch >= '0' && ch <= '9'; }

std::string lowerCased(const std::string& text) {
    std::string out = text;
    for (char& ch : out)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    return out;
}

bool holdsAny(const std::string& text, std::initializer_list<const char*> words) {
    for (const char* word : words)
        if (text.find(word) != std::string::npos) return true;
    return false;
}

// Value of the digits [from, to), saturating well above any limit checked.
long digitValue(const std::string& text, size_t from, size_t to) {
    long value = 0;
    for (size_t i = from; i < to; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > 1000000) return 1000000;
    }
    return value;
}

bool startsWithAt(const std::string& text, size_t at, const char* word) {
    return text.compare(at, std::char_traits<char>::length(word), word) == 0;
}

// Finds the first "RxC" group that passes every rule.
bool readGrid(const std::string& s, int& rows, int& perRow) {
    for (size_t x = 1; x + 1 < s.size(); ++x) {
        if (s[x] != 'x' || !isDigit(s[x - 1]) || !isDigit(s[x + 1])) continue;
        size_t rStart = x;
        while (rStart > 0 && isDigit(s[rStart - 1])) --rStart;
        size_t cEnd = x + 1;
        while (cEnd < s.size() && isDigit(s[cEnd])) ++cEnd;
        if (rStart > 0 && (s[rStart - 1] == '.' || s[rStart - 1] == ',')) continue;
        if (cEnd < s.size() && (s[cEnd] == '.' || s[cEnd] == ',')) continue;
        if (startsWithAt(s, cEnd, "mm") || startsWithAt(s, cEnd, "cm") ||
            startsWithAt(s, cEnd, "in") || startsWithAt(s, cEnd, "mil"))
            continue;
        const long r = digitValue(s, rStart, x);
        const long c = digitValue(s, x + 1, cEnd);
        if (r < 1 || r > 8 || c < 1 || c > 128) continue;
        rows = static_cast<int>(r);
        perRow = static_cast<int>(c);
        return true;
    }
    return false;
}

// A pitch written as a decimal number of millimetres ("1.27mm", "2.0 mm").
double readPitch(const std::string& s) {
    for (size_t i = 0; i < s.size(); ++i) {
        if (!isDigit(s[i]) || (i > 0 && (isDigit(s[i - 1]) || s[i - 1] == '.'))) continue;
        size_t end = i;
        double value = 0.0;
        while (end < s.size() && isDigit(s[end]) && end - i < 4) value = value * 10 + (s[end++] - '0');
        if (end < s.size() && s[end] == '.') {
            double scale = 0.1;
            ++end;
            while (end < s.size() && isDigit(s[end])) {
                value += (s[end++] - '0') * scale;
                scale *= 0.1;
            }
        }
        size_t unit = end;
        if (unit < s.size() && s[unit] == ' ') ++unit;
        if (startsWithAt(s, unit, "mm") && value >= 0.3 && value <= 10.0) return value;
    }
    return 2.54;
}

} // namespace

PinHeaderName parsePinHeaderName(const std::string& partName, int requestedPins) {
    const std::string s = lowerCased(partName);
    PinHeaderName header;
    header.pitchMm = readPitch(s);
    header.smd = holdsAny(s, {"smd", "smt", "surface"});
    header.female = holdsAny(s, {"socket", "female", "receptacle"});
    if (readGrid(s, header.rows, header.pinsPerRow)) {
        header.valid = true;
        return header;
    }
    if (requestedPins > 0 &&
        holdsAny(s, {"header", "pinsocket", "socket", "connector", "conn_", "idc", "jumper",
                     "jst", "kf301", "terminal", "swd", "jtag", "uart", "isp", "debug",
                     "shrouded", "box header"})) {
        header.valid = true;
        if (holdsAny(s, {"jtag", "swd", "idc", "box header"}) && requestedPins % 2 == 0) {
            header.rows = 2;
            header.pinsPerRow = requestedPins / 2;
        } else {
            header.rows = 1;
            header.pinsPerRow = requestedPins;
        }
    }
    return header;
}
