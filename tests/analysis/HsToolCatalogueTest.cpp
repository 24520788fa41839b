// The high-speed group of the agent's tools: which tools are offered, that
// each has a usable input schema, and where a call goes: to a free-standing
// calculator or to the open board.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <set>
#include <string>
#include <vector>

#include "analysis/highspeed/HsToolCatalogue.hpp"

using nlohmann::json;

namespace {

const std::vector<std::string> kCalculators = {"estimate_crosstalk",  "calculate_pdn",       "estimate_emission",
                                               "calculate_impedance", "estimate_delay_skew", "run_simulation"};

std::vector<std::string> names(const std::vector<AIAgent::ToolSpec>& tools) {
    std::vector<std::string> out;
    for (const auto& s : tools) out.push_back(s.name);
    return out;
}

TEST(HighSpeedCatalogue, BoardToolsFirstThenTheCalculatorsAlone) {
    const std::vector<std::string> some = names(HSBoard::highSpeedToolCatalogue(false));
    const std::vector<std::string> all = names(HSBoard::highSpeedToolCatalogue(true));
    EXPECT_EQ(some, kCalculators);
    ASSERT_EQ(all.size(), 20u);
    EXPECT_EQ(std::vector<std::string>(all.end() - 6, all.end()), kCalculators);
    EXPECT_EQ(all.front(), "get_design_summary");
    EXPECT_EQ(std::set<std::string>(all.begin(), all.end()).size(), all.size());

    for (const std::string& n : all) EXPECT_TRUE(HSBoard::isHighSpeedTool(n)) << n;
    for (const char* n : {"", "get_stackup ", "Get_Stackup", "calculate", "power_report", "run_simulations"})
        EXPECT_FALSE(HSBoard::isHighSpeedTool(n)) << n;
}

TEST(HighSpeedCatalogue, EverySchemaIsAnObjectWhoseRequiredNamesExist) {
    for (const AIAgent::ToolSpec& tool : HSBoard::highSpeedToolCatalogue(true)) {
        SCOPED_TRACE(tool.name);
        EXPECT_FALSE(tool.description.empty());
        ASSERT_TRUE(tool.inputSchema.is_object());
        EXPECT_EQ(tool.inputSchema.value("type", ""), "object");
        ASSERT_TRUE(tool.inputSchema.contains("properties"));
        const json& properties = tool.inputSchema["properties"];
        ASSERT_TRUE(properties.is_object());
        for (const auto& [name, property] : properties.items()) EXPECT_TRUE(property.contains("type")) << name;
        if (tool.inputSchema.contains("required")) {
            ASSERT_TRUE(tool.inputSchema["required"].is_array());
            for (const json& required : tool.inputSchema["required"])
                EXPECT_TRUE(properties.contains(required.get<std::string>())) << required;
        }
    }
}

// Every calculator installed answers with its name and the arguments it was given.
class HighSpeedRouting : public ::testing::Test {
protected:
    void SetUp() override {
        for (const std::string& n : kCalculators)
            ASSERT_TRUE(HSBoard::registerCalculator(n, [n](const json& args) { return "calc " + n + " " + args.dump(); }));
    }
    void TearDown() override {
        for (const std::string& n : kCalculators) HSBoard::registerCalculator(n, nullptr);
    }
    HSBoard::HighSpeedSlot slot = [](const std::string& name, const json& args) {
        return "board " + name + " " + args.dump();
    };
};

TEST_F(HighSpeedRouting, BoardKeysSendACalculatorToTheBoard) {
    struct Case {
        const char* tool;
        json args;
        const char* to;  // "calc" or "board"
    } cases[] = {
        {"calculate_impedance", {{"width_mm", 0.2}}, "calc"},
        {"calculate_impedance", {{"layer", "F.Cu"}}, "board"},
        {"calculate_impedance", {{"pair", true}}, "board"},
        {"estimate_delay_skew", {{"length_mm", 20}}, "calc"},
        {"estimate_delay_skew", {{"nets", json::array()}}, "board"},
        {"run_simulation", {{"topology", "pair"}, {"pair", "P / N"}}, "calc"},  // only a net reads the board
        {"run_simulation", {{"net", "CLK"}}, "board"},
        {"estimate_crosstalk", {{"structure", "coupled_microstrip"}}, "calc"},
        {"estimate_crosstalk", {{"net", "D0"}}, "board"},
        {"calculate_pdn", {{"layer", "In1.Cu"}}, "calc"},
        {"calculate_pdn", {{"rail", "+3V3"}}, "board"},
        {"estimate_emission", {{"frequency_mhz", 100}}, "calc"},
        {"estimate_emission", {{"pair", "P / N"}}, "board"},
        {"get_stackup", json::object(), "board"},  // a board tool always reads the board
        {"preview_patch", {{"id", "P-1"}}, "board"},
    };
    for (const Case& c : cases) {
        const std::string answer = HSBoard::runCalculatorTool(c.tool, c.args, slot);
        EXPECT_EQ(answer, std::string(c.to) + " " + c.tool + " " + c.args.dump()) << c.tool << " " << c.args;
    }
}

TEST_F(HighSpeedRouting, NoObjectArgumentsNoBoardAndNoCalculatorEachAnswerPlainly) {
    EXPECT_EQ(HSBoard::runCalculatorTool("calculate_pdn", json::array({1, 2}), slot), "calc calculate_pdn {}");
    EXPECT_EQ(HSBoard::runCalculatorTool("get_stackup", nullptr, slot), "board get_stackup {}");

    // No board open: a board call says so, a free-standing one still runs.
    EXPECT_EQ(HSBoard::runCalculatorTool("calculate_pdn", json::object(), nullptr), "calc calculate_pdn {}");
    EXPECT_EQ(HSBoard::runCalculatorTool("calculate_pdn", {{"rail", "+5V"}}, nullptr)
                  .rfind("No PCB is open, so calculate_pdn has no board to read.", 0),
              0u);

    // A calculator taken out is reported as not run, never answered by the board.
    ASSERT_TRUE(HSBoard::registerCalculator("estimate_emission", nullptr));
    EXPECT_EQ(HSBoard::runCalculatorTool("estimate_emission", json::object(), slot)
                  .rfind("NOT RUN: the free-standing estimate_emission calculator", 0),
              0u);
    // Only the six calculators can be installed.
    for (const char* other : {"get_stackup", "calculate_pdn_v2", ""})
        EXPECT_FALSE(HSBoard::registerCalculator(other, [](const json&) { return std::string("x"); })) << other;
}

} // namespace
