#pragma once
// What one agent run may reach of the running application. A default record
// binds nothing; an empty shared pointer or callback means "not bound". The
// tool catalogue offers, and the tool executor runs, only what is bound.
// Copying a record shares every pointee and copies every callback.
#include "AI/AgentInterfaces.hpp"
#include "AI/AgentProbes.hpp"
#include "AI/AgentShapeProbe.hpp"
#include "AI/AgentToolHost.hpp"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <string>

namespace AIGraph {
struct Design;
}

namespace AIAgent {

struct AppBindings {
    std::shared_ptr<const AIGraph::Design> designGraph;
    std::shared_ptr<ToolHost> toolHost;
    std::shared_ptr<LibraryLookup> libraryLookup;
    std::shared_ptr<CheckReports> checkReports;
    std::shared_ptr<SpiceModelWorkflow> spiceModels;
    std::shared_ptr<SimulationInspector> simulation;
    std::shared_ptr<DesignDraft> designDraft;
    std::shared_ptr<LayoutProbe> layoutProbe;
    std::shared_ptr<BoardProbe> boardProbe;
    // Also offers the extra board tools (checkpoints, analyses, manufacturing
    // check, board view, power-stage and decoupling plans, vias, channel repeat).
    bool boardExtras = false;
    std::shared_ptr<ShapeProbe> shapeProbe;
    // Distributor catalogue lookup by exact part number.
    std::function<std::string(const std::string& partNumber)> partCatalogLookup;
    // JLCPCB/LCSC catalogue lookup by part number.
    std::function<std::string(const std::string& partNumber)> lcscLookup;
    // Runs research_part, read_datasheet and draft_part.
    std::function<std::string(const std::string& tool, const nlohmann::json& args)> partResearch;
    // Runs find_alternatives over a design draft.
    std::function<std::string(const nlohmann::json& args, const DesignDraft& draft)> findAlternatives;
    // The draft find_alternatives uses when designDraft is absent or empty.
    std::shared_ptr<DesignDraft> fallbackDraft;
    // Runs run_erc, propose_erc_fix and propose_erc_exclusion.
    std::function<std::string(const std::string& tool, const nlohmann::json& args)> ercTools;
};

} // namespace AIAgent
