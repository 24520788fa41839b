// The electrical rules check panel without a window: texts, counts, the
// filter and grouping, fix previews and summaries, exclusions, the rule
// severities, the canvas flags and the requests to show a finding.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "documents/DocumentManager.hpp"
#include "documents/ProjectManager.hpp"
#include "documents/ProjectWorkspace.hpp"
#include "schematic/CanvasView.hpp"
#include "schematic/ErcBridge.hpp"
#include "schematic/ErcPanelModel.hpp"
#include "schematic/SchematicDocument.hpp"
#include "support/TestSupport.hpp"

namespace fs = std::filesystem;

namespace {

SchERC::Item item(const std::string& key, const std::string& rule, int severity, const std::string& message,
                  const std::string& sheetName = "main.schxml", const std::string& fixId = "") {
    SchERC::Item it;
    it.key = key;
    it.ruleId = rule;
    it.severity = severity;
    it.message = message;
    it.sheetName = sheetName;
    it.fixId = fixId;
    return it;
}

SchERC::Item excluded(SchERC::Item it, const std::string& by = "", const std::string& reason = "") {
    it.excluded = true;
    it.excludedBy = by;
    it.excludeReason = reason;
    return it;
}

SchERC::Report ranReport(std::vector<SchERC::Item> items) {
    SchERC::Report r;
    r.state = SchERC::RunState::Ran;
    r.items = std::move(items);
    return r;
}

// Every test starts from an empty bridge, a fresh panel and no project.
class ErcPanelModel : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    static void reset() {
        ErcBridge::instance().setCallbacks({});
        ErcBridge::instance().clearReport();
        ErcPanelState::instance() = ErcPanelState{};
        ProjectManager::instance().clear();
    }
    // A project in a temporary folder, loaded and active; returns its file.
    std::string openProject() {
        const fs::path file = dir / "P" / "P.prjxml";
        fs::create_directories(file.parent_path());
        dvtest::writeFile(file, "<?xml version=\"1.0\"?>\n<DravolentProject version=\"1.2\"><Settings>"
                                "<LibFolder>lib</LibFolder></Settings></DravolentProject>\n");
        EXPECT_TRUE(ProjectManager::instance().loadProject(file.string()));
        return file.string();
    }
    dvtest::TempDir dir;
};

} // namespace

// ---- Texts ----

