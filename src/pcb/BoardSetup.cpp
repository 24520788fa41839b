#include "pcb/BoardSetup.hpp"

#include "pcb/DesignSettings.hpp"
#include "design/XmlValues.hpp"

using namespace PcbXml;

namespace {

void writeFab(pugi::xml_node setup, const FabConstraints& f) {
    pugi::xml_node e = setup.append_child("fab_constraints");
    putText(e, "preset", f.preset);
    putFloat(e, "min_track", f.min_track);
    putFloat(e, "min_clearance", f.min_clearance);
    putFloat(e, "min_via_dia", f.min_via_dia);
    putFloat(e, "min_via_drill", f.min_via_drill);
    putFloat(e, "min_uvia_dia", f.min_uvia_dia);
    putFloat(e, "min_uvia_drill", f.min_uvia_drill);
    putFloat(e, "min_annular_ring", f.min_annular_ring);
    putFloat(e, "min_hole_to_hole", f.min_hole_to_hole);
    putFloat(e, "copper_to_edge", f.copper_to_edge);
    putFloat(e, "mounting_hole", f.mounting_hole);
    putFloat(e, "mask_expansion", f.mask_expansion);
    if (f.mask_min_web > 0) putFloat(e, "mask_min_web", f.mask_min_web);
    if (f.mask_bridges_in_footprints) putBool(e, "mask_bridges_in_footprints", true);
    if (f.mask_to_copper > 0) putFloat(e, "mask_to_copper", f.mask_to_copper);
    if (f.hole_clearance > 0) putFloat(e, "hole_clearance", f.hole_clearance);
    if (f.silk_clearance > 0) putFloat(e, "silk_clearance", f.silk_clearance);
    if (f.min_text_height > 0) putFloat(e, "min_text_height", f.min_text_height);
    if (f.min_text_thickness > 0) putFloat(e, "min_text_thickness", f.min_text_thickness);
    if (f.min_connection > 0) putFloat(e, "min_connection", f.min_connection);
}

void writeStackup(pugi::xml_node setup, const BoardStackup& s) {
    pugi::xml_node e = setup.append_child("stackup");
    putBool(e, "stated", s.stated);
    putFloat(e, "er", s.er);
    putFloat(e, "outer_h_mm", s.outer_h_mm);
    putFloat(e, "inner_h_mm", s.inner_h_mm);
    putFloat(e, "outer_oz", s.outer_oz);
    putFloat(e, "inner_oz", s.inner_oz);
    putFloat(e, "thickness_mm", s.thickness_mm);
    if (!s.layers.empty()) putText(e, "source", s.source);
    for (const StackupLayer& l : s.layers) {
        pugi::xml_node r = e.append_child("layer");
        putInt(r, "kind", l.kind);
        putText(r, "name", l.name);
        putFloat(r, "thickness_mm", l.thickness_mm);
        if (l.kind != 0) {
            putText(r, "material", l.material);
            putFloat(r, "er", l.er);
            putFloat(r, "tan_d", l.tan_d);
        } else {
            putInt(r, "board_layer", l.board_layer);
            putBool(r, "plane", l.plane);
            if (!l.plane_net.empty()) putText(r, "plane_net", l.plane_net);
        }
    }
}

void writeHighSpeed(pugi::xml_node setup, const DesignSettings& s) {
    pugi::xml_node e = setup.append_child("high_speed");
    putInt(e, "tune_style", s.tune_style);
    putBool(e, "pair_return_vias", s.pair_return_vias);
    if (s.default_rise_ps > 0) putFloat(e, "default_rise_ps", s.default_rise_ps);
    if (s.solver != "auto") putText(e, "solver", s.solver);
    if (s.emc_limit != "cispr32-b") putText(e, "emc_limit", s.emc_limit);
    if (s.emc_margin_db != 6) putFloat(e, "emc_margin_db", s.emc_margin_db);
    if (s.copper_rq_stated || s.copper_rq_um != 1) {
        putFloat(e, "copper_rq_um", s.copper_rq_um);
        putBool(e, "copper_rq_stated", s.copper_rq_stated);
    }
    auto textChild = [&](const char* name, const std::string& text) {
        if (!text.empty()) e.append_child(name).text().set(text.c_str());
    };
    textChild("constraints", s.constraints);
    textChild("interfaces", s.interfaces);
    textChild("rails", s.rails);
    const FabTolerance& t = s.fab_tolerance;
    if (t.stated || !(t.width_pct == 10) || !(t.height_pct == 10) || !(t.er_pct == 5) || !(t.thickness_pct == 10)) {
        pugi::xml_node f = e.append_child("fab_tolerance");
        putFloat(f, "width_pct", t.width_pct);
        putFloat(f, "height_pct", t.height_pct);
        putFloat(f, "er_pct", t.er_pct);
        putFloat(f, "thickness_pct", t.thickness_pct);
        putBool(f, "stated", t.stated);
    }
    for (const DiffPair& p : s.pairs) {
        pugi::xml_node n = e.append_child("pair");
        putText(n, "p", p.p);
        putText(n, "n", p.n);
    }
    for (const LengthGroup& g : s.length_groups) {
        pugi::xml_node n = e.append_child("length_group");
        putText(n, "name", g.name);
        putFloat(n, "tolerance", g.tolerance);
        if (g.tolerance_ps > 0) putFloat(n, "tolerance_ps", g.tolerance_ps);
        for (const std::string& net : g.nets) putText(n.append_child("net"), "name", net);
    }
}

void writeNetClass(pugi::xml_node parent, const NetClass& c, bool byLayout) {
    pugi::xml_node e = parent.append_child("class");
    putText(e, "name", c.name);
    if (byLayout) putText(e, "by", "layout");
    putFloat(e, "trace_width", c.trace_width);
    putFloat(e, "min_trace_width", c.min_trace_width);
    putFloat(e, "max_trace_width", c.max_trace_width);
    putFloat(e, "clearance", c.clearance);
    putFloat(e, "via_dia", c.via_dia);
    putFloat(e, "via_drill", c.via_drill);
    putFloat(e, "uvia_dia", c.uvia_dia);
    putFloat(e, "uvia_drill", c.uvia_drill);
    putFloat(e, "z0", c.z0);
    putFloat(e, "zdiff", c.zdiff);
    if (c.z_tol_pct != 10) putFloat(e, "z_tol_pct", c.z_tol_pct);
    if (c.rise_ps > 0) putFloat(e, "rise_ps", c.rise_ps);
    if (c.max_vias >= 0) putInt(e, "max_vias", c.max_vias);
    if (c.max_stub > 0) putFloat(e, "max_stub", c.max_stub);
    if (c.min_coupling_pct > 0) putFloat(e, "min_coupling_pct", c.min_coupling_pct);
    if (c.max_crosstalk_pct > 0) putFloat(e, "max_crosstalk_pct", c.max_crosstalk_pct);
    if (c.freq_mhz > 0) putFloat(e, "freq_mhz", c.freq_mhz);
    if (c.swing_v > 0) putFloat(e, "swing_v", c.swing_v);
    if (c.max_skew_ps > 0) putFloat(e, "max_skew_ps", c.max_skew_ps);
    if (!c.hs_hard) putBool(e, "hs_hard", false);
    putFloat(e, "diff_pair_gap", c.diff_pair_gap);
    putFloat(e, "target_length", c.target_length);
    putFloat(e, "length_tolerance", c.length_tolerance);
    putFloat(e, "max_skew", c.max_skew);
    putInt(e, "preferred_layer", c.preferred_layer);
    putInt(e, "via_type", c.via_type);
    putInt(e, "routing_violation_severity", c.routing_violation_severity);
    for (const auto& [id, row] : c.per_layer) {
        pugi::xml_node l = e.append_child("layer");
        putInt(l, "id", id);
        putFloat(l, "w", row.w);
        putFloat(l, "g", row.g);
    }
}

NetClass readNetClass(const pugi::xml_node& e) {
    NetClass c;
    c.name = attrText(e, "name", "Default");
    c.trace_width = attrLength(e, "trace_width", 10);
    c.min_trace_width = attrLength(e, "min_trace_width", c.trace_width);
    c.max_trace_width = attrLength(e, "max_trace_width", 0);
    c.clearance = attrLength(e, "clearance", 10);
    c.via_dia = attrLength(e, "via_dia", 24);
    c.via_drill = attrLength(e, "via_drill", 12);
    c.uvia_dia = attrLength(e, "uvia_dia", 12);
    c.uvia_drill = attrLength(e, "uvia_drill", 4);
    c.z0 = attrFloat(e, "z0", 0);
    c.zdiff = attrFloat(e, "zdiff", 0);
    c.z_tol_pct = attrFloat(e, "z_tol_pct", 10);
    c.rise_ps = attrFloat(e, "rise_ps", 0);
    c.max_vias = attrInt(e, "max_vias", -1);
    c.max_stub = attrFloat(e, "max_stub", -1);
    c.min_coupling_pct = attrFloat(e, "min_coupling_pct", -1);
    c.max_crosstalk_pct = attrFloat(e, "max_crosstalk_pct", -1);
    c.freq_mhz = attrFloat(e, "freq_mhz", 0);
    c.swing_v = attrFloat(e, "swing_v", 0);
    c.max_skew_ps = attrFloat(e, "max_skew_ps", -1);
    c.hs_hard = attrBool(e, "hs_hard", true);
    c.diff_pair_gap = attrLength(e, "diff_pair_gap", -1);
    c.target_length = attrFloat(e, "target_length", -1);
    c.length_tolerance = attrFloat(e, "length_tolerance", -1);
    c.max_skew = attrFloat(e, "max_skew", -1);
    c.preferred_layer = attrInt(e, "preferred_layer", -1);
    c.via_type = attrInt(e, "via_type", 0);
    c.routing_violation_severity = attrInt(e, "routing_violation_severity", 2);
    for (pugi::xml_node l : e.children("layer")) {
        LayerWidthGap row;
        row.w = attrFloat(l, "w", 0);
        row.g = attrFloat(l, "g", 0);
        c.per_layer[attrInt(l, "id", 0)] = row;
    }
    return c;
}

} // namespace

