#include "library/kicad/KicadSymbolReader.hpp"

#include "library/kicad/KicadTokens.hpp"
#include "platform/AtomicFile.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <stdexcept>
#include <unordered_set>

namespace KicadData {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// One pass over text finding the outermost sub-expressions of several keys
// at once; each key's list is what findSubExpressions gives for it. The
// keys are words (no parentheses, quotes or backslashes), so passing over a
// matched key changes nothing in the scan of the others.
struct KeyScan {
    KeyScan(std::string_view k) : key(k) {}
    std::string_view key;
    std::vector<std::string_view> found;
    bool matching = false;
    size_t start = 0;
    size_t depth = 0;
};

void scanSubExpressions(std::string_view text, std::span<KeyScan> scans) {
    // Only these bytes change the state; the others are passed over quickly.
    static constexpr auto kSpecial = [] {
        std::array<bool, 256> t{};
        t[static_cast<unsigned char>('\\')] = t[static_cast<unsigned char>('"')] = true;
        t[static_cast<unsigned char>('(')] = t[static_cast<unsigned char>(')')] = true;
        return t;
    }();
    bool escaped = false;
    bool inQuotes = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (escaped) {
            escaped = false;
            continue;
        }
        if (!kSpecial[static_cast<unsigned char>(c)]) continue;
        if (c == '\\') {
            escaped = true;
        } else if (c == '"') {
            inQuotes = !inQuotes;
        } else if (inQuotes) {
            continue;
        } else if (c == '(') {
            for (KeyScan& k : scans) {
                if (k.matching) {
                    ++k.depth;
                    continue;
                }
                const std::string_view key = k.key;
                if (!key.empty() && (i + 1 >= text.size() || text[i + 1] != key[0])) continue;
                if (text.substr(i + 1, key.size()) != key) continue;
                const size_t after = i + 1 + key.size();
                if (after < text.size() && !isSpace(text[after]) && text[after] != '(' && text[after] != ')') continue;
                k.matching = true;
                k.start = i;
                k.depth = 1;
            }
        } else {  // ')'
            for (KeyScan& k : scans) {
                if (k.matching && --k.depth == 0) {
                    k.found.push_back(text.substr(k.start, i - k.start + 1));
                    k.matching = false;
                }
            }
        }
    }
}

// The position of the double quote that closes the quoted text opened at
// `open`: a backslash passes over the next character, so an escaped quote
// never ends it. npos when it never closes.
size_t closingQuote(std::string_view text, size_t open) {
    for (size_t q = text.find('"', open + 1); q != std::string_view::npos; q = text.find('"', q + 1)) {
        // Escaped when an odd run of backslashes stands right before it.
        size_t backslashes = 0;
        while (q - backslashes > open + 1 && text[q - backslashes - 1] == '\\') ++backslashes;
        if (backslashes % 2 == 0) return q;
    }
    return std::string_view::npos;
}

// A quoted text's inside with its escapes undone (most hold none).
std::string unescaped(std::string_view inside) {
    return inside.find('\\') == std::string_view::npos ? std::string(inside) : unescapeBackslashes(inside);
}

// The quoted text opened at `open` with its escapes undone; nothing when it
// never closes.
std::optional<std::string> quotedAt(std::string_view text, size_t open) {
    const size_t close = closingQuote(text, open);
    if (close == std::string_view::npos) return std::nullopt;
    return unescaped(text.substr(open + 1, close - open - 1));
}

// The first quoted text of text, unescaped; nothing when there is none or
// it never closes.
std::optional<std::string> quotedValue(std::string_view text) {
    const size_t open = text.find('"');
    if (open == std::string_view::npos) return std::nullopt;
    return quotedAt(text, open);
}

std::string quotedOrEmpty(std::string_view text) { return quotedValue(text).value_or(std::string()); }

// A run of decimal digits that fits a 32-bit signed integer; -1 otherwise
// (empty, another character, too large).
int32_t digitsOrMinusOne(std::string_view s) {
    if (s.empty()) return -1;
    int64_t v = 0;
    for (char c : s) {
        if (!isDigit(c)) return -1;
        v = v * 10 + (c - '0');
        if (v > std::numeric_limits<int32_t>::max()) return -1;
    }
    return static_cast<int32_t>(v);
}