TEST(ErcTexts, FixLabelsOfEveryFixAndUnknownOnes) {
    const struct {
        const char* id;
        const char* label;
    } cases[] = {
        {"add_no_connect", "Mark as No-Connect"}, {"remove_no_connect", "Remove No-Connect flag"},
        {"add_pwr_flag", "Add PWR_FLAG"},         {"annotate", "Annotate"},
        {"delete_wires", "Delete wires"},         {"delete_label", "Delete label"},
        {"rename_label", "Rename label"},         {"Annotate", "Annotate"},  // case matters: given back as is
        {"swap_pins", "swap_pins"},               {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(SchERC::fixLabel(c.id), c.label) << c.id;
}

TEST(ErcTexts, FixOutcomeSummaries) {
    using Entries = std::vector<std::pair<std::string, std::string>>;
    const struct {
        Entries fixed, unfixed;
        const char* summary;
    } cases[] = {
        {{}, {}, "Nothing to change."},
        {{{"k1", "Marked U1 pin 3 as No-Connect"}}, {},
         "1 fix applied (Undo takes each sheet's back): Marked U1 pin 3 as No-Connect"},
        {{{"k1", "A"}, {"k2", "B"}}, {}, "2 fixes applied (Undo takes each sheet's back): A, \xE2\x80\xA6"},
        {{{"k1", "A"}, {"k2", "B"}, {"k3", "C"}},
         {{"k4", "The sheet s.schxml could not be opened."}},
         "3 fixes applied (Undo takes each sheet's back): A, \xE2\x80\xA6 \xE2\x80\x94 1 not made: The sheet "
         "s.schxml could not be opened."},
        {{}, {{"k1", "No fix here"}, {"k2", "Nor here"}}, "2 not made: No fix here"},
    };
    for (const auto& c : cases) {
        SchERC::FixOutcome outcome;
        outcome.fixed = c.fixed;
        outcome.unfixed = c.unfixed;
        EXPECT_EQ(ercFixOutcomeSummary(outcome), c.summary);
    }
    ErcPanelState::instance().lastActionMessage = "old";
    summariseErcFixOutcome({});
    EXPECT_EQ(ErcPanelState::instance().lastActionMessage, "Nothing to change.");
}

TEST(ErcTexts, ItemAndDetailTexts) {
    const struct {
        std::string actual, expected;
    } cases[] = {
        {ercRowNumber(3), "#3"},
        {ercRowNumber(0), "-"},
        {ercOrdinalPrefix(12), "#12  "},
        {ercOrdinalPrefix(0), ""},
        {ercExcludedByText(excluded(item("k", "r", 2, "m"))), "Excluded by someone"},
        {ercExcludedByText(excluded(item("k", "r", 2, "m"), "you")), "Excluded by you"},
        {ercExcludedByText(excluded(item("k", "r", 2, "m"), "you", "open per datasheet")),
         "Excluded by you: open per datasheet"},
        {ercFixTooltip({true, "Adds a flag on U1 pin 3"}), "Will: Adds a flag on U1 pin 3"},
        {ercFixTooltip({false, "The pin is wired"}), "Cannot: The pin is wired"},
        {ercFixLine({true, "Adds a flag"}), "Fix: Adds a flag"},
        {ercFixLine({false, ErcBridge::kNoPreview}),
         "No fix here: No preview: the app is not ready to make fixes here"},
        {ercSeverityName(0), "Ignore"},
        {ercSeverityName(1), "Warning"},
        {ercSeverityName(2), "Error"},
        {ercSeverityName(7), "Warning"},
        {ercFixAllLabel(2, "add_no_connect", "pin_not_connected"),
         "Fix all 2 (Mark as No-Connect)...##fapin_not_connected"},
        {ercRuleTitle("no_such_rule"), "no_such_rule"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected);
}

TEST(ErcTexts, HeaderStatsAndMarkerTooltipOfAReport) {
    SchERC::Report r = ranReport({item("a", "x_rule", 2, "U1 pin 3 is open"), excluded(item("b", "x_rule", 1, "m")),
                                  item("c", "y_rule", 1, "Net VCC has no driver")});
    r.partCount = 4;
    r.pinCount = 17;
    r.netCount = 6;
    r.sheets = {"main", "power"};
    const ErcGroup group{"x_rule", {0, 1}};
    // The rule is not in the catalogue: its id stands for the title.
    EXPECT_EQ(ercGroupHeaderLabel(r, group), std::string(ErcGlyph::Error) + " x_rule  (2)###grpx_rule");
    EXPECT_EQ(ercExcludedText(r), "1 excluded");
    EXPECT_EQ(ercStatsText(r), "\xC2\xB7 4 parts, 17 pins, 6 nets on 2 sheets");
    EXPECT_EQ(ercMarkerTooltip(r, 0), "#1  x_rule\nU1 pin 3 is open");
    EXPECT_EQ(ercMarkerTooltip(r, 1), "x_rule\nm");
    EXPECT_EQ(ercMarkerTooltip(r, 2), "#2  y_rule\nNet VCC has no driver");
    EXPECT_EQ(ercMarkerTooltip(r, 3), "");
}

// ---- Counts and numbers ----

TEST(ErcReport, CountsAndNumbersSkipExcludedItems) {
    const SchERC::Report r = ranReport({item("a", "r", 2, "m"), excluded(item("b", "r", 2, "m")),
                                        item("c", "r", 1, "m"), item("d", "r", 0, "m")});
    EXPECT_EQ(r.countBySeverity(2), 1);
    EXPECT_EQ(r.countBySeverity(1), 1);
    EXPECT_EQ(r.countBySeverity(0), 1);
    EXPECT_EQ(r.excludedCount(), 1);
    const struct {
        int index, ordinal;
    } cases[] = {{-1, 0}, {0, 1}, {1, 0}, {2, 2}, {3, 3}, {4, 0}};
    for (const auto& c : cases) EXPECT_EQ(r.ordinal(c.index), c.ordinal) << c.index;
    EXPECT_EQ(findErcItem(r, "c"), 2);
    EXPECT_EQ(findErcItem(r, "zz"), -1);
    EXPECT_EQ(findErcItem(r, ""), -1);
}

// ---- A check that did not run ----

TEST_F(ErcPanelModel, ACheckThatDidNotRunIsNeverShownAsClean) {
    SchematicDocument sheet("/p/main.schxml");
    const SchERC::Report notRun = SchERC::check({{&sheet, "/p/main.schxml", "main"}}, ErcSettings{});
    ASSERT_FALSE(notRun.ran());
    ASSERT_TRUE(notRun.items.empty());
    ASSERT_EQ(notRun.message.rfind("NOT RUN: ", 0), 0u) << notRun.message;

    EXPECT_NE(ercEmptyListText(notRun), kErcClean);
    EXPECT_EQ(ercEmptyListText(notRun), kErcNotRunList);
    const ErcPanelState& state = ErcPanelState::instance();
    const std::vector<ErcStatusLine> lines = ercStatusLines(notRun, state, 0);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().kind, ErcStatusLine::Error);
    EXPECT_EQ(lines.front().text, notRun.message);

    // No sheet at all: the check's own words.
    const SchERC::Report noSheet = SchERC::check({}, ErcSettings{});
    EXPECT_EQ(ercStatusLines(noSheet, state, 0).front().text, "No schematic sheet to check.");
    EXPECT_NE(ercEmptyListText(noSheet), kErcClean);

    // A report that did not run and says nothing still says so.
    SchERC::Report silent;
    const std::vector<ErcStatusLine> silentLines = ercStatusLines(silent, state, 0);
    ASSERT_EQ(silentLines.size(), 1u);
    EXPECT_EQ(silentLines.front().text, kErcNotRunFallback);

    // Only a check that ran and found nothing is clean; one whose items are
    // all hidden says so.
    EXPECT_EQ(ercEmptyListText(ranReport({})), kErcClean);
    EXPECT_TRUE(ercStatusLines(ranReport({}), state, 0).empty());
    EXPECT_EQ(ercEmptyListText(ranReport({item("a", "r", 1, "m")})), kErcNothingMatches);
}

TEST_F(ErcPanelModel, StatusLinesNameSheetsNotCheckedStaleSheetsAndTheLastAction) {
    SchERC::Report r = ranReport({});
    r.notChecked = {"broken.schxml"};
    ErcPanelState& state = ErcPanelState::instance();
    state.checked = true;
    state.checkedStamp = 5;
    state.lastActionMessage = "Excluded: U1 pin 3 is open";
    const std::vector<ErcStatusLine> lines = ercStatusLines(r, state, 6);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].kind, ErcStatusLine::Disabled);
    EXPECT_NE(lines[0].text.find("Not checked: broken.schxml"), std::string::npos);
    EXPECT_EQ(lines[1].kind, ErcStatusLine::Warning);
    EXPECT_NE(lines[1].text.find(kErcStale), std::string::npos);
    EXPECT_EQ(lines[2].text, "Excluded: U1 pin 3 is open");
    EXPECT_EQ(ercStatusLines(r, state, 5).size(), 2u);  // same stamp: not stale
}

