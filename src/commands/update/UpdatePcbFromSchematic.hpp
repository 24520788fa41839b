#pragma once
// "Update PCB from schematic": turns the schematic hierarchy of a project
// into the content of one board file, as one undoable step on the board.
// Runs on the user-interface thread; reports through the documents' notice
// and toast sinks and the document manager's conversion texts.
//
// Unlike a plain re-placement it never gives up a board footprint whose
// replacement cannot be placed, and it saves no schematic sheet: an open
// sheet whose footprints it repairs is left marked modified, and the person
// is told which.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class DocumentManager;
class PcbDocument;
class SchematicDocument;
struct PlacedComponent;

struct PcbUpdateSheet {
    std::shared_ptr<SchematicDocument> document;
    bool loadedHere = false;  // read by the update itself (not an open tab)
};

struct PcbUpdateComponent {
    PlacedComponent* component = nullptr;  // inside its sheet document
    int sheet = 0;
};

// What the first half of the update hands to the board phase.
struct PcbUpdateContext {
    std::string boardPath;
    std::string root;
    std::vector<PcbUpdateSheet> sheets;
    std::vector<PcbUpdateComponent> components;
    std::map<std::string, int> firstSheetOfKey;  // designator key -> first sheet seen
    std::string missingAssignments;              // one line per component without a footprint
    std::string notFound;                        // one line per footprint the library lacks
    std::vector<std::string> repairedOpenSheets; // open sheets whose footprints were filled in
};

// Told (on the interface thread) after a board took the schematic's content,
// with a short reason; the live design graph installs it at start-up so it
// follows the project. Nothing is told while none is installed.
void setBoardUpdatedHook(std::function<void(const std::string& reason)> hook);
void boardUpdatedFromSchematic(const std::string& reason);

// The whole operation. `boardPath` may be empty (the board is then chosen
// from the active document and project). When the board already matched the
// schematic, the conversion text says so rather than that it was updated.
void updatePcbFromSchematic(DocumentManager& documents, const std::string& boardPath);

// The phases, for the shell's convert command and for tests. Each returns
// false when the operation ends there (its message already given).
bool chooseBoardAndRoot(DocumentManager& documents, const std::string& boardPath, PcbUpdateContext& context);
bool collectSheets(DocumentManager& documents, PcbUpdateContext& context);
void resolveComponents(PcbUpdateContext& context);
void runBoardPhase(DocumentManager& documents, PcbUpdateContext& context);

// The footprint name without its library part and without one
// "_BottomExtracted" or "_TopExtracted" suffix.
std::string footprintBaseName(const std::string& name);
// Equal texts, or equal base names; an empty name matches only an empty one.
bool footprintNamesMatch(const std::string& a, const std::string& b);
// Number of grid columns for `count` footprints to place.
int placementColumns(int count);