// The first number after `word` in the first "(word" sub-expression of text.
std::optional<float> firstNumberOf(std::string_view text, std::string_view word) {
    const auto subs = findSubExpressions(text, word);
    if (subs.empty()) return std::nullopt;
    const auto nums = readLeadingNumbers(textAfterWord(subs.front(), word), 1);
    if (nums.empty()) return std::nullopt;
    return nums.front();
}

std::string footprintNameOf(const std::string& footprint) {
    const size_t colon = footprint.find(':');
    return colon == std::string::npos ? footprint : footprint.substr(colon + 1);
}

void setFootprint(SymbolData& symbol, std::string_view value) {
    symbol.footprint = std::string(value);
    symbol.footprintName = footprintNameOf(symbol.footprint);
}

bool isElectricalType(std::string_view word) {
    static const std::unordered_set<std::string_view> kTypes = {
        "input",          "output",       "bidirectional", "tri_state",
        "passive",        "free",         "unspecified",   "power_in",
        "power_out",      "open_collector", "open_emitter", "no_connect"};
    return kTypes.count(word) != 0;
}

struct UnitText {
    std::string_view text;
    int32_t unit = 0;
};

// Pin numbers already given to a symbol's pins, with the units they went to.
class TakenNumbers {
public:
    bool taken(const std::string& number, int32_t unit) const {
        auto it = units_.find(number);
        if (it == units_.end()) return false;
        if (unit == 0) return !it->second.empty();
        return it->second.count(unit) || it->second.count(0);
    }
    void take(const std::string& number, int32_t unit) { units_[number].insert(unit); }

private:
    std::map<std::string, std::set<int32_t>> units_;
};

// `budget`: the bytes that copies of stacked pins may still take in this read.
void readPin(std::string_view e, int32_t unit, bool isPower, TakenNumbers& taken, size_t& budget,
             std::vector<PinData>& out) {
    PinData pin;
    pin.length = 2.54f;
    pin.unit = unit;
    pin.electricalType = "unspecified";
    pin.graphicStyle = "line";

    // "(pin <type> <shape> (at ...": up to two words before the first "(".
    const size_t afterPin = e.find("pin");
    if (afterPin != std::string_view::npos) {
        std::string_view head = e.substr(afterPin + 3);
        head = head.substr(0, head.find('('));
        std::vector<std::string_view> words;
        size_t i = 0;
        while (i < head.size() && words.size() < 2) {
            while (i < head.size() && isSpace(head[i])) ++i;
            const size_t start = i;
            while (i < head.size() && !isSpace(head[i])) ++i;
            if (i > start) words.push_back(head.substr(start, i - start));
        }
        if (!words.empty() && isElectricalType(words[0])) pin.electricalType = std::string(words[0]);
        if (words.size() > 1) pin.graphicStyle = std::string(words[1]);
    }

    enum { kNumber, kAt, kLength, kName, kAlternate };
    KeyScan parts[] = {{"number"}, {"at"}, {"length"}, {"name"}, {"alternate"}};
    scanSubExpressions(e, parts);
    const auto& numberExprs = parts[kNumber].found;
    std::string number = numberExprs.empty() ? std::string() : quotedOrEmpty(numberExprs.front());
    if (number.empty() && isPower) number = "1";

    const std::vector<std::string> numbers = expandStackedPinNumbers(number);
    const bool anyFree = std::any_of(numbers.begin(), numbers.end(), [&](const std::string& n) {
        return !n.empty() && !taken.taken(n, unit);
    });
    if (!anyFree) return;

    pin.hidden = readPinHidden(e);

    const auto& ats = parts[kAt].found;
    if (!ats.empty()) {
        const auto v = readLeadingNumbers(textAfterWord(ats.front(), "at"), 3);
        if (v.size() > 0) pin.x = v[0];
        if (v.size() > 1) pin.y = -v[1];
        if (v.size() > 2) pin.orientation = std::fmod(360.0f - v[2], 360.0f);
    }
    if (!parts[kLength].found.empty()) {
        const auto v = readLeadingNumbers(textAfterWord(parts[kLength].found.front(), "length"), 1);
        if (!v.empty()) pin.length = v[0];
    }

    const auto& names = parts[kName].found;
    if (!names.empty()) {
        pin.name = quotedOrEmpty(names.front());
        pin.nameSize = readTextSize(names.front(), pin.nameSize);
    }
    if (!numberExprs.empty()) pin.numberSize = readTextSize(numberExprs.front(), pin.numberSize);

    for (std::string_view alt : parts[kAlternate].found) {
        std::string altName = quotedOrEmpty(alt);
        if (!altName.empty()) pin.alternates.push_back(std::move(altName));
    }

    size_t copyBytes = sizeof(PinData) + pin.name.size() + pin.graphicStyle.size() + pin.electricalType.size();
    for (const std::string& alt : pin.alternates) copyBytes += sizeof(std::string) + alt.size();
    bool first = true;
    for (const std::string& n : numbers) {
        if (n.empty() || taken.taken(n, unit)) continue;
        if (!first) {
            // A hostile file cannot make a few bytes of numbers into gigabytes of pins.
            if (copyBytes + n.size() > budget) break;
            budget -= copyBytes + n.size();
        }
        taken.take(n, unit);
        PinData copy = pin;
        copy.number = n;
        if (!first) copy.hidden = true;
        first = false;
        out.push_back(std::move(copy));
    }
}

