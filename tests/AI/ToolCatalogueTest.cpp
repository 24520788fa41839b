#include "AI/tools/ToolCatalogue.hpp"
#include "AI/tools/ToolGroups.hpp"
#include "AgentFakes.hpp"

#include <gtest/gtest.h>

#if __has_include("mechanical/BoardStack.hpp")
#include "design/BoardStack.hpp"
#define DV_HAVE_BOARD_STACK 1
#endif

#include <algorithm>
#include <regex>
#include <set>

using aitest::names;
using nlohmann::json;

namespace {

const std::set<std::string> kTypes = {"string", "integer", "number", "boolean", "array", "object"};
// JSON Schema keywords the catalogue never uses: bounds, defaults, formats,
// patterns and extra-properties rules are told in the descriptions.
const std::set<std::string> kForbidden = {"minimum", "maximum", "exclusiveMinimum", "exclusiveMaximum", "default",
                                          "format", "pattern", "additionalProperties", "minItems", "maxItems",
                                          "minLength", "maxLength", "oneOf", "anyOf", "allOf", "$ref"};

// Checks one property schema; returns the problems found, prefixed by path.
void checkProperty(const json& p, const std::string& path, std::vector<std::string>& problems, int& enums) {
    if (!p.is_object()) {
        problems.push_back(path + ": not an object");
        return;
    }
    for (auto it = p.begin(); it != p.end(); ++it)
        if (kForbidden.count(it.key()))
            problems.push_back(path + ": uses " + it.key());
    if (!p.contains("type") || !p["type"].is_string() || !kTypes.count(p["type"].get<std::string>())) {
        problems.push_back(path + ": bad type");
        return;
    }
    if (p.contains("description") && !p["description"].is_string())
        problems.push_back(path + ": description is not text");
    if (p.contains("enum")) {
        ++enums;
        if (!p["enum"].is_array() || p["enum"].empty())
            problems.push_back(path + ": bad enum");
    }
    const std::string type = p["type"];
    if (type == "array") {
        if (!p.contains("items"))
            problems.push_back(path + ": array without items");
        else
            checkProperty(p["items"], path + ".items", problems, enums);
    } else if (p.contains("items")) {
        problems.push_back(path + ": items on a " + type);
    }
    if (p.contains("properties") || p.contains("required")) {
        if (type != "object" || !p.contains("properties") || !p["properties"].is_object()) {
            problems.push_back(path + ": properties on a non-object");
            return;
        }
        for (auto it = p["properties"].begin(); it != p["properties"].end(); ++it)
            checkProperty(it.value(), path + "." + it.key(), problems, enums);
        if (p.contains("required")) {
            if (!p["required"].is_array() || p["required"].empty())
                problems.push_back(path + ": bad required");
            else
                for (const json& r : p["required"])
                    if (!r.is_string() || !p["properties"].contains(r.get<std::string>()))
                        problems.push_back(path + ": required names an unknown parameter");
        }
    }
}

// A tool's input schema: an object schema with properties (maybe empty) and,
// only when not empty, a required list naming declared parameters.
std::vector<std::string> schemaProblems(const AIAgent::ToolSpec& t, int& enums) {
    std::vector<std::string> problems;
    const json& s = t.inputSchema;
    if (!s.is_object() || s.value("type", "") != "object" || !s.contains("properties") ||
        !s["properties"].is_object()) {
        problems.push_back(t.name + ": not an object schema");
        return problems;
    }
    for (auto it = s.begin(); it != s.end(); ++it)
        if (it.key() != "type" && it.key() != "properties" && it.key() != "required")
            problems.push_back(t.name + ": unexpected key " + it.key());
    checkProperty(s, t.name, problems, enums);
    return problems;
}

// Bindings with everything bound and set.
AIAgent::AppBindings fullBindings() {
    AIAgent::AppBindings b;
    b.designGraph = aitest::emptyGraph();
    b.toolHost = std::make_shared<aitest::FakeToolHost>(std::vector<std::string>{"update_schematic_to_pcb"});
    b.libraryLookup = std::make_shared<aitest::FakeLibrary>();
    b.checkReports = std::make_shared<aitest::FakeCheckReports>();
    b.spiceModels = std::make_shared<aitest::FakeSpice>();
    b.simulation = std::make_shared<aitest::FakeSimulation>();
    b.designDraft = std::make_shared<aitest::FakeDraft>(true);
    b.layoutProbe = std::make_shared<AIAgent::LayoutProbe>();
    b.layoutProbe->blockLayout = [](const std::string&) { return std::string(); };
    b.layoutProbe->viewSheet = [](const json&) { return std::string(); };
    b.layoutProbe->arrangeBlock = [](const json&) { return std::string(); };
    b.layoutProbe->sheetLayout = [](const std::string&) { return std::string(); };
    b.layoutProbe->previewLayoutCandidate = [](const std::string&, const std::string&) { return std::string(); };
    b.layoutProbe->previewRouteCandidate = [](const std::string&, const std::string&) { return std::string(); };
    b.boardProbe = aitest::fullBoardProbe();
    b.boardExtras = true;
    b.partCatalogLookup = [](const std::string&) { return std::string(); };
    b.lcscLookup = [](const std::string&) { return std::string(); };
    b.partResearch = [](const std::string&, const json&) { return std::string(); };
    b.findAlternatives = [](const json&, const AIAgent::DesignDraft&) { return std::string(); };
    b.ercTools = [](const std::string&, const json&) { return std::string(); };
    return b;
}

const AIAgent::ToolSpec* find(const std::vector<AIAgent::ToolSpec>& tools, const std::string& name) {
    for (const auto& t : tools)
        if (t.name == name)
            return &t;
    return nullptr;
}

bool has(const std::vector<AIAgent::ToolSpec>& tools, const std::string& name) { return find(tools, name); }

} // namespace

