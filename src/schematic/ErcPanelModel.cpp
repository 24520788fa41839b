#include "schematic/ErcPanelModel.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "documents/Document.hpp"
#include "documents/DocumentManager.hpp"
#include "documents/ProjectManager.hpp"
#include "documents/ProjectWorkspace.hpp"
#include "schematic/CanvasView.hpp"
#include "schematic/ErcBridge.hpp"
#include "schematic/SchematicDocument.hpp"

namespace {

constexpr const char* kEllipsis = "\xE2\x80\xA6";  // …
constexpr const char* kDash = "\xE2\x80\x94";      // —
constexpr const char* kMiddleDot = "\xC2\xB7";     // ·

bool contains(const std::string& text, const std::string& lowerNeedle) {
    return toLowerCopy(text).find(lowerNeedle) != std::string::npos;
}

} // namespace

ErcPanelState& ErcPanelState::instance() {
    static ErcPanelState state;
    return state;
}

const char* ercSeverityName(int severity) {
    static const char* const kNames[] = {"Ignore", "Warning", "Error"};
    if (severity < 0 || severity > 2) return kNames[1];
    return kNames[severity];
}

// ---- Items, texts and the list ----

ErcItemState ercItemState(const SchERC::Item& item) {
    if (item.excluded) return ErcItemState::Excluded;
    return item.severity == SchERC::kSeverityError ? ErcItemState::Error : ErcItemState::Warning;
}

const char* ercStateGlyph(ErcItemState state) {
    switch (state) {
    case ErcItemState::Error: return ErcGlyph::Error;
    case ErcItemState::Excluded: return ErcGlyph::Excluded;
    case ErcItemState::Warning: break;
    }
    return ErcGlyph::Warning;
}

std::string ercRuleTitle(const std::string& ruleId) {
    const ErcRule* rule = ErcRule::find(ruleId);
    return rule ? rule->title : ruleId;
}

std::string ercDocumentIdentity(const Document& document) {
    return document.path.empty() ? "name:" + document.displayName : normalizePathText(document.path);
}

std::string ercItemIdentity(const SchERC::Item& item) {
    return item.sheetPath.empty() ? "name:" + item.sheetName : normalizePathText(item.sheetPath);
}

bool ercItemMatchesFilter(const SchERC::Item& item, const std::string& lowerFilter) {
    if (lowerFilter.empty()) return true;
    if (contains(item.message, lowerFilter) || contains(item.ruleId, lowerFilter) ||
        contains(item.sheetName, lowerFilter))
        return true;
    const ErcRule* rule = ErcRule::find(item.ruleId);
    return rule && contains(rule->title, lowerFilter);
}

bool ercItemPassesToggles(const ErcPanelState& state, const SchERC::Item& item) {
    if (item.excluded) return state.showExcluded;
    return item.severity == SchERC::kSeverityError ? state.showErrors : state.showWarnings;
}

std::vector<ErcGroup> groupErcItems(const SchERC::Report& report, const ErcPanelState& state,
                                    const std::string& lowerFilter) {
    std::vector<ErcGroup> groups;
    for (std::size_t i = 0; i < report.items.size(); ++i) {
        const SchERC::Item& item = report.items[i];
        if (!ercItemPassesToggles(state, item) || !ercItemMatchesFilter(item, lowerFilter)) continue;
        auto it = std::find_if(groups.begin(), groups.end(),
                               [&](const ErcGroup& g) { return g.ruleId == item.ruleId; });
        if (it == groups.end()) {
            groups.push_back({item.ruleId, {}});
            it = std::prev(groups.end());
        }
        it->indices.push_back(static_cast<int>(i));
    }
    return groups;
}

std::string ercEmptyListText(const SchERC::Report& report) {
    // A check that did not run found nothing because it looked at nothing.
    if (!report.ran()) return kErcNotRunList;
    return report.items.empty() ? kErcClean : kErcNothingMatches;
}

