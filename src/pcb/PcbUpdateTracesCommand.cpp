#include "pcb/PcbUpdateTracesCommand.hpp"

#include "documents/CommandJournal.hpp"
#include "pcb/FootprintStore.hpp"
#include "pcb/PcbZone.hpp"
#include "pcb/zones/BoardConnectivity.hpp"

#include <mutex>

PcbUpdateTracesCommand::PcbUpdateTracesCommand(TraceStore& traces, BoardConnectivity* connectivity,
                                               FootprintStore* footprints, PcbZoneList* zones,
                                               std::set<std::string> nets, std::vector<Trace> oldTraces,
                                               std::vector<Trace> newTraces, std::vector<PcbVia> oldVias,
                                               std::vector<PcbVia> newVias)
    : traces_(traces), connectivity_(connectivity), footprints_(footprints), zones_(zones), nets_(std::move(nets)),
      oldTraces_(std::move(oldTraces)), newTraces_(std::move(newTraces)), oldVias_(std::move(oldVias)),
      newVias_(std::move(newVias)) {}

void PcbUpdateTracesCommand::replace(const std::vector<Trace>& removeTracks, const std::vector<PcbVia>& removeVias,
                                     const std::vector<Trace>& putTracks, const std::vector<PcbVia>& putVias) {
    {
        // Background work copies the store under its shared lock; the change
        // is made under the exclusive one.
        std::unique_lock<std::shared_mutex> lock(traces_.mutex());
        for (const Trace& t : removeTracks) traces_.removeTrace(t.id);
        for (const PcbVia& v : removeVias) traces_.removeVia(v.id);
        for (const Trace& t : putTracks) traces_.putTrace(t);
        for (const PcbVia& v : putVias) traces_.putVia(v);
    }
    if (connectivity_ && footprints_ && zones_)
        for (const std::string& net : nets_) connectivity_->refreshNet(net, *footprints_, traces_, *zones_);
}

void PcbUpdateTracesCommand::execute() { replace(oldTraces_, oldVias_, newTraces_, newVias_); }

void PcbUpdateTracesCommand::undo() { replace(newTraces_, newVias_, oldTraces_, oldVias_); }

void PcbUpdateTracesCommand::affectedIds(std::vector<std::string>& ids) const {
    for (const std::string& net : nets_) ids.push_back(CommandJournal::netRef(net));
    for (const auto* list : {&oldTraces_, &newTraces_})
        for (const Trace& t : *list) {
            ids.push_back(CommandJournal::traceRef(t.id));
            ids.push_back(CommandJournal::netRef(t.net));
        }
    for (const auto* list : {&oldVias_, &newVias_})
        for (const PcbVia& v : *list) {
            ids.push_back(CommandJournal::viaRef(v.id));
            ids.push_back(CommandJournal::netRef(v.net));
        }
}
