#include "AI/tools/ToolGroups.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>

namespace AIAgent {

std::vector<std::string> readOnlyToolNames() {
    return {"get_focus", "list_blocks", "search_design", "run_drc", "run_erc", "propose_erc_fix",
            "propose_erc_exclusion", "checkpoint_board", "analyze_current", "analyze_thermal", "analyze_noise",
            "check_manufacturing", "view_board", "plan_half_bridges", "plan_decoupling", "get_board", "score_board",
            "propose_placement", "align_parts", "compare_spots", "get_layout_rules", "propose_layout",
            "evaluate_layouts", "read_layout", "view_placement", "propose_floorplans", "edit_floorplan",
            "optimize_layout", "check_board", "plan_layout", "verify_layout", "update_plan", "report_step",
            "ipc_calc", "research_layout", "check_pcb_sync", "lookup_datasheet", "lookup_part_catalog",
            "lookup_lcsc", "search_library", "inspect_library_symbol", "research_part", "draft_part",
            "read_datasheet", "find_alternatives", "get_contract", "check_component", "get_draft", "trace_draft",
            "check_draft", "check_pool", "check_power", "inspect_spice_model", "validate_spice_model",
            "draft_spice_model", "get_netlist", "get_sim_log", "get_preflight", "list_signals", "measure_signal",
            "get_testbench", "get_design_summary", "get_stackup", "get_net_topology", "get_constraints",
            "calculate_impedance", "estimate_delay_skew", "run_hs_checks", "run_simulation", "propose_patch",
            "preview_patch", "generate_report", "power_list_rails", "power_run_ir_drop", "power_get_results",
            "power_suggest_fixes", "power_propose_fix", "power_preview_fix", "power_report", "power_show",
            "get_findings", "preview_edit", "check_interfaces", "get_layout_intents", "check_layout_edit",
            "get_power_rails", "estimate_crosstalk", "calculate_pdn", "estimate_emission", "view_sheet",
            "get_block_layout", "score_layout", "read_mechanical", "read_assembly", "evaluate_topologies",
            "plan_board_split"};
}

bool usesLayoutRules(const std::string& toolName) {
    // Built once, on first use; a function-local static is initialised safely across threads.
    static const std::set<std::string> names = {
        "get_layout_rules", "propose_layout", "evaluate_layouts", "optimize_layout",      "apply_layout",
        "check_board",      "read_layout",    "view_placement",   "verify_layout",        "plan_layout",
        "propose_placement", "close_open_connections", "analyze_current", "analyze_thermal", "analyze_noise",
        "check_manufacturing", "view_board"};
    return names.count(toolName) != 0;
}

nlohmann::json releaseProperty() {
    return {{"type", "array"},
            {"items", {{"type", "string"}}},
            {"description",
             "ONLY when the person asked for it: the ids of parts they placed themselves that may move after all "
             "(\"U3\"), or \"copper\" for the tracks and vias they drew or edited. Everything the person changed on "
             "the board after the AI — by hand, or with a tool they ran — is otherwise kept: not moved, not taken up, "
             "even with fresh=true; the answer says what was kept."}};
}

ToolSpec copperLayersToolDefinition() {
    ToolSpec spec;
    spec.name = "set_copper_layers";
    spec.description =
        "Record how many COPPER LAYERS the person wants this board to have — their answer, not yours. "
        "propose_layout and evaluate_layouts refuse to run until this is recorded: the stack-up sets the board's "
        "price and what the layout can do (2 = cheapest, rails routed and ground poured; 4 = inner ground and power "
        "planes), and it is the person's decision. ASK them first (a ```choices block with the counts that make "
        "sense), then call this with what they said. After it, every option is laid out on that many layers.";
    spec.inputSchema = objectSchema(
        {{"copper_layers", schemaProperty("integer", "1, 2, 4, 6 or 8 — what the person chose.")},
         {"reason", schemaProperty("string", "What the person said, in their words.")}},
        {"copper_layers", "reason"});
    return spec;
}

// ---------------------------------------------------------------------------
// Power-integrity tools.

namespace {

// Appended to the two descriptions that report solver numbers.
const char* const kPowerPreamble =
    " Every number is computed by Dravolent's DC solver on the board's real copper (pours as filled, tracks, vias, "
    "pads) with an uncertainty: quote them with their units, never improve on them, and never call a load PASS "
    "that the tool did not. A WARNING caused only by assumed inputs (copper thickness, a current nobody stated) is "
    "not a copper problem: say which input to confirm.";

nlohmann::json arrayOf(const char* itemType, const std::string& description) {
    return {{"type", "array"}, {"items", {{"type", itemType}}}, {"description", description}};
}

} // namespace

const std::vector<std::string>& powerToolNames() {
    static const std::vector<std::string> names = {
        "power_list_rails",  "power_setup_rail",  "power_run_ir_drop",        "power_get_results", "power_suggest_fixes",
        "power_propose_fix", "power_preview_fix", "power_apply_approved_fix", "power_report",      "power_show"};
    return names;
}

std::vector<ToolSpec> powerToolDefinitions(bool offered) {
    std::vector<ToolSpec> out;
    if (!offered)
        return out;
    auto p = [](const char* type, const std::string& d) { return schemaProperty(type, d); };

    addToolDefinition(
        out, "power_list_rails",
        "Power Analyzer (DC IR drop): the rails set up on the open board and those proposed from its netlist — for "
        "each, its supply nets, return net, the part that feeds it (a buck's inductor, an LDO, a connector) and its "
        "voltage, the loads with their current and whether a PERSON stated it, series parts (ferrites, 0R, load "
        "switches) and the drop budget; the POWER TREE (each converter that is a load of one rail and the source of "
        "another, with the input current derived from what it feeds); the analysis settings; the last run and "
        "whether it is stale. READ-ONLY.",
        nlohmann::json::object());

    addToolDefinition(
        out, "power_setup_rail",
        "Sets up (or updates) a rail for the DC IR drop analysis — the analysis setup stored with the board, NOT its "
        "copper. Use it to add the loads' currents you know from datasheets (give each a basis: the datasheet table, "
        "mode, typical vs maximum), the source's voltage, a ferrite's DCR. Everything you give is stored as an "
        "ESTIMATE (not stated by a person): it can never make a verdict PASS, and it never overwrites a value a "
        "person stated (those are kept and reported). Start from Dravolent's proposal with from_proposal:true. Set "
        "up EVERY rail of the power tree you have currents for: a converter's input current is then derived (do not "
        "type it), and the rails sharing a ground are superposed on it. Give a converter its efficiency at that load "
        "(datasheet curve) on its input load; 85 % is assumed otherwise. One undoable step.",
        {{"rail", p("string", "The rail's name (its main supply net, e.g. +3V3).")},
         {"from_proposal", p("boolean", "Start from the rail Dravolent proposed from the netlist.")},
         {"nets", arrayOf("string", "Supply nets of the rail.")},
         {"return_net", p("string", "The ground net (\"\" = supply side only).")},
         {"return_joined", arrayOf("string", "Other ground nets the return reaches through a part listed in series "
                                             "(PGND joined to GND by a ferrite).")},
         {"budget_pct", p("number", "Allowed drop in % of the source voltage for loads with no minimum.")},
         {"sources", arrayOf("object", "[{ref, volts, pins?, return_ref?, return_pins?}]")},
         {"loads", arrayOf("object", "[{ref, amps, basis, pins?, model?: lumped|per_pin, min_volts?, efficiency?, "
                                     "pin_ohms?}] — amps in A (DC); efficiency 0..1 for a switching converter's "
                                     "input load; pin_ohms: each pin's resistance pad to die (lead / bond wire / "
                                     "ball), only from the package's datasheet or model.")},
         {"series", arrayOf("object", "[{ref, ohms, basis, net_a?, pin_a?, net_b?, pin_b?}]")},
         {"remove_loads", arrayOf("string", "Refs to drop from the loads.")}},
        {"rail"});

    addToolDefinition(
        out, "power_run_ir_drop",
        std::string(
            "Runs the DC IR drop analysis of a rail on the board as it is now (waits for the zone fills): each load's "
            "supply-pin voltage, its drop (supply + return), margin to its minimum, path resistance, verdict and the "
            "pieces of copper its drop is lost in (exact split); the source's current; tracks and vias over their "
            "IPC-2221 capacity; plane current-density hotspots; copper connected to nothing; method, assumptions and "
            "the grid's uncertainty. The other rails set up on the same ground are superposed (ground_shared_with; "
            "per load return_rise_mv = return_own_rail_mv + return_from_other_rails_mv — the last can be negative: "
            "their current pulls this load's ground down); a converter load's current is derived from the rail it "
            "feeds (feeds_rail). `amps` gives what-if currents for this run only (not saved). Shows the result in the "
            "Power Analyzer. CHANGES NOTHING.") +
            kPowerPreamble,
        {{"rail", p("string", "Rail name (default: the analyzer's).")},
         {"amps", p("object", "What-if load currents, {\"U1\": 0.35} in A — this run only.")},
         {"cell_mm", p("number", "Grid cell in mm (default automatic, ~0.09 mm on a 100 x 70 mm board).")}});

    addToolDefinition(
        out, "power_get_results",
        std::string("The last DC IR drop run (the Power Analyzer's, or yours): the same fields as power_run_ir_drop, "
                    "with stale:true when the board changed after it. `load` returns that load's full split of its "
                    "drop. READ-ONLY.") +
            kPowerPreamble,
        {{"load", p("string", "A load ref for its full contribution list.")}});

    addToolDefinition(
        out, "power_suggest_fixes",
        "Dravolent's fixes for the loads short of, or near, their minimum, read off where their drop is lost: widen "
        "a track, add vias beside an overloaded via, stitch the net's copper on two layers, heavier copper. Each with "
        "a first-order estimate. Stored as PROPOSED in the Power Analyzer's fix book — nothing on the board changes. "
        "Preview before recommending one.",
        nlohmann::json::object());

    addToolDefinition(
        out, "power_propose_fix",
        "Proposes your own fix, validated against the board (track ids from the results; via sites must be clear of "
        "every other net's copper on every layer they pass): changes = [{op: widen_track, track: \"t60\", "
        "width_mm}, {op: add_vias, net, at_mm: [[x, y], ...], drill_mm, diameter_mm, from: \"F.Cu\", to: "
        "\"B.Cu\"}, {op: copper_weight, layer: \"In1.Cu\", oz}]. Stored as PROPOSED by the AI; nothing changes.",
        {{"title", p("string", "One line.")},
         {"rationale", p("string", "Which finding / contribution it answers.")},
         {"load", p("string", "The load it is for.")},
         {"changes", {{"type", "array"}, {"items", {{"type", "object"}}}}}},
        {"title", "changes"});

    addToolDefinition(out, "power_preview_fix",
                      "Solves the board WITH a proposed fix (a copy; the board is not touched): every load's drop "
                      "before and after. Quote these numbers, not the first-order estimate.",
                      {{"id", p("string", "Fix id, e.g. F-2.")}}, {"id"});

    addToolDefinition(out, "power_apply_approved_fix",
                      "Applies a fix a PERSON approved in the Power Analyzer (after its preview), as one undoable "
                      "step, to the board it was approved for. You cannot approve: an unapproved fix is refused and "
                      "the person is shown it. Run power_run_ir_drop afterwards to measure the new board.",
                      {{"id", p("string", "Fix id.")}}, {"id"});

    addToolDefinition(out, "power_report",
                      "The DC IR drop report of the last run in Markdown (rail, copper and where its numbers came "
                      "from, loads, where each drop is lost, findings, fixes, method, assumptions, limitations). "
                      "READ-ONLY.",
                      nlohmann::json::object());

    addToolDefinition(out, "power_show",
                      "Opens the Power Analyzer for the person: a page (setup, map, loads, fixes, report, learn), the "
                      "side (supply / return), a layer, a quantity (drop, voltage, density, lost) for a load, centred "
                      "on a place.",
                      {{"page", p("string", "setup | map | loads | fixes | report | learn")},
                       {"side", p("string", "supply | return")},
                       {"layer", p("string", "F.Cu, In1.Cu, ...")},
                       {"show", p("string", "drop | voltage | density | lost")},
                       {"load", p("string", "Load ref (for show: lost).")},
                       {"at_mm", arrayOf("number", "[x, y] in mm")}});
    return out;
}

bool isPowerTool(const std::string& name) {
    const auto& names = powerToolNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::string runPowerTool(const std::string& name, const nlohmann::json& args, const PowerToolHook& hook) {
    if (!isPowerTool(name))
        return "Unknown tool " + name;
    if (!hook)
        return "No PCB is open: the Power Analyzer works on an open board. Say so rather than answering from memory.";
    return hook(name, args);
}

std::string powerToolLabel(const std::string& name, const nlohmann::json& args, bool vietnamese) {
    struct Label {
        const char* name;
        const char* english;
        const char* vietnamese;
        const char* member;  // appended argument, or null
    };
    static const Label labels[] = {
        {"power_list_rails", "Reading the power rails", "Đọc các rail nguồn", nullptr},
        {"power_setup_rail", "Setting up rail ", "Khai báo rail ", "rail"},
        {"power_run_ir_drop", "Solving the DC IR drop ", "Giải sụt áp DC ", "rail"},
        {"power_get_results", "Reading the IR drop results", "Đọc kết quả sụt áp", nullptr},
        {"power_suggest_fixes", "Finding fixes for the drop", "Tìm cách giảm sụt áp", nullptr},
        {"power_propose_fix", "Proposing a fix: ", "Đề xuất sửa: ", "title"},
        {"power_preview_fix", "Previewing fix ", "Giải thử bản sửa ", "id"},
        {"power_apply_approved_fix", "Applying approved fix ", "Áp bản sửa đã duyệt ", "id"},
        {"power_report", "Writing the IR drop report", "Lập báo cáo sụt áp", nullptr},
        {"power_show", "Opening the Power Analyzer", "Mở Power Analyzer", nullptr},
    };
    for (const Label& l : labels) {
        if (name != l.name)
            continue;
        std::string text = vietnamese ? l.vietnamese : l.english;
        // A present member of another type is the JSON library's type error, left to the caller.
        if (l.member)
            text += args.value(l.member, std::string());
        return text;
    }
    return name;
}

} // namespace AIAgent
