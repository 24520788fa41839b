#pragma once
// Boards and library footprints shared by the board model tests.
#include "support/LibraryTestSupport.hpp"
#include "pcb/PcbDocument.hpp"

#include <memory>
#include <string>

namespace pcbtest {

// A two-pad resistor footprint "Test:R0805" (pads 1 and 2 at x = -40 and 40).
inline KicadData::FootprintData resistorFootprint() {
    KicadData::FootprintData fp;
    fp.name = "R0805";
    fp.sourcePath = "/libs/Test.pretty/R0805.kicad_mod";
    for (int i = 0; i < 2; ++i) {
        KicadData::PadData p;
        p.number = std::to_string(i + 1);
        p.x = i == 0 ? -40.f : 40.f;
        p.y = 0;
        p.w = 40;
        p.h = 50;
        p.shape = 4;
        p.layers = {0, 33, 37};
        fp.pads.push_back(p);
    }
    FootprintGraphic silk;
    silk.type = FootprintGraphic::Line;
    silk.layer = 35;
    silk.start = {-60, -30};
    silk.end = {60, -30};
    fp.graphics.push_back(silk);
    FootprintGraphic user;
    user.type = FootprintGraphic::Text;
    user.role = FootprintGraphic::UserText;
    user.text = "%R";
    user.layer = 39;
    user.pos = {0, 10};
    fp.graphics.push_back(user);
    FootprintGraphic ref;
    ref.type = FootprintGraphic::Text;
    ref.role = FootprintGraphic::Reference;
    ref.layer = 35;
    ref.pos = {0, -60};
    ref.h = ref.w = 40;
    fp.referenceText = ref;
    FootprintGraphic val;
    val.type = FootprintGraphic::Text;
    val.role = FootprintGraphic::Value;
    val.layer = 39;
    val.pos = {0, 60};
    val.text = "R";
    fp.valueText = val;
    FootprintModel model;
    model.path = "${KICAD8_3DMODEL_DIR}/Resistor_SMD.3dshapes/R_0805.wrl";
    fp.models.push_back(model);
    fp.attributeWords = {"smd"};
    return fp;
}

inline void registerLibrary() {
    addTestFootprint(KicadLibraryStore::instance(), "Test:R0805", resistorFootprint());
}

// A board with two resistors, tracks (one with an arc), a via, a hole, a
// zone with cut-outs, drawings of every stored kind and a picture.
inline void fillBoard(PcbDocument& doc) {
    registerLibrary();
    doc.layers.setCopperLayerCount(4);
    PlacedFootprint* r1 = doc.footprints.placeFromLibrary("Test:R0805", "R1", {1000, 1000});
    PlacedFootprint* r2 = doc.footprints.placeFromLibrary("Test:R0805", "R2", {1500, 1000});
    r1->value = "10k";
    r2->value = "4k7";
    r2->rotation = 90;
    r1->pads[0].net = "GND";
    r1->pads[1].net = "SIG";
    r2->pads[0].net = "SIG";
    r1->pads[0].maskMargin = 2.5f;
    for (const auto& [name, fp] : doc.footprints.footprints)
        for (const auto& pad : fp.pads)
            if (!pad.net.empty()) {
                BoardNetRecord rec = doc.connectivity.findNet(pad.net).value_or(BoardNetRecord{pad.net, {}});
                rec.members.insert({name, pad.number});
                doc.connectivity.putNet(rec);
            }
    Trace t;
    t.id = 5;
    t.net = "SIG";
    t.width = 12;
    t.layer = 0;
    t.points = {{1040, 1000}, {1200, 1000}, {1300, 1100}, {1500, 960}};
    t.bulges = {0, 0.41421357f, 0};
    doc.traces.putTrace(t);
    PcbVia v;
    v.id = 3;
    v.x = 1300;
    v.y = 1100;
    v.net = "SIG";
    v.locked = true;
    doc.traces.putVia(v);
    PcbHole h;
    h.id = 1;
    h.x = 200;
    h.y = 200;
    h.diameter = 126;
    doc.traces.putHole(h);
    PcbZone z;
    z.net = "GND";
    z.layer = 31;
    z.outline = {{0, 0}, {2000, 0}, {2000, 2000}, {0, 2000}};
    ZoneCutout circle;
    circle.type = 0;
    circle.cx = 500;
    circle.cy = 500;
    circle.sx = 50;
    z.cutouts.push_back(circle);
    ZoneCutout poly;
    poly.type = 3;
    poly.points = {{800, 800}, {900, 800}, {850, 900}};
    z.cutouts.push_back(poly);
    doc.zones.add(z);
    GraphicItems::Line line;
    line.layer = 35;
    line.x2 = 100;
    line.y2 = 50;
    doc.graphics.addLine(line);
    GraphicItems::Polygon edge;
    edge.layer = 44;
    edge.points = {{0, 0}, {2000, 0}, {2000, 2000}, {0, 2000}};
    doc.graphics.addPolygon(edge);
    GraphicItems::Text text;
    text.layer = 35;
    text.x = 100;
    text.y = 100;
    text.content = "R1 & <rev>";
    doc.graphics.addText(text);
    GraphicItems::Image image;
    image.layer = 35;
    image.x = 300;
    image.y = 400;
    image.w = 250;
    image.path = "/pictures/logo.png";
    image.fab = true;
    image.fabThreshold = 90;
    doc.graphics.addImage(image);
    doc.settings.pairs.push_back({"USB_P", "USB_N"});
    doc.settings.net_assignments["SIG"] = "Default";
    doc.traces.designSettings = doc.settings;
}

} // namespace pcbtest