TEST(ToolCatalogue, EveryToolHasAUniqueSnakeCaseNameADescriptionAndAValidSchema) {
    // The widest catalogue: every binding present, plus the shape tools.
    auto b = fullBindings();
    b.boardProbe->recordDecision = nullptr;  // set_copper_layers then comes from the shape probe
    auto shape = std::make_shared<AIAgent::ShapeProbe>();
    shape->boardDefinition = [] { return AIBoardDefinition::Definition(); };
    shape->setBoardDefinition = [](const AIBoardDefinition::Definition&) { return std::string(); };
    shape->boardSides = [] { return 1; };
    shape->setBoardSides = [](int) { return std::string(); };
    shape->setCopperLayers = [](int) { return std::string(); };
    shape->readAssembly = [] { return std::string(); };
    b.shapeProbe = shape;

    std::vector<AIAgent::ToolSpec> tools = AIAgent::toolCatalogue(b);
    for (const AIAgent::ToolSpec& t : AIAgent::toolCatalogue(fullBindings()))
        if (!has(tools, t.name))
            tools.push_back(t);

    const std::regex snake("^[a-z][a-z0-9]*(_[a-z0-9]+)*$");
    std::set<std::string> seen;
    int enums = 0;
    std::vector<std::string> problems;
    for (const auto& t : tools) {
        EXPECT_TRUE(std::regex_match(t.name, snake)) << t.name;
        EXPECT_TRUE(seen.insert(t.name).second) << "duplicate " << t.name;
        EXPECT_GT(t.description.size(), 20u) << t.name;
        auto p = schemaProblems(t, enums);
        problems.insert(problems.end(), p.begin(), p.end());
    }
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
    // One enum in the whole catalogue: edit_zones' action.
    EXPECT_EQ(enums, 1);
    EXPECT_EQ(find(tools, "edit_zones")->inputSchema["properties"]["action"]["enum"],
              json::array({"list", "add", "remove", "refill"}));
    // Every name the catalogue can offer but the six board-stack tools, which
    // these bindings do not reach.
    EXPECT_EQ(tools.size(), AIAgent::allCatalogueToolNames().size() - 6);
}

TEST(ToolCatalogue, KnowsAtMost122DistinctNames) {
    const auto all = AIAgent::allCatalogueToolNames();
    EXPECT_EQ(all.size(), 122u);
    EXPECT_EQ(std::set<std::string>(all.begin(), all.end()).size(), all.size());
    EXPECT_EQ(all.front(), "get_focus");
    EXPECT_EQ(all.back(), "propose_action");
}

