#include "AI/SchematicToolbarModel.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(SchematicToolbarModelTest, ToolNumbersAndTheSimulationSwap) {
    const auto plain = schematicToolbarTools(false);
    const auto sim = schematicToolbarTools(true);
    ASSERT_EQ(plain.size(), 14u);
    ASSERT_EQ(sim.size(), 14u);
    for (size_t i = 0; i < 13; ++i) {
        EXPECT_EQ(plain[i].tool, static_cast<int32_t>(i));
        EXPECT_STREQ(plain[i].label, sim[i].label);
    }
    EXPECT_STREQ(plain[0].label, "Select (Esc)");
    EXPECT_STREQ(plain[10].label, "Net Harness");
    EXPECT_EQ(plain.back().tool, 15);
    EXPECT_STREQ(plain.back().label, "No-Connect Flag");
    EXPECT_EQ(sim.back().tool, 13);
    EXPECT_STREQ(sim.back().label, "Probe Signal");
}

}  // namespace
