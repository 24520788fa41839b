// The board file reader on any bytes: a file either reads or is refused with
// a message, and a board that was read fills its pours, fits the view, and
// is written and read back.
#include "FuzzSupport.hpp"

#include "core/Notifications.hpp"
#include "pcb/PcbDocument.hpp"
#include "pcb/zones/ZoneFill.hpp"

#include <atomic>
#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzzing::writeInput("board.pcbxml", data, size);
    {
        PcbDocument doc(path, false);
        if (doc.load()) {
            std::atomic<bool> cancel{false};
            fillZones(doc.zones.zones, doc.footprints.snapshot(), doc.traces, {}, cancel);

            doc.view.setViewport({0, 0}, {1600, 1000});
            const BoardBox box = doc.contentBox();
            doc.view.fitRect(BoxF{box[0], box[1], box[2], box[3]}, 0.05f);
            if (!std::isfinite(doc.view.zoom) || !std::isfinite(doc.view.pan.x) || !std::isfinite(doc.view.pan.y))
                fuzzing::fail("Fit to Screen left a view that is not finite");

            const std::string again = (fuzzing::scratchFolder() / "again.pcbxml").string();
            if (!doc.saveCopy(again)) fuzzing::fail("a board that was read could not be written");
            PcbDocument copy(again, false);
            if (!copy.load())
                fuzzing::fail("a board written after a read cannot be read again: " + fuzzing::lastNotification());
        }
    }
    Notifications::instance().clear();
    return 0;
}
