// The high-speed group of the agent's tool catalogue: fourteen board tools,
// offered when a board can answer them, and six calculators, always offered;
// and the router that sends a call to a calculator or to the open board.
#include "analysis/highspeed/HsToolCatalogue.hpp"

#include <nlohmann/json.hpp>

#include <array>
#include <map>
#include <mutex>
#include <string_view>

namespace HSBoard {
namespace {

struct Entry {
    const char* name;
    const char* description;
    const char* schema;  // compact JSON
};

constexpr std::size_t kBoardToolCount = 14;

// clang-format off
const Entry kEntries[] = {
    {"get_design_summary",
        "High-speed summary of the open board: copper layers, thickness, whether the stack-up is confirmed or assumed, high-speed nets / pairs / groups, the revision fingerprint, the last check run and pending patches. READ-ONLY.",
        "{\"type\":\"object\",\"properties\":{}}"},
    {"get_stackup",
        "The board's stack-up layer by layer (thickness, er, tanD, planes) with its SOURCE, and what each copper layer is for a track (microstrip / stripline / embedded / no reference plane) with its heights. READ-ONLY. Do not change a stack-up the person did not give you.",
        "{\"type\":\"object\",\"properties\":{}}"},
    {"get_net_topology",
        "One net's (or pair's) copper: length per layer, segments (capped), vias with the layers they use and their stubs, the pair's coupled run and gap per layer, length over no reference plane. READ-ONLY.",
        "{\"type\":\"object\",\"properties\":{\"net\":{\"type\":\"string\",\"description\":\"A net name.\"},\"pair\":{\"type\":\"string\",\"description\":\"\\\"P / N\\\" — both halves.\"},\"segments\":{\"type\":\"boolean\",\"description\":\"Include the segment list (default false; capped at 200).\"}}}"},
    {"get_constraints",
        "Every high-speed rule the checks run: id, type, scope, window, hard/soft, source, state (accepted / proposed / disabled), precedence; conflicts between rules; interfaces recognised from net names that nobody accepted yet (proposals, not rules). READ-ONLY.",
        "{\"type\":\"object\",\"properties\":{}}"},
    {"run_hs_checks",
        "Runs every accepted high-speed rule on the routed copper. Each result has status PASS / FAIL / WARNING / UNKNOWN / NOT RUN / STALE, value, limit, method, assumptions, uncertainty, revision. UNKNOWN means it could not be computed — never report it as a pass. An unconfirmed stack-up caps passes at WARNING. CHANGES NOTHING. Results are computed by Dravolent's engines with their method, assumptions and validity range: quote them, never improve on them, and never call something a PASS that the tool did not.",
        "{\"type\":\"object\",\"properties\":{\"solver\":{\"type\":\"string\",\"description\":\"closed_form (instant) | field (accurate, slower) | auto (default: the board's setting)\"},\"status\":{\"type\":\"string\",\"description\":\"Only results of this status (fail, warning, unknown, ...).\"},\"limit\":{\"type\":\"integer\",\"description\":\"Most results to return (default 40).\"}}}"},
    {"propose_patch",
        "Proposes a change as a typed patch for the person to review in the High-Speed Workbench (Fixes). It is validated against the board (ids, units, ranges) and stored as PROPOSED — nothing on the board changes. Either give ops, or from_results:true to have Dravolent derive fixes for the failing checks.\n"
        "ops: [{op, target, layer, field, value_mm | value_ps | value, text}] with op one of set_class_width (target class, layer, value_mm), set_class_gap, set_class_rule (field z0|zdiff|tolerance_pct|max_skew|max_skew_time (value_ps)|target_length|length_tolerance|rise_time|max_vias|max_stub|min_coupling|max_crosstalk|frequency|swing|hard), assign_net_class (target net, text class), add_pair (target P, text N), add_group (target name, text \"A,B,C\", value_mm tolerance, or field \"time\" + value_ps), set_track_width (target net, layer, value_mm — moves routed copper), tune_length (target net, value_mm to add), set_stackup_layer (target layer name, field thickness|er|tanD|plane), add_constraint (constraint {type, scope, min, max, target, hard}), set_constraint_state (target id, text accepted|proposed|disabled).\n"
        "What the board IS, read from the schematic or the datasheet — the person approves it like any other patch: set_interface (interface {id, profile, name, variant, pairs [\"P / N\"], nets [...], roles {member: tx|rx|clk|data}}; profile one of usb2-hs, usb3-ss, pcie, eth-mdi, hdmi-tmds, mipi-dphy, lvds, sata, ddr, rgmii, qspi, sdmmc — replaces the interface with that id), remove_interface (target id), set_rail (rail {net, voltage_v, ripple_pct, transient_a, dc_a}: only what you state changes; cite the datasheet in the rationale), set_emc_limit (text fcc-a|fcc-b|cispr32-a|cispr32-b, value margin dB), set_fab_tolerance (field width_pct|height_pct|er_pct|thickness_pct|stated, value — only figures the board house gave). Lengths in mm, times in ps.",
        "{\"type\":\"object\",\"properties\":{\"title\":{\"type\":\"string\",\"description\":\"One line: what it does.\"},\"rationale\":{\"type\":\"string\",\"description\":\"Why: the finding it answers, from a tool result.\"},\"ops\":{\"type\":\"array\",\"items\":{\"type\":\"object\"}},\"from_results\":{\"type\":\"boolean\",\"description\":\"Derive the fixes from the last check run's failures.\"},\"expected_revision\":{\"type\":\"string\",\"description\":\"The revision you read (refused if the board moved on).\"}}}"},
    {"preview_patch",
        "Applies a proposed patch to a CANDIDATE copy of the design and re-runs the checks on both: which results clear, which new problems appear, each value before and after, clearance problems of moved copper. The board is not touched.",
        "{\"type\":\"object\",\"properties\":{\"id\":{\"type\":\"string\",\"description\":\"Patch id, e.g. P-3.\"}},\"required\":[\"id\"]}"},
    {"apply_approved_patch",
        "Applies a patch that a PERSON approved in the High-Speed Workbench, as one undoable step, to the revision it was approved for, then re-runs the checks. You cannot approve: an unapproved patch is refused and the person is shown it. Use only after they approved.",
        "{\"type\":\"object\",\"properties\":{\"id\":{\"type\":\"string\",\"description\":\"Patch id.\"}},\"required\":[\"id\"]}"},
    {"rollback_revision",
        "Undoes an applied patch (only while it is still the last edit on the board).",
        "{\"type\":\"object\",\"properties\":{\"id\":{\"type\":\"string\",\"description\":\"Patch id.\"}},\"required\":[\"id\"]}"},
    {"generate_report",
        "The evidence report: revision, stack-up and whether it is confirmed, rules, every result with method and assumptions, patches with who approved them, and the limitations (what was NOT checked). READ-ONLY.",
        "{\"type\":\"object\",\"properties\":{\"format\":{\"type\":\"string\",\"description\":\"markdown (default) | json\"},\"max_chars\":{\"type\":\"integer\",\"description\":\"Truncate to this many characters (default 12000).\"}}}"},
    {"check_interfaces",
        "The board's interfaces (USB 2.0 / 3.x, PCIe, Ethernet MDI, HDMI, MIPI D-PHY, LVDS, SATA, DDR byte lanes, RGMII, Quad / Octal SPI, SD / eMMC) against their profile's LAYOUT requirements (impedance, skew, lane matching in length or time, spacing, vias, stubs, return path, insertion loss at the interface's Nyquist against its budget): each row with status, the measured value, its basis (specification / vendor guideline / rule of thumb) and the cited source; what a layout check cannot cover; recognised pairs nobody declared as an interface yet. Uses the last current check run, else runs the checks (changes nothing). Passing is necessary, not sufficient: never call an interface compliant — the interface's own electrical tests decide. READ-ONLY. Results are computed by Dravolent's engines with their method, assumptions and validity range: quote them, never improve on them, and never call something a PASS that the tool did not.",
        "{\"type\":\"object\",\"properties\":{\"id\":{\"type\":\"string\",\"description\":\"One interface id (default: all).\"}}}"},
    {"get_layout_intents",
        "What the high-speed rules ask of the COPPER, for routing or placing: per net, pair and lane the impedance target with the width (and a pair's gap) that meets it on each routing layer, pairs to keep together and their skew, lanes to match (in length or time, against which reference), via and length limits, spacing in mm, plane and return-via needs, the part placements (AC capacitors, decoupling). Each with its rule id, hard/soft, basis and cited source, in routing order (pairs first). The same rules run_hs_checks judges. READ-ONLY.",
        "{\"type\":\"object\",\"properties\":{\"net\":{\"type\":\"string\",\"description\":\"Only the intents of this net.\"},\"limit\":{\"type\":\"integer\",\"description\":\"Most intents to return (default 60).\"}}}"},
    {"check_layout_edit",
        "Judges proposed copper against the intents BEFORE it is laid, in microseconds (closed forms, no solver): each new track's width for its impedance on that layer, a pair's gap to its partner, other copper inside a spacing (either way round), shorts, the via count and length after the edit, copper or nets that do not exist; over the board's filled pours also each drawn net's return path (track over no plane), its distance to the plane edge (sideways) and the crosstalk of the whole net after the edit. Each finding has a level (2 = a hard rule broken), the fix in words and the rule. CHANGES NOTHING; run_hs_checks judges the laid copper in full.\n"
        "edit: {add: [{net, layer (\"F.Cu\"), x0_mm, y0_mm, x1_mm, y1_mm, width_mm}], vias: [{net, x_mm, y_mm, from, to, drill_mm, diameter_mm}], remove: [segment id | \"net:NAME\"], why}",
        "{\"type\":\"object\",\"properties\":{\"edit\":{\"type\":\"object\",\"description\":\"The proposed copper.\"}},\"required\":[\"edit\"]}"},
    {"get_power_rails",
        "The supply rails: voltage (stated or read from the name), what the person stated (ripple, load step, DC current), the pours facing a ground plane (plane capacitance), the narrowest track, the decoupling capacitors, the rail's impedance across its band against its target, and the rail checks' results. A rail without a stated load step has no target: say so and ask for it. This is the AC question; the DC voltage each load gets through the copper (IR drop) is the power_* tools'. READ-ONLY. Results are computed by Dravolent's engines with their method, assumptions and validity range: quote them, never improve on them, and never call something a PASS that the tool did not.",
        "{\"type\":\"object\",\"properties\":{\"rail\":{\"type\":\"string\",\"description\":\"One rail net (default: all).\"}}}"},
    {"estimate_crosstalk",
        "Near- and far-end crosstalk. On the board: net — every neighbour running alongside on the same layer, pooled per aggressor, as the crosstalk check computes it. Free-standing: two parallel tracks as calculate_impedance's coupled geometry (structure coupled_microstrip | coupled_stripline, width_mm, gap_mm, h_mm, h2_mm, er, thickness_mm) plus length_mm and rise_ps (the aggressor's edge) and swing_v. Without a rise time only the saturated NEXT (an upper bound) is known. Results are computed by Dravolent's engines with their method, assumptions and validity range: quote them, never improve on them, and never call something a PASS that the tool did not.",
        "{\"type\":\"object\",\"properties\":{\"net\":{\"type\":\"string\",\"description\":\"A board net: its crosstalk from every neighbour.\"},\"structure\":{\"type\":\"string\",\"description\":\"coupled_microstrip | coupled_stripline\"},\"width_mm\":{\"type\":\"number\",\"description\":\"\"},\"gap_mm\":{\"type\":\"number\",\"description\":\"Edge to edge.\"},\"h_mm\":{\"type\":\"number\",\"description\":\"\"},\"h2_mm\":{\"type\":\"number\",\"description\":\"\"},\"er\":{\"type\":\"number\",\"description\":\"\"},\"thickness_mm\":{\"type\":\"number\",\"description\":\"\"},\"length_mm\":{\"type\":\"number\",\"description\":\"Length side by side.\"},\"rise_ps\":{\"type\":\"number\",\"description\":\"The aggressor's rise time.\"},\"swing_v\":{\"type\":\"number\",\"description\":\"The aggressor's swing (default 3.3 V).\"},\"solver\":{\"type\":\"string\",\"description\":\"closed_form (default) | field\"}}}"},
    {"calculate_pdn",
        "Power distribution impedance: the target Zt = V x ripple / dI and |Z(f)| of regulator + capacitors + plane capacitance against it (lumped model; typical ESL/ESR per package unless given). On the board: rail — that rail's capacitors and planes (voltage, ripple, step from the person's statements unless given here). Free-standing: volts, ripple_pct, step_a, caps [{value (\"100nF\"), package (\"0402\"), count, esl_nh, esr_mohm}], plane_area_cm2, plane_spacing_mm, er, f_low_hz, f_high_hz. AC only: the DC drop to each load is power_run_ir_drop's. Results are computed by Dravolent's engines with their method, assumptions and validity range: quote them, never improve on them, and never call something a PASS that the tool did not.",
        "{\"type\":\"object\",\"properties\":{\"rail\":{\"type\":\"string\",\"description\":\"A board rail net.\"},\"volts\":{\"type\":\"number\",\"description\":\"\"},\"ripple_pct\":{\"type\":\"number\",\"description\":\"Allowed ripple, % (default 5).\"},\"step_a\":{\"type\":\"number\",\"description\":\"Load step, A.\"},\"caps\":{\"type\":\"array\",\"items\":{\"type\":\"object\"}},\"plane_area_cm2\":{\"type\":\"number\",\"description\":\"\"},\"plane_spacing_mm\":{\"type\":\"number\",\"description\":\"\"},\"er\":{\"type\":\"number\",\"description\":\"\"},\"f_low_hz\":{\"type\":\"number\",\"description\":\"Band start (default 100 kHz).\"},\"f_high_hz\":{\"type\":\"number\",\"description\":\"Band end (default 100 MHz).\"}}}"},
    {"estimate_emission",
        "Screening estimate of radiated emission (Ott's small-loop model on a trapezoidal spectrum) against FCC Part 15 A/B or CISPR 32 A/B: worst margin, the harmonics, the loop. On the board: net or pair \"P / N\" (frequency, edge and swing from its class or interface profile). Free-standing: frequency_mhz, rise_ps, swing_v, impedance_ohm, length_mm, loop_height_mm (height to the plane; a pair: its pitch), duty, limit (fcc-a | fcc-b | cispr32-a | cispr32-b). A screening estimate, +-10 dB: never a compliance verdict. Results are computed by Dravolent's engines with their method, assumptions and validity range: quote them, never improve on them, and never call something a PASS that the tool did not.",
        "{\"type\":\"object\",\"properties\":{\"net\":{\"type\":\"string\",\"description\":\"A board net.\"},\"pair\":{\"type\":\"string\",\"description\":\"\\\"P / N\\\".\"},\"frequency_mhz\":{\"type\":\"number\",\"description\":\"Fundamental (clock, or data rate / 2).\"},\"rise_ps\":{\"type\":\"number\",\"description\":\"\"},\"swing_v\":{\"type\":\"number\",\"description\":\"\"},\"impedance_ohm\":{\"type\":\"number\",\"description\":\"\"},\"length_mm\":{\"type\":\"number\",\"description\":\"\"},\"loop_height_mm\":{\"type\":\"number\",\"description\":\"\"},\"duty\":{\"type\":\"number\",\"description\":\"0-1 (default 0.5)\"},\"limit\":{\"type\":\"string\",\"description\":\"fcc-a | fcc-b | cispr32-a | cispr32-b\"}}}"},
    {"calculate_impedance",
        "Characteristic / differential impedance of a PCB line, with the model, its assumptions, its validity range and uncertainty. Either layer + width_mm (+ gap_mm for a pair) on the open board's stack-up, or explicit geometry: structure (microstrip | embedded_microstrip | stripline | coupled_microstrip | coupled_stripline | cpwg), width_mm, gap_mm, h_mm (to the plane below), h2_mm (to the plane above / cover), thickness_mm, er, er2, mask_mm. target_ohms solves the width (or the gap with solve:\"gap\"). solver:\"field\" uses the 2D field solver (seconds). Results are computed by Dravolent's engines with their method, assumptions and validity range: quote them, never improve on them, and never call something a PASS that the tool did not.",
        "{\"type\":\"object\",\"properties\":{\"layer\":{\"type\":\"string\",\"description\":\"Board layer (F.Cu, In1.Cu, ...): heights and er from the stack-up.\"},\"pair\":{\"type\":\"boolean\",\"description\":\"On a layer: a differential pair.\"},\"structure\":{\"type\":\"string\",\"description\":\"Explicit geometry's structure.\"},\"width_mm\":{\"type\":\"number\",\"description\":\"Track width.\"},\"gap_mm\":{\"type\":\"number\",\"description\":\"Pair gap / CPWG gap, edge to edge.\"},\"h_mm\":{\"type\":\"number\",\"description\":\"Dielectric under the track.\"},\"h2_mm\":{\"type\":\"number\",\"description\":\"Dielectric above (stripline) or cover (embedded).\"},\"thickness_mm\":{\"type\":\"number\",\"description\":\"Copper thickness (0.035 = 1 oz).\"},\"er\":{\"type\":\"number\",\"description\":\"Dielectric constant.\"},\"er2\":{\"type\":\"number\",\"description\":\"Upper dielectric constant.\"},\"mask_mm\":{\"type\":\"number\",\"description\":\"Solder mask over a surface track.\"},\"target_ohms\":{\"type\":\"number\",\"description\":\"Solve for this impedance.\"},\"solve\":{\"type\":\"string\",\"description\":\"width (default) | gap\"},\"solver\":{\"type\":\"string\",\"description\":\"closed_form (default) | field\"}}}"},
    {"estimate_delay_skew",
        "Propagation delay and skew. On the board: net (or nets[], or pair \"P / N\") — each layer's length times its tpd. Free-standing: length_mm (or lengths_mm [a, b]) with eps_eff, or a structure as in calculate_impedance. rise_ps adds the critical length (rise/6/tpd) and whether the run is electrically long. Results are computed by Dravolent's engines with their method, assumptions and validity range: quote them, never improve on them, and never call something a PASS that the tool did not.",
        "{\"type\":\"object\",\"properties\":{\"net\":{\"type\":\"string\",\"description\":\"A board net.\"},\"nets\":{\"type\":\"array\",\"items\":{\"type\":\"string\"}},\"pair\":{\"type\":\"string\",\"description\":\"\\\"P / N\\\".\"},\"length_mm\":{\"type\":\"number\",\"description\":\"A length.\"},\"lengths_mm\":{\"type\":\"array\",\"items\":{\"type\":\"number\"}},\"eps_eff\":{\"type\":\"number\",\"description\":\"Effective permittivity (default from the structure, else 3.3).\"},\"rise_ps\":{\"type\":\"number\",\"description\":\"Rise time 10-90 %.\"}}}"},
    {"run_simulation",
        "Time-domain simulation of a point-to-point line (Dravolent's lossless transmission-line solver, bounded runtime): driver (v_high, rise_ps, r_driver_ohm, l_driver_nh), line (z0_ohm, td_ps — or net: a routed board net's Z0 and delay), receiver (c_load_pf), termination none | series | parallel | parallel_vtt | thevenin | ac (r_series_ohm, r_term_ohm, r_term2_ohm, v_tt, c_term_pf), optional stub (stub_td_ps, stub_at 0-1). compare:true also runs every termination with matched values. Returns overshoot, ringback, settling, flight time, monotonicity, termination power. topology pair: a coupled differential pair (z_odd_ohm, z_even_ohm, td_ps / td_even_ps, skew_ps, extra_p_ps / extra_n_ps for a longer half, termination none | across | to_ground | center_tap; or net: a routed board pair, either half or \"P / N\") — differential swing, overshoot, common mode. topology flyby (td_ps to the first load, between_ps, loads) or tee (td_ps trunk, branch_a_ps, branch_b_ps), stub_td_ps, c_load_pf, r_term_ohm to v_tt — flight time, overshoot, ringback and monotonicity at each load. A simulation of ideal drivers, not an IBIS model: say so.",
        "{\"type\":\"object\",\"properties\":{\"net\":{\"type\":\"string\",\"description\":\"Take Z0 and delay from this routed board net (topology pair: the pair).\"},\"topology\":{\"type\":\"string\",\"description\":\"point (default) | pair | flyby | tee\"},\"z_odd_ohm\":{\"type\":\"number\",\"description\":\"pair: odd-mode impedance.\"},\"z_even_ohm\":{\"type\":\"number\",\"description\":\"pair: even-mode impedance.\"},\"td_even_ps\":{\"type\":\"number\",\"description\":\"pair: even-mode delay (default 1.04 x td_ps).\"},\"skew_ps\":{\"type\":\"number\",\"description\":\"pair: the N leg's driver edge late (+) or early (-).\"},\"extra_p_ps\":{\"type\":\"number\",\"description\":\"pair: the P half longer by this delay.\"},\"extra_n_ps\":{\"type\":\"number\",\"description\":\"pair: the N half longer by this delay.\"},\"between_ps\":{\"type\":\"number\",\"description\":\"flyby: delay from load to load.\"},\"loads\":{\"type\":\"integer\",\"description\":\"flyby: number of loads (1-16).\"},\"branch_a_ps\":{\"type\":\"number\",\"description\":\"tee: one branch's delay.\"},\"branch_b_ps\":{\"type\":\"number\",\"description\":\"tee: the other branch's delay.\"},\"v_high\":{\"type\":\"number\",\"description\":\"Volts.\"},\"rise_ps\":{\"type\":\"number\",\"description\":\"Driver rise time 10-90 %.\"},\"r_driver_ohm\":{\"type\":\"number\",\"description\":\"Driver output resistance.\"},\"l_driver_nh\":{\"type\":\"number\",\"description\":\"Package inductance.\"},\"z0_ohm\":{\"type\":\"number\",\"description\":\"Line impedance.\"},\"td_ps\":{\"type\":\"number\",\"description\":\"Line delay, one way.\"},\"c_load_pf\":{\"type\":\"number\",\"description\":\"Receiver input capacitance.\"},\"termination\":{\"type\":\"string\",\"description\":\"none | series | parallel | parallel_vtt | thevenin | ac\"},\"r_series_ohm\":{\"type\":\"number\",\"description\":\"\"},\"r_term_ohm\":{\"type\":\"number\",\"description\":\"\"},\"r_term2_ohm\":{\"type\":\"number\",\"description\":\"\"},\"v_tt\":{\"type\":\"number\",\"description\":\"\"},\"c_term_pf\":{\"type\":\"number\",\"description\":\"\"},\"stub_td_ps\":{\"type\":\"number\",\"description\":\"\"},\"stub_at\":{\"type\":\"number\",\"description\":\"\"},\"compare\":{\"type\":\"boolean\",\"description\":\"Run every termination and compare.\"}}}"},
};
// clang-format on

std::mutex& calculatorMutex() {
    static std::mutex m;
    return m;
}

std::map<std::string, Calculator>& calculators() {
    static std::map<std::string, Calculator> table;
    return table;
}

bool holdsAny(const nlohmann::json& args, std::initializer_list<const char*> keys) {
    for (const char* k : keys)
        if (args.contains(k))
            return true;
    return false;
}

} // namespace

std::vector<AIAgent::ToolSpec> highSpeedToolCatalogue(bool full) {
    std::vector<AIAgent::ToolSpec> out;
    std::size_t i = 0;
    for (const Entry& e : kEntries) {
        const bool boardTool = i++ < kBoardToolCount;
        if (boardTool && !full)
            continue;
        AIAgent::ToolSpec spec;
        spec.name = e.name;
        spec.description = e.description;
        spec.inputSchema = nlohmann::json::parse(e.schema);
        out.push_back(std::move(spec));
    }
    return out;
}

bool isHighSpeedTool(const std::string& name) {
    for (const Entry& e : kEntries)
        if (name == e.name)
            return true;
    return false;
}

bool registerCalculator(const std::string& name, Calculator calculator) {
    static const std::array<std::string_view, 6> names = {"calculate_impedance", "estimate_delay_skew", "run_simulation",
                                                           "estimate_crosstalk", "calculate_pdn", "estimate_emission"};
    bool known = false;
    for (auto n : names)
        known = known || name == n;
    if (!known)
        return false;
    std::lock_guard<std::mutex> lock(calculatorMutex());
    if (calculator)
        calculators()[name] = std::move(calculator);
    else
        calculators().erase(name);
    return true;
}

std::string runCalculatorTool(const std::string& name, const nlohmann::json& args, const HighSpeedSlot& slot) {
    const nlohmann::json copy = args.is_object() ? args : nlohmann::json::object();
    bool freeStanding = false;
    if (name == "calculate_impedance" || name == "estimate_delay_skew")
        freeStanding = !holdsAny(copy, {"layer", "net", "nets", "pair"});
    else if (name == "run_simulation" || name == "estimate_crosstalk")
        freeStanding = !holdsAny(copy, {"net"});
    else if (name == "calculate_pdn")
        freeStanding = !holdsAny(copy, {"rail"});
    else if (name == "estimate_emission")
        freeStanding = !holdsAny(copy, {"net", "pair"});

    if (freeStanding) {
        Calculator calculator;
        {
            std::lock_guard<std::mutex> lock(calculatorMutex());
            auto it = calculators().find(name);
            if (it != calculators().end())
                calculator = it->second;
        }
        if (!calculator)
            return "NOT RUN: the free-standing " + name +
                   " calculator is not part of this build, so nothing was computed. Say so rather than "
                   "giving a number from memory.";
        return calculator(copy);
    }
    if (!slot)
        return "No PCB is open, so " + name +
               " has no board to read. Say so; for a free-standing question give explicit values "
               "(calculate_impedance, estimate_delay_skew, run_simulation, estimate_crosstalk, calculate_pdn, "
               "estimate_emission).";
    return slot(name, copy);
}

} // namespace HSBoard
