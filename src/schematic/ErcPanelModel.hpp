#pragma once
// What the electrical rules check panel shows and does, without drawing:
// the panel state, the texts, the filter and grouping of the findings, the
// canvas markers' geometry, fix previews and summaries, exclusions and the
// rule severities. The windows in schematic/ui draw from these.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "design/ErcRule.hpp"
#include "design/ErcSettings.hpp"
#include "design/SheetMath.hpp"
#include "schematic/ErcFixes.hpp"
#include "schematic/SchErc.hpp"

class CanvasView;
class Document;
class DocumentManager;
class SchematicDocument;

// Whether an item's quick fix can be made now, and a sentence that says what
// it will do or why it cannot.
struct ErcFixPreview {
    bool canFix = false;
    std::string text;
};

// The panel's state: one for the process, kept until exit.
struct ErcPanelState {
    bool showErrors = true;
    bool showWarnings = true;
    bool showExcluded = false;
    bool markersOnSheets = true;
    char filter[128] = {};
    std::string selectedKey;  // kept across runs

    std::int64_t previewRun = -1;  // bridge run count the cache belongs to
    std::map<std::string, ErcFixPreview> previewCache;

    bool openExcludeDialog = false;
    std::string excludeKey;
    char excludeReasonInput[256] = {};

    bool openFixDialog = false;
    std::vector<SchERC::Item> pendingFixItems;
    std::vector<ErcFixPreview> pendingFixPreviews;  // one per pending item

    bool openRulesDialog = false;
    std::map<std::string, int> ruleSeverities;  // working copy of the rules dialog

    std::string lastActionMessage;

    bool checked = false;
    std::string checkedProjectKey;
    std::uint64_t checkedStamp = 0;

    // Per canvas, the serial of the last focus request it carried out.
    std::map<const SchematicDocument*, int> focusSerialSeen;
    bool scrollToSelected = false;

    static ErcPanelState& instance();
};

// ---- Icon glyphs (icon font) ----
namespace ErcGlyph {
inline constexpr const char* Error = "\xEF\x81\x97";     // U+F057 circled cross
inline constexpr const char* Warning = "\xEF\x81\xB1";   // U+F071 warning triangle
inline constexpr const char* Excluded = "\xEF\x81\xB0";  // U+F070 crossed-out eye
inline constexpr const char* Check = "\xEF\x80\x8C";     // U+F00C check mark
inline constexpr const char* Dash = "\xEF\x81\xA8";      // U+F068 minus
inline constexpr const char* Run = "\xEF\x81\x8B";       // U+F04B play
inline constexpr const char* Agent = "\xEF\x95\x84";     // U+F544 robot
inline constexpr const char* Rules = "\xEF\x87\x9E";     // U+F1DE sliders
inline constexpr const char* Info = "\xEF\x81\x9A";      // U+F05A circle info
inline constexpr const char* Stale = "\xEF\x80\xA1";     // U+F021 arrows rotating
inline constexpr const char* Search = "\xEF\x80\x82";    // U+F002 magnifier
inline constexpr const char* Show = "\xEF\x81\x9B";      // U+F05B crosshairs
inline constexpr const char* Fix = "\xEF\x82\xAD";       // U+F0AD wrench
inline constexpr const char* Include = "\xEF\x81\xAE";   // U+F06E eye
inline constexpr const char* Ask = "\xEF\x81\xB5";       // U+F075 speech bubble
} // namespace ErcGlyph

// ---- Fixed texts ----
inline constexpr const char* kErcWindowTitle = "Electrical Rules Check (ERC)";
inline constexpr const char* kErcClean = "ERC clean: nothing to report on any sheet.";
inline constexpr const char* kErcNothingMatches = "Nothing matches the filters.";
inline constexpr const char* kErcNotRunList = "Nothing was checked, so there is nothing to list.";
inline constexpr const char* kErcNotRunFallback = "The check did not run.";
inline constexpr const char* kErcStale = "The sheets changed since this check. Run ERC again to see them as they are.";
inline constexpr const char* kErcSelectHint = "Select an item to see why it matters and what can be done about it.";
inline constexpr const char* kErcReviewTooltip =
    "Velkano reads the list, says which items look real and which look intended, and proposes fixes. Nothing "
    "changes until you apply one.";
inline constexpr const char* kErcExcludeExplanation =
    "Excluding says it is intended. It stays out of the count on every run, is kept in the project with your "
    "reason, and Velkano is told why.";
