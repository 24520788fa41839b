// The open board's probe with the example board loaded: a calculator asked
// about a board layer reads that board (its copper layers and stack-up) and
// never claims that no PCB is open; what this build cannot compute is said
// as such.
#include "AI/OpenBoardProbe.hpp"
#include "AI/tools/ToolExecutor.hpp"
#include "pcb/PcbDocument.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// As the answers write numbers: three significant digits.
std::string shown(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3g", value);
    return text;
}

class OpenBoardProbe : public ::testing::Test {
protected:
    void SetUp() override {
        board_ = std::make_unique<PcbDocument>((fs::path(DV_SOURCE_DIR) / "examples" / "Blinky" / "Blinky.pcbxml").string(),
                                               false);
        ASSERT_TRUE(board_->load());
        bindings_.boardProbe = AIAgent::makeOpenBoardProbe([this](const AIAgent::BoardStep& step) {
            ++reads_;
            if (!board_) return false;  // closed
            step(*board_);
            return true;
        });
        ASSERT_NE(bindings_.boardProbe, nullptr);
    }
    std::string run(const std::string& tool, const json& args) { return AIAgent::executeTool(bindings_, tool, args); }

    std::unique_ptr<PcbDocument> board_;
    AIAgent::AppBindings bindings_;
    int reads_ = 0;
};

TEST_F(OpenBoardProbe, ImpedanceOnALayerReadsTheOpenBoardAndSaysTheCalculationIsNotBuilt) {
    const BoardStackup& stack = board_->settings.stackup;
    ASSERT_EQ(board_->layers.copperLayerCount(), 2);
    struct Case {
        json args;
        std::vector<std::string> says;
    };
    const std::string outer = ", " + shown(stack.outer_h_mm) + " mm of dielectric from the next copper layer, er " +
                              shown(stack.er) + ", " + shown(stack.outer_oz) + " oz copper (" +
                              shown(stack.outer_oz * 0.035) + " mm); the board is " + shown(stack.thickness_mm) +
                              " mm thick.";
    const std::string assumed = stack.stated ? "The stack-up is as stated for this board"
                                             : "The stack-up is assumed: typical values nobody has confirmed";
    const Case cases[] = {
        {{{"layer", "F.Cu"}, {"width_mm", 0.3}},
         {"NOT RUN: calculate_impedance cannot compute an impedance in this build", "nothing was computed for width 0.3 mm",
          "Read from the open board Blinky.pcbxml: F.Cu is an outer copper layer of 2" + outer, assumed}},
        {{{"layer", "B.Cu"}, {"pair", true}, {"width_mm", 0.2}, {"gap_mm", 0.15}, {"target_ohms", 90}},
         {"NOT RUN: calculate_impedance cannot compute a differential impedance",
          "for width 0.2 mm, gap 0.15 mm, target 90 ohm", "B.Cu is an outer copper layer of 2" + outer}},
    };
    for (const Case& c : cases) {
        const std::string answer = run("calculate_impedance", c.args);
        EXPECT_EQ(answer.find("No PCB is open"), std::string::npos) << answer;
        for (const std::string& phrase : c.says) EXPECT_NE(answer.find(phrase), std::string::npos) << phrase << "\n" << answer;
    }
    EXPECT_GT(reads_, 0) << "the board was read through the probe";
}

TEST_F(OpenBoardProbe, LayersTheBoardLacksAndAMissingLayerAreNamedWithTheBoardsCopperLayers) {
    struct Case {
        json args;
        std::string answer;
    };
    const Case cases[] = {
        {{{"layer", "In1.Cu"}, {"width_mm", 0.2}},
         "error: the open board Blinky.pcbxml has no copper layer \"In1.Cu\"; its copper layers are F.Cu, B.Cu. Name "
         "one of them as `layer`."},
        {{{"layer", 3}},  // not a name
         "error: calculate_impedance on the open board Blinky.pcbxml needs `layer`, the name of one of its copper "
         "layers: F.Cu, B.Cu. For a line that is not on this board give explicit geometry instead (structure, "
         "width_mm, h_mm, er)."},
        {{{"pair", "yes"}},  // a board key without a layer
         "error: calculate_impedance on the open board Blinky.pcbxml needs `layer`, the name of one of its copper "
         "layers: F.Cu, B.Cu. For a line that is not on this board give explicit geometry instead (structure, "
         "width_mm, h_mm, er)."},
    };
    for (const Case& c : cases) EXPECT_EQ(run("calculate_impedance", c.args), c.answer) << c.args.dump();
}