std::string ercGroupHeaderLabel(const SchERC::Report& report, const ErcGroup& group) {
    std::string label;
    if (!group.indices.empty())
        label = ercStateGlyph(ercItemState(report.items[static_cast<std::size_t>(group.indices.front())]));
    label += " " + ercRuleTitle(group.ruleId) + "  (" + std::to_string(group.indices.size()) + ")###grp" +
             group.ruleId;
    return label;
}

std::vector<SchERC::Item> ercFixAllItems(const SchERC::Report& report, const ErcGroup& group) {
    std::vector<SchERC::Item> fixable;
    for (int index : group.indices) {
        const SchERC::Item& item = report.items[static_cast<std::size_t>(index)];
        if (!item.excluded && !item.fixId.empty()) fixable.push_back(item);
    }
    if (fixable.size() < 2) return {};
    for (const SchERC::Item& item : fixable)
        if (item.fixId != fixable.front().fixId) return {};
    return fixable;
}

std::string ercFixAllLabel(std::size_t count, const std::string& fixId, const std::string& ruleId) {
    return "Fix all " + std::to_string(count) + " (" + SchERC::fixLabel(fixId) + ")...##fa" + ruleId;
}

std::string ercRowNumber(int ordinal) { return ordinal > 0 ? "#" + std::to_string(ordinal) : "-"; }

std::string ercOrdinalPrefix(int ordinal) { return ordinal > 0 ? "#" + std::to_string(ordinal) + "  " : ""; }

std::vector<ErcStatusLine> ercStatusLines(const SchERC::Report& report, const ErcPanelState& state,
                                          std::uint64_t currentStamp) {
    std::vector<ErcStatusLine> lines;
    if (!report.message.empty())
        lines.push_back({ErcStatusLine::Error, report.message});
    else if (!report.ran())
        lines.push_back({ErcStatusLine::Error, kErcNotRunFallback});
    for (const std::string& name : report.notChecked)
        lines.push_back({ErcStatusLine::Disabled, std::string(ErcGlyph::Info) + " Not checked: " + name});
    if (state.checked && state.checkedStamp != currentStamp)
        lines.push_back({ErcStatusLine::Warning, std::string(ErcGlyph::Stale) + " " + kErcStale});
    if (!state.lastActionMessage.empty()) lines.push_back({ErcStatusLine::Plain, state.lastActionMessage});
    return lines;
}

std::string ercExcludedText(const SchERC::Report& report) {
    return std::to_string(report.excludedCount()) + " excluded";
}

std::string ercStatsText(const SchERC::Report& report) {
    return std::string(kMiddleDot) + " " + std::to_string(report.partCount) + " parts, " +
           std::to_string(report.pinCount) + " pins, " + std::to_string(report.netCount) + " nets on " +
           std::to_string(report.sheets.size()) + " sheets";
}

int findErcItem(const SchERC::Report& report, const std::string& key) {
    if (key.empty()) return -1;
    for (int i = static_cast<int>(report.items.size()) - 1; i >= 0; --i)
        if (report.items[static_cast<std::size_t>(i)].key == key) return i;
    return -1;
}

// ---- Detail pane ----

std::string ercExcludedByText(const SchERC::Item& item) {
    return "Excluded by " + (item.excludedBy.empty() ? std::string("someone") : item.excludedBy) +
           (item.excludeReason.empty() ? std::string() : ": " + item.excludeReason);
}

std::string ercFixTooltip(const ErcFixPreview& preview) {
    return (preview.canFix ? "Will: " : "Cannot: ") + preview.text;
}

std::string ercFixLine(const ErcFixPreview& preview) {
    return (preview.canFix ? "Fix: " : "No fix here: ") + preview.text;
}

std::string ercMarkerTooltip(const SchERC::Report& report, int index) {
    if (index < 0 || index >= static_cast<int>(report.items.size())) return {};
    const SchERC::Item& item = report.items[static_cast<std::size_t>(index)];
    return ercOrdinalPrefix(report.ordinal(index)) + ercRuleTitle(item.ruleId) + "\n" + item.message;
}