void writeDesignSettingsXml(pugi::xml_node parent, const DesignSettings& s) {
    pugi::xml_node setup = parent.append_child("setup");
    writeFab(setup, s.fab_constraints);
    writeStackup(setup, s.stackup);
    writeHighSpeed(setup, s);
    if (!s.power_analysis.empty()) setup.append_child("power_analysis").text().set(s.power_analysis.c_str());
    if (!s.custom_rules.source.empty())
        setup.append_child("custom_rules").append_child(pugi::node_cdata).set_value(s.custom_rules.source.c_str());
    if (!s.drc_severity.empty()) {
        pugi::xml_node e = setup.append_child("drc_severity");
        for (const auto& [rule, severity] : s.drc_severity) {
            pugi::xml_node r = e.append_child("rule");
            putText(r, "name", rule);
            putText(r, "severity", severity);
        }
    }
    pugi::xml_node rv = setup.append_child("route_vias");
    putInt(rv, "mode", s.route_vias.mode);
    putInt(rv, "pair_top", s.route_vias.pair_top);
    putInt(rv, "pair_bottom", s.route_vias.pair_bottom);
    pugi::xml_node classes = setup.append_child("net_classes");
    for (const auto& [name, c] : s.net_classes) writeNetClass(classes, c, s.layout_classes.count(name) > 0);
    pugi::xml_node rules = setup.append_child("auto_rules");
    for (const AutoClassRule& r : s.auto_rules) {
        pugi::xml_node e = rules.append_child("rule");
        putText(e, "pattern", r.pattern);
        putText(e, "target_class", r.target_class);
        putInt(e, "match_type", r.match_type);
    }
    pugi::xml_node assigns = setup.append_child("net_assignments");
    for (const auto& [net, cls] : s.net_assignments) {
        pugi::xml_node e = assigns.append_child("assign");
        putText(e, "net", net);
        putText(e, "class", cls);
        if (s.layout_assignments.count(net)) putText(e, "by", "layout");
    }
}