TEST_F(OpenBoardProbe, InnerLayersAndAStatedStackUpAreReadAsTheBoardHasThem) {
    board_->layers.setCopperLayerCount(4);
    BoardStackup& stack = board_->settings.stackup;
    stack.setCopperLayerDefaults(4);
    stack.stated = true;
    stack.source = "fabricator's sheet";
    stack.inner_oz = 0.5f;
    const std::string answer = run("calculate_impedance", {{"layer", "In2.Cu"}, {"width_mm", 0.15}});
    EXPECT_NE(answer.find("In2.Cu is an inner copper layer of 4, " + shown(stack.inner_h_mm) +
                          " mm of dielectric from the next copper layer, er " + shown(stack.er) + ", " +
                          shown(stack.inner_oz) + " oz copper (" + shown(stack.inner_oz * 0.035) + " mm)"),
              std::string::npos)
        << answer;
    EXPECT_NE(answer.find("The stack-up is as stated for this board (fabricator's sheet)."), std::string::npos)
        << answer;
}

TEST_F(OpenBoardProbe, OtherBoardCallsSayWhatIsNotBuiltAndNameTheBoard) {
    struct Case {
        const char* tool;
        json args;
        std::string starts;
    };
    const Case cases[] = {
        {"estimate_delay_skew", {{"net", "VIN"}},
         "NOT RUN: estimate_delay_skew on the open board Blinky.pcbxml is not part of this build"},
        {"estimate_crosstalk", {{"net", "GND"}},
         "NOT RUN: estimate_crosstalk on the open board Blinky.pcbxml is not part of this build"},
        {"get_stackup", json::object(), "NOT RUN: get_stackup on the open board Blinky.pcbxml is not part of this build"},
        {"power_list_rails", json::object(),
         "NOT RUN: power_list_rails cannot run in this build: the Power Analyzer (DC IR drop on the open board "
         "Blinky.pcbxml) is not part of it yet"},
        // Explicit geometry is no board call: the free-standing calculator answers.
        {"calculate_impedance", {{"structure", "microstrip"}, {"width_mm", 0.3}, {"h_mm", 0.2}, {"er", 4.3}},
         "NOT RUN: the free-standing calculate_impedance calculator is not part of this build"},
    };
    for (const Case& c : cases) {
        const std::string answer = run(c.tool, c.args);
        EXPECT_EQ(answer.rfind(c.starts, 0), 0u) << c.tool << ": " << answer;
    }
}

TEST_F(OpenBoardProbe, ABoardThatClosedIsNeitherReadNorClaimedOpen) {
    EXPECT_TRUE(bindings_.boardProbe->hasOpenBoard());
    board_.reset();
    EXPECT_FALSE(bindings_.boardProbe->hasOpenBoard());
    EXPECT_EQ(run("calculate_impedance", {{"layer", "F.Cu"}}),
              "NOT RUN: calculate_impedance could not read the board: it has closed, or Dravolent's window did not "
              "answer in time. Nothing was read or computed. Say so rather than answering from memory.");
    EXPECT_EQ(AIAgent::makeOpenBoardProbe(nullptr), nullptr);
    // Without a probe the calculators still say so, as before.
    EXPECT_EQ(AIAgent::executeTool({}, "calculate_impedance", {{"layer", "F.Cu"}}).rfind("No PCB is open, so ", 0), 0u);
}

} // namespace
