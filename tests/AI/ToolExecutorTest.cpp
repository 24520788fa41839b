#include "AI/tools/ToolExecutor.hpp"
#include "AI/tools/ToolGroups.hpp"
#include "AgentFakes.hpp"
#include "analysis/highspeed/HsToolCatalogue.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

using nlohmann::json;

namespace {

const std::string kNoGraph = "No board is open, so there is nothing to read. Say so rather than answering from memory.";

// Every test starts and ends with no handler registered.
class ToolExecutor : public ::testing::Test {
protected:
    void SetUp() override { clear(); }
    void TearDown() override { clear(); }
    static void clear() {
        for (const auto& n : AIAgent::handledToolNames())
            AIAgent::unregisterToolHandler(n);
        AIAgent::setStatedLayoutRulesHooks(nullptr, nullptr);
    }
};

AIAgent::AppBindings withGraph() {
    AIAgent::AppBindings b;
    b.designGraph = aitest::emptyGraph();
    return b;
}

} // namespace

TEST_F(ToolExecutor, RegisteredHandlerGetsItsArgumentsAndBindings) {
    json seen;
    const AIAgent::AppBindings* bindingsSeen = nullptr;
    ASSERT_TRUE(AIAgent::registerToolHandler("get_focus", [&](const AIAgent::AppBindings& b, const json& args) {
        seen = args;
        bindingsSeen = &b;
        return "FOCUS " + args.value("selector", std::string());
    }));
    auto exec = AIAgent::makeToolExecutor(withGraph());
    EXPECT_EQ(exec("get_focus", json{{"selector", "U3"}, {"hops", 1}}), "FOCUS U3");
    EXPECT_EQ(seen, (json{{"selector", "U3"}, {"hops", 1}}));
    ASSERT_NE(bindingsSeen, nullptr);
    EXPECT_NE(bindingsSeen->designGraph, nullptr);
    EXPECT_TRUE(AIAgent::hasToolHandler("get_focus"));
}

TEST_F(ToolExecutor, UnknownNamesAreRefusedByName) {
    auto b = withGraph();
    EXPECT_EQ(AIAgent::executeTool(b, "frobnicate", json::object()), "unknown tool: frobnicate");
    // Names are compared byte for byte: a capital letter is another name.
    EXPECT_EQ(AIAgent::executeTool(b, "Get_board", json::object()), "unknown tool: Get_board");
    EXPECT_EQ(AIAgent::executeTool(b, " get_board", json::object()), "unknown tool:  get_board");
    // Without a design graph an unknown name gets the no-board answer first.
    EXPECT_EQ(AIAgent::executeTool({}, "frobnicate", json::object()), kNoGraph);
}

TEST_F(ToolExecutor, DesignGraphToolsAreRefusedWithoutAGraphWhileBoardToolsRun) {
    AIAgent::AppBindings b;
    b.boardProbe = aitest::fullBoardProbe();
    ASSERT_TRUE(AIAgent::registerToolHandler("get_focus", [](auto&, auto&) { return std::string("never"); }));
    ASSERT_TRUE(AIAgent::registerToolHandler("get_board", [](const AIAgent::AppBindings& bb, const json&) {
        return bb.boardProbe->getBoard();
    }));
    EXPECT_EQ(AIAgent::executeTool(b, "get_focus", json::object()), kNoGraph);
    EXPECT_EQ(AIAgent::executeTool(b, "get_board", json::object()), "board 50 x 40 mm, 12 parts\nmore");
}

TEST_F(ToolExecutor, ToolWithoutARegisteredHandlerSaysItWasNotRun) {
    const std::string text = AIAgent::executeTool(withGraph(), "search_design", json{{"query", "TPS"}});
    EXPECT_EQ(text.rfind("NOT RUN: ", 0), 0u) << text;
    EXPECT_NE(text.find("search_design"), std::string::npos);
    EXPECT_NE(text.find("design-graph readers"), std::string::npos);
    EXPECT_EQ(AIAgent::toolFamily("search_design"), "design-graph readers");
}

