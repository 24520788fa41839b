#pragma once
// Requests for the board connectivity that edit commands make after they
// changed copper. Every request runs in the background on copies of the
// stores; the interface thread never waits for a whole-board rebuild.
#include <string>
#include <unordered_set>

class BoardConnectivity;
class FootprintStore;
class TraceStore;
class PcbZoneList;

// Recomputes the connectivity of the named nets in the background. Nothing
// for an empty set; a request made while another update or rebuild runs is
// run after it on a copy taken now, and the older result is dropped. The
// request is tagged "nets:" + the names in ascending order, joined by ",".
void requestNetUpdate(BoardConnectivity& connectivity, const std::unordered_set<std::string>& nets,
                      const FootprintStore& footprints, const TraceStore& traces, const PcbZoneList& zones);

// Starts a background rebuild of the whole connectivity, tagged `tag`; while
// one runs, the request waits for it and then supersedes it.
void requestConnectivityRebuild(BoardConnectivity& connectivity, const FootprintStore& footprints,
                                const TraceStore& traces, const PcbZoneList& zones, const std::string& tag);
