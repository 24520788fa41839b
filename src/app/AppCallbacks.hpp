#pragma once
// The logic of the function objects the GUI manager hands other subsystems at
// start-up (ERC fixes and their sheets, the design journal's project lookup,
// the active project, the simulation engines' settings, the copilot's
// suggested actions), kept apart from the GUI manager so it can be tested
// without a window. The GUI manager binds these to its own services.
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "schematic/ErcFixes.hpp"
#include "schematic/SchErc.hpp"

class Document;
class SchematicDocument;
class UserConfig;

namespace AppCallbacks {

// ---- Sheets of an ERC report ----

// Sheets loaded for previews without opening them in a tab, by file path,
// kept for the report they were loaded for. Interface thread only.
class PrivateSheetCache {
public:
    static PrivateSheetCache& instance();

    // Empties the cache when it was filled for another report, and makes it
    // belong to this one.
    void bindTo(const std::shared_ptr<const SchERC::Report>& report);
    // The entry of a path, created empty when missing.
    std::shared_ptr<SchematicDocument>& entry(const std::string& path);
    std::size_t size() const { return entries_.size(); }
    void clear();

private:
    std::map<std::string, std::shared_ptr<SchematicDocument>> entries_;
    // Compared by ownership, so a new report at the old one's address is
    // still a new report.
    std::weak_ptr<const SchERC::Report> report_;
    bool bound_ = false;
};

enum class SheetMode { OpenForEditing, PrivateLoading };

// The sheet file path and name of an index of the report; false for an
// index outside its lists.
bool sheetOf(const SchERC::Report& report, int index, std::string& path, std::string& name);

// How the resolver reaches the documents.
struct SheetAccess {
    // Open-for-editing: the open sheet, or opened in a new tab (none when it
    // cannot be).
    std::function<std::shared_ptr<Document>(const std::string& path, const std::string& name)> openSheet;
    // Private loading: the open documents in tab order.
    std::function<std::vector<std::shared_ptr<Document>>()> openDocuments;
    // Private loading: a new schematic for the path, loaded; none on failure.
    std::function<std::shared_ptr<SchematicDocument>(const std::string& path)> loadSheet;
};

// The resolver of one report in one mode.
SchERC::SheetResolver makeSheetResolver(std::shared_ptr<const SchERC::Report> report, SheetMode mode,
                                        SheetAccess access, PrivateSheetCache& cache);

// Loads a schematic from its file for the private cache (never shown).
std::shared_ptr<SchematicDocument> loadSheetPrivately(const std::string& path);

// ---- ERC fixes ----

using ApplyFixesFn = std::function<std::vector<SchERC::FixResult>(
    const std::vector<SchERC::Item>&, const SchERC::Report&, const SchERC::SheetResolver&,
    const CommandJournal::Origin&)>;
using PreviewFixFn =
    std::function<SchERC::FixPreview(const SchERC::Item&, const SchERC::Report&, const SchERC::SheetResolver&)>;
using RememberFn = std::function<void(const std::string& subject, const std::string& text)>;

// The tool id fixes are journalled under.
inline constexpr const char* kErcFixTool = "erc.fix";

// Applies the items' fixes on the last report: the agent's origin when the
// person approved the agent's proposal, else the tool's; each fixed item is
// remembered as a decision ("erc:" + key). Without a report, an empty
// outcome.
SchERC::FixOutcome applyErcFixes(const std::vector<SchERC::Item>& items, bool approvedProposal,
                                 const std::shared_ptr<const SchERC::Report>& report,
                                 const SchERC::SheetResolver& resolver, const ApplyFixesFn& apply,
                                 const RememberFn& remember);

// One (possible, what it would do / why not) per item; (false, "") for every
// item without a report.
std::vector<std::pair<bool, std::string>> previewErcFixes(const std::vector<SchERC::Item>& items,
                                                          const std::shared_ptr<const SchERC::Report>& report,
                                                          const SchERC::SheetResolver& resolver,
                                                          const PreviewFixFn& preview);

// ---- Design journal ----

// The process-wide flag of the one-time off-thread warning.
std::atomic<bool>& offThreadWarningFlag();

// The journal's document resolver: on the interface thread the project that
// lists the file (projectOfFile); on any other thread an empty key, and the
// first time in the run a warning through `warn`.
std::function<std::string(const std::string& path)> makeJournalResolver(
    std::thread::id interfaceThread, std::function<std::string(const std::string& path)> projectOfFile,
    std::function<void(const std::string& text)> warn, std::atomic<bool>& warned);

// "Design journal: an edit to <file name> was made off the UI thread; it is
// not recorded."
std::string offThreadWarning(const std::string& path);

// ---- Simulation engines ----

// Copies the engines' paths (1..3) and the selected engine into the
// configuration and saves it.
void persistEngineSettings(UserConfig& config);

// ---- Copilot ----

// The first open project, or empty.
std::string firstOpenProject(const std::vector<std::string>& openOrder);

// The project whose design graph is rebuilt: the open project path, else the
// first open project.
std::string graphProject(const std::string& openProjectPath, const std::vector<std::string>& openOrder);

inline constexpr const char* kUpdatePcbAction = "update_schematic_to_pcb";
inline constexpr const char* kUpdatePcbTitle = "Updating PCB from schematic...";

// A suggested action: only "update_schematic_to_pcb" (exactly) queues the
// job under its title; returns whether it did.
bool runSuggestedAction(const std::string& name,
                        const std::function<void(const std::string& title, const std::function<void()>& job)>& queue,
                        const std::function<void()>& updateJob);

} // namespace AppCallbacks
