#pragma once
// Custom design rules: the source text a person writes in the rules manager
// and the rules parsed from it. The rule checker grows on these records.
#include <string>
#include <vector>

struct CustomRule {
    std::string name;
    std::string layer;       // text of the "layer" clause, empty when absent
    std::string condition;   // text of the "condition" clause, empty when absent
    std::vector<std::string> constraints; // each "constraint" clause as written
};

struct CustomRuleSet {
    std::string source;             // the text exactly as given
    std::vector<CustomRule> rules;  // the rules that parsed
    std::vector<std::string> errors; // one line per rule that did not parse

    bool operator==(const CustomRuleSet& o) const { return source == o.source; }
};

// Parses rule expressions of the form
//   (rule "name" (layer "F.Cu") (condition "A.NetClass == 'Power'") (constraint clearance (min 0.2mm)))
// Text that does not parse is kept in the source and noted in `errors`; it never throws.
CustomRuleSet parseCustomRules(const std::string& source);
