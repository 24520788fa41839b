// The process-wide tables built at start-up.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/StartupTables.hpp"

TEST(StartupTables, PartsNetsAndMarkers) {
    EXPECT_EQ(pseudoPartKinds.size(), 7u);
    EXPECT_FALSE(countsAsRealPart("U1", "GND"));
    EXPECT_FALSE(countsAsRealPart("U1", "VCC"));
    EXPECT_FALSE(countsAsRealPart("#PWR01", "LM7805"));
    EXPECT_FALSE(countsAsRealPart("", "LM7805"));
    EXPECT_TRUE(countsAsRealPart("U1", "LM7805"));
    EXPECT_EQ(routerEdgeNet, std::string("\x01" "edge"));
    EXPECT_EQ(routerEdgeNet.size(), 5u);
    EXPECT_EQ(routerKeepoutNet.size(), 8u);
    EXPECT_NE(routerEdgeNet, "edge");
    EXPECT_EQ(pictureEndMarker.size(), 13u);
    EXPECT_EQ(pictureIntroText.size(), 39u);
    EXPECT_EQ(stringListSchema().dump(), R"({"items":{"type":"string"},"type":"array"})");
    EXPECT_EQ(base64Alphabet.size(), 64u);
    EXPECT_EQ(simulationStatusText, "Ready to simulate.");
}

TEST(StartupTables, ToolNameGroupsAreExact) {
    EXPECT_EQ(highSpeedToolNames.size(), 14u);
    EXPECT_EQ(analysisToolNames.size(), 6u);
    EXPECT_EQ(powerToolNames.size(), 10u);
    EXPECT_TRUE(isHighSpeedToolName("get_stackup"));
    EXPECT_TRUE(isHighSpeedToolName("estimate_crosstalk"));
    EXPECT_TRUE(isPowerToolName("power_show"));
    EXPECT_FALSE(isPowerToolName("Power_Show"));
    EXPECT_FALSE(isHighSpeedToolName("power_show"));
}

TEST(StartupTables, FootprintLayersAndLandPatterns) {
    ASSERT_EQ(footprintEditorLayers.size(), 10u);
    EXPECT_EQ(footprintEditorLayers[8], (std::pair<int, std::string>{44, "Edge.Cuts"}));
    EXPECT_EQ(footprintEditorLayers[9].first, 43);

    ASSERT_EQ(esp12eLandPattern.size(), 22u);
    const CatalogPadRow& p9 = esp12eLandPattern[8];
    EXPECT_EQ(p9.name, "9");
    EXPECT_FLOAT_EQ(p9.y, 12.0f);
    EXPECT_FLOAT_EQ(p9.width, 1.0f);
    EXPECT_FLOAT_EQ(p9.height, 1.8f);
    EXPECT_FLOAT_EQ(esp12eLandPattern[21].y, -3.5f);

    ASSERT_EQ(esp32WroomLandPattern.size(), 60u);
    EXPECT_FLOAT_EQ(esp32WroomLandPattern[14].rotation, -90.0f);
    EXPECT_FLOAT_EQ(esp32WroomLandPattern[24].y, 8.26f);  // pad 25 mirrors pad 14
    int paste = 0, vias = 0, main = 0;
    for (std::size_t i = 38; i < 60; ++i) {
        const CatalogPadRow& r = esp32WroomLandPattern[i];
        EXPECT_EQ(r.name, "39");
        if (r.drillWidth > 0) ++vias;
        else if (r.width > 4) ++main;
        else ++paste;
    }
    EXPECT_EQ(paste, 9);
    EXPECT_EQ(vias, 12);
    EXPECT_EQ(main, 1);

    ASSERT_EQ(usbCLandPattern.size(), 22u);
    EXPECT_TRUE(usbCLandPattern[0].name.empty());
    EXPECT_FALSE(usbCLandPattern[0].plated);
    EXPECT_EQ(usbCLandPattern[2].shape, 4);
    EXPECT_FLOAT_EQ(usbCLandPattern[19].y, 1.05f);

    ASSERT_EQ(usbMicroBLandPattern.size(), 13u);
    EXPECT_FLOAT_EQ(usbMicroBLandPattern[5].rotation, -180.0f);
    EXPECT_EQ(usbMicroBLandPattern[6].layers, (std::vector<int>{0, 37}));
    EXPECT_FLOAT_EQ(usbMicroBLandPattern[8].cornerRatio, 0.1667f);
}