// ---- Filters, groups and counts ----

TEST_F(ErcPanelModel, TogglesAndFilterChooseTheVisibleItemsGroupedByRule) {
    const SchERC::Report r = ranReport({
        item("a", "pin_not_connected", 2, "Pin 3 of U1 is not connected", "main.schxml"),
        item("b", "label_dangling", 1, "Label RX connects nothing", "io.schxml"),
        excluded(item("c", "pin_not_connected", 2, "Pin 4 of U1 is not connected", "main.schxml")),
        item("d", "pin_not_connected", 1, "Pin 1 of J2 is not connected", "io.schxml"),
    });
    const struct {
        bool errors, warnings, excludedToo;
        const char* filter;
        std::vector<std::pair<std::string, std::vector<int>>> groups;
    } cases[] = {
        {true, true, false, "", {{"pin_not_connected", {0, 3}}, {"label_dangling", {1}}}},
        {true, true, true, "", {{"pin_not_connected", {0, 2, 3}}, {"label_dangling", {1}}}},
        {false, true, false, "", {{"label_dangling", {1}}, {"pin_not_connected", {3}}}},
        {true, false, false, "", {{"pin_not_connected", {0}}}},
        {false, false, true, "", {{"pin_not_connected", {2}}}},
        {true, true, false, "u1", {{"pin_not_connected", {0}}}},        // message, any case
        {true, true, false, "dangling", {{"label_dangling", {1}}}},     // rule id
        {true, true, false, "io.sch", {{"label_dangling", {1}}, {"pin_not_connected", {3}}}},  // sheet
        {true, true, false, "nothing matches this", {}},
    };
    ErcPanelState& state = ErcPanelState::instance();
    for (const auto& c : cases) {
        state.showErrors = c.errors;
        state.showWarnings = c.warnings;
        state.showExcluded = c.excludedToo;
        const std::vector<ErcGroup> groups = groupErcItems(r, state, toLowerCopy(c.filter));
        ASSERT_EQ(groups.size(), c.groups.size()) << c.filter;
        for (std::size_t i = 0; i < groups.size(); ++i) {
            EXPECT_EQ(groups[i].ruleId, c.groups[i].first);
            EXPECT_EQ(groups[i].indices, c.groups[i].second);
        }
    }
    EXPECT_TRUE(ercItemMatchesFilter(r.items[0], ""));
    EXPECT_FALSE(ercItemMatchesFilter(r.items[0], "U1"));  // the filter comes lower-cased
}

