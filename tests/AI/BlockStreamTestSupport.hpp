#pragma once
// A sheet holding one agent block for the block stream and block tests:
// the amplifier U1 (three pins) at (100, 100), R1 at (200, 100) turned to
// 350 degrees, R2 at (300, 300), and R3 outside the block. The block's old
// wiring: U1.3 - R1.1, and R1.2 to a net label; R3 has a wire of its own.
// Drawing items: the block's frame "AI Block: Filter", a ratsnest line of the
// block, one of R3 and a plain line.
#include "commands/CommandTestSupport.hpp"
#include "commands/DrawingItemCommands.hpp"
#include "commands/schematic/SchematicComponentCommands.hpp"
#include "schematic/SchematicDocument.hpp"

#include <memory>
#include <string>

namespace blocktest {

inline const char* const kPayload = R"({
  "id": "flt", "title": "Filter",
  "components": [{"id": "U1"}, {"id": "R1"}, {"id": "R2"}],
  "arrange": [{"id": "R1", "dx": 40, "dy": 0, "rotation": 10}, {"id": "R2", "side": -1, "at": 0}],
  "nets": [{"name": "OUT", "pins": ["U1.3", "R1.1"]}, {"name": "IN", "pins": ["R2.2", "U1.1"]}]
})";

inline void registerAmplifier() {
    KicadData::SymbolData amp;
    amp.name = "AMP3";
    amp.referencePrefix = "U";
    const float xy[3][2] = {{-10.f, -5.f}, {-10.f, 5.f}, {10.f, 0.f}};
    for (int i = 0; i < 3; ++i) {
        KicadData::PinData p;
        p.number = std::to_string(i + 1);
        p.name = "P" + p.number;
        p.x = xy[i][0];
        p.y = xy[i][1];
        amp.pins.push_back(p);
    }
    addTestSymbol(KicadLibraryStore::instance(), amp);
}

struct BlockSheet {
    std::shared_ptr<SchematicDocument> doc;
    std::string label;  // the net label's id
    int32_t blockWire = -1, labelWire = -1, otherWire = -1;
    int32_t frame = -1, blockRatsnest = -1, otherRatsnest = -1, plainLine = -1;
};

inline Wire wireBetween(const PlacedComponent& a, int pinA, const PlacedComponent& b, int pinB) {
    Wire w;
    w.points = {a.localToSheet({a.pins[pinA].x, a.pins[pinA].y}), b.localToSheet({b.pins[pinB].x, b.pins[pinB].y})};
    w.connections[0] = WireConnection{a.id, a.pins[pinA].number, 0, 0};
    w.connections[1] = WireConnection{b.id, b.pins[pinB].number, 0, 0};
    return w;
}

inline BlockSheet makeBlockSheet() {
    cmdtest::registerSymbols();
    registerAmplifier();
    static dvtest::TempDir dir;
    BlockSheet s;
    s.doc = std::make_shared<SchematicDocument>((dir / "block.schxml").string());
    SchematicSheet& sheet = s.doc->sheet;
    EXPECT_TRUE(sheet.placeSymbol("AMP3", 100, 100, "U1").has_value());
    EXPECT_TRUE(sheet.placeSymbol("R", 200, 100, "R1").has_value());
    EXPECT_TRUE(sheet.placeSymbol("R", 300, 300, "R2").has_value());
    EXPECT_TRUE(sheet.placeSymbol("R", 500, 500, "R3").has_value());
    auto label = sheet.placeSymbol("NetLabel", 250, 100);
    EXPECT_TRUE(label.has_value());
    s.label = label->id;
    sheet.findComponent("R1")->rotation = 350.f;

    const PlacedComponent& u1 = *sheet.findComponent("U1");
    const PlacedComponent& r1 = *sheet.findComponent("R1");
    const PlacedComponent& r3 = *sheet.findComponent("R3");
    s.blockWire = s.doc->wires.add(wireBetween(u1, 2, r1, 0));
    s.labelWire = s.doc->wires.add(wireBetween(r1, 1, *sheet.findComponent(s.label), 0));
    Wire loose;
    loose.points = {r3.localToSheet({r3.pins[0].x, r3.pins[0].y}), {450, 500}};
    loose.connections[0] = WireConnection{"R3", "1", 0, 0};
    s.otherWire = s.doc->wires.add(loose);

    GraphicItems& g = s.doc->graphics;
    GraphicItems::Rectangle frame;
    frame.x1 = 60, frame.y1 = 60, frame.x2 = 340, frame.y2 = 340;
    frame.name = "AI Block: Filter";
    s.frame = g.addRectangle(frame);
    GraphicItems::Line rat;
    rat.x1 = 300, rat.y1 = 300, rat.x2 = 90, rat.y2 = 95;
    rat.name = "AI Ratsnest|R2.1-U1.2";
    s.blockRatsnest = g.addLine(rat);
    rat.name = "AI Ratsnest|R3.2-R9.1";
    s.otherRatsnest = g.addLine(rat);
    GraphicItems::Line plain;
    plain.x2 = 50;
    s.plainLine = g.addLine(plain);
    s.doc->nets.netsDirty = true;
    s.doc->rebuildNets();
    return s;
}

} // namespace blocktest
