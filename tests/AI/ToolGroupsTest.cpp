#include "AI/tools/ToolGroups.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <set>

using nlohmann::json;

TEST(ToolGroups, ReadOnlyListHas96DistinctNames) {
    const auto names = AIAgent::readOnlyToolNames();
    ASSERT_EQ(names.size(), 96u);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 96u);
    EXPECT_EQ(names.front(), "get_focus");
    EXPECT_EQ(names.back(), "plan_board_split");
    const std::set<std::string> set(names.begin(), names.end());
    for (const char* acting : {"power_setup_rail", "power_apply_approved_fix", "apply_layout", "close_open_connections",
                               "restore_board", "apply_edit"})
        EXPECT_EQ(set.count(acting), 0u) << acting;
    for (const char* both : {"check_board", "optimize_layout", "view_board", "power_get_results"})
        EXPECT_EQ(set.count(both), 1u) << both;
}

TEST(ToolGroups, LayoutRuleToolsAreSeventeenExactNames) {
    int count = 0;
    for (const char* n : {"get_layout_rules", "propose_layout", "evaluate_layouts", "optimize_layout", "apply_layout",
                          "check_board", "read_layout", "view_placement", "verify_layout", "plan_layout",
                          "propose_placement", "close_open_connections", "analyze_current", "analyze_thermal",
                          "analyze_noise", "check_manufacturing", "view_board"})
        count += AIAgent::usesLayoutRules(n);
    EXPECT_EQ(count, 17);
    EXPECT_FALSE(AIAgent::usesLayoutRules("Apply_Layout"));
    EXPECT_FALSE(AIAgent::usesLayoutRules("restore_board"));
    EXPECT_FALSE(AIAgent::usesLayoutRules(""));
}

TEST(ToolGroups, ReleaseSchemaIsAnArrayOfNamesWithItsDescription) {
    const json r = AIAgent::releaseProperty();
    EXPECT_EQ(r["type"], "array");
    EXPECT_EQ(r["items"], json({{"type", "string"}}));
    EXPECT_EQ(r.size(), 3u);
    const std::string d = r["description"];
    EXPECT_EQ(d.rfind("ONLY when the person asked for it: the ids of parts they placed themselves", 0), 0u);
    EXPECT_NE(d.find("(\"U3\"), or \"copper\""), std::string::npos);
    EXPECT_NE(d.find("after the AI — by hand"), std::string::npos);
}

TEST(ToolGroups, CopperLayersRecordRequiresTheCountAndTheReason) {
    const auto t = AIAgent::copperLayersToolDefinition();
    EXPECT_EQ(t.name, "set_copper_layers");
    EXPECT_EQ(t.inputSchema["required"], json::array({"copper_layers", "reason"}));
    EXPECT_EQ(t.inputSchema["properties"]["copper_layers"]["type"], "integer");
    EXPECT_EQ(t.inputSchema["properties"]["copper_layers"]["description"], "1, 2, 4, 6 or 8 — what the person chose.");
    EXPECT_NE(t.description.find("have — their answer, not yours."), std::string::npos);
    EXPECT_NE(t.description.find("(a ```choices block with"), std::string::npos);
}