TEST(ToolCatalogue, EmptyBindingsOfferTheSixCalculatorsAndGetContract) {
    EXPECT_EQ(names(AIAgent::toolCatalogue({})),
              (std::vector<std::string>{"estimate_crosstalk", "calculate_pdn", "estimate_emission",
                                        "calculate_impedance", "estimate_delay_skew", "run_simulation",
                                        "get_contract"}));
}

TEST(ToolCatalogue, HighSpeedBoardToolsNeedTheProbesHighSpeedEntry) {
    AIAgent::AppBindings b;
    b.boardProbe = std::make_shared<AIAgent::BoardProbe>();
    auto n = names(AIAgent::toolCatalogue(b));
    EXPECT_EQ(n, (std::vector<std::string>{"estimate_crosstalk", "calculate_pdn", "estimate_emission",
                                           "calculate_impedance", "estimate_delay_skew", "run_simulation",
                                           "get_board", "score_board", "ipc_calc", "get_contract"}));
    b.boardProbe->highSpeedTools = [](const std::string&, const json&) { return std::string(); };
    n = names(AIAgent::toolCatalogue(b));
    EXPECT_EQ(n.front(), "get_design_summary");
    EXPECT_EQ(std::count_if(n.begin(), n.end(), [](auto& s) { return s.rfind("get_", 0) == 0; }), 8);
    EXPECT_TRUE(std::find(n.begin(), n.end(), "get_power_rails") != n.end());
}

TEST(ToolCatalogue, BoardProbeGroupFollowsTheHighSpeedAndPowerGroupsInOrder) {
    auto b = fullBindings();
    b.designGraph = nullptr;
    b.checkReports = nullptr;
    auto n = names(AIAgent::toolCatalogue(b));
    auto pos = [&](const std::string& s) { return std::find(n.begin(), n.end(), s) - n.begin(); };
    const std::vector<std::string> boardOrder = {
        "power_show", "get_board", "score_board", "propose_layout_intent",
        "propose_placement", "align_parts", "compare_spots", "propose_floorplans", "edit_floorplan",
        "apply_placement", "get_layout_rules", "edit_zones", "set_layout_rules", "set_copper_layers",
        "propose_layout", "optimize_layout", "read_layout", "view_placement", "evaluate_layouts", "apply_layout",
        "high_speed", "check_board", "ipc_calc", "research_layout", "plan_layout", "update_plan", "report_step",
        "verify_layout", "checkpoint_board", "restore_board", "close_open_connections", "analyze_current",
        "analyze_thermal", "analyze_noise", "check_manufacturing", "view_board", "plan_half_bridges",
        "plan_decoupling", "add_vias", "repeat_channel", "lookup_datasheet"};
    for (std::size_t i = 0; i + 1 < boardOrder.size(); ++i)
        EXPECT_EQ(pos(boardOrder[i]) + 1, pos(boardOrder[i + 1])) << boardOrder[i] << " then " << boardOrder[i + 1];
    EXPECT_EQ(pos("run_simulation") + 1, pos("power_list_rails"));
    EXPECT_EQ(pos("power_list_rails") + 9, pos("power_show"));
    EXPECT_EQ(n.back(), "propose_action");
}

TEST(ToolCatalogue, ExtraBoardToolsNeedTheFlagTheProbeAndTheirOwnEntry) {
    auto b = fullBindings();
    b.boardExtras = false;
    auto n = names(AIAgent::toolCatalogue(b));
    EXPECT_TRUE(has(AIAgent::toolCatalogue(b), "verify_layout"));
    EXPECT_FALSE(has(AIAgent::toolCatalogue(b), "checkpoint_board"));

    b.boardExtras = true;
    b.boardProbe->addVias = nullptr;
    auto tools = AIAgent::toolCatalogue(b);
    EXPECT_FALSE(has(tools, "add_vias"));
    EXPECT_TRUE(has(tools, "repeat_channel"));

    AIAgent::AppBindings noProbe;
    noProbe.boardExtras = true;
    EXPECT_FALSE(has(AIAgent::toolCatalogue(noProbe), "checkpoint_board"));
    EXPECT_FALSE(has(AIAgent::toolCatalogue(noProbe), "get_board"));

    // Without the layout-plan entry, none of the three tools it serves.
    b.boardProbe->planLayout = nullptr;
    tools = AIAgent::toolCatalogue(b);
    EXPECT_FALSE(has(tools, "plan_layout") || has(tools, "update_plan") || has(tools, "report_step"));
}