void readDesignSettingsXml(const pugi::xml_node& parent, DesignSettings& s) {
    pugi::xml_node setup = parent.child("setup");
    if (!setup) return;
    int32_t copper = attrInt(parent, "copper_layers", 2);
    s.net_classes.clear();
    s.layout_classes.clear();

    BoardStackup& st = s.stackup;
    st = BoardStackup{};
    st.setCopperLayerDefaults(copper);
    if (pugi::xml_node e = setup.child("stackup")) {
        st.stated = attrBool(e, "stated", st.stated);
        st.er = attrFloat(e, "er", st.er);
        st.outer_h_mm = attrFloat(e, "outer_h_mm", st.outer_h_mm);
        st.inner_h_mm = attrFloat(e, "inner_h_mm", st.inner_h_mm);
        st.outer_oz = attrFloat(e, "outer_oz", st.outer_oz);
        st.inner_oz = attrFloat(e, "inner_oz", st.inner_oz);
        st.thickness_mm = attrFloat(e, "thickness_mm", st.thickness_mm);
        st.source = attrText(e, "source");
        for (pugi::xml_node r : e.children("layer")) {
            StackupLayer l;
            l.kind = attrInt(r, "kind", 1);
            l.name = attrText(r, "name");
            l.thickness_mm = attrFloat(r, "thickness_mm", 0);
            l.material = attrText(r, "material");
            l.er = attrFloat(r, "er", 4.3f);
            l.tan_d = attrFloat(r, "tan_d", 0.02f);
            l.board_layer = attrInt(r, "board_layer", -1);
            l.plane = attrBool(r, "plane", false);
            l.plane_net = attrText(r, "plane_net");
            st.layers.push_back(std::move(l));
        }
    }

    s.pairs.clear();
    s.length_groups.clear();
    s.tune_style = 2;
    s.default_rise_ps = 0;
    s.pair_return_vias = true;
    s.solver = "auto";
    s.constraints.clear();
    s.interfaces.clear();
    s.rails.clear();
    s.emc_limit = "cispr32-b";
    s.emc_margin_db = 6;
    s.copper_rq_um = 1;
    s.copper_rq_stated = false;
    s.fab_tolerance = FabTolerance{};
    if (pugi::xml_node e = setup.child("high_speed")) {
        s.tune_style = attrInt(e, "tune_style", 2);
        s.pair_return_vias = attrBool(e, "pair_return_vias", true);
        s.default_rise_ps = attrFloat(e, "default_rise_ps", 0);
        s.solver = attrText(e, "solver", "auto");
        s.emc_limit = attrText(e, "emc_limit", "cispr32-b");
        s.emc_margin_db = attrFloat(e, "emc_margin_db", 6);
        s.copper_rq_um = attrFloat(e, "copper_rq_um", 1);
        s.copper_rq_stated = attrBool(e, "copper_rq_stated", false);
        s.constraints = e.child("constraints").text().get();
        s.interfaces = e.child("interfaces").text().get();
        s.rails = e.child("rails").text().get();
        if (pugi::xml_node t = e.child("fab_tolerance")) {
            s.fab_tolerance.width_pct = attrFloat(t, "width_pct", 10);
            s.fab_tolerance.height_pct = attrFloat(t, "height_pct", 10);
            s.fab_tolerance.er_pct = attrFloat(t, "er_pct", 5);
            s.fab_tolerance.thickness_pct = attrFloat(t, "thickness_pct", 10);
            s.fab_tolerance.stated = attrBool(t, "stated", false);
        }
        for (pugi::xml_node p : e.children("pair")) s.pairs.push_back({attrText(p, "p"), attrText(p, "n")});
        for (pugi::xml_node g : e.children("length_group")) {
            LengthGroup lg;
            lg.name = attrText(g, "name");
            lg.tolerance = attrFloat(g, "tolerance", 50);
            lg.tolerance_ps = attrFloat(g, "tolerance_ps", -1);
            for (pugi::xml_node n : g.children("net")) lg.nets.push_back(attrText(n, "name"));
            s.length_groups.push_back(std::move(lg));
        }
    }

    s.power_analysis = setup.child("power_analysis").text().get();

    s.fab_constraints = FabConstraints{};
    if (pugi::xml_node e = setup.child("fab_constraints")) {
        FabConstraints& f = s.fab_constraints;
        f.preset = attrText(e, "preset", f.preset);
        f.min_track = attrFloat(e, "min_track", f.min_track);
        f.min_clearance = attrFloat(e, "min_clearance", f.min_clearance);
        f.min_via_dia = attrFloat(e, "min_via_dia", f.min_via_dia);
        f.min_via_drill = attrFloat(e, "min_via_drill", f.min_via_drill);
        f.min_uvia_dia = attrFloat(e, "min_uvia_dia", f.min_uvia_dia);
        f.min_uvia_drill = attrFloat(e, "min_uvia_drill", f.min_uvia_drill);
        f.min_annular_ring = attrFloat(e, "min_annular_ring", f.min_annular_ring);
        f.min_hole_to_hole = attrFloat(e, "min_hole_to_hole", f.min_hole_to_hole);
        f.copper_to_edge = attrFloat(e, "copper_to_edge", f.copper_to_edge);
        f.mounting_hole = attrFloat(e, "mounting_hole", f.mounting_hole);
        f.mask_expansion = attrFloat(e, "mask_expansion", f.mask_expansion);
        f.mask_min_web = attrFloat(e, "mask_min_web", f.mask_min_web);
        f.mask_bridges_in_footprints = attrBool(e, "mask_bridges_in_footprints", f.mask_bridges_in_footprints);
        f.mask_to_copper = attrFloat(e, "mask_to_copper", f.mask_to_copper);
        f.hole_clearance = attrFloat(e, "hole_clearance", f.hole_clearance);
        f.silk_clearance = attrFloat(e, "silk_clearance", f.silk_clearance);
        f.min_text_height = attrFloat(e, "min_text_height", f.min_text_height);
        f.min_text_thickness = attrFloat(e, "min_text_thickness", f.min_text_thickness);
        f.min_connection = attrFloat(e, "min_connection", f.min_connection);
    }

    s.custom_rules = CustomRuleSet{};
    if (pugi::xml_node e = setup.child("custom_rules")) {
        std::string text;
        for (pugi::xml_node c : e.children()) {
            if (c.type() == pugi::node_cdata || c.type() == pugi::node_pcdata) {
                text = c.value();
                break;
            }
        }
        s.custom_rules = parseCustomRules(text);
    }

    s.drc_severity.clear();
    for (pugi::xml_node r : setup.child("drc_severity").children("rule")) {
        std::string sev = attrText(r, "severity");
        if (sev == "error" || sev == "warning" || sev == "ignore") s.drc_severity[attrText(r, "name")] = sev;
    }

    if (pugi::xml_node e = setup.child("route_vias")) {
        s.route_vias.mode = attrInt(e, "mode", 0);
        s.route_vias.pair_top = attrInt(e, "pair_top", 0);
        s.route_vias.pair_bottom = attrInt(e, "pair_bottom", 31);
    }

    for (pugi::xml_node e : setup.child("net_classes").children("class")) {
        NetClass c = readNetClass(e);
        if (attrText(e, "by") == "layout") s.layout_classes.insert(c.name);
        s.net_classes[c.name] = std::move(c);
    }
    if (!s.net_classes.count("Default")) s.net_classes.emplace("Default", NetClass("Default", 10, 10, 24, 12));

    if (pugi::xml_node e = setup.child("auto_rules")) {
        s.auto_rules.clear();
        for (pugi::xml_node r : e.children("rule"))
            s.auto_rules.push_back({attrText(r, "pattern"), attrText(r, "target_class"), attrInt(r, "match_type", 0)});
    }

    if (pugi::xml_node e = setup.child("net_assignments")) {
        s.net_assignments.clear();
        s.layout_assignments.clear();
        for (pugi::xml_node a : e.children("assign")) {
            std::string net = attrText(a, "net");
            s.net_assignments[net] = attrText(a, "class");
            if (attrText(a, "by") == "layout") s.layout_assignments.insert(net);
        }
    }
}