TEST_F(ToolExecutor, ExceptionsLeaveTheExecutorAndTheGuardTurnsThemIntoFailures) {
    AIAgent::registerToolHandler("list_blocks", [](auto&, auto&) -> std::string { throw std::runtime_error("boom"); });
    AIAgent::registerToolHandler("get_findings", [](auto&, auto&) -> std::string { throw 42; });
    // A handler reading a text argument out of an array raises the JSON type error.
    AIAgent::registerToolHandler("get_focus", [](auto&, const json& args) {
        return args.value("selector", std::string());
    });
    const auto b = withGraph();
    EXPECT_THROW(AIAgent::executeTool(b, "list_blocks", json::object()), std::runtime_error);
    EXPECT_THROW(AIAgent::executeTool(b, "get_focus", json::array({1, 2})), json::type_error);
    EXPECT_EQ(AIAgent::executeToolGuarded(b, "list_blocks", json::object()), "the tool failed: boom");
    EXPECT_EQ(AIAgent::executeToolGuarded(b, "get_findings", json::object()),
              "the tool failed for an unknown reason.");
    EXPECT_EQ(AIAgent::executeToolGuarded(b, "get_focus", json::array({1, 2})),
              "the tool failed: [json.exception.type_error.306] cannot use value() with array");
}

TEST_F(ToolExecutor, RegistrationTakesOnlyHandledNamesAndRealHandlers) {
    auto h = [](const AIAgent::AppBindings&, const json&) { return std::string("x"); };
    EXPECT_FALSE(AIAgent::registerToolHandler("frobnicate", h));
    EXPECT_FALSE(AIAgent::registerToolHandler("get_stackup", h));       // high-speed group
    EXPECT_FALSE(AIAgent::registerToolHandler("power_report", h));      // power group
    EXPECT_FALSE(AIAgent::registerToolHandler("get_focus", nullptr));  // empty handler
    const auto before = AIAgent::unregisteredToolNames();
    EXPECT_EQ(before.size(), AIAgent::handledToolNames().size());
    EXPECT_EQ(before.size(), 92u);
    EXPECT_TRUE(AIAgent::registerToolHandler("ipc_calc", h));
    EXPECT_EQ(AIAgent::unregisteredToolNames().size(), 91u);
    EXPECT_TRUE(AIAgent::unregisterToolHandler("ipc_calc"));
    EXPECT_FALSE(AIAgent::unregisterToolHandler("ipc_calc"));
}