TEST(ToolCatalogue, SetCopperLayersIsOfferedOnceFromTheBoardProbeWhenItHasTheDecisionEntries) {
    AIAgent::AppBindings b;
    b.shapeProbe = std::make_shared<AIAgent::ShapeProbe>();
    b.shapeProbe->setCopperLayers = [](int) { return std::string(); };
    auto n = names(AIAgent::toolCatalogue(b));
    ASSERT_EQ(std::count(n.begin(), n.end(), "set_copper_layers"), 1);
    EXPECT_EQ(n.front(), "set_copper_layers");  // the shape-probe position

    b.boardProbe = std::make_shared<AIAgent::BoardProbe>();
    b.boardProbe->recordDecision = [](const std::string&, const std::string&) {};
    b.boardProbe->readDecision = [](const std::string&) { return std::string(); };
    n = names(AIAgent::toolCatalogue(b));
    ASSERT_EQ(std::count(n.begin(), n.end(), "set_copper_layers"), 1);
    auto at = std::find(n.begin(), n.end(), "set_copper_layers");
    EXPECT_EQ(*(at - 1), "score_board");  // the board-probe position
    EXPECT_EQ(*(at + 1), "ipc_calc");
}

TEST(ToolCatalogue, ShapeToolsNeedTheirReadersAndWriters) {
    AIAgent::AppBindings b;
    b.shapeProbe = std::make_shared<AIAgent::ShapeProbe>();
    b.shapeProbe->setBoardDefinition = [](const AIBoardDefinition::Definition&) { return std::string(); };
    EXPECT_FALSE(has(AIAgent::toolCatalogue(b), "edit_board_shape"));
    b.shapeProbe->boardDefinition = [] { return AIBoardDefinition::Definition(); };
    EXPECT_TRUE(has(AIAgent::toolCatalogue(b), "edit_board_shape"));
    EXPECT_FALSE(has(AIAgent::toolCatalogue(b), "read_assembly"));
#ifdef DV_HAVE_BOARD_STACK
    b.shapeProbe->boardStack = [] { return AIBoardStack::Stack(); };
    auto n = names(AIAgent::toolCatalogue(b));
    EXPECT_TRUE(std::find(n.begin(), n.end(), "read_mechanical") != n.end());
    EXPECT_TRUE(std::find(n.begin(), n.end(), "edit_board_stack") == n.end());
    EXPECT_TRUE(std::find(n.begin(), n.end(), "plan_board_split") == n.end());
    b.shapeProbe->setBoardStack = [](const AIBoardStack::Stack&) { return std::string(); };
    b.shapeProbe->topologies = aitest::opaque<AIBoardTopologyTool::Evaluated>();
    n = names(AIAgent::toolCatalogue(b));
    auto at = std::find(n.begin(), n.end(), "edit_board_stack");
    ASSERT_TRUE(at != n.end());
    EXPECT_EQ(*(at + 1), "evaluate_topologies");
    EXPECT_EQ(*(at + 2), "apply_topology");
#endif
}