const ErcFixPreview& ercFixPreviewFor(const SchERC::Item& item, std::int64_t runCount) {
    ErcPanelState& state = ErcPanelState::instance();
    if (runCount != state.previewRun) {
        state.previewCache.clear();
        state.previewRun = runCount;
    }
    const auto found = state.previewCache.find(item.key);
    if (found != state.previewCache.end()) return found->second;

    ErcFixPreview preview{false, ErcBridge::kNoPreview};
    const ErcBridge::Callbacks callbacks = ErcBridge::instance().callbacks();
    if (callbacks.previewFixes) {
        const auto answers = callbacks.previewFixes({item});
        if (!answers.empty()) {
            preview.canFix = answers.front().first;
            // A refusal without words still says that no preview could be had.
            if (preview.canFix || !answers.front().second.empty()) preview.text = answers.front().second;
        }
    }
    return state.previewCache[item.key] = std::move(preview);
}

std::string ercFixOutcomeSummary(const SchERC::FixOutcome& outcome) {
    std::string message;
    const std::size_t applied = outcome.fixed.size();
    if (applied > 0) {
        message = std::to_string(applied) + (applied == 1 ? " fix" : " fixes") +
                  " applied (Undo takes each sheet's back): " + outcome.fixed.front().second;
        if (applied >= 2) message += std::string(", ") + kEllipsis;
    }
    const std::size_t notMade = outcome.unfixed.size();
    if (notMade > 0) {
        if (!message.empty()) message += std::string(" ") + kDash + " ";
        message += std::to_string(notMade) + " not made: " + outcome.unfixed.front().second;
    }
    return message.empty() ? "Nothing to change." : message;
}

void summariseErcFixOutcome(const SchERC::FixOutcome& outcome) {
    ErcPanelState::instance().lastActionMessage = ercFixOutcomeSummary(outcome);
}

bool includeErcItemAgain(const SchERC::Item& item) {
    std::string whyNot;
    ErcPanelState& state = ErcPanelState::instance();
    if (!ErcBridge::instance().include(item.key, &whyNot)) {
        state.lastActionMessage = "Not included again: " + whyNot + ".";
        return false;
    }
    state.lastActionMessage = "Checked again: " + item.message;
    return true;
}

bool excludeErcItemFromDialog(const SchERC::Item& item) {
    ErcPanelState& state = ErcPanelState::instance();
    std::string whyNot;
    const bool excluded = ErcBridge::instance().exclude(item, state.excludeReasonInput, "you", &whyNot);
    if (excluded)
        state.lastActionMessage = "Excluded: " + item.message;
    else if (whyNot == ErcBridge::kNotWritten)
        state.lastActionMessage = "Not excluded: " + whyNot + ".";
    else
        state.lastActionMessage = kErcNotExcluded;
    state.excludeReasonInput[0] = '\0';
    return excluded;
}

void requestErcExclude(const SchERC::Item& item) {
    ErcPanelState& state = ErcPanelState::instance();
    state.excludeKey = item.key;
    state.openExcludeDialog = true;
}

bool applyErcFixesFromPanel(DocumentManager& documents, const std::vector<SchERC::Item>& items) {
    const ErcBridge::Callbacks callbacks = ErcBridge::instance().callbacks();
    if (!callbacks.applyFixes || items.empty()) return false;
    summariseErcFixOutcome(callbacks.applyFixes(items, false));
    runErcFromPanel(documents);
    return true;
}

bool requestErcFixAll(const std::vector<SchERC::Item>& items) {
    const ErcBridge::Callbacks callbacks = ErcBridge::instance().callbacks();
    if (!callbacks.previewFixes) return false;
    ErcPanelState& state = ErcPanelState::instance();
    state.pendingFixItems = items;
    state.pendingFixPreviews.clear();
    const auto answers = callbacks.previewFixes(items);
    for (std::size_t i = 0; i < items.size(); ++i) {
        // A short answer leaves the rest unfixable rather than unaligned.
        if (i < answers.size())
            state.pendingFixPreviews.push_back({answers[i].first, answers[i].second});
        else
            state.pendingFixPreviews.push_back({false, ErcBridge::kNoPreview});
    }
    state.openFixDialog = true;
    return true;
}