template <class Item>
void readStyle(std::string_view d, Item& item) {
    item.fillType = readFillType(d);
    item.strokeWidth = readStrokeWidth(d);
    item.strokeColour = readStrokeColor(d);
    item.fillColour = readFillColor(d);
}

void readRectangle(std::string_view d, int32_t unit, std::vector<RectData>& out) {
    const auto a = readLeadingNumbers(textAfterWord(d, "start"), 2);
    const auto b = readLeadingNumbers(textAfterWord(d, "end"), 2);
    if (a.size() < 2 || b.size() < 2) return;
    RectData r;
    r.x1 = a[0];
    r.y1 = -a[1];
    r.x2 = b[0];
    r.y2 = -b[1];
    r.unit = unit;
    readStyle(d, r);
    r.filled = r.fillType != 0;
    out.push_back(r);
}

void readPolyline(std::string_view d, int32_t unit, std::vector<PolylineData>& out) {
    PolylineData p;
    for (std::string_view xy : findSubExpressions(d, "xy")) {
        const auto v = readLeadingNumbers(textAfterWord(xy, "xy"), 2);
        if (v.size() == 2) p.points.push_back({v[0], -v[1]});
    }
    if (p.points.empty()) return;
    p.unit = unit;
    readStyle(d, p);
    p.filled = p.fillType != 0;
    out.push_back(std::move(p));
}

void readCircle(std::string_view d, int32_t unit, std::vector<CircleData>& out) {
    const auto c = readLeadingNumbers(textAfterWord(d, "center"), 2);
    const auto r = readLeadingNumbers(textAfterWord(d, "radius"), 1);
    if (c.size() < 2 || r.empty()) return;
    CircleData circle;
    circle.centerX = c[0];
    circle.centerY = -c[1];
    circle.radius = r[0];
    circle.unit = unit;
    readStyle(d, circle);
    circle.filled = circle.fillType != 0;
    out.push_back(circle);
}

void readArc(std::string_view d, int32_t unit, std::vector<ArcData>& out) {
    const auto s = readLeadingNumbers(textAfterWord(d, "start"), 2);
    const auto m = readLeadingNumbers(textAfterWord(d, "mid"), 2);
    const auto e = readLeadingNumbers(textAfterWord(d, "end"), 2);
    if (s.size() < 2 || m.size() < 2 || e.size() < 2) return;
    ArcData arc;
    arc.startX = s[0];
    arc.startY = -s[1];
    arc.midX = m[0];
    arc.midY = -m[1];
    arc.endX = e[0];
    arc.endY = -e[1];
    arc.unit = unit;
    readStyle(d, arc);
    out.push_back(arc);
}

