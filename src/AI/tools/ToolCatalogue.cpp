#include "AI/tools/ToolCatalogue.hpp"

#include "AI/AIGraph.hpp"
#include "AI/tools/CatalogueEntries.hpp"
#include "AI/tools/ToolGroups.hpp"
#include "analysis/highspeed/HsToolCatalogue.hpp"

#include <nlohmann/json.hpp>

#include <set>

namespace AIAgent {
namespace {

// What the bindings offer, read once per build.
struct Offers {
    bool graph = false;
    // Shape probe.
    bool shapeEdit = false, shapeSides = false, shapeCopper = false, shapeMechanical = false, shapeAssembly = false,
         shapeStackEdit = false, shapeTopology = false, shapeSplitPlan = false, shapeSplitApply = false;
    bool hsFull = false;
    bool power = false;
    // Board probe.
    bool board = false;
    bool layoutIntent = false, placement = false, align = false, spots = false, floorplans = false,
         editFloorplan = false, applyPlacement = false, layoutRules = false, zones = false, setRules = false,
         boardCopper = false, layout = false, optimize = false, readLayout = false, viewPlacement = false,
         evaluate = false, applyLayout = false, highSpeed = false, checkBoard = false, research = false,
         plan = false, verify = false;
    bool extras = false;
    bool checkpoint = false, restore = false, close = false, current = false, thermal = false, noise = false,
         manufacturing = false, viewBoard = false, halfBridges = false, decoupling = false, vias = false,
         repeat = false;
    bool checks = false, ercTools = false;
    bool library = false, partCatalog = false, lcsc = false, alternatives = false, partResearch = false;
    bool spice = false, simulation = false, draft = false;
    bool layoutProbe = false, viewSheet = false, arrangeBlock = false, previewLayout = false, previewRoute = false;
    bool applyEdit = false, proposeAction = false;
};

Offers offersOf(const AppBindings& b) {
    Offers o;
    o.graph = b.designGraph != nullptr;
    const BoardProbe* bp = b.boardProbe.get();
    o.board = bp != nullptr;
    o.boardCopper = bp && bp->recordDecision && bp->readDecision;
    if (const ShapeProbe* sp = b.shapeProbe.get()) {
        o.shapeEdit = sp->boardDefinition && sp->setBoardDefinition;
        o.shapeSides = sp->boardSides && sp->setBoardSides;
        o.shapeCopper = sp->setCopperLayers && !o.boardCopper;
        o.shapeMechanical = static_cast<bool>(sp->boardStack);
        o.shapeAssembly = static_cast<bool>(sp->readAssembly);
        o.shapeStackEdit = sp->boardStack && sp->setBoardStack;
        o.shapeTopology = o.shapeStackEdit && sp->topologies != nullptr;
        o.shapeSplitPlan = sp->boardStack && sp->boardSplit != nullptr;
        o.shapeSplitApply = o.shapeSplitPlan && sp->applyBoardSplit;
    }
    if (bp) {
        o.hsFull = static_cast<bool>(bp->highSpeedTools);
        o.power = static_cast<bool>(bp->powerTools);
        o.layoutIntent = static_cast<bool>(bp->proposeLayoutIntent);
        o.placement = static_cast<bool>(bp->proposePlacement);
        o.align = static_cast<bool>(bp->alignParts);
        o.spots = static_cast<bool>(bp->compareSpots);
        o.floorplans = static_cast<bool>(bp->proposeFloorplans);
        o.editFloorplan = static_cast<bool>(bp->editFloorplan);
        o.applyPlacement = static_cast<bool>(bp->applyPlacement);
        o.layoutRules = static_cast<bool>(bp->getLayoutRules);
        o.zones = static_cast<bool>(bp->editZones);
        o.setRules = static_cast<bool>(bp->setLayoutRules);
        o.layout = static_cast<bool>(bp->proposeLayout);
        o.optimize = static_cast<bool>(bp->optimizeLayout);
        o.readLayout = static_cast<bool>(bp->readLayout);
        o.viewPlacement = static_cast<bool>(bp->viewPlacement);
        o.evaluate = static_cast<bool>(bp->evaluateLayouts);
        o.applyLayout = static_cast<bool>(bp->applyLayout);
        o.highSpeed = static_cast<bool>(bp->highSpeed);
        o.checkBoard = static_cast<bool>(bp->checkBoard);
        o.research = static_cast<bool>(bp->researchLayout);
        o.plan = static_cast<bool>(bp->planLayout);
        o.verify = static_cast<bool>(bp->verifyLayout);
        o.extras = b.boardExtras;
        o.checkpoint = static_cast<bool>(bp->checkpointBoard);
        o.restore = static_cast<bool>(bp->restoreBoard);
        o.close = static_cast<bool>(bp->closeOpenConnections);
        o.current = static_cast<bool>(bp->analyzeCurrent);
        o.thermal = static_cast<bool>(bp->analyzeThermal);
        o.noise = static_cast<bool>(bp->analyzeNoise);
        o.manufacturing = static_cast<bool>(bp->checkManufacturing);
        o.viewBoard = static_cast<bool>(bp->viewBoard);
        o.halfBridges = static_cast<bool>(bp->planHalfBridges);
        o.decoupling = static_cast<bool>(bp->planDecoupling);
        o.vias = static_cast<bool>(bp->addVias);
        o.repeat = static_cast<bool>(bp->repeatChannel);
    }
    o.checks = o.graph && b.checkReports != nullptr;
    o.ercTools = static_cast<bool>(b.ercTools);
    o.library = b.libraryLookup != nullptr;
    o.partCatalog = static_cast<bool>(b.partCatalogLookup);
    o.lcsc = static_cast<bool>(b.lcscLookup);
    o.partResearch = static_cast<bool>(b.partResearch);
    o.spice = b.spiceModels != nullptr;
    o.simulation = b.simulation != nullptr;
    // Asked once per build; serves the draft tools and check_power.
    o.draft = b.designDraft && b.designDraft->hasContent();
    if (b.findAlternatives)
        o.alternatives = o.draft || (b.fallbackDraft && b.fallbackDraft->hasContent());
    if (const LayoutProbe* lp = b.layoutProbe.get()) {
        o.layoutProbe = true;
        o.viewSheet = static_cast<bool>(lp->viewSheet);
        o.arrangeBlock = static_cast<bool>(lp->arrangeBlock);
        o.previewLayout = static_cast<bool>(lp->previewLayoutCandidate);
        o.previewRoute = static_cast<bool>(lp->previewRouteCandidate);
    }
    o.applyEdit = o.graph && b.toolHost != nullptr;
    o.proposeAction = b.toolHost && !b.toolHost->availableTools().empty();
    return o;
}

// Every offer present: the widest catalogue, with the board probe's copper
// record (never the shape probe's) and the longer run_erc.
Offers allOffers() {
    Offers o;
    o.graph = true;
    o.shapeEdit = true;
    o.shapeSides = true;
    o.shapeCopper = true;
    o.shapeMechanical = true;
    o.shapeAssembly = true;
    o.shapeStackEdit = true;
    o.shapeTopology = true;
    o.shapeSplitPlan = true;
    o.shapeSplitApply = true;
    o.hsFull = true;
    o.power = true;
    o.board = true;
    o.layoutIntent = true;
    o.placement = true;
    o.align = true;
    o.spots = true;
    o.floorplans = true;
    o.editFloorplan = true;
    o.applyPlacement = true;
    o.layoutRules = true;
    o.zones = true;
    o.setRules = true;
    o.boardCopper = true;
    o.layout = true;
    o.optimize = true;
    o.readLayout = true;
    o.viewPlacement = true;
    o.evaluate = true;
    o.applyLayout = true;
    o.highSpeed = true;
    o.checkBoard = true;
    o.research = true;
    o.plan = true;
    o.verify = true;
    o.extras = true;
    o.checkpoint = true;
    o.restore = true;
    o.close = true;
    o.current = true;
    o.thermal = true;
    o.noise = true;
    o.manufacturing = true;
    o.viewBoard = true;
    o.halfBridges = true;
    o.decoupling = true;
    o.vias = true;
    o.repeat = true;
    o.checks = true;
    o.ercTools = true;
    o.library = true;
    o.partCatalog = true;
    o.lcsc = true;
    o.alternatives = true;
    o.partResearch = true;
    o.spice = true;
    o.simulation = true;
    o.draft = true;
    o.layoutProbe = true;
    o.viewSheet = true;
    o.arrangeBlock = true;
    o.previewLayout = true;
    o.previewRoute = true;
    o.applyEdit = true;
    o.proposeAction = true;
    o.shapeCopper = false;
    return o;
}

class Builder {
public:
    explicit Builder(std::vector<ToolSpec>& out) : out_(out) {}
    void add(bool offered, std::string_view key) {
        if (!offered)
            return;
        if (auto spec = catalogue::entry(key))
            out_.push_back(std::move(*spec));
    }
    void add(std::vector<ToolSpec> group) {
        for (ToolSpec& t : group)
            out_.push_back(std::move(t));
    }

private:
    std::vector<ToolSpec>& out_;
};

std::vector<ToolSpec> build(const Offers& o) {
    std::vector<ToolSpec> out;
    Builder b(out);

    // The design-graph readers.
    for (const char* k : {"get_focus", "list_blocks", "search_design", "get_findings"})
        b.add(o.graph, k);

    // Board shape, sides, mechanics, assembly, stack, topology and split.
    b.add(o.shapeEdit, "edit_board_shape");
    b.add(o.shapeSides, "set_board_sides");
    if (o.shapeCopper)
        out.push_back(copperLayersToolDefinition());
    b.add(o.shapeMechanical, "read_mechanical");
    b.add(o.shapeAssembly, "read_assembly");
    b.add(o.shapeStackEdit, "edit_board_stack");
    b.add(o.shapeTopology, "evaluate_topologies");
    b.add(o.shapeTopology, "apply_topology");
    b.add(o.shapeSplitPlan, "plan_board_split");
    b.add(o.shapeSplitApply, "apply_board_split");

    // The high-speed and power groups.
    b.add(HSBoard::highSpeedToolCatalogue(o.board && o.hsFull));
    b.add(powerToolDefinitions(o.board && o.power));

    // Board reading, placement and floorplans.
    b.add(o.board, "get_board");
    b.add(o.board, "score_board");
    b.add(o.board && o.layoutIntent, "propose_layout_intent");
    b.add(o.board && o.placement, "propose_placement");
    b.add(o.board && o.align, "align_parts");
    b.add(o.board && o.spots, "compare_spots");
    b.add(o.board && o.floorplans, "propose_floorplans");
    b.add(o.board && o.editFloorplan, "edit_floorplan");
    b.add(o.board && o.applyPlacement, "apply_placement");

    // Layout rules, zones, layout runs, high-speed nets, board check, calculator.
    b.add(o.board && o.layoutRules, "get_layout_rules");
    b.add(o.board && o.zones, "edit_zones");
    b.add(o.board && o.setRules, "set_layout_rules");
    if (o.board && o.boardCopper)
        out.push_back(copperLayersToolDefinition());
    b.add(o.board && o.layout, "propose_layout");
    b.add(o.board && o.optimize, "optimize_layout");
    b.add(o.board && o.readLayout, "read_layout");
    b.add(o.board && o.viewPlacement, "view_placement");
    b.add(o.board && o.evaluate, "evaluate_layouts");
    b.add(o.board && o.applyLayout, "apply_layout");
    b.add(o.board && o.highSpeed, "high_speed");
    b.add(o.board && o.checkBoard, "check_board");
    b.add(o.board, "ipc_calc");

    // Layout planning.
    b.add(o.board && o.research, "research_layout");
    b.add(o.board && o.plan, "plan_layout");
    b.add(o.board && o.plan, "update_plan");
    b.add(o.board && o.plan, "report_step");
    b.add(o.board && o.verify, "verify_layout");

    // The extra board tools.
    const bool x = o.board && o.extras;
    b.add(x && o.checkpoint, "checkpoint_board");
    b.add(x && o.restore, "restore_board");
    b.add(x && o.close, "close_open_connections");
    b.add(x && o.current, "analyze_current");
    b.add(x && o.thermal, "analyze_thermal");
    b.add(x && o.noise, "analyze_noise");
    b.add(x && o.manufacturing, "check_manufacturing");
    b.add(x && o.viewBoard, "view_board");
    b.add(x && o.halfBridges, "plan_half_bridges");
    b.add(x && o.decoupling, "plan_decoupling");
    b.add(x && o.vias, "add_vias");
    b.add(x && o.repeat, "repeat_channel");

    // The rule checkers.
    b.add(o.checks, "run_drc");
    b.add(o.checks && !o.ercTools, "run_erc");
    b.add(o.checks && o.ercTools, "run_erc_long");
    b.add(o.checks && o.ercTools, "propose_erc_fix");
    b.add(o.checks && o.ercTools, "propose_erc_exclusion");

    // Part lookup and research.
    b.add(o.library, "lookup_datasheet");
    b.add(o.partCatalog, "lookup_part_catalog");
    b.add(o.lcsc, "lookup_lcsc");
    b.add(o.alternatives, "find_alternatives");
    b.add(o.partResearch, "research_part");
    b.add(o.partResearch, "read_datasheet");
    b.add(o.partResearch, "draft_part");

    // Edit preview, sync, contracts, component checks, library, SPICE,
    // simulation, draft and power tree.
    b.add(o.graph, "preview_edit");
    b.add(o.graph, "check_pcb_sync");
    b.add(true, "get_contract");
    b.add(o.graph, "check_component");
    b.add(o.library, "search_library");
    b.add(o.library, "inspect_library_symbol");
    for (const char* k : {"inspect_spice_model", "validate_spice_model", "draft_spice_model", "install_spice_model"})
        b.add(o.spice, k);
    for (const char* k : {"get_netlist", "get_sim_log", "get_preflight", "list_signals", "measure_signal",
                          "get_testbench"})
        b.add(o.simulation, k);
    for (const char* k : {"get_draft", "trace_draft", "check_draft", "check_pool"})
        b.add(o.draft, k);
    b.add(o.graph || o.draft, "check_power");

    // Schematic sheets and blocks.
    b.add(o.layoutProbe && o.viewSheet, "view_sheet");
    b.add(o.layoutProbe && o.arrangeBlock, "arrange_block");
    b.add(o.layoutProbe, "get_block_layout");
    b.add(o.layoutProbe, "score_layout");
    b.add(o.layoutProbe && o.previewLayout, "preview_layout_candidate");
    b.add(o.layoutProbe && o.previewRoute, "preview_route_candidate");

    // Proposals the person confirms.
    b.add(o.applyEdit, "apply_edit");
    b.add(o.proposeAction, "propose_action");
    return out;
}

} // namespace

std::vector<ToolSpec> toolCatalogue(const AppBindings& bindings) { return build(offersOf(bindings)); }

std::vector<std::string> allCatalogueToolNames() {
    std::vector<std::string> names;
    std::set<std::string> seen;
    for (const ToolSpec& t : build(allOffers()))
        if (seen.insert(t.name).second)
            names.push_back(t.name);
    return names;
}

} // namespace AIAgent
