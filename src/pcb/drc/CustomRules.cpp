#include "pcb/drc/CustomRules.hpp"

#include <cctype>

namespace {

// A small s-expression reader: atoms, quoted strings and lists.
struct SNode {
    bool isList = false;
    std::string atom;
    std::vector<SNode> items;
};

class SReader {
public:
    explicit SReader(const std::string& t) : text_(t) {}

    void skipSpace() {
        while (pos_ < text_.size()) {
            char c = text_[pos_];
            if (std::isspace(static_cast<unsigned char>(c))) {
                ++pos_;
            } else if (c == '#') { // comment to end of line
                while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
            } else {
                break;
            }
        }
    }
    bool atEnd() {
        skipSpace();
        return pos_ >= text_.size();
    }
    bool read(SNode& out, std::string& err, int depth = 0) {
        skipSpace();
        if (pos_ >= text_.size()) { err = "unexpected end of text"; return false; }
        if (depth > 64) { err = "expression nested too deeply"; return false; }
        char c = text_[pos_];
        if (c == '(') {
            ++pos_;
            out.isList = true;
            for (;;) {
                skipSpace();
                if (pos_ >= text_.size()) { err = "missing closing parenthesis"; return false; }
                if (text_[pos_] == ')') { ++pos_; return true; }
                SNode child;
                if (!read(child, err, depth + 1)) return false;
                out.items.push_back(std::move(child));
            }
        }
        if (c == ')') { err = "unexpected closing parenthesis"; ++pos_; return false; }
        if (c == '"' || c == '\'') {
            char q = c;
            ++pos_;
            std::string s;
            while (pos_ < text_.size() && text_[pos_] != q) {
                if (text_[pos_] == '\\' && pos_ + 1 < text_.size()) ++pos_;
                s += text_[pos_++];
            }
            if (pos_ >= text_.size()) { err = "unterminated string"; return false; }
            ++pos_;
            out.atom = s;
            return true;
        }
        std::string s;
        while (pos_ < text_.size() && !std::isspace(static_cast<unsigned char>(text_[pos_])) &&
               text_[pos_] != '(' && text_[pos_] != ')')
            s += text_[pos_++];
        out.atom = s;
        return true;
    }
    // Skips to just past the list that contains the current position.
    void recover() {
        int depth = 0;
        while (pos_ < text_.size()) {
            char c = text_[pos_++];
            if (c == '(') ++depth;
            else if (c == ')' && --depth <= 0) return;
        }
    }

private:
    const std::string& text_;
    size_t pos_ = 0;
};

std::string render(const SNode& n) {
    if (!n.isList) return n.atom;
    std::string s = "(";
    for (size_t i = 0; i < n.items.size(); ++i) {
        if (i) s += ' ';
        s += render(n.items[i]);
    }
    return s + ")";
}

} // namespace

CustomRuleSet parseCustomRules(const std::string& source) {
    CustomRuleSet set;
    set.source = source;
    SReader reader(source);
    while (!reader.atEnd()) {
        SNode node;
        std::string err;
        if (!reader.read(node, err)) {
            set.errors.push_back(err);
            reader.recover();
            continue;
        }
        if (!node.isList || node.items.empty() || node.items[0].isList) {
            if (node.isList || node.atom != "version") set.errors.push_back("expected a rule expression");
            continue;
        }
        const std::string& head = node.items[0].atom;
        if (head == "version") continue;
        if (head != "rule" || node.items.size() < 2 || node.items[1].isList) {
            set.errors.push_back("expected (rule \"name\" ...)");
            continue;
        }
        CustomRule rule;
        rule.name = node.items[1].atom;
        for (size_t i = 2; i < node.items.size(); ++i) {
            const SNode& part = node.items[i];
            if (!part.isList || part.items.empty()) continue;
            const std::string& key = part.items[0].atom;
            std::string rest;
            for (size_t k = 1; k < part.items.size(); ++k) {
                if (k > 1) rest += ' ';
                rest += render(part.items[k]);
            }
            if (key == "layer") rule.layer = rest;
            else if (key == "condition") rule.condition = rest;
            else if (key == "constraint") rule.constraints.push_back(rest);
        }
        set.rules.push_back(std::move(rule));
    }
    return set;
}