void readText(std::string_view d, int32_t unit, std::vector<TextData>& out) {
    const std::string_view rest = textAfterWord(d, "text");
    const size_t open = rest.find('"');
    if (open == std::string_view::npos) return;
    const size_t close = closingQuote(rest, open);
    if (close == std::string_view::npos || close == open + 1) return;
    TextData t;
    t.text = unescaped(rest.substr(open + 1, close - open - 1));
    t.unit = unit;
    const auto ats = findSubExpressions(d, "at");
    if (!ats.empty()) {
        const auto v = readLeadingNumbers(textAfterWord(ats.front(), "at"), 3);
        if (v.size() > 0) t.x = v[0];
        if (v.size() > 1) t.y = -v[1];
        if (v.size() > 2) t.angle = v[2] / 10.0f;
    }
    t.size = readTextSize(d, 1.27f);
    t.colour = readColor(d);
    out.push_back(std::move(t));
}

void readProperties(const std::vector<std::string_view>& propertyExprs, SymbolData& symbol) {
    static constexpr std::string_view kFootprintKey = "\"Footprint\"";
    static constexpr std::string_view kReferenceKey = "\"Reference\"";
    for (std::string_view expr : propertyExprs) {
        const std::string_view p = textAfterWord(expr, "property");
        // The quoted value opened by the first quote found from `from`, unescaped.
        auto valueFrom = [&](size_t from) -> std::optional<std::string> {
            if (from >= p.size()) return std::nullopt;
            const size_t a = p.find('"', from);
            if (a == std::string_view::npos) return std::nullopt;
            return quotedAt(p, a);
        };
        if (p.starts_with(kFootprintKey)) {
            if (auto v = valueFrom(12)) setFootprint(symbol, *v);
        } else if (p.starts_with(kReferenceKey)) {
            if (auto v = valueFrom(11)) symbol.referencePrefix = std::move(*v);
        }
        // The key and the value: the first two quoted texts (escaped quotes
        // inside them do not count).
        size_t q[4];
        size_t found = 0;
        for (size_t i = 0; i < p.size() && found < 4; ++i) {
            if (p[i] == '\\' && found % 2 == 1) ++i;
            else if (p[i] == '"') q[found++] = i;
        }
        if (found < 4) continue;
        if (q[1] == q[0] + 1) continue;  // empty key
        symbol.properties[unescaped(p.substr(q[0] + 1, q[1] - q[0] - 1))] =
            unescaped(p.substr(q[2] + 1, q[3] - q[2] - 1));
    }
}

// Sub-symbols NAME_U_S of units U with body style 0 or 1 (or none), then
// what is written directly in the symbol as unit 0.
std::vector<UnitText> unitTexts(std::string_view body, const std::vector<std::string_view>& subSymbols,
                                std::string& remainder) {
    std::vector<UnitText> units;
    remainder.assign(body);
    for (std::string_view sub : subSymbols) {
        const std::string nameText = quotedOrEmpty(textAfterWord(sub, "symbol"));
        const std::string_view name = nameText;
        const size_t last = name.rfind('_');
        int32_t style = -1;
        int32_t unit = -1;
        if (last != std::string_view::npos) {
            style = digitsOrMinusOne(name.substr(last + 1));
            const size_t before = last == 0 ? std::string_view::npos : name.rfind('_', last - 1);
            if (before != std::string_view::npos) unit = digitsOrMinusOne(name.substr(before + 1, last - before - 1));
        }
        if (style == 0 || style == 1 || style == -1) units.push_back({sub, unit < 0 ? 0 : unit});
        const size_t at = remainder.find(sub);
        if (at != std::string::npos) remainder.erase(at, sub.size());
    }
    units.push_back({remainder, 0});
    return units;
}

bool hasPowerExpression(std::string_view body) {
    static constexpr std::string_view kPower = "(power";
    for (size_t at = body.find(kPower); at != std::string_view::npos; at = body.find(kPower, at + 1)) {
        const size_t next = at + kPower.size();
        if (next < body.size() && (body[next] == ')' || isSpace(body[next]))) return true;
    }
    return false;
}