TEST_F(ErcPanelModel, FixAllNeedsTwoFixableItemsSharingOneFix) {
    const SchERC::Report r = ranReport({
        item("a", "r", 2, "m", "s", "add_no_connect"),
        item("b", "r", 2, "m", "s", "add_no_connect"),
        excluded(item("c", "r", 2, "m", "s", "add_no_connect")),
        item("d", "r", 2, "m", "s", "annotate"),
        item("e", "r", 2, "m", "s", ""),
    });
    const struct {
        std::vector<int> indices;
        std::vector<std::string> keys;
    } cases[] = {
        {{0, 1}, {"a", "b"}},
        {{0, 1, 2, 4}, {"a", "b"}},  // excluded and fixless items do not count
        {{0, 2}, {}},                // one fixable item
        {{0, 1, 3}, {}},             // two different fixes
        {{4}, {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> keys;
        for (const SchERC::Item& it : ercFixAllItems(r, {"r", c.indices})) keys.push_back(it.key);
        EXPECT_EQ(keys, c.keys);
    }
}

// ---- Fix previews, "Fix all" and the fix dialog ----

TEST_F(ErcPanelModel, FixPreviewsAreAskedOncePerItemPerPublishedReport) {
    const SchERC::Item it = item("k", "r", 2, "m", "s", "add_no_connect");
    // No preview callback: the fix stays disabled with the reason.
    EXPECT_FALSE(ercFixPreviewFor(it, 1).canFix);
    EXPECT_EQ(ercFixPreviewFor(it, 1).text, ErcBridge::kNoPreview);

    int asked = 0;
    ErcBridge::Callbacks callbacks;
    callbacks.previewFixes = [&](const std::vector<SchERC::Item>& items) {
        ++asked;
        std::vector<std::pair<bool, std::string>> answers;
        for (const SchERC::Item& i : items)
            answers.emplace_back(i.key != "silent", i.key == "silent" ? "" : "Will flag " + i.key);
        return answers;
    };
    ErcBridge::instance().setCallbacks(callbacks);
    EXPECT_EQ(ercFixPreviewFor(it, 2).text, "Will flag k");
    EXPECT_TRUE(ercFixPreviewFor(it, 2).canFix);
    EXPECT_EQ(asked, 1);
    ercFixPreviewFor(it, 3);  // a new report
    EXPECT_EQ(asked, 2);
    // A refusal without words reads as no preview.
    EXPECT_EQ(ercFixPreviewFor(item("silent", "r", 2, "m", "s", "annotate"), 3).text, ErcBridge::kNoPreview);
}

TEST_F(ErcPanelModel, FixAllFillsTheDialogAndApplyTakesOnlyTheFixableItems) {
    const std::vector<SchERC::Item> items = {item("a", "r", 2, "m", "s", "annotate"),
                                             item("b", "r", 2, "m", "s", "annotate"),
                                             item("c", "r", 2, "m", "s", "annotate")};
    ErcPanelState& state = ErcPanelState::instance();
    EXPECT_FALSE(requestErcFixAll(items));  // no preview callback: nothing happens
    EXPECT_FALSE(state.openFixDialog);

    ErcBridge::Callbacks callbacks;
    callbacks.previewFixes = [](const std::vector<SchERC::Item>& list) {
        std::vector<std::pair<bool, std::string>> answers;
        for (const SchERC::Item& i : list) answers.emplace_back(i.key != "b", "about " + i.key);
        answers.pop_back();  // one answer short
        return answers;
    };
    std::vector<std::string> applied;
    callbacks.applyFixes = [&](const std::vector<SchERC::Item>& list, bool byAgent) {
        EXPECT_FALSE(byAgent);
        SchERC::FixOutcome outcome;
        for (const SchERC::Item& i : list) {
            applied.push_back(i.key);
            outcome.fixed.emplace_back(i.key, "Numbered " + i.key);
        }
        return outcome;
    };
    ErcBridge::instance().setCallbacks(callbacks);
    ASSERT_TRUE(requestErcFixAll(items));
    EXPECT_TRUE(state.openFixDialog);
    ASSERT_EQ(state.pendingFixPreviews.size(), 3u);  // the missing answer cannot be made
    EXPECT_FALSE(state.pendingFixPreviews[2].canFix);
    EXPECT_EQ(ercFixDialogIntro(state.pendingFixItems, state.pendingFixPreviews).rfind("1 of 3 can be made.", 0), 0u);

    const std::vector<ErcFixPreview> previews = {{true, "x"}, {false, "y"}, {true, "z"}};
    std::vector<std::string> chosen;
    for (const SchERC::Item& i : ercItemsToApply(items, previews)) chosen.push_back(i.key);
    EXPECT_EQ(chosen, (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(ercFixableCount(previews), 2);
    EXPECT_EQ(ercItemsToApply(items, {{true, "x"}}).size(), 1u);  // beyond either list: ignored

    DocumentManager documents;
    ASSERT_TRUE(applyErcFixesFromPanel(documents, ercItemsToApply(items, previews)));
    EXPECT_EQ(applied, (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(state.lastActionMessage, "2 fixes applied (Undo takes each sheet's back): Numbered a, \xE2\x80\xA6");
    EXPECT_TRUE(state.checked);  // the check ran again
    ASSERT_TRUE(ErcBridge::instance().lastReport().report);
}

// ---- Exclusions and "Include again" ----

TEST_F(ErcPanelModel, IncludeAgainThatFailsSaysWhyAndLeavesTheItemExcluded) {
    ErcBridge& bridge = ErcBridge::instance();
    const SchERC::Item it = excluded(item("pin|main|U1:3", "pin_not_connected", 2, "Pin 3 of U1 is open"), "you");
    bridge.publishReport(ranReport({it}), "");
    const auto before = bridge.lastReport();
    ErcPanelState& state = ErcPanelState::instance();
    state.lastActionMessage = "earlier";

    // No project open.
    EXPECT_FALSE(includeErcItemAgain(it));
    EXPECT_EQ(state.lastActionMessage, "Not included again: no project is open (exclusions are kept in it).");
    EXPECT_EQ(bridge.lastReport().runCount, before.runCount);
    EXPECT_TRUE(bridge.lastReport().report->items[0].excluded);

    // A project that holds no exclusion for the key.
    openProject();
    EXPECT_FALSE(includeErcItemAgain(it));
    EXPECT_EQ(state.lastActionMessage, "Not included again: the project holds no exclusion for this item.");
    EXPECT_EQ(bridge.lastReport().runCount, before.runCount);
    EXPECT_TRUE(bridge.lastReport().report->items[0].excluded);
}

TEST_F(ErcPanelModel, ExcludeThenIncludeAgainThroughTheProject) {
    std::vector<std::pair<std::string, std::string>> decisions;
    ErcBridge::Callbacks callbacks;
    callbacks.rememberDecision = [&](const std::string& subject, const std::string& text) {
        decisions.emplace_back(subject, text);
    };
    ErcBridge& bridge = ErcBridge::instance();
    bridge.setCallbacks(callbacks);
    const SchERC::Item it = item("k1", "pin_not_connected", 2, "Pin 3 of U1 is open");
    bridge.publishReport(ranReport({it, item("k2", "pin_not_connected", 2, "Pin 4 of U1 is open"), it}), "");
    ErcPanelState& state = ErcPanelState::instance();

    // Without a project the exclusion is refused with the dialog's words.
    std::snprintf(state.excludeReasonInput, sizeof state.excludeReasonInput, "%s", "open per datasheet");
    EXPECT_FALSE(excludeErcItemFromDialog(it));
    EXPECT_EQ(state.lastActionMessage, kErcNotExcluded);
    EXPECT_EQ(state.excludeReasonInput[0], '\0');
    EXPECT_TRUE(decisions.empty());

    const std::string file = openProject();
    std::snprintf(state.excludeReasonInput, sizeof state.excludeReasonInput, "%s", "open per datasheet");
    const auto runBefore = bridge.lastReport().runCount;
    ASSERT_TRUE(excludeErcItemFromDialog(it));
    EXPECT_EQ(state.lastActionMessage, "Excluded: Pin 3 of U1 is open");
    EXPECT_EQ(bridge.lastReport().runCount, runBefore + 1);
    const auto report = bridge.lastReport().report;
    EXPECT_TRUE(report->items[0].excluded && report->items[2].excluded);  // every item of the key
    EXPECT_FALSE(report->items[1].excluded);
    EXPECT_EQ(report->items[0].excludedBy, "you");
    EXPECT_EQ(report->items[0].excludeReason, "open per datasheet");
    EXPECT_EQ(report->ordinal(1), 1);  // the others are renumbered
    const ErcSettings stored = ProjectManager::instance().ercSettings();
    ASSERT_EQ(stored.exclusions.size(), 1u);
    EXPECT_EQ(stored.exclusions[0].key, "k1");
    EXPECT_EQ(stored.exclusions[0].note, "open per datasheet");
    EXPECT_NE(dvtest::readFile(file).find("k1"), std::string::npos);
    ASSERT_EQ(decisions.size(), 1u);
    EXPECT_EQ(decisions[0].first, "erc:k1");
    EXPECT_EQ(decisions[0].second,
              "ERC pin_not_connected left as designed: Pin 3 of U1 is open \xE2\x80\x94 reason: open per "
              "datasheet (you)");

    // Excluding again replaces the record.
    EXPECT_TRUE(bridge.exclude(it, "", "you"));
    EXPECT_EQ(ProjectManager::instance().ercSettings().exclusions.size(), 1u);
    EXPECT_EQ(decisions.back().second, "ERC pin_not_connected left as designed: Pin 3 of U1 is open (you)");

    ASSERT_TRUE(includeErcItemAgain(bridge.lastReport().report->items[0]));
    EXPECT_EQ(state.lastActionMessage, "Checked again: Pin 3 of U1 is open");
    EXPECT_FALSE(bridge.lastReport().report->items[0].excluded);
    EXPECT_TRUE(bridge.lastReport().report->items[0].excludedBy.empty());
    EXPECT_TRUE(ProjectManager::instance().ercSettings().exclusions.empty());
    EXPECT_EQ(decisions.back().second, "ERC exclusion withdrawn: the item is checked again");
}

TEST_F(ErcPanelModel, AProjectFileThatCannotBeWrittenIsNotReportedAsDone) {
    const std::string file = openProject();
    ErcBridge& bridge = ErcBridge::instance();
    const SchERC::Item it = item("k1", "r", 2, "Pin 3 of U1 is open");
    bridge.publishReport(ranReport({it}), "");
    ASSERT_TRUE(bridge.exclude(it, "why", "you"));
    fs::remove_all(fs::path(file).parent_path());  // the project's folder is gone
    const auto runBefore = bridge.lastReport().runCount;

    ErcPanelState& state = ErcPanelState::instance();
    EXPECT_FALSE(includeErcItemAgain(bridge.lastReport().report->items[0]));
    EXPECT_EQ(state.lastActionMessage, "Not included again: the project file could not be written.");
    EXPECT_FALSE(excludeErcItemFromDialog(it));
    EXPECT_EQ(state.lastActionMessage, "Not excluded: the project file could not be written.");
    EXPECT_EQ(bridge.lastReport().runCount, runBefore);

    DocumentManager documents;
    state.ruleSeverities = {{"r", 2}};
    EXPECT_FALSE(saveErcRuleSeverities(documents));
    EXPECT_EQ(state.lastActionMessage, "Rule severities could not be saved: the project file could not be written.");
}

// ---- Rule severities ----

TEST_F(ErcPanelModel, RuleSeveritiesStoreOnlyWhatDiffersFromTheDefaults) {
    const std::vector<ErcRule> catalogue = {{"pin_to_pin", "Pin to pin", 1, "why", "do"},
                                            {"pin_not_connected", "Pin not connected", 2, "why", "do"},
                                            {"single_global_label", "Single global label", 0, "why", "do"}};
    ErcSettings settings;
    settings.severities = {{"pin_to_pin", 2}, {"imported_unknown_rule", 0}};
    const std::map<std::string, int> working = ercWorkingSeverities(catalogue, settings);
    EXPECT_EQ(working, (std::map<std::string, int>{
                           {"pin_to_pin", 2}, {"pin_not_connected", 2}, {"single_global_label", 0}}));

    const struct {
        std::map<std::string, int> working;
        std::map<std::string, int> stored;
    } cases[] = {
        {ercDefaultSeverities(catalogue), {{"imported_unknown_rule", 0}}},
        {{{"pin_to_pin", 2}, {"pin_not_connected", 2}, {"single_global_label", 0}},
         {{"pin_to_pin", 2}, {"imported_unknown_rule", 0}}},
        {{{"pin_to_pin", 1}, {"pin_not_connected", 2}}, {{"imported_unknown_rule", 0}}},  // missing starts at 0
        {{{"pin_to_pin", 1}}, {{"pin_not_connected", 0}, {"imported_unknown_rule", 0}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ercSettingsWithSeverities(settings, catalogue, c.working).severities, c.stored);

    // severityOf: the stored level, else the catalogue default, else 1.
    EXPECT_EQ(settings.severityOf("pin_to_pin"), 2);
    EXPECT_EQ(settings.severityOf("imported_unknown_rule"), 0);
    EXPECT_EQ(settings.severityOf("never_heard_of"), 1);
}

TEST_F(ErcPanelModel, SavingRuleSeveritiesNeedsAProject) {
    DocumentManager documents;
    ErcPanelState& state = ErcPanelState::instance();
    EXPECT_FALSE(saveErcRuleSeverities(documents));
    EXPECT_EQ(state.lastActionMessage, kErcRulesNotSaved);

    openProject();
    ErcSettings settings;
    settings.severities = {{"kept_from_kicad", 2}};
    ASSERT_TRUE(ProjectManager::instance().setErcSettings(settings));
    requestErcRules();
    EXPECT_TRUE(state.openRulesDialog);
    ASSERT_TRUE(saveErcRuleSeverities(documents));
    EXPECT_EQ(state.lastActionMessage, kErcRulesSaved);
    EXPECT_EQ(ProjectManager::instance().ercSettings().severities.at("kept_from_kicad"), 2);
    EXPECT_TRUE(state.checked);  // saved rules run the check again
}

// ---- Checks, stamps and showing a finding ----

TEST_F(ErcPanelModel, RunningFromThePanelPublishesAndRecordsTheCheck) {
    DocumentManager documents;
    auto sheet = std::make_shared<SchematicDocument>("Untitled-SCH-1", SchematicDocument::Untitled{});
    documents.addDocument(sheet);
    ErcPanelState& state = ErcPanelState::instance();
    state.previewRun = 4;
    state.previewCache["k"] = {true, "x"};
    state.selectedKey = "kept";

    runErcFromPanel(documents);  // no callbacks: the panel runs the check itself
    const ErcBridge::Snapshot snap = ErcBridge::instance().lastReport();
    ASSERT_TRUE(snap.report);
    EXPECT_FALSE(snap.report->ran());
    EXPECT_EQ(snap.report->sheets.size(), 1u);
    EXPECT_TRUE(state.checked);
    EXPECT_EQ(state.checkedProjectKey, "");
    EXPECT_EQ(state.checkedStamp, schematicSheetsStamp(documents));
    EXPECT_TRUE(state.previewCache.empty());
    EXPECT_EQ(state.previewRun, -1);
    EXPECT_EQ(state.selectedKey, "kept");

    // Through the bridge when the shell installed the check.
    int runs = 0;
    ErcBridge::Callbacks callbacks;
    callbacks.currentReport = [&] {
        ++runs;
        return ranReport({item("a", "r", 2, "m")});
    };
    ErcBridge::instance().setCallbacks(callbacks);
    runErcFromPanel(documents);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(ErcBridge::instance().lastReport().runCount, snap.runCount + 1);
    EXPECT_TRUE(ErcBridge::instance().lastReport().report->ran());

    // An edit, or another sheet, changes the stamp; a simulation does not.
    const std::uint64_t stamp = schematicSheetsStamp(documents);
    sheet->setModified(true);
    EXPECT_NE(schematicSheetsStamp(documents), stamp);
    const std::uint64_t edited = schematicSheetsStamp(documents);
    documents.addDocument(std::make_shared<SchematicDocument>("/p/x.simxml"));
    EXPECT_EQ(schematicSheetsStamp(documents), edited);
    documents.addDocument(std::make_shared<SchematicDocument>("Untitled-SCH-2", SchematicDocument::Untitled{}));
    EXPECT_NE(schematicSheetsStamp(documents), edited);
}

TEST_F(ErcPanelModel, ShowingAFindingBringsItsSheetAndAsksItsCanvasOnce) {
    DocumentManager documents;
    auto untitled = std::make_shared<SchematicDocument>("Untitled-SCH-3", SchematicDocument::Untitled{});
    auto other = std::make_shared<SchematicDocument>("Untitled-SCH-4", SchematicDocument::Untitled{});
    documents.addDocument(untitled);
    documents.addDocument(other);
    ASSERT_EQ(documents.activeIndex, 1);

    // Found by the display name the tab was given.
    SchERC::Item onUntitled = item("k1", "r", 2, "m", untitled->displayName);
    onUntitled.location = {120.f, 80.f};
    showErcItem(documents, onUntitled);
    EXPECT_EQ(documents.activeIndex, 0);
    EXPECT_TRUE(documents.bringToFront);
    ErcBridge& bridge = ErcBridge::instance();
    EXPECT_EQ(bridge.focusRequest().document, "name:" + untitled->displayName);
    EXPECT_EQ(bridge.hoveredKey(), "k1");

    CanvasView view;
    view.setViewport({0.f, 0.f}, {800.f, 600.f});
    view.zoom = 0.5f;
    EXPECT_FALSE(takeErcFocusRequest(*other, view));  // left for the other canvas
    EXPECT_TRUE(takeErcFocusRequest(*untitled, view));
    EXPECT_FLOAT_EQ(view.zoom, 2.f);
    const PointF centre = view.worldToScreen(onUntitled.location);
    EXPECT_FLOAT_EQ(centre.x, 400.f);
    EXPECT_FLOAT_EQ(centre.y, 300.f);
    view.pan = {0.f, 0.f};
    EXPECT_FALSE(takeErcFocusRequest(*untitled, view));  // once per request
    showErcItem(documents, onUntitled);
    EXPECT_TRUE(takeErcFocusRequest(*untitled, view));  // a new request centres again

    // A saved sheet is opened by its path; a report naming another kind of
    // file opens nothing, but the request still names it.
    SchERC::Item onFile = item("k2", "r", 2, "m", "a.schxml");
    onFile.sheetPath = "/nowhere/sub/../a.schxml";
    showErcItem(documents, onFile);
    EXPECT_EQ(bridge.focusRequest().document, normalizePathText("/nowhere/a.schxml"));
    onFile.sheetPath = "/etc/passwd";
    const std::size_t queued = documents.openQueue.size();
    showErcItem(documents, onFile);
    EXPECT_EQ(documents.openQueue.size(), queued);
}

// ---- Canvas flags ----

TEST_F(ErcPanelModel, MarkersFollowTheTogglesButNotTheFilter) {
    SchERC::Item onMain = item("a", "r", 2, "m", "Untitled-SCH-9");
    SchERC::Item warning = item("b", "r", 1, "m", "Untitled-SCH-9");
    SchERC::Item elsewhere = item("c", "r", 2, "m", "main.schxml");
    elsewhere.sheetPath = "/p/main.schxml";
    const SchERC::Report r =
        ranReport({onMain, warning, excluded(item("d", "r", 2, "m", "Untitled-SCH-9")), elsewhere});
    SchematicDocument doc("Untitled-SCH-9", SchematicDocument::Untitled{});
    const std::string identity = ercDocumentIdentity(doc);
    ErcPanelState& state = ErcPanelState::instance();

    EXPECT_TRUE(ercMarkerItems(&r, state, identity).empty());  // the panel has not checked yet
    state.checked = true;
    std::snprintf(state.filter, sizeof state.filter, "%s", "no match");
    EXPECT_EQ(ercMarkerItems(&r, state, identity), (std::vector<int>{0, 1}));
    state.showExcluded = true;
    state.showWarnings = false;
    EXPECT_EQ(ercMarkerItems(&r, state, identity), (std::vector<int>{0, 2}));
    SchematicDocument saved("/p/main.schxml");
    EXPECT_EQ(ercMarkerItems(&r, state, ercDocumentIdentity(saved)), (std::vector<int>{3}));
    state.markersOnSheets = false;
    EXPECT_TRUE(ercMarkerItems(&r, state, identity).empty());
    EXPECT_TRUE(ercMarkerItems(nullptr, state, identity).empty());

    selectErcItemFromMarker(onMain);
    EXPECT_EQ(state.selectedKey, "a");
    EXPECT_TRUE(state.scrollToSelected);
    EXPECT_EQ(ErcBridge::instance().hoveredKey(), "a");
}

TEST(ErcMarkers, SizeBoundsHitAndPulse) {
    const struct {
        float zoom, size;
    } sizes[] = {{0.5f, 7.f}, {2.f, 8.f}, {3.f, 12.f}, {10.f, 16.f}};
    for (const auto& c : sizes) EXPECT_FLOAT_EQ(ercMarkerSize(c.zoom), c.size) << c.zoom;

    const PointF origin{100.f, 50.f}, size{400.f, 300.f};
    const float d = 10.f;
    const struct {
        PointF p;
        bool on;
    } places[] = {{{100.f, 50.f}, true},  {{91.f, 60.f}, true},  {{89.f, 60.f}, false}, {{120.f, 31.f}, true},
                  {{120.f, 29.f}, false}, {{510.f, 60.f}, true}, {{511.f, 60.f}, false}, {{120.f, 361.f}, false}};
    for (const auto& c : places) EXPECT_EQ(ercMarkerOnCanvas(c.p, d, origin, size), c.on) << c.p.x << "," << c.p.y;

    PointF corners[3];
    ercMarkerTriangle({10.f, 20.f}, d, corners);
    EXPECT_FLOAT_EQ(corners[1].x, 14.5f);
    EXPECT_FLOAT_EQ(corners[1].y, 10.f);
    EXPECT_FLOAT_EQ(corners[2].x, 20.f);
    EXPECT_FLOAT_EQ(corners[2].y, 15.5f);

    EXPECT_TRUE(ercMarkerHit({8.f, 22.f}, {10.f, 20.f}, d));
    EXPECT_TRUE(ercMarkerHit({22.f, 8.f}, {10.f, 20.f}, d));
    EXPECT_FALSE(ercMarkerHit({23.f, 15.f}, {10.f, 20.f}, d));
    EXPECT_FALSE(ercMarkerHit({15.f, 23.f}, {10.f, 20.f}, d));

    EXPECT_FLOAT_EQ(ercMarkerPulseRadius(0.f, d), (0.6f * 0.3f + 1.3f) * d);
    for (float t = 0.f; t < 2.f; t += 0.1f) {
        EXPECT_GE(ercMarkerPulseRadius(t, d), (0.2f * 0.3f + 1.3f) * d - 1e-4f);
        EXPECT_LE(ercMarkerPulseRadius(t, d), (1.0f * 0.3f + 1.3f) * d + 1e-4f);
    }
}
