// The schematic file reader on any bytes: a file either reads (its unusable
// values repaired) or is refused with a message; a sheet that was read nets,
// and is written and read back.
#include "FuzzSupport.hpp"

#include "core/Notifications.hpp"
#include "design/DocumentRecords.hpp"
#include "design/GraphicItems.hpp"
#include "design/SimulationSettings.hpp"
#include "library/KicadLibraryStore.hpp"
#include "schematic/SchematicFile.hpp"
#include "schematic/SchematicNetlist.hpp"
#include "schematic/SchematicSheet.hpp"
#include "schematic/WireList.hpp"

namespace {

struct Records {
    KicadLibraryStore store{KicadLibraryStore::isolated(std::filesystem::temp_directory_path())};
    SchematicSheet sheet{store};
    WireList wires;
    GraphicItems graphics;
    SheetSetup setup;
    SimulationSettings sim;

    bool read(const std::string& path) { return readSchematicXml(path, sheet, wires, graphics, setup, sim); }
    bool write(const std::string& path) { return writeSchematicXml(path, sheet, wires, graphics, setup, sim, false); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzzing::writeInput("sheet.schxml", data, size);
    {
        Records r;
        if (r.read(path)) {
            SchematicNetTable table;
            rebuildSchematicNets(table, r.sheet, r.wires);
            const std::string again = (fuzzing::scratchFolder() / "again.schxml").string();
            if (!r.write(again)) fuzzing::fail("a sheet that was read could not be written");
            Records copy;
            if (!copy.read(again))
                fuzzing::fail("a sheet written after a read cannot be read again: " + fuzzing::lastNotification());
        }
    }
    Notifications::instance().clear();
    return 0;
}
