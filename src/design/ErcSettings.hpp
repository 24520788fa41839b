#pragma once
// A project's settings for the schematic electrical rules check, as the
// project file stores them: rule levels, the pin-type map, the grid and the
// findings the person excluded.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct ErcExclusion {
    std::string key;      // identifies the excluded finding
    std::string rule;
    std::string summary;
    std::string note;
    std::string by;
    std::string when;
};

struct ErcSettings {
    // Rule id to level: 0 ignore, 1 warning, 2 error.
    std::map<std::string, int> severities;
    // 12 rows of 12 when set, empty otherwise.
    std::vector<std::vector<std::int32_t>> pinMap;
    float grid = 0.0f;  // 0 when unset
    std::vector<ErcExclusion> exclusions;

    // The stored level of the rule, else its catalogue default, else 1.
    int severityOf(const std::string& ruleId) const;

    bool anySet() const { return !severities.empty() || !pinMap.empty() || grid > 0.0f || !exclusions.empty(); }
};