void readSymbol(std::string_view w, size_t& budget, std::vector<SymbolData>& out) {
    const std::string_view body = textAfterWord(w, "symbol");
    auto name = quotedValue(body);
    if (!name) return;

    SymbolData symbol;
    symbol.name = std::move(*name);
    symbol.isPower = hasPowerExpression(body);

    const size_t extendsAt = body.find("(extends");
    if (extendsAt != std::string_view::npos) {
        const size_t quote = body.find('"', extendsAt);
        if (quote != std::string_view::npos) symbol.extends = std::string(quotedOrEmpty(body.substr(quote)));
    }

    enum { kPinNames, kPinNumbers, kProperty, kSymbol };
    KeyScan parts[] = {{"pin_names"}, {"pin_numbers"}, {"property"}, {"symbol"}};
    scanSubExpressions(body, parts);
    const auto& pinNames = parts[kPinNames].found;
    if (!pinNames.empty()) {
        symbol.pinNamesHidden = readHideFlag(pinNames.front());
        if (auto offset = firstNumberOf(pinNames.front(), "offset")) symbol.pinNameOffset = *offset > 0 ? *offset : 0.0f;
    }
    const auto& pinNumbers = parts[kPinNumbers].found;
    if (!pinNumbers.empty()) symbol.pinNumbersHidden = readHideFlag(pinNumbers.front());

    const std::string footprint = findPropertyValue(w, "Footprint");
    if (!footprint.empty()) setFootprint(symbol, footprint);
    readProperties(parts[kProperty].found, symbol);

    std::string remainder;
    const std::vector<UnitText> units = unitTexts(body, parts[kSymbol].found, remainder);

    // Every kind in turn over all unit texts: all pins first, then all
    // rectangles, and so on, each kind in unit-text order.
    enum { kPin, kRectangle, kPolyline, kCircle, kArc, kText, kKinds };
    std::vector<std::array<std::vector<std::string_view>, kKinds>> items(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        KeyScan kinds[] = {{"pin"}, {"rectangle"}, {"polyline"}, {"circle"}, {"arc"}, {"text"}};
        scanSubExpressions(units[i].text, kinds);
        for (int k = 0; k < kKinds; ++k) items[i][k] = std::move(kinds[k].found);
    }
    TakenNumbers taken;
    for (size_t i = 0; i < units.size(); ++i)
        for (std::string_view e : items[i][kPin]) readPin(e, units[i].unit, symbol.isPower, taken, budget, symbol.pins);
    for (size_t i = 0; i < units.size(); ++i)
        for (std::string_view d : items[i][kRectangle]) readRectangle(d, units[i].unit, symbol.rectangles);
    for (size_t i = 0; i < units.size(); ++i)
        for (std::string_view d : items[i][kPolyline]) readPolyline(d, units[i].unit, symbol.polylines);
    for (size_t i = 0; i < units.size(); ++i)
        for (std::string_view d : items[i][kCircle]) readCircle(d, units[i].unit, symbol.circles);
    for (size_t i = 0; i < units.size(); ++i)
        for (std::string_view d : items[i][kArc]) readArc(d, units[i].unit, symbol.arcs);
    for (size_t i = 0; i < units.size(); ++i)
        for (std::string_view d : items[i][kText]) readText(d, units[i].unit, symbol.texts);

    out.push_back(std::move(symbol));
}

} // namespace

std::vector<std::string_view> findSubExpressions(std::string_view text, std::string_view key) {
    KeyScan scan{key};
    scanSubExpressions(text, std::span<KeyScan>(&scan, 1));
    return std::move(scan.found);
}

std::string_view textAfterWord(std::string_view text, std::string_view word) {
    const size_t at = text.find(word);
    if (at == std::string_view::npos) return {};
    size_t i = at + word.size();
    while (i < text.size() && isSpace(text[i])) ++i;
    if (i >= text.size()) return {};
    return text.substr(i, text.size() - 1 - i);
}

std::vector<float> readLeadingNumbers(std::string_view text, size_t maxCount) {
    std::vector<float> values;
    size_t i = 0;
    while (values.size() < maxCount) {
        while (i < text.size() && isSpace(text[i])) ++i;
        const size_t start = i;
        size_t k = i;
        if (k < text.size() && (text[k] == '+' || text[k] == '-')) ++k;
        size_t digits = 0;
        while (k < text.size() && isDigit(text[k])) ++k, ++digits;
        if (k < text.size() && text[k] == '.') {
            ++k;
            while (k < text.size() && isDigit(text[k])) ++k, ++digits;
        }
        if (digits == 0) break;
        if (k < text.size() && (text[k] == 'e' || text[k] == 'E')) {
            size_t x = k + 1;
            if (x < text.size() && (text[x] == '+' || text[x] == '-')) ++x;
            const size_t expStart = x;
            while (x < text.size() && isDigit(text[x])) ++x;
            if (x > expStart) k = x;
        }
        try {
            values.push_back(parseStrictFloat(text.substr(start, k - start)));
        } catch (const std::exception&) {
            break;  // beyond float range
        }
        i = k;
    }
    return values;
}

