// Small questions many subsystems ask the design graph: a component, board
// part, net or block by name, how many findings carry a code, which entity a
// chat message is about, and the resistance of a net's narrowest copper.
#include "AI/AIGraph.hpp"

#include <algorithm>

namespace AIGraph {

namespace {

bool isSeparator(unsigned char c) {
    if (c <= 0x27)
        return true;
    switch (c) {
    case 0x2A: case 0x2C: case 0x60: case 0x7C: case 0x7F:
        return true;
    default:
        break;
    }
    return (c >= 0x3B && c <= 0x40) || (c >= 0x5B && c <= 0x5E);
}

std::vector<std::string> mentionWords(const std::string& text) {
    std::vector<std::string> words;
    std::string cur;
    for (char ch : text) {
        if (isSeparator(static_cast<unsigned char>(ch))) {
            if (!cur.empty())
                words.push_back(std::move(cur));
            cur.clear();
        } else {
            cur.push_back(ch);
        }
    }
    if (!cur.empty())
        words.push_back(std::move(cur));
    for (std::string& w : words)
        while (!w.empty() && (w.back() == '.' || w.back() == ',' || w.back() == '?'))
            w.pop_back();
    return words;
}

} // namespace

float NetCopper::narrowMilliohms() const {
    const double w = minWidth;
    const double l = minWidthLength;
    if (!(w > 0) || !(l > 0))
        return 0.0f;
    // Copper's resistivity in ohm-mils over the thickness of 1 oz copper in mils.
    return static_cast<float>(l * 6.614e-4 / (w * 1.37) * 1000.0);
}

std::string normaliseBlockName(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        if (ch == ' ' || ch == '-' || ch == '_')
            continue;
        if (ch >= 'A' && ch <= 'Z')
            ch = static_cast<char>(ch - 'A' + 'a');
        out.push_back(ch);
    }
    const auto dot = out.rfind('.');
    if (dot != std::string::npos && dot != 0)
        out.resize(dot);
    return out;
}

const Component* Design::findComponent(const std::string& reference) const {
    for (const Component& c : components)
        if (c.reference == reference)
            return &c;
    return nullptr;
}

const BoardPart* Design::findBoardPart(const std::string& reference) const {
    for (const BoardPart& p : boardParts)
        if (p.reference == reference)
            return &p;
    return nullptr;
}

const Net* Design::findNet(const std::string& name) const {
    auto it = nets.find(name);
    return it == nets.end() ? nullptr : &it->second;
}

int Design::findBlock(const std::string& text, bool allowPartial) const {
    const std::string t = normaliseBlockName(text);
    if (t.empty())
        return -1;
    for (std::size_t i = 0; i < sheets.size(); ++i)
        if (normaliseBlockName(sheets[i].name) == t || normaliseBlockName(sheets[i].title) == t)
            return static_cast<int>(i);
    if (allowPartial) {
        for (std::size_t i = 0; i < sheets.size(); ++i) {
            const std::string n = normaliseBlockName(sheets[i].name);
            if (!n.empty() && n.find(t) != std::string::npos)
                return static_cast<int>(i);
            const std::string title = normaliseBlockName(sheets[i].title);
            if (!title.empty() && title.find(t) != std::string::npos)
                return static_cast<int>(i);
        }
    }
    return -1;
}

int Design::countFindings(const std::string& code) const {
    return static_cast<int>(
        std::count_if(findings.begin(), findings.end(), [&](const Finding& f) { return f.code == code; }));
}

std::string resolveMention(const Design& design, const std::string& text) {
    const std::vector<std::string> words = mentionWords(text);
    std::string pin, component, net;
    for (const std::string& w : words) {
        if (w.size() < 2)
            continue;
        const auto colon = w.find(':');
        if (pin.empty() && colon != std::string::npos && design.findComponent(w.substr(0, colon)))
            pin = w;
        if (design.findComponent(w) && w.size() > component.size())
            component = w;
        if (design.findNet(w) && w.size() > net.size())
            net = w;
    }
    if (!pin.empty())
        return pin;
    if (!net.empty() && net.size() > component.size())
        return net;
    if (!component.empty())
        return component;
    if (!net.empty())
        return net;

    for (std::size_t window = 4; window >= 1; --window) {
        for (std::size_t start = 0; start + window <= words.size(); ++start) {
            std::string phrase = words[start];
            for (std::size_t k = 1; k < window; ++k)
                phrase += " " + words[start + k];
            if (normaliseBlockName(phrase).size() >= 3 && design.findBlock(phrase, false) >= 0)
                return phrase;
        }
    }
    return {};
}

} // namespace AIGraph