TEST(ToolCatalogue, ErcToolsDecideWhichRunErcIsOffered) {
    AIAgent::AppBindings b;
    b.designGraph = aitest::emptyGraph();
    b.checkReports = std::make_shared<aitest::FakeCheckReports>();
    auto tools = AIAgent::toolCatalogue(b);
    ASSERT_TRUE(has(tools, "run_erc"));
    EXPECT_EQ(find(tools, "run_erc")->inputSchema["properties"], json::object());
    EXPECT_FALSE(has(tools, "propose_erc_fix"));

    b.ercTools = [](const std::string&, const json&) { return std::string(); };
    tools = AIAgent::toolCatalogue(b);
    auto n = names(tools);
    EXPECT_EQ(std::count(n.begin(), n.end(), "run_erc"), 1);
    const json& longer = find(tools, "run_erc")->inputSchema;
    EXPECT_EQ(longer["properties"]["limit"]["type"], "integer");
    EXPECT_FALSE(longer.contains("required"));
    EXPECT_TRUE(has(tools, "propose_erc_fix") && has(tools, "propose_erc_exclusion"));
    EXPECT_EQ(find(tools, "propose_erc_fix")->inputSchema["required"], json::array({"numbers", "why"}));

    // No check reports: no checker at all, but the graph tools stay.
    b.checkReports = nullptr;
    tools = AIAgent::toolCatalogue(b);
    EXPECT_FALSE(has(tools, "run_drc") || has(tools, "run_erc") || has(tools, "propose_erc_fix"));
    EXPECT_TRUE(has(tools, "preview_edit") && has(tools, "check_pcb_sync") && has(tools, "check_component"));
}

TEST(ToolCatalogue, DraftToolsNeedADraftWithContent) {
    AIAgent::AppBindings b;
    b.designDraft = std::make_shared<aitest::FakeDraft>(false);
    auto tools = AIAgent::toolCatalogue(b);
    EXPECT_FALSE(has(tools, "get_draft") || has(tools, "check_power"));
    b.designGraph = aitest::emptyGraph();
    tools = AIAgent::toolCatalogue(b);
    EXPECT_FALSE(has(tools, "get_draft"));
    EXPECT_TRUE(has(tools, "check_power"));

    AIAgent::AppBindings d;
    d.designDraft = std::make_shared<aitest::FakeDraft>(true);
    auto n = names(AIAgent::toolCatalogue(d));
    const std::vector<std::string> five = {"get_draft", "trace_draft", "check_draft", "check_pool", "check_power"};
    auto at = std::find(n.begin(), n.end(), "get_draft");
    ASSERT_TRUE(at != n.end());
    EXPECT_EQ(std::vector<std::string>(at, at + 5), five);
}

TEST(ToolCatalogue, FindAlternativesWorksOverTheDraftOrTheFallbackDraft) {
    struct Case {
        bool draft, draftContent, fallback, fallbackContent, callback, offered;
    } cases[] = {
        {true, false, true, true, true, true},    // empty draft, fallback with content
        {true, true, false, false, true, true},   // draft with content, no fallback
        {true, true, true, false, true, true},    // draft with content, empty fallback
        {true, false, true, false, true, false},  // neither has content
        {false, false, false, false, true, false},
        {true, true, true, true, false, false},  // no callback
    };
    for (const Case& c : cases) {
        AIAgent::AppBindings b;
        if (c.draft)
            b.designDraft = std::make_shared<aitest::FakeDraft>(c.draftContent);
        if (c.fallback)
            b.fallbackDraft = std::make_shared<aitest::FakeDraft>(c.fallbackContent);
        if (c.callback)
            b.findAlternatives = [](const json&, const AIAgent::DesignDraft&) { return std::string(); };
        EXPECT_EQ(has(AIAgent::toolCatalogue(b), "find_alternatives"), c.offered)
            << c.draft << c.draftContent << c.fallback << c.fallbackContent << c.callback;
    }
}

TEST(ToolCatalogue, ProposalsNeedAToolHostAndApplyEditAGraph) {
    AIAgent::AppBindings b;
    b.designGraph = aitest::emptyGraph();
    b.toolHost = std::make_shared<aitest::FakeToolHost>(std::vector<std::string>{});
    auto n = names(AIAgent::toolCatalogue(b));
    EXPECT_EQ(n.back(), "apply_edit");
    EXPECT_TRUE(std::find(n.begin(), n.end(), "propose_action") == n.end());

    AIAgent::AppBindings h;
    h.toolHost = std::make_shared<aitest::FakeToolHost>(std::vector<std::string>{"update_schematic_to_pcb"});
    n = names(AIAgent::toolCatalogue(h));
    EXPECT_EQ(n.back(), "propose_action");
    EXPECT_TRUE(std::find(n.begin(), n.end(), "apply_edit") == n.end());
}