uint32_t readColor(std::string_view text) {
    const auto colors = findSubExpressions(text, "color");
    if (colors.empty()) return 0;
    const auto v = readLeadingNumbers(textAfterWord(colors.front(), "color"), 4);
    if (v.size() < 3) return 0;
    const float a = v.size() > 3 ? v[3] : 1.0f;
    if (v[0] == 0 && v[1] == 0 && v[2] == 0 && a == 0) return 0;
    auto byte = [](float x) { return static_cast<uint32_t>(std::round(std::clamp(x, 0.0f, 255.0f))); };
    const uint32_t alpha = a > 0 ? byte(a * 255.0f) : 255u;
    return byte(v[0]) | (byte(v[1]) << 8) | (byte(v[2]) << 16) | (alpha << 24);
}

int32_t readFillType(std::string_view expression) {
    const auto fills = findSubExpressions(expression, "fill");
    if (fills.empty()) return 0;
    const auto types = findSubExpressions(fills.front(), "type");
    if (types.empty()) return 0;
    const std::string_view value = textAfterWord(types.front(), "type");
    if (value.starts_with("outline")) return 1;
    if (value.starts_with("background")) return 2;
    if (value.starts_with("color")) return readColor(fills.front()) != 0 ? 3 : 2;
    return 0;
}

uint32_t readFillColor(std::string_view expression) {
    const auto fills = findSubExpressions(expression, "fill");
    return fills.empty() ? 0 : readColor(fills.front());
}

float readStrokeWidth(std::string_view expression) {
    const auto strokes = findSubExpressions(expression, "stroke");
    if (strokes.empty()) return 0.0f;
    const auto width = firstNumberOf(strokes.front(), "width");
    return width && *width > 0 ? *width : 0.0f;
}

uint32_t readStrokeColor(std::string_view expression) {
    const auto strokes = findSubExpressions(expression, "stroke");
    return strokes.empty() ? 0 : readColor(strokes.front());
}

bool readHideFlag(std::string_view expression) {
    const auto hides = findSubExpressions(expression, "hide");
    if (!hides.empty()) return textAfterWord(hides.front(), "hide").find("no") == std::string_view::npos;
    // Older files: the bare word hide among the items (quoted texts passed over).
    bool inQuotes = false;
    std::string_view::size_type start = std::string_view::npos;
    for (size_t i = 0; i <= expression.size(); ++i) {
        const char c = i < expression.size() ? expression[i] : ' ';
        if (inQuotes) {
            if (c == '\\') ++i;
            else if (c == '"') inQuotes = false;
            continue;
        }
        const bool separator = c == '(' || c == ')' || c == '"' || isSpace(c);
        if (separator) {
            if (start != std::string_view::npos && expression.substr(start, i - start) == "hide") return true;
            start = std::string_view::npos;
            if (c == '"') inQuotes = true;
        } else if (start == std::string_view::npos) {
            start = i;
        }
    }
    return false;
}

bool readPinHidden(std::string_view pin) {
    bool inQuotes = false;
    size_t depth = 0;
    size_t wordStart = std::string_view::npos;
    auto bareHide = [&](size_t end) {
        const bool hide = wordStart != std::string_view::npos && depth == 1 && pin.substr(wordStart, end - wordStart) == "hide";
        wordStart = std::string_view::npos;
        return hide;
    };
    for (size_t i = 0; i < pin.size(); ++i) {
        const char c = pin[i];
        if (inQuotes) {
            if (c == '\\') ++i;
            else if (c == '"') inQuotes = false;
            continue;
        }
        if (c == '"' || c == '(' || c == ')' || isSpace(c)) {
            if (bareHide(i)) return true;
            if (c == '"') {
                inQuotes = true;
            } else if (c == '(') {
                if (depth == 1 && pin.substr(i, 5) == "(hide") {
                    const size_t close = pin.find(')', i);
                    const std::string_view value =
                        pin.substr(i + 5, close == std::string_view::npos ? std::string_view::npos : close - i - 5);
                    if (value.find("no") == std::string_view::npos) return true;
                }
                ++depth;
            } else if (c == ')' && depth > 0) {
                --depth;
            }
        } else if (wordStart == std::string_view::npos) {
            wordStart = i;
        }
    }
    return bareHide(pin.size());
}

