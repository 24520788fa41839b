#include "AI/tools/ToolExecutor.hpp"

#include "AI/AIGraph.hpp"
#include "AI/tools/ToolGroups.hpp"
#include "analysis/highspeed/HsToolCatalogue.hpp"

#include <nlohmann/json.hpp>

#include <exception>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <shared_mutex>

namespace AIAgent {
namespace {

const char* const kNoGraph = "No board is open, so there is nothing to read. Say so rather than answering from memory.";

// What the executor does before a handler runs: nothing (run the handler), a
// fixed answer (a binding or entry is missing), or fall through to the later
// name tests (the forwarded board tools and the sheet tools, whose missing
// probe or entry ends on "unknown tool: ").
struct Gate {
    enum Kind { Run, Answer, FallThrough } kind = Run;
    std::string text;
};

Gate run() { return {}; }
Gate answer(std::string text) { return {Gate::Answer, std::move(text)}; }
Gate fallThrough() { return {Gate::FallThrough, {}}; }
Gate need(bool present, const char* otherwise) { return present ? run() : answer(otherwise); }

using Check = Gate (*)(const AppBindings&);

struct HandledTool {
    const char* name;
    const char* family;
    Check check;
};

const BoardProbe* board(const AppBindings& b) { return b.boardProbe.get(); }
const ShapeProbe* shape(const AppBindings& b) { return b.shapeProbe.get(); }
const LayoutProbe* sheets(const AppBindings& b) { return b.layoutProbe.get(); }

bool draftWithContent(const std::shared_ptr<DesignDraft>& d) { return d && d->hasContent(); }

const char* const kSpice = "SPICE model tools";
const char* const kSim = "simulation read-outs";
const char* const kGraph = "design-graph readers";
const char* const kShape = "board shape, sides, stack and split tools";
const char* const kPlace = "placement, floorplan and layout plan tools";
const char* const kExtra = "extra board tools";
const char* const kRules = "layout rules, copper layers and layout run tools";
const char* const kBoard = "board readers";
const char* const kChecks = "check report tools";
const char* const kEdits = "proposal and edit tools";
const char* const kComponent = "component and power checks";
const char* const kDraft = "design draft tools";
const char* const kLibrary = "library and part tools";
const char* const kSheets = "sheet and block layout tools";

Gate spiceGate(const AppBindings& b) {
    // The bindings maker always binds the workflow; a record without it must
    // still not reach a null interface.
    return need(b.spiceModels != nullptr, "This session cannot reach the SPICE model library.");
}
Gate simGate(const AppBindings& b) {
    return need(b.simulation != nullptr, "This session cannot read simulation results.");
}
Gate noGate(const AppBindings&) { return run(); }

const char* const kNoShape = "This host cannot reach the project's board shape.";
const char* const kNoSides = "This host cannot reach the project's board-fit settings.";
const char* const kNoStack = "This host cannot reach the project's board stack.";
const char* const kNoAssembly = "This host cannot reach the project's assembly.";

Gate editShapeGate(const AppBindings& b) {
    const ShapeProbe* s = shape(b);
    return need(s && s->boardDefinition && s->setBoardDefinition, kNoShape);
}
Gate sidesGate(const AppBindings& b) {
    const ShapeProbe* s = shape(b);
    return need(s && s->boardSides && s->setBoardSides, kNoSides);
}
Gate mechanicalGate(const AppBindings& b) {
    const ShapeProbe* s = shape(b);
    return need(s && s->boardStack, kNoStack);
}
Gate assemblyGate(const AppBindings& b) {
    const ShapeProbe* s = shape(b);
    return need(s && s->readAssembly, kNoAssembly);
}
Gate stackEditGate(const AppBindings& b) {
    const ShapeProbe* s = shape(b);
    return need(s && s->boardStack && s->setBoardStack, kNoStack);
}
Gate topologyGate(const AppBindings& b) {
    const ShapeProbe* s = shape(b);
    return need(s && s->boardStack && s->setBoardStack && s->topologies, kNoStack);
}
Gate splitPlanGate(const AppBindings& b) {
    const ShapeProbe* s = shape(b);
    return need(s && s->boardStack && s->boardSplit, kNoStack);
}
Gate splitApplyGate(const AppBindings& b) {
    const ShapeProbe* s = shape(b);
    return need(s && s->boardStack && s->boardSplit && s->applyBoardSplit, kNoStack);
}

// Placement and floorplans: "No PCB is open." without a board probe.
template <typename Entry>
Gate placementGate(const AppBindings& b, Entry BoardProbe::*entry, const char* missing) {
    const BoardProbe* p = board(b);
    if (!p)
        return answer("No PCB is open.");
    return need(static_cast<bool>(p->*entry), missing);
}
Gate proposePlacementGate(const AppBindings& b) {
    return placementGate(b, &BoardProbe::proposePlacement, "This host cannot search for an arrangement.");
}
Gate alignGate(const AppBindings& b) { return placementGate(b, &BoardProbe::alignParts, "This host cannot align parts."); }
Gate spotsGate(const AppBindings& b) {
    return placementGate(b, &BoardProbe::compareSpots, "This host cannot compare spots.");
}
Gate applyPlacementGate(const AppBindings& b) {
    return placementGate(b, &BoardProbe::applyPlacement, "This host cannot apply an arrangement.");
}
Gate floorplansGate(const AppBindings& b) {
    return placementGate(b, &BoardProbe::proposeFloorplans, "This host has no floorplans.");
}
Gate editFloorplanGate(const AppBindings& b) {
    return placementGate(b, &BoardProbe::editFloorplan, "This host has no floorplans.");
}
Gate researchGate(const AppBindings& b) {
    const BoardProbe* p = board(b);
    return need(p && p->researchLayout, "This host cannot read datasheets.");
}
Gate planGate(const AppBindings& b) {
    const BoardProbe* p = board(b);
    if (!p)
        return answer("No PCB is open, so there is nothing to lay out.");
    return need(static_cast<bool>(p->planLayout), "This host cannot plan a layout.");
}
Gate verifyGate(const AppBindings& b) {
    const BoardProbe* p = board(b);
    if (!p)
        return answer("No PCB is open, so there is nothing to lay out.");
    return need(static_cast<bool>(p->verifyLayout), "This host cannot verify a layout.");
}
Gate highSpeedGate(const AppBindings& b) {
    const BoardProbe* p = board(b);
    return need(p && p->highSpeed,
                "No PCB is open, so there are no nets to read. Say so rather than answering from memory.");
}

// The forwarded board tools fall through when the probe or their entry is missing.
template <JsonTool BoardProbe::*Entry>
Gate forwardedGate(const AppBindings& b) {
    const BoardProbe* p = board(b);
    return p && p->*Entry ? run() : fallThrough();
}

// Layout rules and layout runs.
const char* const kNoLayoutBoard =
    "No PCB is open, so there is nothing to lay out. Say so rather than answering from memory.";
template <typename Entry>
Gate rulesGate(const AppBindings& b, Entry BoardProbe::*entry, const char* missing) {
    const BoardProbe* p = board(b);
    if (!p)
        return answer(kNoLayoutBoard);
    if (!missing)
        return run();
    return need(static_cast<bool>(p->*entry), missing);
}
// A missing reader is answered by the handler itself, which adds the copper-layer note.
Gate getRulesGate(const AppBindings& b) { return rulesGate(b, &BoardProbe::getLayoutRules, nullptr); }
Gate setRulesGate(const AppBindings& b) {
    return rulesGate(b, &BoardProbe::setLayoutRules, "This host cannot change the layout rules.");
}
Gate zonesGate(const AppBindings& b) {
    return rulesGate(b, &BoardProbe::editZones, "This host cannot edit the board's zones.");
}
Gate proposeLayoutGate(const AppBindings& b) {
    return rulesGate(b, &BoardProbe::proposeLayout, "This host cannot run a layout.");
}
Gate evaluateGate(const AppBindings& b) {
    return rulesGate(b, &BoardProbe::evaluateLayouts, "This host cannot compare layouts.");
}
Gate optimizeGate(const AppBindings& b) {
    return rulesGate(b, &BoardProbe::optimizeLayout, "This host cannot optimize a layout.");
}
Gate applyLayoutGate(const AppBindings& b) {
    return rulesGate(b, &BoardProbe::applyLayout, "This host cannot apply a layout.");
}
Gate checkBoardGate(const AppBindings& b) {
    return rulesGate(b, &BoardProbe::checkBoard, "This host cannot check the board.");
}
Gate copperGate(const AppBindings& b) {
    const BoardProbe* p = board(b);
    const ShapeProbe* s = shape(b);
    return need((p && p->recordDecision) || (s && s->setCopperLayers),
                "No PCB or project is open here, so there is no stack-up to record.");
}

// Board readers.
Gate viewPlacementGate(const AppBindings& b) {
    const BoardProbe* p = board(b);
    return need(p && p->viewPlacement, "No board probe: open a PCB first.");
}
Gate readLayoutGate(const AppBindings& b) {
    const BoardProbe* p = board(b);
    return need(p && p->readLayout, "No PCB is open here, so there is no layout to read.");
}
Gate intentGate(const AppBindings& b) {
    const BoardProbe* p = board(b);
    return need(p && p->proposeLayoutIntent, "No PCB is open, so there is nothing to constrain.");
}
template <typename Entry>
Gate readerGate(const AppBindings& b, Entry BoardProbe::*entry) {
    const BoardProbe* p = board(b);
    if (!p)
        return answer("No PCB is open, so there is nothing to measure. Say so rather than answering from memory.");
    return need(static_cast<bool>(p->*entry), "This host cannot read the board.");
}
Gate getBoardGate(const AppBindings& b) { return readerGate(b, &BoardProbe::getBoard); }
Gate scoreBoardGate(const AppBindings& b) { return readerGate(b, &BoardProbe::scoreBoard); }

// Checks.
Gate drcGate(const AppBindings& b) { return need(b.checkReports != nullptr, "No DRC report is available here."); }
Gate ercGate(const AppBindings& b) {
    return need(b.ercTools || b.checkReports != nullptr, "No ERC report is available here.");
}
Gate ercActGate(const AppBindings& b) {
    return need(static_cast<bool>(b.ercTools), "The ERC cannot be acted on here.");
}

// Proposals and edits.
Gate applyEditGate(const AppBindings& b) {
    return need(b.toolHost != nullptr,
                "Nothing here can show the user a confirmation, so this change cannot be offered. Say so.");
}

// Component and power checks, draft tools.
Gate powerTreeGate(const AppBindings& b) {
    return need(b.designGraph || draftWithContent(b.designDraft),
                "No board and no draft to build a power tree from. Say so rather than judging a rail from memory.");
}
Gate draftGate(const AppBindings& b) {
    return need(draftWithContent(b.designDraft),
                "There is no design draft in this chat yet. Say so rather than describing one from memory.");
}

// Library and part tools.
Gate symbolGate(const AppBindings& b) {
    return need(b.libraryLookup != nullptr,
                "No component library is reachable here, so no pinout can be read. Do not write pin numbers from "
                "memory: give the pin NAMES you intend and say the numbers need confirming.");
}
Gate libraryGate(const AppBindings& b) {
    return need(b.libraryLookup != nullptr,
                "No component library is reachable here, so nothing can be looked up. Do not guess a part number. "
                "Answer the engineering question without it and say that availability could not be checked from "
                "here.");
}
Gate alternativesGate(const AppBindings& b) {
    const bool draft = draftWithContent(b.designDraft) || draftWithContent(b.fallbackDraft);
    return need(b.findAlternatives && draft,
                "Alternatives are looked for over a planned design, and there is none here. Do not name a "
                "replacement part from memory.");
}
Gate researchPartGate(const AppBindings& b) {
    return need(static_cast<bool>(b.partResearch),
                "Part drafting is not available here. Do not describe a part as drafted.");
}
Gate lcscGate(const AppBindings& b) {
    return need(static_cast<bool>(b.lcscLookup),
                "No part catalogue can be asked here. Do not state a price or stock; say it was not checked.");
}
Gate catalogGate(const AppBindings& b) {
    return need(static_cast<bool>(b.partCatalogLookup),
                "No part catalogue is configured here (Preferences > Part Sources). Do not guess a lifecycle or a "
                "package; say it could not be checked.");
}

// Sheet and block tools fall through when the layout probe or their entry is missing.
template <typename Entry, Entry LayoutProbe::*E>
Gate sheetGate(const AppBindings& b) {
    const LayoutProbe* p = sheets(b);
    return p && p->*E ? run() : fallThrough();
}

// Every name the executor hands to a registered handler, in the order the
// names are tested.
const HandledTool kHandled[] = {
    {"inspect_spice_model", kSpice, spiceGate},
    {"validate_spice_model", kSpice, spiceGate},
    {"draft_spice_model", kSpice, spiceGate},
    {"install_spice_model", kSpice, spiceGate},
    {"get_netlist", kSim, simGate},
    {"get_sim_log", kSim, simGate},
    {"list_signals", kSim, simGate},
    {"get_preflight", kSim, simGate},
    {"measure_signal", kSim, simGate},
    {"get_testbench", kSim, simGate},
    {"get_focus", kGraph, noGate},
    {"list_blocks", kGraph, noGate},
    {"search_design", kGraph, noGate},
    {"get_findings", kGraph, noGate},
    {"edit_board_shape", kShape, editShapeGate},
    {"set_board_sides", kShape, sidesGate},
    {"read_mechanical", kShape, mechanicalGate},
    {"read_assembly", kShape, assemblyGate},
    {"edit_board_stack", kShape, stackEditGate},
    {"evaluate_topologies", kShape, topologyGate},
    {"apply_topology", kShape, topologyGate},
    {"plan_board_split", kShape, splitPlanGate},
    {"apply_board_split", kShape, splitApplyGate},
    {"propose_placement", kPlace, proposePlacementGate},
    {"align_parts", kPlace, alignGate},
    {"compare_spots", kPlace, spotsGate},
    {"apply_placement", kPlace, applyPlacementGate},
    {"propose_floorplans", kPlace, floorplansGate},
    {"edit_floorplan", kPlace, editFloorplanGate},
    {"ipc_calc", kPlace, noGate},
    {"research_layout", kPlace, researchGate},
    {"plan_layout", kPlace, planGate},
    {"verify_layout", kPlace, verifyGate},
    {"report_step", kPlace, noGate},
    {"update_plan", kPlace, noGate},
    {"high_speed", kPlace, highSpeedGate},
    {"checkpoint_board", kExtra, forwardedGate<&BoardProbe::checkpointBoard>},
    {"restore_board", kExtra, forwardedGate<&BoardProbe::restoreBoard>},
    {"close_open_connections", kExtra, forwardedGate<&BoardProbe::closeOpenConnections>},
    {"analyze_current", kExtra, forwardedGate<&BoardProbe::analyzeCurrent>},
    {"analyze_thermal", kExtra, forwardedGate<&BoardProbe::analyzeThermal>},
    {"analyze_noise", kExtra, forwardedGate<&BoardProbe::analyzeNoise>},
    {"check_manufacturing", kExtra, forwardedGate<&BoardProbe::checkManufacturing>},
    {"view_board", kExtra, forwardedGate<&BoardProbe::viewBoard>},
    {"repeat_channel", kExtra, forwardedGate<&BoardProbe::repeatChannel>},
    {"plan_half_bridges", kExtra, forwardedGate<&BoardProbe::planHalfBridges>},
    {"plan_decoupling", kExtra, forwardedGate<&BoardProbe::planDecoupling>},
    {"add_vias", kExtra, forwardedGate<&BoardProbe::addVias>},
    {"get_layout_rules", kRules, getRulesGate},
    {"set_layout_rules", kRules, setRulesGate},
    {"edit_zones", kRules, zonesGate},
    {"propose_layout", kRules, proposeLayoutGate},
    {"evaluate_layouts", kRules, evaluateGate},
    {"optimize_layout", kRules, optimizeGate},
    {"apply_layout", kRules, applyLayoutGate},
    {"check_board", kRules, checkBoardGate},
    {"set_copper_layers", kRules, copperGate},
    {"view_placement", kBoard, viewPlacementGate},
    {"read_layout", kBoard, readLayoutGate},
    {"propose_layout_intent", kBoard, intentGate},
    {"get_board", kBoard, getBoardGate},
    {"score_board", kBoard, scoreBoardGate},
    {"run_drc", kChecks, drcGate},
    {"propose_erc_fix", kChecks, ercActGate},
    {"propose_erc_exclusion", kChecks, ercActGate},
    {"run_erc", kChecks, ercGate},
    {"check_pcb_sync", kGraph, noGate},
    {"propose_action", kEdits, noGate},
    {"apply_edit", kEdits, applyEditGate},
    {"preview_edit", kEdits, noGate},
    {"check_power", kComponent, powerTreeGate},
    {"get_contract", kComponent, noGate},
    {"check_component", kComponent, noGate},
    {"get_draft", kDraft, draftGate},
    {"trace_draft", kDraft, draftGate},
    {"check_draft", kDraft, draftGate},
    {"check_pool", kDraft, draftGate},
    {"inspect_library_symbol", kLibrary, symbolGate},
    {"find_alternatives", kLibrary, alternativesGate},
    {"research_part", kLibrary, researchPartGate},
    {"draft_part", kLibrary, researchPartGate},
    {"read_datasheet", kLibrary, researchPartGate},
    {"lookup_lcsc", kLibrary, lcscGate},
    {"lookup_part_catalog", kLibrary, catalogGate},
    {"lookup_datasheet", kLibrary, libraryGate},
    {"search_library", kLibrary, libraryGate},
    {"arrange_block", kSheets, sheetGate<JsonTool, &LayoutProbe::arrangeBlock>},
    {"view_sheet", kSheets, sheetGate<JsonTool, &LayoutProbe::viewSheet>},
    {"get_block_layout", kSheets,
     sheetGate<std::function<std::string(const std::string&)>, &LayoutProbe::blockLayout>},
    {"score_layout", kSheets, sheetGate<std::function<std::string(const std::string&)>, &LayoutProbe::sheetLayout>},
    {"preview_layout_candidate", kSheets,
     sheetGate<std::function<std::string(const std::string&, const std::string&)>,
               &LayoutProbe::previewLayoutCandidate>},
    {"preview_route_candidate", kSheets,
     sheetGate<std::function<std::string(const std::string&, const std::string&)>,
               &LayoutProbe::previewRouteCandidate>},
};

// The names that run without a design graph; every other name needs one.
bool runsWithoutGraph(const std::string& name) {
    static const std::set<std::string> names = {
        "lookup_datasheet", "lookup_part_catalog", "lookup_lcsc", "research_part", "read_datasheet", "draft_part",
        "find_alternatives", "search_library", "inspect_library_symbol", "get_contract", "get_draft", "trace_draft",
        "check_draft", "check_pool", "check_power", "inspect_spice_model", "validate_spice_model",
        "draft_spice_model", "install_spice_model", "get_netlist", "get_sim_log", "get_preflight", "list_signals",
        "measure_signal", "get_testbench", "get_block_layout", "score_layout", "view_sheet", "arrange_block",
        "preview_layout_candidate", "preview_route_candidate", "get_board", "score_board", "propose_layout_intent",
        "propose_placement", "align_parts", "compare_spots", "apply_placement", "get_layout_rules",
        "set_layout_rules", "edit_zones", "propose_layout", "evaluate_layouts", "read_layout", "view_placement",
        "propose_floorplans", "edit_floorplan", "optimize_layout", "apply_layout", "check_board", "high_speed",
        "plan_layout", "update_plan", "report_step", "verify_layout", "ipc_calc", "research_layout",
        "checkpoint_board", "restore_board", "close_open_connections", "analyze_current", "analyze_thermal",
        "analyze_noise", "check_manufacturing", "view_board", "repeat_channel", "plan_half_bridges",
        "plan_decoupling", "add_vias", "edit_board_shape", "edit_board_stack", "set_board_sides",
        "set_copper_layers", "read_mechanical", "read_assembly", "evaluate_topologies", "apply_topology",
        "plan_board_split", "apply_board_split"};
    return names.count(name) != 0;
}

const HandledTool* findHandled(const std::string& name) {
    for (const HandledTool& t : kHandled)
        if (name == t.name)
            return &t;
    return nullptr;
}

// Handlers registered by the tools' owners.
struct Registry {
    std::shared_mutex mutex;
    std::map<std::string, ToolHandler> handlers;
    std::function<bool()> rulesEmpty;
    std::function<void(const std::string&)> rulesLoad;
};

Registry& registry() {
    static Registry r;
    return r;
}

ToolHandler handlerFor(const std::string& name) {
    Registry& r = registry();
    std::shared_lock lock(r.mutex);
    auto it = r.handlers.find(name);
    return it == r.handlers.end() ? ToolHandler() : it->second;
}

// Reloads the person's stated layout rules from the project's decision when
// the store holds none.
void reloadStatedLayoutRules(const AppBindings& b) {
    const BoardProbe* p = board(b);
    if (!p || !p->readDecision)
        return;
    std::function<bool()> isEmpty;
    std::function<void(const std::string&)> load;
    {
        Registry& r = registry();
        std::shared_lock lock(r.mutex);
        isEmpty = r.rulesEmpty;
        load = r.rulesLoad;
    }
    if (!isEmpty || !load || !isEmpty())
        return;
    const std::string text = p->readDecision("pcb layout rules");
    if (!text.empty())
        load(text);
}

std::string notRunText(const HandledTool& tool) {
    return std::string("NOT RUN: ") + tool.name + " cannot run in this build: the handler of the " + tool.family +
           " is not installed, so nothing was read or changed. Say so rather than answering from memory.";
}

} // namespace

bool registerToolHandler(const std::string& name, ToolHandler handler) {
    if (!handler || !findHandled(name))
        return false;
    Registry& r = registry();
    std::unique_lock lock(r.mutex);
    r.handlers[name] = std::move(handler);
    return true;
}

bool unregisterToolHandler(const std::string& name) {
    Registry& r = registry();
    std::unique_lock lock(r.mutex);
    return r.handlers.erase(name) != 0;
}

bool hasToolHandler(const std::string& name) { return static_cast<bool>(handlerFor(name)); }

std::vector<std::string> handledToolNames() {
    std::vector<std::string> names;
    for (const HandledTool& t : kHandled)
        names.emplace_back(t.name);
    return names;
}

std::string toolFamily(const std::string& name) {
    const HandledTool* t = findHandled(name);
    return t ? t->family : std::string();
}

std::vector<std::string> unregisteredToolNames() {
    std::vector<std::string> names;
    for (const HandledTool& t : kHandled)
        if (!hasToolHandler(t.name))
            names.emplace_back(t.name);
    return names;
}

void setStatedLayoutRulesHooks(std::function<bool()> isEmpty, std::function<void(const std::string&)> loadFromText) {
    Registry& r = registry();
    std::unique_lock lock(r.mutex);
    r.rulesEmpty = std::move(isEmpty);
    r.rulesLoad = std::move(loadFromText);
}

std::string executeTool(const AppBindings& bindings, const std::string& name, const nlohmann::json& args) {
    // 1-2. The high-speed and power groups answer for themselves, board probe or not.
    if (HSBoard::isHighSpeedTool(name)) {
        HSBoard::HighSpeedSlot slot;
        if (bindings.boardProbe)
            slot = bindings.boardProbe->highSpeedTools;
        return HSBoard::runCalculatorTool(name, args, slot);
    }
    if (isPowerTool(name)) {
        PowerToolHook hook;
        if (bindings.boardProbe)
            hook = bindings.boardProbe->powerTools;
        return runPowerTool(name, args, hook);
    }
    // 3. Everything but the listed tools reads the design graph.
    if (!runsWithoutGraph(name) && !bindings.designGraph)
        return kNoGraph;
    // 4. The tool's own binding test, then its handler.
    if (const HandledTool* tool = findHandled(name)) {
        const Gate gate = tool->check(bindings);
        if (gate.kind == Gate::Answer)
            return gate.text;
        if (gate.kind == Gate::Run) {
            ToolHandler handler = handlerFor(name);
            if (!handler)
                return notRunText(*tool);
            if (usesLayoutRules(name))
                reloadStatedLayoutRules(bindings);
            return handler(bindings, args);
        }
    }
    // 5. Nothing took the name.
    return "unknown tool: " + name;
}

std::string executeToolGuarded(const AppBindings& bindings, const std::string& name, const nlohmann::json& args) {
    try {
        return executeTool(bindings, name, args);
    } catch (const std::exception& e) {
        return std::string("the tool failed: ") + e.what();
    } catch (...) {
        return "the tool failed for an unknown reason.";
    }
}

ToolExecutor makeToolExecutor(AppBindings bindings) {
    return [b = std::move(bindings)](const std::string& name, const nlohmann::json& args) {
        return executeTool(b, name, args);
    };
}

ToolRunner makeToolRunner(AppBindings bindings) { return makeToolExecutor(std::move(bindings)); }

std::string openBoardLine(const AppBindings& bindings) {
    const BoardProbe* p = board(bindings);
    if (!p || !p->hasOpenBoard || !p->getBoard || !p->hasOpenBoard())
        return {};
    const std::string summary = p->getBoard();
    return "\n\nTHE OPEN PCB NOW: " + summary.substr(0, summary.find('\n'));
}

std::string commitAnswer(const std::string& error, const std::string& text) {
    if (error.empty())
        return text;
    return "NOT KEPT — " + error + "\n\n" + text;
}

} // namespace AIAgent
