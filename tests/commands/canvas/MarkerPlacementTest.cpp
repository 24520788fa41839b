#include "commands/canvas/MarkerPlacement.hpp"

#include "commands/CommandTestSupport.hpp"
#include "commands/schematic/SchematicComponentCommands.hpp"
#include "core/Notifications.hpp"
#include "schematic/CanvasView.hpp"
#include "schematic/SchematicDocument.hpp"
#include "schematic/SchematicNetlist.hpp"
#include "support/TestSupport.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::shared_ptr<SchematicDocument> newSheet(const std::string& name) {
    cmdtest::registerSymbols();
    static dvtest::TempDir dir;
    return std::make_shared<SchematicDocument>((dir / (name + ".schxml")).string());
}

Wire wire(std::vector<PointF> points, const std::string& net) {
    Wire w;
    w.points = std::move(points);
    w.net = net;
    return w;
}

void addLabel(SchematicDocument& doc, const std::string& name, PointF at) {
    ASSERT_TRUE(doc.sheet.placeSymbol("NetLabel", at.x, at.y, name));
}

TEST(NetLabelNames, NextFreeNameOnTheSheet) {
    struct Row {
        const char* what;
        std::vector<std::string> labels;
        std::vector<std::string> wireNets;
        std::string expect;
    } rows[] = {
        {"empty sheet", {}, {}, "NET_1"},
        {"one label", {"NET_1"}, {}, "NET_2"},
        {"a gap is filled", {"NET_1", "NET_3"}, {}, "NET_2"},
        {"a wire still carrying the name", {}, {"NET_1"}, "NET_2"},
        {"other names do not matter", {"NET_01", "net_1", "NET_1X"}, {"SIG"}, "NET_1"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        auto doc = newSheet("names");
        for (size_t i = 0; i < row.labels.size(); ++i) addLabel(*doc, row.labels[i], {100.f * i, 0});
        for (const std::string& net : row.wireNets) doc->wires.add(wire({{0, 50}, {100, 50}}, net));
        EXPECT_EQ(nextNetLabelName(doc->sheet, doc->wires), row.expect);
    }
}

TEST(NetLabelNames, CountedPerSheetAndOneUndoStepEach) {
    auto first = newSheet("first");
    auto second = newSheet("second");
    first->history.execute(makeNetLabelCommand(first->sheet, first->wires, {10, 20}));
    first->history.execute(makeNetLabelCommand(first->sheet, first->wires, {30, 20}));
    ASSERT_EQ(first->sheet.components.size(), 2u);
    const PlacedComponent& label = first->sheet.components[1];
    EXPECT_EQ(label.id, "NET_2");
    EXPECT_EQ(label.value, "NET_2");
    EXPECT_EQ(label.valueAttribute.content, "NET_2");
    EXPECT_EQ(label.type, "NetLabel");
    EXPECT_FLOAT_EQ(label.x, 30.f);
    EXPECT_EQ(first->history.undoCount(), 2u);

    // Another sheet starts from 1: the names are not a process-wide count.
    second->history.execute(makeNetLabelCommand(second->sheet, second->wires, {0, 0}));
    EXPECT_EQ(second->sheet.components.at(0).id, "NET_1");

    // An undone label frees its name again.
    first->history.undo();
    first->history.execute(makeNetLabelCommand(first->sheet, first->wires, {40, 20}));
    EXPECT_EQ(first->sheet.components.back().id, "NET_2");
}

TEST(PowerSymbols, GroundAndSupplyAtTheExactPoint) {
    for (const char* name : {"GND", "VCC"}) {
        SCOPED_TRACE(name);
        auto doc = newSheet(std::string("power") + name);
        const std::string before = cmdtest::sheetText(*doc);
        doc->history.execute(makePowerSymbolCommand(doc->sheet, name, {13.3f, 7.7f}));
        ASSERT_EQ(doc->sheet.components.size(), 1u);
        const PlacedComponent& c = doc->sheet.components[0];
        EXPECT_EQ(c.type, "Power");
        EXPECT_EQ(c.name, name);
        EXPECT_FALSE(c.id.empty());
        EXPECT_FLOAT_EQ(c.x, 13.3f);
        EXPECT_FLOAT_EQ(c.y, 7.7f);
        ASSERT_EQ(c.pins.size(), 1u);
        EXPECT_EQ(c.pins[0].electrical_type, "power_in");
        doc->history.undo();
        EXPECT_EQ(cmdtest::sheetText(*doc), before);
    }
}

TEST(ProbePlacement, PositionSnapsOntoTheFirstWireWithinFive) {
    WireList wires;
    wires.add(wire({{10, 10}, {10, 10}, {10, 50}}, "A"));  // a zero-length first segment
    wires.add(wire({{0, 100}, {100, 100}}, "B"));
    wires.add(wire({{0, 104}, {100, 104}}, "C"));
    struct Row {
        const char* what;
        PointF mouse;
        PointF expect;
    } rows[] = {
        {"onto a vertical segment after a zero-length one", {12, 30}, {10, 30}},
        {"exactly 5 away", {15, 40}, {10, 40}},
        {"more than 5 away stays", {15.5f, 40}, {15.5f, 40}},
        {"the first wire in the list, not the nearest", {50, 103}, {50, 100}},
        {"past a segment end the end point", {103, 100}, {100, 100}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const PointF at = probePosition(row.mouse, wires);
        EXPECT_FLOAT_EQ(at.x, row.expect.x);
        EXPECT_FLOAT_EQ(at.y, row.expect.y);
    }
}

struct ProbeTest : ::testing::Test {
    std::shared_ptr<SchematicDocument> doc = newSheet("probe");
    CanvasView view;  // zoom 1: 5 px are 5 units
    PointF pinOne{};

    void SetUp() override {
        Notifications::instance().clear();
        doc->wires.add(wire({{0, 0}, {100, 0}}, "SIG"));
        addLabel(*doc, "VOUT", {500, 500});
        ASSERT_TRUE(doc->sheet.placeSymbol("R", 1000, 1000, "R1"));
        const PlacedComponent& r1 = doc->sheet.components.back();
        pinOne = r1.localToSheet({r1.pins[0].x, r1.pins[0].y});
        doc->nets.nets["N1"].pins.insert({"R1", "1"});
        doc->nets.netsDirty = false;
    }

    std::shared_ptr<AddComponentCommand> probeAt(PointF mouse) {
        return makeProbeCommand(doc->sheet, doc->wires, doc->nets, view, mouse);
    }
};

TEST_F(ProbeTest, NetUnderTheMouse) {
    struct Row {
        const char* what;
        PointF mouse;
        std::string net;
    } rows[] = {
        {"a wire", {50, 3}, "SIG"},
        {"a net label's body", {520, 500}, "VOUT"},
        {"a pin listed in the net table", {0, 0}, "N1"},  // mouse set from pinOne below
        {"empty canvas", {3000, 3000}, ""},
    };
    for (Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.net == "N1") row.mouse = pinOne + PointF{0.5f, 0.5f};
        EXPECT_EQ(probeNetAt(row.mouse, doc->sheet, doc->wires, doc->nets, view), row.net);
    }
}

TEST_F(ProbeTest, ProbeIsNamedAfterItsNetAndSnapsOntoTheWire) {
    auto command = probeAt({50, 3});
    ASSERT_TRUE(command);
    doc->history.execute(command);
    const PlacedComponent* probe = doc->sheet.findComponent("SIG");
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->type, "Probe");
    EXPECT_FLOAT_EQ(probe->x, 50.f);
    EXPECT_FLOAT_EQ(probe->y, 0.f);
    EXPECT_TRUE(Notifications::instance().entries().empty());

    doc->history.execute(probeAt(pinOne));
    EXPECT_NE(doc->sheet.findComponent("N1"), nullptr);
}

