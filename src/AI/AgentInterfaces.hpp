#pragma once
// The interfaces behind the agent's bindings: the design draft planned in the
// chat, the component library, the design checks' reports, the SPICE model
// workflow and the last simulation run. The application implements them; the
// tools reach them only through AIAgent::AppBindings.
#include <cstdint>
#include <string>
#include <vector>

namespace AIAgent {

// One bill-of-materials row of the design draft.
struct DraftComponent {
    std::string id;
    std::string name;  // the reference
    std::string type;
    std::string role;
    std::string value;
    std::string package;
    std::string notes;
    int32_t pinCount = 0;
    int32_t quantity = 0;
    bool foundInPool = false;
    std::string poolSymbolName;
    std::string poolFile;
    std::string footprintFile;
    std::string origin;  // "user", "support_rule" or "ai"
    std::string originNote;
    std::string physicalCheck;
    std::string landCheck;
};

// One net of the design draft.
struct DraftNet {
    std::string name;
    std::vector<std::string> pins;  // "REF:PIN"
    std::string note;
};

// A frozen, read-only view of the design planned in the chat.
class DesignDraft {
public:
    virtual ~DesignDraft() = default;
    // True when the draft holds at least one component or one net.
    virtual bool hasContent() const = 0;
    virtual std::string projectName() const { return {}; }
    virtual std::string description() const { return {}; }
    virtual std::string userRequirement() const { return {}; }
    virtual std::vector<DraftComponent> components() const = 0;
    virtual std::vector<DraftNet> nets() const = 0;
    virtual bool netlistChecked() const { return false; }
    // The RAILS report of the draft; refdes (may be empty) limits the rated-pin sections to one part.
    virtual std::string railsReport(const std::string& refdes) const { (void)refdes; return {}; }
};

// The component library as the agent searches it.
class LibraryLookup {
public:
    virtual ~LibraryLookup() = default;
    // Makes the published component index available (bounded wait); true when it is.
    virtual bool ensureIndex() = 0;
};

// The live design checker's reports.
class CheckReports {
public:
    virtual ~CheckReports() = default;
    // Design rule check lines, each "[error] " or "[warning] " + rule + " " + message.
    virtual std::vector<std::string> errors() = 0;
    // Electrical rules check lines.
    virtual std::vector<std::string> warnings() = 0;
    virtual bool isStale() = 0;
    // What the graph was built for.
    virtual std::string projectPath() = 0;
};

// The SPICE model tools; each answer is the whole text for the model.
class SpiceModelWorkflow {
public:
    virtual ~SpiceModelWorkflow() = default;
    virtual std::string inspectModel(const std::string& model) = 0;
    virtual std::string validateModel(const std::string& model, const std::string& content, int expectedPins) = 0;
    virtual std::string draftModel(const std::string& model, const std::string& deviceClass) = 0;
    virtual std::string installModel(const std::string& model, const std::string& content, int expectedPins,
                                     const std::string& source) = 0;
};

// Read-outs of the last simulation run; each answer is the whole text.
class SimulationInspector {
public:
    virtual ~SimulationInspector() = default;
    virtual std::string spiceDeck() = 0;
    virtual std::string engineLog() = 0;
    virtual std::string preflight() = 0;
    virtual std::string signals() = 0;
    virtual std::string measureSignal(const std::string& signal, const std::string& window) = 0;
    virtual std::string testbench() = 0;
};

} // namespace AIAgent
