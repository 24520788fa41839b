#include "library/kicad/KicadTokens.hpp"

#include <climits>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "core/Units.hpp"
#include "design/BoardLayerId.hpp"
#include "design/XmlValues.hpp"

namespace KicadData {

namespace {

bool isTokenSpace(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string_view stripBothQuotes(std::string_view s) {
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') return s.substr(1, s.size() - 2);
    return s;
}

// The leading decimal number as a float; false when there is none (nan and
// inf spelled out are not numbers here) or it lies beyond float range.
enum class LeadingFloat { Ok, NoNumber, OutOfRange };

LeadingFloat leadingFloat(std::string_view token, float& out) {
    bool found = false;
    const double v = PcbXml::parseLeadingDouble(token, &found);
    if (!found) return LeadingFloat::NoNumber;
    size_t i = 0;
    while (i < token.size() && isTokenSpace(static_cast<unsigned char>(token[i]))) ++i;
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) ++i;
    if (i >= token.size() || !((token[i] >= '0' && token[i] <= '9') || token[i] == '.'))
        return LeadingFloat::NoNumber;
    if (!std::isfinite(v) || std::fabs(v) > double(std::numeric_limits<float>::max()))
        return LeadingFloat::OutOfRange;
    out = static_cast<float>(v);
    return LeadingFloat::Ok;
}

} // namespace

std::vector<std::string> tokenize(std::string_view text) {
    std::vector<std::string> tokens;
    std::string buf;
    bool inQuote = false;
    bool escape = false;
    auto flush = [&] {
        if (!buf.empty()) {
            tokens.push_back(std::move(buf));
            buf.clear();
        }
    };
    for (char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (inQuote && escape) {
            buf += ch;
            escape = false;
        } else if (inQuote && c == '\\') {
            buf += ch;
            escape = true;
        } else if (c == '"') {
            inQuote = !inQuote;
            buf += ch;
        } else if (!inQuote && (c == '(' || c == ')')) {
            flush();
            tokens.emplace_back(1, ch);
        } else if (!inQuote && isTokenSpace(c)) {
            flush();
        } else {
            buf += ch;
        }
    }
    flush();
    return tokens;
}

std::string TokenCursor::next() {
    if (atEnd()) return {};
    return tokens_[pos_++];
}

std::string TokenCursor::peek() const {
    if (atEnd()) return {};
    return tokens_[pos_];
}

void TokenCursor::skipGroup() {
    int depth = 1;
    while (depth > 0 && !atEnd()) {
        const std::string& t = tokens_[pos_++];
        if (t == "(") ++depth;
        else if (t == ")") --depth;
    }
}

std::string unescapeBackslashes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\\' || i + 1 >= text.size()) {
            out += c;
            continue;
        }
        const char n = text[i + 1];
        switch (n) {
        case '"': out += '"'; ++i; break;
        case '\\': out += '\\'; ++i; break;
        case 'n': out += '\n'; ++i; break;
        case 'r': out += '\r'; ++i; break;
        case 't': out += '\t'; ++i; break;
        default: out += c; break; // the next character is handled on its own
        }
    }
    return out;
}

bool looksNumeric(std::string_view token) {
    if (token.empty()) return false;
    const char c = token.front();
    return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

float parseMm(std::string_view token) {
    float v = 0.0f;
    if (leadingFloat(token, v) != LeadingFloat::Ok) return 0.0f;
    return v * kMilPerMm;
}

float parseStrictFloat(std::string_view token) {
    float v = 0.0f;
    switch (leadingFloat(token, v)) {
    case LeadingFloat::Ok: return v;
    case LeadingFloat::NoNumber: throw std::invalid_argument("invalid stof argument");
    case LeadingFloat::OutOfRange: break;
    }
    throw std::out_of_range("stof argument out of range");
}

int parseStrictInt(std::string_view token) {
    size_t i = 0;
    while (i < token.size() && isTokenSpace(static_cast<unsigned char>(token[i]))) ++i;
    bool negative = false;
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) negative = token[i++] == '-';
    if (i >= token.size() || token[i] < '0' || token[i] > '9')
        throw std::invalid_argument("invalid stoi argument");
    long long value = 0;
    const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
    for (; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i) {
        value = value * 10 + (token[i] - '0');
        if (value > limit) throw std::out_of_range("stoi argument out of range");
    }
    return static_cast<int>(negative ? -value : value);
}

int layerIdFromName(std::string_view raw) {
    const std::string_view name = stripBothQuotes(raw);
    if (name == "F.Cu") return LayerFCu;
    if (name == "B.Cu") return LayerBCu;
    if (name.size() >= 6 && name.starts_with("In")) {
        const size_t cu = name.find(".Cu");
        if (cu != std::string_view::npos) {
            // The number between "In" and ".Cu", read like any integer of the
            // file; a name without one is no inner layer.
            int n = 0;
            try {
                n = parseStrictInt(name.substr(2, cu - 2));
            } catch (const std::exception&) {
                n = 0;
            }
            if (n >= 1 && n <= 30) return n;
        }
    }
    struct Named { std::string_view name; BoardLayerId id; };
    static constexpr Named kLayers[] = {
        {"F.Paste", LayerFPaste},     {"B.Paste", LayerBPaste},     {"F.SilkS", LayerFSilkS},
        {"B.SilkS", LayerBSilkS},     {"F.Mask", LayerFMask},       {"B.Mask", LayerBMask},
        {"F.Fab", LayerFFab},         {"B.Fab", LayerBFab},         {"F.CrtYd", LayerFCrtYd},
        {"B.CrtYd", LayerBCrtYd},     {"Dwgs.User", LayerDwgsUser}, {"Edge.Cuts", LayerEdgeCuts},
        {"Eco1.User", LayerEco1User}, {"Eco2.User", LayerEco2User}, {"Cmts.User", LayerCmtsUser},
    };
    for (const Named& l : kLayers)
        if (l.name == name) return l.id;
    return LayerDwgsUser;
}

std::vector<int> expandPadLayers(std::string_view raw) {
    const std::string_view name = stripBothQuotes(raw);
    if (name == "*.Cu") {
        std::vector<int> all;
        all.reserve(32);
        for (int id = LayerFCu; id <= LayerBCu; ++id) all.push_back(id);
        return all;
    }
    // KiCad's two other copper sets: both outer layers, and every inner one.
    if (name == "F&B.Cu") return {LayerFCu, LayerBCu};
    if (name == "*In.Cu") {
        std::vector<int> inner;
        for (int id = LayerFCu + 1; id < LayerBCu; ++id) inner.push_back(id);
        return inner;
    }
    if (name == "*.Mask") return {LayerFMask, LayerBMask};
    if (name == "*.Paste") return {LayerFPaste, LayerBPaste};
    if (name == "*.SilkS") return {LayerFSilkS, LayerBSilkS};
    if (name == "*.Fab") return {LayerFFab, LayerBFab};
    if (name == "*.CrtYd") return {LayerFCrtYd, LayerBCrtYd};
    if (name == "*.Adhes") return {};
    return {layerIdFromName(name)};
}

} // namespace KicadData