TEST_F(ProbeTest, SecondProbeOnANetIsRefusedWithANote) {
    doc->history.execute(probeAt({50, 3}));
    const std::string before = cmdtest::sheetText(*doc);
    const size_t steps = doc->history.undoCount();
    Notifications::instance().clear();  // what the step and the state dump posted

    EXPECT_EQ(probeAt({80, -2}), nullptr);
    const auto notes = Notifications::instance().entries();
    EXPECT_EQ(cmdtest::sheetText(*doc), before);
    EXPECT_EQ(doc->history.undoCount(), steps);
    // One warning names the net (the process may post other notes beside it).
    size_t naming = 0;
    for (const auto& note : notes)
        if (note.message.find("SIG") != std::string::npos) {
            ++naming;
            EXPECT_EQ(note.level, 2);
        }
    EXPECT_EQ(naming, 1u);

    int sig = 0;
    for (const PlacedComponent& c : doc->sheet.components) sig += c.id == "SIG";
    EXPECT_EQ(sig, 1);
}

TEST_F(ProbeTest, NetNamedLikeAnotherPartIsRefusedToo) {
    doc->wires.add(wire({{0, 300}, {100, 300}}, "R1"));
    EXPECT_EQ(probeAt({50, 300}), nullptr);
    // One note names the part (other notes of the process, such as library
    // loading, may stand beside it).
    size_t naming = 0;
    for (const auto& note : Notifications::instance().entries())
        if (note.message.find("R1") != std::string::npos) ++naming;
    EXPECT_EQ(naming, 1u);
}

TEST_F(ProbeTest, NothingOnEmptyCanvas) {
    EXPECT_EQ(probeAt({3000, 3000}), nullptr);
    EXPECT_TRUE(Notifications::instance().entries().empty());
}

} // namespace