// What a tool answers when the binding, probe or entry it needs is missing.
TEST_F(ToolExecutor, MissingBindingsAnswerTheirFixedTexts) {
    // A handler everywhere, so a wrong pass-through would show as "ran".
    for (const auto& n : AIAgent::handledToolNames())
        AIAgent::registerToolHandler(n, [](auto&, auto&) { return std::string("ran"); });

    auto bareBoard = [] {
        auto b = withGraph();
        b.boardProbe = std::make_shared<AIAgent::BoardProbe>();
        return b;
    };
    auto draft = [](bool content) {
        auto b = withGraph();
        b.designGraph = nullptr;
        b.designDraft = std::make_shared<aitest::FakeDraft>(content);
        return b;
    };
    struct Case {
        const char* tool;
        AIAgent::AppBindings bindings;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"get_netlist", {}, "This session cannot read simulation results."},
        {"edit_board_shape", {}, "This host cannot reach the project's board shape."},
        {"set_board_sides", {}, "This host cannot reach the project's board-fit settings."},
        {"read_mechanical", {}, "This host cannot reach the project's board stack."},
        {"apply_board_split", {}, "This host cannot reach the project's board stack."},
        {"read_assembly", {}, "This host cannot reach the project's assembly."},
        {"propose_placement", {}, "No PCB is open."},
        {"propose_placement", bareBoard(), "This host cannot search for an arrangement."},
        {"align_parts", bareBoard(), "This host cannot align parts."},
        {"compare_spots", bareBoard(), "This host cannot compare spots."},
        {"apply_placement", bareBoard(), "This host cannot apply an arrangement."},
        {"edit_floorplan", bareBoard(), "This host has no floorplans."},
        {"research_layout", {}, "This host cannot read datasheets."},
        {"plan_layout", {}, "No PCB is open, so there is nothing to lay out."},
        {"verify_layout", bareBoard(), "This host cannot verify a layout."},
        {"high_speed", bareBoard(),
         "No PCB is open, so there are no nets to read. Say so rather than answering from memory."},
        {"propose_layout", {},
         "No PCB is open, so there is nothing to lay out. Say so rather than answering from memory."},
        {"edit_zones", bareBoard(), "This host cannot edit the board's zones."},
        {"optimize_layout", bareBoard(), "This host cannot optimize a layout."},
        {"evaluate_layouts", bareBoard(), "This host cannot compare layouts."},
        {"apply_layout", bareBoard(), "This host cannot apply a layout."},
        {"check_board", bareBoard(), "This host cannot check the board."},
        {"set_copper_layers", bareBoard(), "No PCB or project is open here, so there is no stack-up to record."},
        {"view_placement", {}, "No board probe: open a PCB first."},
        {"read_layout", bareBoard(), "No PCB is open here, so there is no layout to read."},
        {"propose_layout_intent", {}, "No PCB is open, so there is nothing to constrain."},
        {"get_board", {}, "No PCB is open, so there is nothing to measure. Say so rather than answering from memory."},
        {"score_board", bareBoard(), "This host cannot read the board."},
        {"run_drc", withGraph(), "No DRC report is available here."},
        {"run_erc", withGraph(), "No ERC report is available here."},
        {"propose_erc_fix", withGraph(), "The ERC cannot be acted on here."},
        {"apply_edit", withGraph(),
         "Nothing here can show the user a confirmation, so this change cannot be offered. Say so."},
        {"check_power", draft(false),
         "No board and no draft to build a power tree from. Say so rather than judging a rail from memory."},
        {"get_draft", draft(false),
         "There is no design draft in this chat yet. Say so rather than describing one from memory."},
        {"inspect_library_symbol", {},
         "No component library is reachable here, so no pinout can be read. Do not write pin numbers from memory: "
         "give the pin NAMES you intend and say the numbers need confirming."},
        {"search_library", {},
         "No component library is reachable here, so nothing can be looked up. Do not guess a part number. Answer "
         "the engineering question without it and say that availability could not be checked from here."},
        {"find_alternatives", draft(true),
         "Alternatives are looked for over a planned design, and there is none here. Do not name a replacement "
         "part from memory."},
        {"draft_part", {}, "Part drafting is not available here. Do not describe a part as drafted."},
        {"lookup_lcsc", {}, "No part catalogue can be asked here. Do not state a price or stock; say it was not checked."},
        {"lookup_part_catalog", {},
         "No part catalogue is configured here (Preferences > Part Sources). Do not guess a lifecycle or a package; "
         "say it could not be checked."},
        // Forwarded board tools and sheet tools fall through to the refused-name answer.
        {"add_vias", bareBoard(), "unknown tool: add_vias"},
        {"checkpoint_board", {}, "unknown tool: checkpoint_board"},
        {"view_sheet", {}, "unknown tool: view_sheet"},
        // Bound as needed, the handler runs.
        {"check_power", draft(true), "ran"},
        {"get_contract", {}, "ran"},
        {"ipc_calc", {}, "ran"},
        {"get_layout_rules", bareBoard(), "ran"},  // its handler adds the copper-layer note itself
    };
    for (const Case& c : cases)
        EXPECT_EQ(AIAgent::executeTool(c.bindings, c.tool, json::object()), c.expected) << c.tool;
}

TEST_F(ToolExecutor, SheetToolsFallThroughWhenTheirEntryIsMissing) {
    AIAgent::registerToolHandler("preview_layout_candidate", [](auto&, auto&) { return std::string("ran"); });
    AIAgent::registerToolHandler("get_block_layout", [](auto&, auto&) { return std::string("ran"); });
    AIAgent::AppBindings b;
    b.layoutProbe = std::make_shared<AIAgent::LayoutProbe>();
    b.layoutProbe->blockLayout = [](const std::string&) { return std::string(); };
    EXPECT_EQ(AIAgent::executeTool(b, "preview_layout_candidate", json::object()),
              "unknown tool: preview_layout_candidate");
    EXPECT_EQ(AIAgent::executeTool(b, "get_block_layout", json::object()), "ran");
}

