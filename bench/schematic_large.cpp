// Generates a large schematic (2,000+ components, 10,000+ wires), then times
// saving it, loading it back and building its net table, and prints the peak
// memory of the process. Run by hand: bench_schematic_large [folder [keep]]
// With `keep`, the generated sheet is also written to that path and left
// there (the canvas benchmark opens it).
#include "design/GraphicItems.hpp"
#include "schematic/SchematicFile.hpp"
#include "schematic/SchematicNetlist.hpp"
#include "schematic/SchematicSheet.hpp"
#include "schematic/WireList.hpp"

#include "core/Notifications.hpp"
#include "library/KicadLibraryStore.hpp"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include <sys/resource.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

double msSince(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

long peakKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// A grid of two-pin parts; each pin gets a stub of two wires, neighbours in a
// row are chained, and every tenth column carries a net label.
void generate(SchematicSheet& sheet, WireList& wires, int columns, int rows) {
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            PlacedComponent p;
            p.id = "R" + std::to_string(r * columns + c + 1);
            p.type = "Resistor";
            p.value = "10k";
            p.designatorAttribute = TextAttribute(p.id, 0, -20);
            p.valueAttribute = TextAttribute("10k", 0, 20);
            p.x = c * 100.f;
            p.y = r * 100.f;
            for (int k = 0; k < 2; ++k) {
                ComponentPin pin;
                pin.number = std::to_string(k + 1);
                pin.x = k == 0 ? -20.f : 20.f;
                pin.length = 5;
                p.pins.push_back(pin);
            }
            SymbolShape body;
            body.kind = SymbolShape::Rectangle;
            body.x1 = -15;
            body.y1 = -5;
            body.x2 = 15;
            body.y2 = 5;
            p.shapes.push_back(body);
            sheet.components.push_back(p);
            for (int k = 0; k < 2; ++k) {
                const float px = p.x + (k == 0 ? -20.f : 20.f);
                Wire a;
                a.points = {{px, p.y}, {px, p.y + 30}};
                a.connections[0] = {p.id, std::to_string(k + 1)};
                wires.add(a);
                Wire b;
                b.points = {{px, p.y + 30}, {px + (k == 0 ? 10.f : -10.f), p.y + 30}};
                wires.add(b);
            }
            if (c + 1 < columns) {
                Wire chain;
                chain.points = {{p.x + 20, p.y}, {p.x + 80, p.y}};
                wires.add(chain);
            }
            if (c % 10 == 0) {
                PlacedComponent l;
                l.id = "NetLabel" + std::to_string(r * columns + c + 1);
                l.type = "NetLabel";
                l.value = "ROW" + std::to_string(r);
                l.x = p.x - 20;
                l.y = p.y + 30;
                ComponentPin pin;
                pin.number = "1";
                l.pins.push_back(pin);
                sheet.components.push_back(l);
            }
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    const fs::path folder = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path();
    const fs::path file = folder / ("schematic_large_" + std::to_string(::getpid()) + ".schxml");

    KicadLibraryStore store{KicadLibraryStore::isolated(folder)};
    SchematicSheet sheet(store);
    WireList wires;
    GraphicItems graphics;
    SheetSetup setup;
    SimulationSettings sim;
    generate(sheet, wires, 50, 45);
    std::printf("generated: %zu components, %zu wires\n", sheet.components.size(), wires.wires.size());
    if (argc > 2) {
        if (!writeSchematicXml(argv[2], sheet, wires, graphics, setup, sim, false)) {
            std::fprintf(stderr, "could not write %s\n", argv[2]);
            return 1;
        }
        std::printf("kept: %s\n", argv[2]);
    }

    auto t = std::chrono::steady_clock::now();
    if (!writeSchematicXml(file.string(), sheet, wires, graphics, setup, sim, false)) {
        std::fprintf(stderr, "save failed\n");
        return 1;
    }
    const double saveMs = msSince(t);
    const auto bytes = fs::file_size(file);

    KicadLibraryStore store2{KicadLibraryStore::isolated(folder)};
    SchematicSheet sheet2(store2);
    WireList wires2;
    GraphicItems graphics2;
    SheetSetup setup2;
    SimulationSettings sim2;
    t = std::chrono::steady_clock::now();
    if (!readSchematicXml(file.string(), sheet2, wires2, graphics2, setup2, sim2)) {
        std::fprintf(stderr, "load failed\n");
        return 1;
    }
    const double loadMs = msSince(t);

    SchematicNetTable table;
    t = std::chrono::steady_clock::now();
    rebuildSchematicNets(table, sheet2, wires2);
    const double netMs = msSince(t);

    std::printf("file: %.1f MB\n", bytes / 1e6);
    std::printf("save: %.1f ms\nload: %.1f ms\nnetlist: %.1f ms (%zu nets)\n", saveMs, loadMs, netMs,
                table.nets.size());
    std::printf("peak memory: %.1f MB\n", peakKb() / 1024.0);
    std::error_code ec;
    fs::remove(file, ec);
    Notifications::instance().clear();
    return 0;
}