// ---- Fix dialog ----

int ercFixableCount(const std::vector<ErcFixPreview>& previews) {
    return static_cast<int>(
        std::count_if(previews.begin(), previews.end(), [](const ErcFixPreview& p) { return p.canFix; }));
}

std::string ercFixDialogIntro(const std::vector<SchERC::Item>& items, const std::vector<ErcFixPreview>& previews) {
    return std::to_string(ercFixableCount(previews)) + " of " + std::to_string(items.size()) +
           " can be made. Each sheet changed is one undo step. Read the list: a pin marked No-Connect is a pin you "
           "say stays open.";
}

std::vector<SchERC::Item> ercItemsToApply(const std::vector<SchERC::Item>& items,
                                          const std::vector<ErcFixPreview>& previews) {
    std::vector<SchERC::Item> chosen;
    const std::size_t n = std::min(items.size(), previews.size());
    for (std::size_t i = 0; i < n; ++i)
        if (previews[i].canFix) chosen.push_back(items[i]);
    return chosen;
}

// ---- Rules dialog ----

std::map<std::string, int> ercWorkingSeverities(const std::vector<ErcRule>& catalogue, const ErcSettings& settings) {
    std::map<std::string, int> working;
    for (const ErcRule& rule : catalogue) {
        const auto it = settings.severities.find(rule.id);
        working[rule.id] = it != settings.severities.end() ? it->second : rule.defaultSeverity;
    }
    return working;
}

std::map<std::string, int> ercDefaultSeverities(const std::vector<ErcRule>& catalogue) {
    std::map<std::string, int> defaults;
    for (const ErcRule& rule : catalogue) defaults[rule.id] = rule.defaultSeverity;
    return defaults;
}

ErcSettings ercSettingsWithSeverities(ErcSettings settings, const std::vector<ErcRule>& catalogue,
                                      const std::map<std::string, int>& working) {
    for (const ErcRule& rule : catalogue) {
        settings.severities.erase(rule.id);
        const auto it = working.find(rule.id);
        const int severity = it != working.end() ? it->second : 0;
        if (severity != rule.defaultSeverity) settings.severities[rule.id] = severity;
    }
    return settings;
}

bool saveErcRuleSeverities(DocumentManager& documents) {
    ErcPanelState& state = ErcPanelState::instance();
    ProjectManager& projects = ProjectManager::instance();
    if (activeProjectKey().empty() || !projects.activeProject()) {
        state.lastActionMessage = kErcRulesNotSaved;
        return false;
    }
    const ErcSettings settings =
        ercSettingsWithSeverities(projects.ercSettings(), ErcRule::catalogue(), state.ruleSeverities);
    if (!projects.setErcSettings(settings)) {
        state.lastActionMessage = std::string("Rule severities could not be saved: ") + ErcBridge::kNotWritten + ".";
        return false;
    }
    state.lastActionMessage = kErcRulesSaved;
    runErcFromPanel(documents);
    return true;
}

void requestErcRules() {
    ErcPanelState& state = ErcPanelState::instance();
    state.ruleSeverities = ercWorkingSeverities(ErcRule::catalogue(), ProjectManager::instance().ercSettings());
    state.openRulesDialog = true;
}

// ---- Checks, stamps and showing items ----

std::string activeProjectKey() { return ProjectManager::instance().activeKey; }

std::uint64_t schematicSheetsStamp(const DocumentManager& documents) {
    std::uint64_t stamp = 0;
    for (const auto& doc : documents.documents) {
        const auto* sheet = dynamic_cast<const SchematicDocument*>(doc.get());
        if (!sheet || sheet->isSimulation()) continue;
        const auto identity = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(sheet));
        stamp += sheet->changeCount * 1000003ull + identity % 977ull;
    }
    return stamp;
}

