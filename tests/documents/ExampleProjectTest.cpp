// The example project the program opens on its first start: it loads with
// the program's own readers, and its board is wired as its schematic says.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "ProjectTestSupport.hpp"
#include "documents/ProjectOpening.hpp"
#include "documents/ProjectWorkspace.hpp"
#include "pcb/PcbDocument.hpp"
#include "pcb/PcbDocumentKind.hpp"
#include "schematic/ProjectLibrary.hpp"
#include "schematic/SchematicDocument.hpp"
#include "schematic/SchematicDocumentKind.hpp"

namespace fs = std::filesystem;

TEST_F(ProjectTest, TheBlinkyExampleOpensWholeAndItsBoardMatchesItsSchematic)
{
    // A copy: loading a project may create its library folder.
    fs::copy(fs::path(DV_SOURCE_DIR) / "examples" / "Blinky", dir / "Blinky", fs::copy_options::recursive);
    const std::string file = (dir / "Blinky" / "Blinky.prjxml").string();
    ProjectManager& pm = ProjectManager::instance();
    ASSERT_TRUE(pm.loadProject(file));
    const std::string sch = (dir / "Blinky" / "Blinky.schxml").string();
    const std::string pcb = (dir / "Blinky" / "Blinky.pcbxml").string();
    ASSERT_EQ(pm.activeSchematicFiles(), (std::vector<std::string>{sch}));
    ASSERT_EQ(pm.activePcbFiles(), (std::vector<std::string>{pcb}));
    EXPECT_EQ(pm.rootSchematicOfPcb(pcb), sch);
    EXPECT_EQ(pm.activeLibraryFolder(), dir / "Blinky" / "lib_Blinky");

    SchematicDocument schematic(sch);
    ASSERT_TRUE(schematic.load());
    std::set<std::string> ids;
    for (const PlacedComponent& c : schematic.sheet.components)
        ids.insert(c.type == "NetLabel" ? "label:" + c.value : c.id);
    EXPECT_EQ(ids, (std::set<std::string>{"D1", "J1", "R1", "label:GND", "label:VIN"}));
    EXPECT_EQ(schematic.wires.wires.size(), 3u);
    schematic.rebuildNets();

    PcbDocument board(pcb, false);
    ASSERT_TRUE(board.load());
    ASSERT_EQ(board.footprints.footprints.size(), 3u);
    EXPECT_EQ(board.traces.traces.size(), 3u);

    // Every pad sits on the net its pin has in the schematic (pins of the
    // same schematic net share one board net).
    std::map<std::string, std::string> boardNetOfSchematicNet;
    for (const auto& [name, fp] : board.footprints.footprints)
        for (const auto& pad : fp.pads) {
            const std::string net = schematic.nets.netOfPin(name, pad.number);
            ASSERT_FALSE(net.empty()) << name << "." << pad.number;
            auto [it, fresh] = boardNetOfSchematicNet.emplace(net, pad.net);
            EXPECT_EQ(it->second, pad.net) << name << "." << pad.number;
        }
    EXPECT_EQ(boardNetOfSchematicNet.size(), 3u);
    EXPECT_EQ(boardNetOfSchematicNet.at("VIN"), "VIN");
    EXPECT_EQ(boardNetOfSchematicNet.at("GND"), "GND");
}

TEST_F(ProjectTest, OpeningTheExampleBoardThroughTheRealKindsBringsItsProject)
{
    registerSchematicDocumentKind();
    registerPcbDocumentKind();
    fs::copy(fs::path(DV_SOURCE_DIR) / "examples" / "Blinky", dir / "Blinky", fs::copy_options::recursive);
    const std::string pcb = (dir / "Blinky" / "Blinky.pcbxml").string();
    DocumentManager dm;
    std::string current;
    EXPECT_EQ(ProjectOpening::openFile(dm, pcb, [&](const std::string& p) { current = p; }),
              (dir / "Blinky" / "Blinky.prjxml").string());
    EXPECT_EQ(current, (dir / "Blinky" / "Blinky.prjxml").string());
    pollUntilIdle(dm);
    ASSERT_EQ(dm.documents.size(), 1u);
    EXPECT_NE(std::dynamic_pointer_cast<PcbDocument>(dm.documents[0]), nullptr);

    // The project's sheet is loaded for the check from disk; a sheet item of
    // a real schematic names its child sheet.
    std::vector<std::shared_ptr<Document>> keep;
    const auto sheets = dm.collectCheckSheets(keep);
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0].label, "Blinky");
    ASSERT_EQ(keep.size(), 1u);
    auto& top = static_cast<SchematicDocument&>(*keep[0]);
    PlacedComponent sub;
    sub.id = "S1";
    sub.type = "HierarchicalSheet";
    sub.value = "power.kicad_sch";
    sub.designatorAttribute.content = "PSU";
    top.sheet.components.push_back(sub);
    const std::vector<SheetLink> links = top.sheetLinks();
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0].value, "power.kicad_sch");
    EXPECT_EQ(links[0].label, "PSU");

    // A library file copied into the project joins its library list (and file).
    registerProjectLibraryFile("parts.kicad_sym");
    resetProjectLibraryHooks();
    EXPECT_EQ(ProjectManager::instance().activeLibraryNames().count("parts.kicad_sym"), 1u);
    EXPECT_NE(dvtest::readFile(dir / "Blinky" / "Blinky.prjxml").find("lib_Blinky/parts.kicad_sym"), std::string::npos);
}
