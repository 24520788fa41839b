#include "commands/update/NetMerge.hpp"

#include "commands/schematic/ComponentQueries.hpp"
#include "documents/ProjectWorkspace.hpp"
#include "schematic/SchematicDocument.hpp"

std::string unionFindRoot(UnionFindMap& parents, const std::string& name) {
    std::string n = name;
    for (;;) {
        auto it = parents.find(n);
        if (it == parents.end() || it->second == n) return n;
        auto up = parents.find(it->second);
        const std::string grand = up == parents.end() ? it->second : up->second;
        it->second = grand;  // path halving
        n = grand;
    }
}

namespace {

void makeSet(UnionFindMap& parents, const std::string& name) { parents.emplace(name, name); }

void unite(UnionFindMap& parents, const std::string& a, const std::string& b) {
    makeSet(parents, a);
    makeSet(parents, b);
    const std::string ra = unionFindRoot(parents, a);
    const std::string rb = unionFindRoot(parents, b);
    if (ra == rb) return;
    // A user-given name ends up as the root over an automatic one; between
    // two of a kind the root of the net being processed stays.
    if (!isAutomaticNetName(ra) || isAutomaticNetName(rb)) parents[rb] = ra;
    else parents[ra] = rb;
}

} // namespace

std::vector<BoardNetRecord> mergeSheetNets(const std::vector<std::shared_ptr<SchematicDocument>>& sheets) {
    UnionFindMap parents;
    for (const auto& doc : sheets) {
        for (const auto& [name, net] : doc->nets.nets) {
            makeSet(parents, name);
            for (const auto& linked : net.aliases) unite(parents, name, linked);
            for (const auto& member : net.pins) {
                const PlacedComponent* c = doc->sheet.findComponentByRef(member.reference);
                if (!c || c->type != "HierarchicalSheet") continue;
                // A sheet pin: joins the net to the same-named label below.
                std::string label = member.pin;
                if (const ComponentPin* pin = findPin(*c, member.pin)) label = pin->name;
                unite(parents, name, label);
            }
        }
    }
    std::map<std::string, BoardNetRecord> out;
    for (const auto& doc : sheets) {
        for (const auto& [name, net] : doc->nets.nets) {
            const std::string root = unionFindRoot(parents, name);
            for (const auto& member : net.pins) {
                const PlacedComponent* c = doc->sheet.findComponentByRef(member.reference);
                if (!c || c->type == "HierarchicalSheet" || c->footprint.empty() || isExcludedFromPcb(*c)) continue;
                const std::string reference =
                    c->designatorAttribute.content.empty() ? member.reference : c->designatorAttribute.content;
                BoardNetRecord& rec = out[root];
                rec.name = root;
                for (const auto& pad : splitBracketList(member.pin)) rec.members.insert({reference, pad});
            }
        }
    }
    std::vector<BoardNetRecord> list;
    for (auto& [name, rec] : out)
        if (!rec.members.empty()) list.push_back(std::move(rec));
    return list;
}