void runErcFromPanel(DocumentManager& documents) {
    ErcBridge& bridge = ErcBridge::instance();
    if (!bridge.runCheck()) bridge.publishReport(SchERC::checkProject(documents), activeProjectKey());
    ErcPanelState& state = ErcPanelState::instance();
    state.checked = true;
    state.checkedProjectKey = activeProjectKey();
    state.checkedStamp = schematicSheetsStamp(documents);
    state.previewCache.clear();
    state.previewRun = -1;
}

void showErcItem(DocumentManager& documents, const SchERC::Item& item) {
    ErcBridge& bridge = ErcBridge::instance();
    bridge.setHoveredKey(item.key);
    if (!item.sheetPath.empty()) {
        // Only a schematic file is opened for a finding; a report naming any
        // other file opens nothing.
        if (toLowerCopy(documentExtension(item.sheetPath)) == ".schxml") documents.queueOpen(item.sheetPath);
        bridge.requestFocus(normalizePathText(item.sheetPath), item.location, item.key);
        return;
    }
    for (int i = static_cast<int>(documents.documents.size()) - 1; i >= 0; --i) {
        const auto& doc = documents.documents[static_cast<std::size_t>(i)];
        if (doc && doc->path.empty() && doc->displayName == item.sheetName) {
            documents.activeIndex = i;
            documents.bringToFront = true;
            break;
        }
    }
    bridge.requestFocus("name:" + item.sheetName, item.location, item.key);
}

// ---- Canvas markers ----

float ercMarkerSize(float zoom) { return std::clamp(4.f * zoom, 7.f, 16.f); }

bool ercMarkerOnCanvas(PointF p, float d, PointF origin, PointF size) {
    return !(p.x < origin.x - d || p.y < origin.y - 2.f * d || p.x > origin.x + size.x + d ||
             p.y > origin.y + size.y + d);
}

void ercMarkerTriangle(PointF p, float d, PointF out[3]) {
    out[0] = p;
    out[1] = {p.x + 0.45f * d, p.y - d};
    out[2] = {p.x + d, p.y - 0.45f * d};
}

bool ercMarkerHit(PointF mouse, PointF p, float d) {
    return mouse.x >= p.x - 2.f && mouse.x <= p.x + d + 2.f && mouse.y >= p.y - d - 2.f && mouse.y <= p.y + 2.f;
}

float ercMarkerPulseRadius(float t, float d) { return ((std::sin(6.f * t) * 0.4f + 0.6f) * 0.3f + 1.3f) * d; }

std::vector<int> ercMarkerItems(const SchERC::Report* report, const ErcPanelState& state,
                                const std::string& documentIdentity) {
    std::vector<int> marked;
    if (!report || !state.markersOnSheets || !state.checked) return marked;
    for (std::size_t i = 0; i < report->items.size(); ++i) {
        const SchERC::Item& item = report->items[i];
        if (ercItemPassesToggles(state, item) && ercItemIdentity(item) == documentIdentity)
            marked.push_back(static_cast<int>(i));
    }
    return marked;
}

bool takeErcFocusRequest(const SchematicDocument& document, CanvasView& view) {
    const ErcBridge::FocusRequest request = ErcBridge::instance().focusRequest();
    if (request.serial == 0) return false;
    ErcPanelState& state = ErcPanelState::instance();
    const auto seen = state.focusSerialSeen.find(&document);
    if (seen != state.focusSerialSeen.end() && seen->second == request.serial) return false;
    if (request.document != ercDocumentIdentity(document)) return false;  // for another canvas
    state.focusSerialSeen[&document] = request.serial;
    if (view.zoom < 2.f) view.setZoom(2.f);
    view.centerOn(request.location);
    return true;
}

void selectErcItemFromMarker(const SchERC::Item& item) {
    ErcPanelState& state = ErcPanelState::instance();
    state.selectedKey = item.key;
    state.scrollToSelected = true;
    ErcBridge::instance().setHoveredKey(item.key);
}