TEST(PowerTools, DefinitionsAreOfferedAllOrNothing) {
    EXPECT_TRUE(AIAgent::powerToolDefinitions(false).empty());
    const auto defs = AIAgent::powerToolDefinitions(true);
    ASSERT_EQ(defs.size(), 10u);
    for (std::size_t i = 0; i < defs.size(); ++i)
        EXPECT_EQ(defs[i].name, AIAgent::powerToolNames()[i]);
    auto byName = [&](const std::string& n) -> const AIAgent::ToolSpec& {
        for (const auto& d : defs)
            if (d.name == n)
                return d;
        throw std::out_of_range(n);
    };
    for (const char* n : {"power_list_rails", "power_suggest_fixes", "power_report"}) {
        EXPECT_EQ(byName(n).inputSchema["properties"], json::object()) << n;
        EXPECT_FALSE(byName(n).inputSchema.contains("required")) << n;
    }
    EXPECT_EQ(byName("power_setup_rail").inputSchema["required"], json::array({"rail"}));
    EXPECT_EQ(byName("power_propose_fix").inputSchema["required"], json::array({"title", "changes"}));
    EXPECT_EQ(byName("power_preview_fix").inputSchema["required"], json::array({"id"}));
    EXPECT_EQ(byName("power_apply_approved_fix").inputSchema["required"], json::array({"id"}));
    EXPECT_EQ(byName("power_show").inputSchema["properties"]["at_mm"]["items"]["type"], "number");
    // Only two descriptions end with the group preamble.
    int withPreamble = 0;
    for (const auto& d : defs)
        withPreamble += d.description.find(" Every number is computed by Dravolent's DC solver") != std::string::npos;
    EXPECT_EQ(withPreamble, 2);
    EXPECT_NE(byName("power_run_ir_drop").description.find("CHANGES NOTHING. Every number"), std::string::npos);
    EXPECT_NE(byName("power_get_results").description.find("READ-ONLY. Every number"), std::string::npos);
}

TEST(PowerTools, CallsGoThroughTheHookUnchanged) {
    std::string seenName;
    json seenArgs;
    AIAgent::PowerToolHook hook = [&](const std::string& n, const json& a) {
        seenName = n;
        seenArgs = a;
        return std::string("Not solved: no loads");
    };
    EXPECT_EQ(AIAgent::runPowerTool("power_run_ir_drop", json{{"rail", "+3V3"}}, hook), "Not solved: no loads");
    EXPECT_EQ(seenName, "power_run_ir_drop");
    EXPECT_EQ(seenArgs, (json{{"rail", "+3V3"}}));
    EXPECT_EQ(AIAgent::runPowerTool("power_Report", json::object(), hook), "Unknown tool power_Report");
    seenName.clear();
    EXPECT_EQ(AIAgent::runPowerTool("power_report", json::object(), nullptr),
              "No PCB is open: the Power Analyzer works on an open board. Say so rather than answering from memory.");
    EXPECT_TRUE(seenName.empty());
}

TEST(PowerTools, ProgressLabels) {
    struct Case {
        const char* name;
        json args;
        bool vietnamese;
        std::string expected;
    } cases[] = {
        {"power_run_ir_drop", json::object(), false, "Solving the DC IR drop "},
        {"power_run_ir_drop", json{{"rail", "+5V"}}, true, "Giải sụt áp DC +5V"},
        {"power_propose_fix", json{{"title", "widen t60"}}, false, "Proposing a fix: widen t60"},
        {"power_list_rails", json{{"rail", "x"}}, false, "Reading the power rails"},
        {"power_show", json::object(), true, "Mở Power Analyzer"},
        {"get_board", json::object(), false, "get_board"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AIAgent::powerToolLabel(c.name, c.args, c.vietnamese), c.expected) << c.name;
    EXPECT_THROW(AIAgent::powerToolLabel("power_preview_fix", json{{"id", 3}}, false), json::type_error);
}

#include "AI/tools/ReportText.hpp"

TEST(ReportText, JoinsLinesWithinTheBudget) {
    struct Case {
        std::vector<std::string> lines;
        std::size_t budget;
        std::string expected;
    } cases[] = {
        {{}, 10, "No findings."},
        {{"a", "b"}, 100, "a\nb\n"},
        // "bbbb" just fits (5 written + 4 = 9); "cc" would bring it to 12.
        {{"aaaa", "bbbb", "cc"}, 9, "aaaa\nbbbb\n... 1 more (truncated for size)\n"},
        {{"aaaaaaaaaaaa"}, 5, "... 1 more (truncated for size)\n"},
        {{"aaaa", "bbbb"}, 8, "aaaa\n... 1 more (truncated for size)\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AIAgent::joinReportLines(c.lines, c.budget, "No findings."), c.expected) << c.budget;
}
