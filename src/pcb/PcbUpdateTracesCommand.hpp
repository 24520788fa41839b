#pragma once
// The undoable replacement of a set of tracks and vias by another set.
#include "documents/ICommand.hpp"
#include "pcb/TraceStore.hpp"

#include <set>
#include <string>
#include <vector>

class BoardConnectivity;
class FootprintStore;
class PcbZoneList;

class PcbUpdateTracesCommand : public ICommand {
public:
    PcbUpdateTracesCommand(TraceStore& traces, BoardConnectivity* connectivity, FootprintStore* footprints,
                           PcbZoneList* zones, std::set<std::string> nets, std::vector<Trace> oldTraces,
                           std::vector<Trace> newTraces, std::vector<PcbVia> oldVias, std::vector<PcbVia> newVias);

    void execute() override;
    void undo() override;
    void affectedIds(std::vector<std::string>& ids) const override;

    const std::set<std::string>& nets() const { return nets_; }

private:
    void replace(const std::vector<Trace>& removeTracks, const std::vector<PcbVia>& removeVias,
                 const std::vector<Trace>& putTracks, const std::vector<PcbVia>& putVias);

    TraceStore& traces_;
    BoardConnectivity* connectivity_;
    FootprintStore* footprints_;
    PcbZoneList* zones_;
    std::set<std::string> nets_;
    std::vector<Trace> oldTraces_;
    std::vector<Trace> newTraces_;
    std::vector<PcbVia> oldVias_;
    std::vector<PcbVia> newVias_;
};
