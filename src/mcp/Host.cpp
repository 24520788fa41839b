#include "mcp/Host.hpp"

#include <nlohmann/json.hpp>

namespace DvMcp {

using nlohmann::json;

Capabilities Capabilities::all() {
    Capabilities c;
    c.offersAgent = c.offersDesignTools = c.offersTranscript = c.offersStop = c.offersConfirmAll = true;
    c.offersAttach = c.offersNewSession = c.offersSchematicUpdate = c.offersBlockBuild = true;
    c.offersSchematicPlacement = c.offersPcbUpdate = c.offersDirectDesign = c.offersProjects = true;
    return c;
}

json cannotWriteReply() { return {{"ok", false}, {"error", "This host cannot write the design."}}; }
json noProjectsReply() { return {{"ok", false}, {"error", "This host has no projects to open."}}; }

Host::~Host() = default;

json Host::takeLastCallExtras() { return nullptr; }
json Host::designToolDescriptors() { return json::array(); }
json Host::schematicPlacementReview() { return nullptr; }
json Host::updatePcb() { return nullptr; }
json Host::readDesign(bool, const std::vector<std::string>&) { return nullptr; }
json Host::submitBom(const json&) { return cannotWriteReply(); }
json Host::submitNetlist(const json&) { return cannotWriteReply(); }
json Host::reviseDesign(const json&) { return cannotWriteReply(); }
json Host::bindPart(const json&) { return cannotWriteReply(); }
json Host::installPart(const json&) { return cannotWriteReply(); }
json Host::confirmParts(const std::vector<std::string>&) { return cannotWriteReply(); }
json Host::submitBlocks(const json&) { return cannotWriteReply(); }
json Host::buildSubmittedBlocks() { return cannotWriteReply(); }
json Host::editSchematic(const json&) { return cannotWriteReply(); }
json Host::saveDesign() { return cannotWriteReply(); }
json Host::resolveErc(const json&) { return cannotWriteReply(); }
json Host::listProjects(const std::string&) { return noProjectsReply(); }
json Host::openProject(const std::string&) { return noProjectsReply(); }
json Host::closeProject(const std::string&) { return noProjectsReply(); }
json Host::newProject(const std::string&, const std::string&) { return noProjectsReply(); }

} // namespace DvMcp
