#pragma once
// Helpers of the edit command tests: the whole state of a schematic or a
// board as text (its file content plus what the file does not hold), a
// do/undo/redo round trip, and small library parts.
#include "documents/CommandHistory.hpp"
#include "support/LibraryTestSupport.hpp"
#include "library/KicadLibraryStore.hpp"
#include "pcb/PcbDocument.hpp"
#include "schematic/SchematicDocument.hpp"
#include "schematic/SchematicFile.hpp"
#include "support/TestSupport.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>

namespace cmdtest {

// The schematic as its file would hold it, followed by the order of the
// component and wire lists. Id counters are left out: an undone add keeps its
// id drawn, so that its redo brings the item back under the same id.
inline std::string sheetText(SchematicDocument& doc) {
    static dvtest::TempDir dir;
    static int n = 0;
    const auto file = dir / ("state" + std::to_string(++n) + ".schxml");
    EXPECT_TRUE(writeSchematicXml(file.string(), doc.sheet, doc.wires, doc.graphics, doc.sheetSetup, doc.simulation,
                                  false));
    std::string text = dvtest::readFile(file);
    // Not in the file: the order-sensitive details the commands must keep.
    text += "\n#components:";
    for (const auto& c : doc.sheet.components) text += " " + c.id + "/" + c.designatorAttribute.content;
    text += "\n#wires:";
    for (const auto& w : doc.wires.wires) text += " " + std::to_string(w.id);
    return text;
}

// The board as its file would hold it, plus the unplaced list and the
// store counters.
inline std::string boardText(PcbDocument& doc) {
    pugi::xml_document xml;
    buildPcbXml(xml, doc.stores(), doc.outlineEnabled);
    std::ostringstream out;
    xml.save(out);
    out << "\n#unplaced:";
    for (const auto& [name, lib] : doc.unplaced) out << " " << name << "=" << lib;
    out << "\n#zones:";
    for (const auto& z : doc.zones.zones) {
        out << " " << z.id << "(" << z.net << ")";
        for (const auto& ring : z.fillPolygons)
            for (const auto& p : ring) out << p.x << "," << p.y << ";";
    }
    for (const auto& [name, fp] : doc.footprints.footprints)
        out << "\n#fp " << name << " " << fp.x << "," << fp.y << " r" << fp.rotation << " L" << fp.layer;
    return out.str();
}

// Executes the command in the history, then checks that undo gives back
// `stateOf` as it was before and redo as it was after the first execute.
// Returns the state after the first execute.
// `before` is the state from before the edit when the creator changed the
// live items before building the command (empty: taken here).
inline std::string roundTrip(CommandHistory& history, const std::shared_ptr<ICommand>& command,
                             const std::function<std::string()>& stateOf, std::string before = {}) {
    if (before.empty()) before = stateOf();
    history.execute(command);
    const std::string after = stateOf();
    EXPECT_TRUE(history.undo().ok);
    EXPECT_EQ(stateOf(), before) << "undo did not restore the state from before";
    EXPECT_TRUE(history.redo().ok);
    EXPECT_EQ(stateOf(), after) << "redo did not restore the state after the first execute";
    EXPECT_TRUE(history.undo().ok);
    EXPECT_EQ(stateOf(), before) << "a second undo did not restore the state from before";
    EXPECT_TRUE(history.redo().ok);
    return after;
}

// A two-pin resistor symbol "R" (pins at x = -2.54 and 2.54 mm) and a
// three-unit amplifier "LM324" with every pin at x = 0.
inline void registerSymbols() {
    KicadData::SymbolData r;
    r.name = "R";
    r.referencePrefix = "R";
    r.footprint = "Test:R0805";
    KicadData::PinData a, b;
    a.number = "1";
    a.name = "A";
    a.x = -2.54f;
    b.number = "2";
    b.name = "B";
    b.x = 2.54f;
    b.orientation = 180;
    r.pins = {a, b};
    addTestSymbol(KicadLibraryStore::instance(), r);

    KicadData::SymbolData amp;
    amp.name = "LM324";
    amp.referencePrefix = "U";
    for (int u = 1; u <= 3; ++u) {
        KicadData::PinData p;
        p.number = std::to_string(u);
        p.name = "OUT" + std::to_string(u);
        p.unit = u;
        amp.pins.push_back(p);
    }
    addTestSymbol(KicadLibraryStore::instance(), amp);
}

// A two-pad footprint (pads "1" and "2" at x = -40 and 40) registered as
// "Test:R0805".
inline KicadData::FootprintData twoPadFootprint(const std::string& name = "R0805") {
    KicadData::FootprintData fp;
    fp.name = name;
    fp.sourcePath = "/libs/Test.pretty/" + name + ".kicad_mod";
    for (int i = 0; i < 2; ++i) {
        KicadData::PadData p;
        p.number = std::to_string(i + 1);
        p.x = i == 0 ? -40.f : 40.f;
        p.w = 40;
        p.h = 50;
        p.layers = {0, 33, 37};
        fp.pads.push_back(p);
    }
    FootprintGraphic ref;
    ref.type = FootprintGraphic::Text;
    ref.role = FootprintGraphic::Reference;
    ref.layer = 35;
    ref.pos = {0, -60};
    fp.referenceText = ref;
    FootprintGraphic silk;
    silk.type = FootprintGraphic::Line;
    silk.layer = 35;
    silk.start = {-60, -30};
    silk.end = {60, -30};
    fp.graphics.push_back(silk);
    return fp;
}

inline void registerFootprints() {
    addTestFootprint(KicadLibraryStore::instance(), "Test:R0805", twoPadFootprint());
    addTestFootprint(KicadLibraryStore::instance(), "Test:C0603", twoPadFootprint("C0603"));
}

// Waits for and takes in a running connectivity rebuild.
inline void settleConnectivity(PcbDocument& doc) {
    doc.connectivity.waitForRebuild();
    doc.connectivity.pollRebuild();
}

} // namespace cmdtest