float readTextSize(std::string_view text, float fallback) {
    const auto size = firstNumberOf(text, "size");
    return size && *size > 0 ? *size : fallback;
}

std::string findPropertyValue(std::string_view text, std::string_view key) {
    // (property<ws+>"<key>"<ws+>"<value>" with a value that is not empty,
    // matched by hand: a regular-expression engine recurses per character of
    // the value and runs out of stack on a long one.
    static constexpr std::string_view kHead = "(property";
    for (size_t at = text.find(kHead); at != std::string_view::npos; at = text.find(kHead, at + 1)) {
        size_t i = at + kHead.size();
        auto spaces = [&] {
            const size_t from = i;
            while (i < text.size() && isSpace(text[i])) ++i;
            return i > from;
        };
        auto literal = [&](std::string_view s) {
            if (text.substr(i, s.size()) != s) return false;
            i += s.size();
            return true;
        };
        if (!spaces() || !literal("\"") || !literal(key) || !literal("\"") || !spaces() || !literal("\"")) continue;
        const size_t close = closingQuote(text, i - 1);
        if (close == std::string_view::npos || close == i) continue;
        return unescaped(text.substr(i, close - i));
    }
    return {};
}

std::vector<std::string> expandStackedPinNumbers(std::string_view number) {
    std::vector<std::string> result;
    if (number.size() > 2 && number.front() == '[' && number.back() == ']') {
        const std::string_view inner = number.substr(1, number.size() - 2);
        size_t from = 0;
        while (from <= inner.size() && result.size() < kMaxStackedPinNumbers) {
            size_t comma = inner.find(',', from);
            if (comma == std::string_view::npos) comma = inner.size();
            std::string_view item = inner.substr(from, comma - from);
            from = comma + 1;
            while (!item.empty() && (item.front() == ' ' || item.front() == '\t')) item.remove_prefix(1);
            while (!item.empty() && (item.back() == ' ' || item.back() == '\t')) item.remove_suffix(1);
            if (item.empty()) continue;

            const size_t hyphen = item.find('-');
            auto shortDigits = [](std::string_view s) {
                return !s.empty() && s.size() <= 6 && std::all_of(s.begin(), s.end(), isDigit);
            };
            if (hyphen != std::string_view::npos) {
                const std::string_view a = item.substr(0, hyphen);
                const std::string_view b = item.substr(hyphen + 1);
                if (shortDigits(a) && shortDigits(b)) {
                    const int32_t lo = digitsOrMinusOne(a);
                    const int32_t hi = digitsOrMinusOne(b);
                    if (hi >= lo && hi - lo < 1000) {
                        for (int32_t n = lo; n <= hi && result.size() < kMaxStackedPinNumbers; ++n)
                            result.push_back(std::to_string(n));
                        continue;
                    }
                }
            }
            result.emplace_back(item);
        }
    }
    if (result.empty()) result.emplace_back(number);
    return result;
}

size_t symbolCopyBudget(size_t textBytes) {
    constexpr size_t kFloor = size_t(1) << 20;
    constexpr size_t kPerByte = 16;
    return textBytes > (SIZE_MAX - kFloor) / kPerByte ? SIZE_MAX : textBytes * kPerByte + kFloor;
}

void readSymbolLibraryText(std::string_view text, std::vector<SymbolData>& symbols) {
    size_t budget = symbolCopyBudget(text.size());
    for (std::string_view w : findSubExpressions(text, "symbol")) readSymbol(w, budget, symbols);
}

bool loadSymbolLibraryFile(const std::string& path, std::vector<SymbolData>& symbols) {
    const std::filesystem::path file(std::u8string(path.begin(), path.end()));
    const platform::FileReadResult read = platform::readFileText(file);
    if (!read.ok) {
        std::cerr << "Error: Could not open KiCad library file: " << path << "\n";
        return false;
    }
    readSymbolLibraryText(read.text, symbols);
    return true;
}

} // namespace KicadData
