#pragma once
// The catalogue of the electrical rules check: for every rule its id, title,
// default severity and the two texts that explain a finding to a person.
#include <string>
#include <vector>

struct ErcRule {
    std::string id;
    std::string title;
    int defaultSeverity = 1;  // 0 ignore, 1 warning, 2 error
    std::string why;          // why the rule matters
    std::string whatToDo;

    // Every rule, in catalogue order. Built once; safe to call from any thread.
    static const std::vector<ErcRule>& catalogue();
    // The entry whose id equals the text exactly, or null.
    static const ErcRule* find(const std::string& id);
};
