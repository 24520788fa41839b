// Reloading a placed component from its library symbol: what it keeps, what
// it takes from the library, that wire ends follow the new pins, and that
// the whole reload is one undo step giving back the exact sheet.
#include "commands/CommandTestSupport.hpp"

#include "commands/canvas/ReloadFromLibrary.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using cmdtest::sheetText;

// "RELOAD_T": pins "1" at (-2.54, 0) and "2" at (2.54, 0), footprint
// "Lib:Old"; `grown` moves pin 2 to (5.08, 0), adds pin 3 and changes the
// footprint and the prefix.
KicadData::SymbolData symbol(bool grown) {
    KicadData::SymbolData s;
    s.name = "RELOAD_T";
    s.referencePrefix = grown ? "RN" : "R";
    s.footprint = grown ? "Lib:New" : "Lib:Old";
    KicadData::PinData a, b;
    a.number = "1";
    a.name = "A";
    a.x = -2.54f;
    b.number = "2";
    b.name = "B";
    b.x = grown ? 5.08f : 2.54f;
    b.orientation = 180;
    s.pins = {a, b};
    if (grown) {
        KicadData::PinData c;
        c.number = "3";
        c.name = "C";
        c.y = 2.54f;
        s.pins.push_back(c);
    }
    return s;
}

struct Fixture {
    std::shared_ptr<SchematicDocument> doc;
    KicadLibraryStore& store = KicadLibraryStore::instance();

    Fixture() {
        addTestSymbol(store, symbol(false));
        static dvtest::TempDir dir;
        static int n = 0;
        doc = std::make_shared<SchematicDocument>((dir / ("r" + std::to_string(++n) + ".schxml")).string());
        doc->sheet.placeSymbol("RELOAD_T", 100, 100, "R7");
        PlacedComponent& c = *doc->sheet.findComponent("R7");
        c.rotation = 90;
        c.value = "4k7";
        c.designatorAttribute.x = 33;
        c.designatorAttribute.fontSize = 17;
        c.valueAttribute.visible = false;
        c.comment = "kept";
        c.pins[0].nameAttribute.x = 7;  // pin 1's name text moved by hand
        c.pins[0].nameAttribute.y = 9;
        c.pins[1].nameAttribute.x = 0;  // pin 2's at the origin
        c.pins[1].nameAttribute.y = 0;
        Wire w;
        w.points = {c.localToSheet({c.pins[1].x, c.pins[1].y}), {100, 300}};
        w.connections[0] = WireConnection{"R7", "2"};
        doc->wires.add(w);
    }
    ~Fixture() { addTestSymbol(store, symbol(false)); }
};

TEST(ReloadFromLibrary, KeepsThePlacementTakesTheBodyAndIsOneStep) {
    Fixture f;
    SchematicDocument& d = *f.doc;
    addTestSymbol(f.store, symbol(true));
    const std::string before = sheetText(d);
    ASSERT_TRUE(reloadFromLibrary(d.sheet, d.wires, f.store, d.history, "R7"));
    EXPECT_EQ(d.history.undoCount(), 1u);
    const PlacedComponent& c = *d.sheet.findComponent("R7");
    EXPECT_FLOAT_EQ(c.x, 100.f);
    EXPECT_FLOAT_EQ(c.rotation, 90.f);
    EXPECT_EQ(c.value, "4k7");
    EXPECT_EQ(c.comment, "kept");
    EXPECT_EQ(c.footprint, "Lib:Old") << "a component with a footprint keeps it";
    EXPECT_EQ(c.designatorPrefix, "RN");
    EXPECT_FLOAT_EQ(c.designatorAttribute.x, 33.f);
    EXPECT_FLOAT_EQ(c.designatorAttribute.fontSize, 17.f);
    EXPECT_FALSE(c.valueAttribute.visible);
    ASSERT_EQ(c.pins.size(), 3u);
    // Pin 1 keeps its moved name text; pin 2 (at the origin before) and the
    // new pin 3 take the library's.
    PlacedComponent fresh;
    fresh.applySymbol(symbol(true));
    EXPECT_FLOAT_EQ(c.pins[0].nameAttribute.x, 7.f);
    EXPECT_FLOAT_EQ(c.pins[0].nameAttribute.y, 9.f);
    EXPECT_FLOAT_EQ(c.pins[1].nameAttribute.x, fresh.pins[1].nameAttribute.x);
    EXPECT_FLOAT_EQ(c.pins[2].nameAttribute.y, fresh.pins[2].nameAttribute.y);
    // The attached wire end sits on the moved pin 2.
    const PointF pin2 = c.localToSheet({c.pins[1].x, c.pins[1].y});
    EXPECT_EQ(d.wires.wires[0].points[0], pin2);
    EXPECT_EQ(d.wires.wires[0].points[1], (PointF{100, 300}));

    const std::string after = sheetText(d);
    ASSERT_TRUE(d.history.undo().ok);
    EXPECT_EQ(sheetText(d), before) << "one undo puts back the body and the wire";
    ASSERT_TRUE(d.history.redo().ok);
    EXPECT_EQ(sheetText(d), after);
}

TEST(ReloadFromLibrary, AnEmptyFootprintTakesTheLibrarys) {
    Fixture f;
    SchematicDocument& d = *f.doc;
    d.sheet.findComponent("R7")->footprint.clear();
    addTestSymbol(f.store, symbol(true));
    ASSERT_TRUE(reloadFromLibrary(d.sheet, d.wires, f.store, d.history, "R7"));
    EXPECT_EQ(d.sheet.findComponent("R7")->footprint, "Lib:New");
}

TEST(ReloadFromLibrary, MissingComponentOrSymbolChangesNothing) {
    Fixture f;
    SchematicDocument& d = *f.doc;
    const std::string before = sheetText(d);
    EXPECT_FALSE(reloadFromLibrary(d.sheet, d.wires, f.store, d.history, "R99"));
    EXPECT_EQ(sheetText(d), before);
    d.sheet.findComponent("R7")->name = "NO_SUCH_SYMBOL_ANYWHERE";
    d.sheet.findComponent("R7")->type = "NO_SUCH_SYMBOL_ANYWHERE";
    const std::string renamed = sheetText(d);
    EXPECT_FALSE(reloadFromLibrary(d.sheet, d.wires, f.store, d.history, "R7"));
    EXPECT_EQ(sheetText(d), renamed);
    EXPECT_EQ(d.history.undoCount(), 0u);
}

TEST(ReloadFromLibrary, UnchangedSymbolGivesAStepWithoutWireChanges) {
    Fixture f;
    SchematicDocument& d = *f.doc;
    const auto wiresBefore = d.wires.wires[0].points;
    ASSERT_TRUE(reloadFromLibrary(d.sheet, d.wires, f.store, d.history, "R7"));
    EXPECT_EQ(d.wires.wires[0].points, wiresBefore);
    EXPECT_FLOAT_EQ(d.sheet.findComponent("R7")->pins[0].nameAttribute.x, 7.f);
}

} // namespace
