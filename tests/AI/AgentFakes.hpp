#pragma once
// Small stand-ins for the application's agent interfaces.
#include "AI/AIGraph.hpp"
#include "AI/AppBindings.hpp"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace aitest {

class FakeDraft : public AIAgent::DesignDraft {
public:
    explicit FakeDraft(bool content) : content_(content) {}
    bool hasContent() const override { return content_; }
    std::vector<AIAgent::DraftComponent> components() const override { return {}; }
    std::vector<AIAgent::DraftNet> nets() const override { return {}; }

private:
    bool content_;
};

class FakeToolHost : public AIAgent::ToolHost {
public:
    explicit FakeToolHost(std::vector<std::string> tools) : tools_(std::move(tools)) {}
    std::vector<std::string> availableTools() override { return tools_; }
    bool setStatus(const std::string&, const std::string&) override { return true; }
    bool runTool(const nlohmann::json&, const std::string&, const std::string&) override { return true; }

private:
    std::vector<std::string> tools_;
};

class FakeCheckReports : public AIAgent::CheckReports {
public:
    std::vector<std::string> errors() override { return {}; }
    std::vector<std::string> warnings() override { return {}; }
    bool isStale() override { return false; }
    std::string projectPath() override { return {}; }
};

class FakeLibrary : public AIAgent::LibraryLookup {
public:
    bool ensureIndex() override { return true; }
};

class FakeSpice : public AIAgent::SpiceModelWorkflow {
public:
    std::string inspectModel(const std::string&) override { return {}; }
    std::string validateModel(const std::string&, const std::string&, int) override { return {}; }
    std::string draftModel(const std::string&, const std::string&) override { return {}; }
    std::string installModel(const std::string&, const std::string&, int, const std::string&) override { return {}; }
};

class FakeSimulation : public AIAgent::SimulationInspector {
public:
    std::string spiceDeck() override { return {}; }
    std::string engineLog() override { return {}; }
    std::string preflight() override { return {}; }
    std::string signals() override { return {}; }
    std::string measureSignal(const std::string&, const std::string&) override { return {}; }
    std::string testbench() override { return {}; }
};

// A non-null shared pointer to a record these tests never look into (the
// catalogue and the executor only test such pointers for presence).
template <typename T>
std::shared_ptr<T> opaque() {
    static int anchor = 0;
    return std::shared_ptr<T>(std::shared_ptr<int>(), reinterpret_cast<T*>(&anchor));
}

inline std::shared_ptr<const AIGraph::Design> emptyGraph() { return std::make_shared<AIGraph::Design>(); }

// A board probe with every entry set (the decision entries included), each
// answering its own name.
inline std::shared_ptr<AIAgent::BoardProbe> fullBoardProbe() {
    auto p = std::make_shared<AIAgent::BoardProbe>();
    auto json = [](const char* n) { return [n](const nlohmann::json&) { return std::string(n); }; };
    p->hasOpenBoard = [] { return true; };
    p->ledgerBoard = [] { return 0; };
    p->getBoard = [] { return std::string("board 50 x 40 mm, 12 parts\nmore"); };
    p->scoreBoard = [] { return std::string("score"); };
    p->proposeLayoutIntent = [](const std::string&) { return std::string("intent"); };
    p->proposePlacement = json("proposePlacement");
    p->proposeFloorplans = json("proposeFloorplans");
    p->editFloorplan = json("editFloorplan");
    p->applyPlacement = [] { return std::string("Applied"); };
    p->alignParts = json("alignParts");
    p->compareSpots = json("compareSpots");
    p->getLayoutRules = [] { return std::string("rules"); };
    p->setLayoutRules = json("setLayoutRules");
    p->editZones = json("editZones");
    p->proposeLayout = json("proposeLayout");
    p->evaluateLayouts = json("evaluateLayouts");
    p->readLayout = json("readLayout");
    p->viewPlacement = json("viewPlacement");
    p->optimizeLayout = json("optimizeLayout");
    p->applyLayout = json("applyLayout");
    p->checkBoard = json("checkBoard");
    p->runDrcNow = [] { return std::vector<std::string>{}; };
    p->planLayout = json("planLayout");
    p->verifyLayout = json("verifyLayout");
    p->checkpointBoard = json("checkpointBoard");
    p->restoreBoard = json("restoreBoard");
    p->closeOpenConnections = json("closeOpenConnections");
    p->analyzeCurrent = json("analyzeCurrent");
    p->analyzeThermal = json("analyzeThermal");
    p->analyzeNoise = json("analyzeNoise");
    p->checkManufacturing = json("checkManufacturing");
    p->viewBoard = json("viewBoard");
    p->repeatChannel = json("repeatChannel");
    p->planHalfBridges = json("planHalfBridges");
    p->planDecoupling = json("planDecoupling");
    p->addVias = json("addVias");
    p->researchLayout = json("researchLayout");
    p->highSpeed = json("highSpeed");
    p->highSpeedTools = [](const std::string& n, const nlohmann::json&) { return "hs:" + n; };
    p->powerTools = [](const std::string& n, const nlohmann::json&) { return "power:" + n; };
    p->recordDecision = [](const std::string&, const std::string&) {};
    p->readDecision = [](const std::string&) { return std::string(); };
    p->projectCopperLayers = [] { return 0; };
    p->setProjectCopperLayers = [](int) {};
    return p;
}

inline std::vector<std::string> names(const std::vector<AIAgent::ToolSpec>& tools) {
    std::vector<std::string> out;
    for (const auto& t : tools)
        out.push_back(t.name);
    return out;
}

} // namespace aitest