inline constexpr const char* kErcNotExcluded = "Not excluded: open the project first (exclusions are kept in it).";
inline constexpr const char* kErcRulesIntro =
    "How serious each rule is for this project. The defaults are KiCad's; a KiCad project brings its own when "
    "imported. Saved in the project file.";
inline constexpr const char* kErcRulesSaved = "Rule severities saved to the project.";
inline constexpr const char* kErcRulesNotSaved = "Rule severities could not be saved: no project is open.";

// "Ignore", "Warning", "Error" for 0, 1, 2; values outside read as "Warning".
const char* ercSeverityName(int severity);

// ---- Items, texts and the list ----

enum class ErcItemState { Error, Warning, Excluded };
ErcItemState ercItemState(const SchERC::Item& item);
const char* ercStateGlyph(ErcItemState state);

// The rule's catalogue title, or the id itself for a rule the catalogue lacks.
std::string ercRuleTitle(const std::string& ruleId);

// Identity of a sheet document: its normalised path, or "name:" + its
// display name when it has no file. An item names its sheet the same way.
std::string ercDocumentIdentity(const Document& document);
std::string ercItemIdentity(const SchERC::Item& item);

// True for an empty filter; otherwise the lower-cased filter occurs in the
// message, rule id, sheet name or (for a known rule) the rule's title.
bool ercItemMatchesFilter(const SchERC::Item& item, const std::string& lowerFilter);
// The toggles alone (the canvas markers ignore the filter text).
bool ercItemPassesToggles(const ErcPanelState& state, const SchERC::Item& item);

// One rule's visible items, by index into the report, in report order.
struct ErcGroup {
    std::string ruleId;
    std::vector<int> indices;
};
// Visible items grouped by rule, groups in the order their rule is first met.
std::vector<ErcGroup> groupErcItems(const SchERC::Report& report, const ErcPanelState& state,
                                    const std::string& lowerFilter);

// What the list says when no group is shown.
std::string ercEmptyListText(const SchERC::Report& report);

// Collapsing header label of a group; its identity is the rule id alone.
std::string ercGroupHeaderLabel(const SchERC::Report& report, const ErcGroup& group);

// "Fix all" of a group: the fixable items (not excluded, with a fix) when
// there are more than one and all share one fix; otherwise empty.
std::vector<SchERC::Item> ercFixAllItems(const SchERC::Report& report, const ErcGroup& group);
// "Fix all 2 (Mark as No-Connect)...##fa" + rule id.
std::string ercFixAllLabel(std::size_t count, const std::string& fixId, const std::string& ruleId);

// "#3" for ordinal 3; "-" for 0.
std::string ercRowNumber(int ordinal);
// "#3  " for ordinal 3; "" for 0.
std::string ercOrdinalPrefix(int ordinal);

// One line under the toolbar.
struct ErcStatusLine {
    enum Kind { Error, Disabled, Warning, Plain } kind = Plain;
    std::string text;
};
// The report's message (a check that did not run always says so), the
// sheets not checked, the stale notice, and the last action message.
std::vector<ErcStatusLine> ercStatusLines(const SchERC::Report& report, const ErcPanelState& state,
                                          std::uint64_t currentStamp);

// Toolbar texts after the counts: "%d excluded" and
// "· %d parts, %d pins, %d nets on %zu sheets".
std::string ercExcludedText(const SchERC::Report& report);
std::string ercStatsText(const SchERC::Report& report);

// The index of the last item with that key, or -1.
int findErcItem(const SchERC::Report& report, const std::string& key);

// ---- Detail pane ----

// "Excluded by " + who (or "someone") + (": " + reason when there is one).
std::string ercExcludedByText(const SchERC::Item& item);
// "Will: " / "Cannot: " + preview text (the fix button's tooltip).
std::string ercFixTooltip(const ErcFixPreview& preview);
// "Fix: " / "No fix here: " + preview text (the line under the buttons).
std::string ercFixLine(const ErcFixPreview& preview);
// The tooltip of a canvas marker: ordinal prefix, rule title, newline, message.
std::string ercMarkerTooltip(const SchERC::Report& report, int index);

// The cached preview of the item for that bridge run count; computed through
// the bridge's preview callback once per item per published report.
const ErcFixPreview& ercFixPreviewFor(const SchERC::Item& item, std::int64_t runCount);

