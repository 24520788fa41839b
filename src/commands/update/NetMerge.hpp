#pragma once
// The nets of all sheets of a schematic hierarchy joined into the nets of
// one board: nets join when they share a name, when one lists the other
// among its linked names, and through a sheet symbol's pin to the
// same-named label of the sheet below. A joined net takes a user-given name
// over an automatic one ("Net-(...", "Net_Wire_...").
#include "pcb/zones/BoardConnectivity.hpp"

#include <map>
#include <memory>
#include <string>
#include <vector>

class SchematicDocument;

using UnionFindMap = std::map<std::string, std::string>;

// The root of a name's group (path halving on the way).
std::string unionFindRoot(UnionFindMap& parents, const std::string& name);

// The board nets of the sheets (their net tables already rebuilt), in
// ascending name order; each lists the (reference, pad) pairs of the real
// components on it. Nets without a pair are left out.
std::vector<BoardNetRecord> mergeSheetNets(const std::vector<std::shared_ptr<SchematicDocument>>& sheets);
