#include "design/ErcRule.hpp"

#include "design/ErcSettings.hpp"

const std::vector<ErcRule>& ErcRule::catalogue() {
    // The rule set of this build is empty: the check answers "NOT RUN" and
    // names no rule. The rules of the check enter here with their texts.
    static const std::vector<ErcRule> rules;
    return rules;
}

const ErcRule* ErcRule::find(const std::string& id) {
    if (id.empty()) return nullptr;
    for (const ErcRule& rule : catalogue())
        if (rule.id == id) return &rule;
    return nullptr;
}

int ErcSettings::severityOf(const std::string& ruleId) const {
    const auto it = severities.find(ruleId);
    if (it != severities.end()) return it->second;
    if (const ErcRule* rule = ErcRule::find(ruleId)) return rule->defaultSeverity;
    return 1;
}