TEST(ToolCatalogue, SheetToolsNeedTheLayoutProbeAndTheirEntries) {
    AIAgent::AppBindings b;
    b.layoutProbe = std::make_shared<AIAgent::LayoutProbe>();
    b.layoutProbe->viewSheet = [](const json&) { return std::string(); };
    b.layoutProbe->arrangeBlock = [](const json&) { return std::string(); };
    auto n = names(AIAgent::toolCatalogue(b));
    EXPECT_EQ(std::vector<std::string>(n.end() - 4, n.end()),
              (std::vector<std::string>{"view_sheet", "arrange_block", "get_block_layout", "score_layout"}));
}

TEST(ToolCatalogue, TwoCallsGiveEqualLists) {
    auto b = fullBindings();
    auto first = AIAgent::toolCatalogue(b);
    auto second = AIAgent::toolCatalogue(b);
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].name, second[i].name);
        EXPECT_EQ(first[i].description, second[i].description);
        EXPECT_EQ(first[i].inputSchema, second[i].inputSchema);
    }
}

TEST(ToolCatalogue, SharedSchemasAndSpecialParametersAreAsDeclared) {
    const auto tools = AIAgent::toolCatalogue(fullBindings());
    const json release = AIAgent::releaseProperty();
    for (const char* t : {"propose_placement", "propose_floorplans", "propose_layout", "optimize_layout",
                          "evaluate_layouts"})
        EXPECT_EQ(find(tools, t)->inputSchema["properties"]["release"], release) << t;

    const json& intent = find(tools, "propose_layout_intent")->inputSchema;
    EXPECT_EQ(intent["properties"]["edits"]["type"], "string");  // a JSON array inside a string
    const json& floorplan = find(tools, "edit_floorplan")->inputSchema;
    EXPECT_EQ(floorplan["properties"]["edits"]["items"]["required"], json::array({"block", "op", "why"}));
    EXPECT_EQ(floorplan["required"], json::array({"floorplan", "edits"}));
    const json& vias = find(tools, "add_vias")->inputSchema["properties"];
    EXPECT_EQ(vias["at_mm"]["items"], json({{"type", "array"}, {"items", {{"type", "number"}}}}));
    EXPECT_EQ(vias["fill_area"]["items"], json({{"type", "number"}}));
    EXPECT_EQ(vias["fill_pad"]["type"], "object");
    EXPECT_FALSE(vias["fill_pad"].contains("properties"));
    const json& draft = find(tools, "draft_part")->inputSchema;
    EXPECT_EQ(draft["required"], json::array({"mpn", "pins", "land"}));
    EXPECT_FALSE(draft["properties"]["mpn"].contains("description"));
    EXPECT_EQ(draft["properties"]["pins"]["items"]["properties"]["page"]["type"], "integer");
    EXPECT_EQ(find(tools, "install_spice_model")->inputSchema["required"],
              json::array({"model", "content", "expected_pins"}));
    EXPECT_EQ(find(tools, "preview_route_candidate")->inputSchema.count("required"), 0u);
    for (const char* t : {"get_board", "score_board", "apply_placement", "get_layout_rules", "list_signals"})
        EXPECT_EQ(find(tools, t)->inputSchema, json({{"type", "object"}, {"properties", json::object()}})) << t;
    EXPECT_NE(find(tools, "propose_action")->description.find("\"update_schematic_to_pcb\""), std::string::npos);
    // Multi-paragraph descriptions keep their line breaks.
    EXPECT_NE(find(tools, "get_board")->description.find("score.\n\nRead this BEFORE"), std::string::npos);
}

TEST(ToolCatalogue, DescriptorsCarryNameDescriptionAndParameters) {
    const auto tools = AIAgent::toolCatalogue({});
    const json list = AIAgent::toolDescriptorsJson(tools);
    ASSERT_EQ(list.size(), tools.size());
    EXPECT_EQ(list[6]["name"], "get_contract");
    EXPECT_EQ(list[6]["parameters"]["required"], json::array({"selector"}));
    EXPECT_EQ(list[6]["description"], tools[6].description);
}
