// Rule lookups shared by routing and the design rule checks.
#include "pcb/DesignSettings.hpp"

#include <algorithm>

namespace {

// The net name with its polarity mark swapped (+/-, P/N), or empty text when
// the name carries none. The mark is the last character that is neither a
// digit nor an underscore.
std::string swapPolarity(const std::string& net) {
    for (size_t i = net.size(); i-- > 0;) {
        char c = net[i];
        if ((c >= '0' && c <= '9') || c == '_') continue;
        char other = 0;
        switch (c) {
        case '+': other = '-'; break;
        case '-': other = '+'; break;
        case 'P': other = 'N'; break;
        case 'N': other = 'P'; break;
        default: return {};
        }
        std::string s = net;
        s[i] = other;
        return s;
    }
    return {};
}

} // namespace

bool DesignSettings::areDiffPairMates(const std::string& a, const std::string& b) const {
    if (a.empty() || b.empty() || a == b) return false;
    if (diffPairPartner(a) == b) return true;
    std::string swapped = swapPolarity(a);
    return !swapped.empty() && swapped == b;
}

float DesignSettings::clearanceBetween(const std::string& a, const std::string& b) const {
    const NetClass& ca = netClassByName(netClassOf(a));
    const NetClass& cb = netClassByName(netClassOf(b));
    float va = ca.clearance;
    float vb = cb.clearance;
    bool mates = areDiffPairMates(a, b);
    if (mates && ca.diff_pair_gap > 0 && ca.diff_pair_gap < va) va = ca.diff_pair_gap;
    if (mates && cb.diff_pair_gap > 0 && cb.diff_pair_gap < vb) vb = cb.diff_pair_gap;
    return std::max({va, vb, fab_constraints.min_clearance});
}

float DesignSettings::largestClearance() const {
    float m = fab_constraints.min_clearance;
    m = std::max(m, netClassByName("Default").clearance);
    for (const auto& [name, c] : net_classes) m = std::max(m, c.clearance);
    return m;
}