TEST_F(ToolExecutor, HighSpeedAndPowerGroupsAnswerForThemselves) {
    // No graph and no board probe: each group's dispatcher gets an empty callback.
    EXPECT_EQ(AIAgent::executeTool({}, "power_report", json::object()),
              "No PCB is open: the Power Analyzer works on an open board. Say so rather than answering from memory.");
    EXPECT_EQ(AIAgent::executeTool({}, "get_stackup", json::object()),
              "No PCB is open, so get_stackup has no board to read. Say so; for a free-standing question give "
              "explicit values (calculate_impedance, estimate_delay_skew, run_simulation, estimate_crosstalk, "
              "calculate_pdn, estimate_emission).");
    const std::string calc = AIAgent::executeTool({}, "calculate_impedance", json{{"width_mm", 0.2}});
    EXPECT_EQ(calc.rfind("NOT RUN: ", 0), 0u) << calc;

    // With the probe, board calls go through its entries unchanged.
    AIAgent::AppBindings b;
    b.boardProbe = aitest::fullBoardProbe();
    EXPECT_EQ(AIAgent::executeTool(b, "power_report", json::object()), "power:power_report");
    EXPECT_EQ(AIAgent::executeTool(b, "get_stackup", json::object()), "hs:get_stackup");
    // A calculator named with a board key goes to the board; without one, to the calculator.
    EXPECT_EQ(AIAgent::executeTool(b, "calculate_pdn", json{{"rail", "+3V3"}}), "hs:calculate_pdn");
    ASSERT_TRUE(HSBoard::registerCalculator("calculate_pdn", [](const json& a) {
        return "pdn " + a.dump();
    }));
    EXPECT_EQ(AIAgent::executeTool(b, "calculate_pdn", json{{"volts", 3.3}}), "pdn {\"volts\":3.3}");
    EXPECT_EQ(AIAgent::executeTool(b, "calculate_pdn", nullptr), "pdn {}");
    HSBoard::registerCalculator("calculate_pdn", nullptr);
    EXPECT_FALSE(HSBoard::registerCalculator("get_stackup", [](const json&) { return std::string(); }));
}

TEST_F(ToolExecutor, LayoutRuleToolsReloadTheStatedRulesFirst) {
    std::vector<std::string> events;
    bool storeEmpty = true;
    AIAgent::setStatedLayoutRulesHooks([&] { return storeEmpty; },
                                       [&](const std::string& t) { events.push_back("load " + t); });
    auto b = withGraph();
    b.boardProbe = aitest::fullBoardProbe();
    b.boardProbe->readDecision = [](const std::string& topic) {
        return topic == "pcb layout rules" ? std::string("rules\nedits: []") : std::string();
    };
    for (const char* t : {"propose_layout", "get_board", "close_open_connections"})
        AIAgent::registerToolHandler(t, [&, t](auto&, auto&) {
            events.push_back(std::string("run ") + t);
            return std::string("ok");
        });

    AIAgent::executeTool(b, "propose_layout", json::object());
    AIAgent::executeTool(b, "get_board", json::object());
    AIAgent::executeTool(b, "close_open_connections", json::object());
    storeEmpty = false;
    AIAgent::executeTool(b, "propose_layout", json::object());
    EXPECT_EQ(events, (std::vector<std::string>{"load rules\nedits: []", "run propose_layout", "run get_board",
                                                 "load rules\nedits: []", "run close_open_connections",
                                                 "run propose_layout"}));
}

TEST_F(ToolExecutor, AnExecutorKeepsItsOwnCopyOfTheBindings) {
    AIAgent::registerToolHandler("get_board", [](const AIAgent::AppBindings& b, const json&) {
        return b.boardProbe->getBoard();
    });
    AIAgent::AppBindings b;
    b.boardProbe = aitest::fullBoardProbe();
    auto first = std::make_unique<AIAgent::ToolRunner>(AIAgent::makeToolRunner(b));
    AIAgent::ToolRunner copy = *first;
    first.reset();
    b.boardProbe.reset();
    EXPECT_EQ(copy("get_board", json::object()), "board 50 x 40 mm, 12 parts\nmore");
}

TEST(ToolAnswers, OpenBoardLineAndCommitAnswer) {
    AIAgent::AppBindings b;
    EXPECT_EQ(AIAgent::openBoardLine(b), "");
    b.boardProbe = aitest::fullBoardProbe();
    EXPECT_EQ(AIAgent::openBoardLine(b), "\n\nTHE OPEN PCB NOW: board 50 x 40 mm, 12 parts");
    b.boardProbe->getBoard = [] { return std::string("one line only"); };
    EXPECT_EQ(AIAgent::openBoardLine(b), "\n\nTHE OPEN PCB NOW: one line only");
    b.boardProbe->hasOpenBoard = [] { return false; };
    EXPECT_EQ(AIAgent::openBoardLine(b), "");

    EXPECT_EQ(AIAgent::commitAnswer("", "Kept."), "Kept.");
    EXPECT_EQ(AIAgent::commitAnswer("no project is open", "Kept."), "NOT KEPT — no project is open\n\nKept.");
}
