#include "pcb/DesignSettings.hpp"

NetClass::NetClass(std::string n, float width, float clear, float viaDia, float viaDrill)
    : name(std::move(n)), trace_width(width), min_trace_width(width), max_trace_width(0), via_dia(viaDia),
      via_drill(viaDrill), clearance(clear) {}

void BoardStackup::setCopperLayerDefaults(int n) {
    er = 4.3f;
    thickness_mm = 1.6f;
    if (n <= 2) {
        outer_h_mm = 1.51f;
        inner_h_mm = 0;
    } else if (n == 4) {
        outer_h_mm = 0.21f;
        inner_h_mm = 1.07f;
    } else {
        outer_h_mm = 0.11f;
        inner_h_mm = 0.36f;
    }
}

DesignSettings::DesignSettings() {
    net_classes.emplace("Default", NetClass("Default", 10, 6, 24, 12));
    net_classes.emplace("Power", NetClass("Power", 20, 15, 40, 20));
    auto_rules.push_back({"GND", "Power", 1});
    auto_rules.push_back({"VCC", "Power", 1});
    auto_rules.push_back({"+", "Power", 0});
}

std::string DesignSettings::netClassOf(const std::string& net) const {
    if (net.empty()) return "Default";
    auto a = net_assignments.find(net);
    if (a != net_assignments.end() && net_classes.count(a->second)) return a->second;
    for (const AutoClassRule& r : auto_rules) {
        if (!net_classes.count(r.target_class)) continue;
        bool match = false;
        switch (r.match_type) {
        case 0: match = net.compare(0, r.pattern.size(), r.pattern) == 0 && net.size() >= r.pattern.size(); break;
        case 1: match = net.find(r.pattern) != std::string::npos; break;
        case 2: match = net == r.pattern; break;
        default: break;
        }
        if (match) return r.target_class;
    }
    return "Default";
}

const NetClass& DesignSettings::netClassByName(const std::string& name) const {
    auto it = net_classes.find(name);
    if (it != net_classes.end()) return it->second;
    it = net_classes.find("Default");
    if (it != net_classes.end()) return it->second;
    static const NetClass emergency = [] {
        NetClass c("Emergency", 10, 10, 24, 12);
        return c;
    }();
    return emergency;
}

std::string DesignSettings::diffPairPartner(const std::string& net) const {
    for (const DiffPair& p : pairs) {
        if (p.p == net) return p.n;
        if (p.n == net) return p.p;
    }
    return {};
}