// The one-line report of a fix outcome.
std::string ercFixOutcomeSummary(const SchERC::FixOutcome& outcome);
// Writes ercFixOutcomeSummary into the panel's last action message.
void summariseErcFixOutcome(const SchERC::FixOutcome& outcome);

// "Include again": withdraws the exclusion of the item's key. Success says
// "Checked again: " + message; failure says why (the item stays excluded).
bool includeErcItemAgain(const SchERC::Item& item);
// The exclude dialog's "Exclude": reason and author "you". Writes the
// outcome into the last action message and empties the reason buffer.
bool excludeErcItemFromDialog(const SchERC::Item& item);
// "Exclude..." of the detail pane: asks for the exclude dialog.
void requestErcExclude(const SchERC::Item& item);
// Applies the fixes of the items through the bridge (by hand), summarises
// the outcome and runs the check again. False without an apply callback.
bool applyErcFixesFromPanel(DocumentManager& documents, const std::vector<SchERC::Item>& items);
// "Fix all": fills the fix dialog's pending items and previews and asks for
// the dialog. False (nothing asked) without a preview callback.
bool requestErcFixAll(const std::vector<SchERC::Item>& items);

// ---- Fix dialog ----

int ercFixableCount(const std::vector<ErcFixPreview>& previews);
// "%d of %zu can be made. Each sheet changed is one undo step. ..."
std::string ercFixDialogIntro(const std::vector<SchERC::Item>& items, const std::vector<ErcFixPreview>& previews);
// The pending items whose preview at the same index can be made, in order.
std::vector<SchERC::Item> ercItemsToApply(const std::vector<SchERC::Item>& items,
                                          const std::vector<ErcFixPreview>& previews);

// ---- Rules dialog ----

// The working severities for the catalogue's rules from the settings.
std::map<std::string, int> ercWorkingSeverities(const std::vector<ErcRule>& catalogue, const ErcSettings& settings);
// The catalogue's defaults.
std::map<std::string, int> ercDefaultSeverities(const std::vector<ErcRule>& catalogue);
// The settings with the catalogue rules' overrides replaced by the working
// severities that differ from the defaults. Overrides of rule ids the
// catalogue does not hold are kept as they were.
ErcSettings ercSettingsWithSeverities(ErcSettings settings, const std::vector<ErcRule>& catalogue,
                                      const std::map<std::string, int>& working);
// "Save": stores the working severities in the active project and runs the
// check again; writes the outcome into the last action message.
bool saveErcRuleSeverities(DocumentManager& documents);
// "Rules...": fills the working copy from the active project and asks for
// the dialog.
void requestErcRules();

// ---- Checks, stamps and showing items ----

// The active project's key, empty without one.
std::string activeProjectKey();
// Changes with every edit of an open schematic and every schematic opened
// or closed.
std::uint64_t schematicSheetsStamp(const DocumentManager& documents);
// Runs the check now (through the bridge when it can, else directly) and
// records it as the panel's check.
void runErcFromPanel(DocumentManager& documents);
// Brings the item's sheet forward and asks its canvas to centre on it.
void showErcItem(DocumentManager& documents, const SchERC::Item& item);

// ---- Canvas markers ----

// Marker size in pixels: 4 x zoom within [7, 16].
float ercMarkerSize(float zoom);
// False when the marker at P lies outside the canvas with one marker of margin.
bool ercMarkerOnCanvas(PointF p, float d, PointF origin, PointF size);
// The flag's corners: P, (P.x + 0.45d, P.y - d), (P.x + d, P.y - 0.45d).
void ercMarkerTriangle(PointF p, float d, PointF out[3]);
// Whether the mouse lies on the marker (with 2 pixels to spare).
bool ercMarkerHit(PointF mouse, PointF p, float d);
// The pulsing ring's radius around the hovered item at time t (seconds).
float ercMarkerPulseRadius(float t, float d);
// The items to mark on that document: in report order, passing the toggles,
// on that document; none unless markers are on and the panel has checked.
std::vector<int> ercMarkerItems(const SchERC::Report* report, const ErcPanelState& state,
                                const std::string& documentIdentity);
// Carries out the bridge's focus request when it is new and names this
// document: zoom at least 2, centred on the place. True when it did.
bool takeErcFocusRequest(const SchematicDocument& document, CanvasView& view);
// A click on a marker: selects its row and scrolls the list to it.
void selectErcItemFromMarker(const SchERC::Item& item);
