#include "schematic/ui/ErcPanel.hpp"

#include "uikit/ui/PlannedFeatureWindow.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "design/ErcRule.hpp"
#include "documents/DocumentManager.hpp"
#include "schematic/ErcBridge.hpp"
#include "schematic/ErcPanelModel.hpp"
#include "schematic/SchematicDocument.hpp"
#include "schematic/ui/ErcColours.hpp"
#include "uikit/ui/ThemeWidgets.hpp"

namespace {

std::string withGlyph(const char* glyph, const char* text) { return std::string(glyph) + " " + text; }

void drawToolbar(DocumentManager& documents, const SchERC::Report& report) {
    if (readableButton(withGlyph(ErcGlyph::Run, "Run ERC").c_str())) runErcFromPanel(documents);
    ImGui::SameLine();
    if (report.ran()) {
        ImGui::TextColored(ercErrorColour(), "%s %d", ErcGlyph::Error, report.countBySeverity(SchERC::kSeverityError));
        ImGui::SameLine();
        ImGui::TextColored(ercWarningColour(), "%s %d", ErcGlyph::Warning,
                           report.countBySeverity(SchERC::kSeverityWarning));
        ImGui::SameLine();
        ImGui::TextColored(ercDisabledColour(), "%s %s", ErcGlyph::Excluded, ercExcludedText(report).c_str());
        ImGui::SameLine();
        ImGui::TextColored(ercDisabledColour(), "%s", ercStatsText(report).c_str());
    } else {
        // No counts for a check that did not run: zero would read as a pass.
        ImGui::TextColored(ercErrorColour(), "%s Not run", ErcGlyph::Error);
    }

    const float fontSize = ImGui::GetFontSize();
    ImGui::SameLine();
    const float right = ImGui::GetWindowContentRegionMax().x - 15.f * fontSize;
    ImGui::SetCursorPosX(std::max(right, ImGui::GetCursorPosX()));
    const ErcBridge::Callbacks callbacks = ErcBridge::instance().callbacks();
    if (callbacks.askCopilot) {
        if (ImGui::Button(withGlyph(ErcGlyph::Agent, "Review with Velkano").c_str()))
            callbacks.askCopilot("/erc review");
        if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", kErcReviewTooltip);
        ImGui::SameLine();
    }
    ImGui::BeginDisabled(activeProjectKey().empty());
    if (ImGui::Button(withGlyph(ErcGlyph::Rules, "Rules...").c_str())) requestErcRules();
    ImGui::EndDisabled();
}

void drawStatusLines(const SchERC::Report& report, const ErcPanelState& state, std::uint64_t stamp) {
    for (const ErcStatusLine& line : ercStatusLines(report, state, stamp)) {
        switch (line.kind) {
        case ErcStatusLine::Error: ImGui::TextColored(ercErrorColour(), "%s", line.text.c_str()); break;
        case ErcStatusLine::Disabled: ImGui::TextColored(ercDisabledColour(), "%s", line.text.c_str()); break;
        case ErcStatusLine::Warning: ImGui::TextColored(ercWarningColour(), "%s", line.text.c_str()); break;
        case ErcStatusLine::Plain: ImGui::TextWrapped("%s", line.text.c_str()); break;
        }
    }
}

void drawToggles(ErcPanelState& state) {
    ImGui::Checkbox("Errors", &state.showErrors);
    ImGui::SameLine();
    ImGui::Checkbox("Warnings", &state.showWarnings);
    ImGui::SameLine();
    ImGui::Checkbox("Excluded", &state.showExcluded);
    ImGui::SameLine();
    ImGui::Checkbox("Markers on sheets", &state.markersOnSheets);
    ImGui::SameLine();
    ImGui::SetNextItemWidth(14.f * ImGui::GetFontSize());
    ImGui::InputTextWithHint("##ercsearch", withGlyph(ErcGlyph::Search, "Filter (part, net, rule, sheet)").c_str(),
                             state.filter, sizeof state.filter);
}

void drawGroupRows(DocumentManager& documents, const SchERC::Report& report, const ErcGroup& group,
                   ErcPanelState& state) {
    const float fontSize = ImGui::GetFontSize();
    const std::string tableId = "##t" + group.ruleId;
    if (!ImGui::BeginTable(tableId.c_str(), 3, ImGuiTableFlags_RowBg)) return;
    ImGui::TableSetupColumn("#", ImGuiTableColumnFlags_WidthFixed, 3.f * fontSize);
    ImGui::TableSetupColumn("Description", ImGuiTableColumnFlags_WidthStretch);
    ImGui::TableSetupColumn("Sheet", ImGuiTableColumnFlags_WidthFixed, 9.f * fontSize);

    ImGuiListClipper clipper;
    clipper.Begin(static_cast<int>(group.indices.size()));
    if (state.scrollToSelected) {
        for (std::size_t row = 0; row < group.indices.size(); ++row)
            if (report.items[static_cast<std::size_t>(group.indices[row])].key == state.selectedKey)
                clipper.ForceDisplayRangeByIndices(static_cast<int>(row), static_cast<int>(row) + 1);
    }
    while (clipper.Step()) {
        for (int row = clipper.DisplayStart; row < clipper.DisplayEnd; ++row) {
            const int index = group.indices[static_cast<std::size_t>(row)];
            const SchERC::Item& item = report.items[static_cast<std::size_t>(index)];
            const ErcItemState itemState = ercItemState(item);
            ImGui::TableNextRow();
            ImGui::TableSetColumnIndex(0);
            ImGui::PushID(index);
            const bool selected = !state.selectedKey.empty() && item.key == state.selectedKey;
            if (ImGui::Selectable(ercRowNumber(report.ordinal(index)).c_str(), selected,
                                  ImGuiSelectableFlags_SpanAllColumns)) {
                state.selectedKey = item.key;
                showErcItem(documents, item);
            }
            if (ImGui::IsItemHovered()) ErcBridge::instance().setHoveredKey(item.key);
            if (selected && state.scrollToSelected) {
                ImGui::SetScrollHereY(0.4f);
                state.scrollToSelected = false;
            }
            ImGui::PopID();
            ImGui::TableSetColumnIndex(1);
            ImGui::TextColored(ercStateColour(itemState), "%s", ercStateGlyph(itemState));
            ImGui::SameLine();
            if (item.excluded)
                ImGui::TextColored(ercDisabledColour(), "%s", item.message.c_str());
            else
                ImGui::TextUnformatted(item.message.c_str());
            ImGui::TableSetColumnIndex(2);
            ImGui::TextColored(ercDisabledColour(), "%s", item.sheetName.c_str());
        }
    }
    ImGui::EndTable();
}

void drawList(DocumentManager& documents, const SchERC::Report& report, ErcPanelState& state,
              const std::string& lowerFilter) {
    const float fontSize = ImGui::GetFontSize();
    const float height = std::max(ImGui::GetContentRegionAvail().y - 11.5f * fontSize, 4.f * fontSize);
    ImGui::BeginChild("##erclist", ImVec2(0.f, height), true);
    const std::vector<ErcGroup> groups = groupErcItems(report, state, lowerFilter);
    if (groups.empty()) {
        const std::string text = ercEmptyListText(report);
        if (!report.ran())
            ImGui::TextColored(ercErrorColour(), "%s", text.c_str());
        else if (report.items.empty())
            ImGui::TextUnformatted(text.c_str());
        else
            ImGui::TextColored(ercDisabledColour(), "%s", text.c_str());
    }
    for (const ErcGroup& group : groups) {
        const SchERC::Item& first = report.items[static_cast<std::size_t>(group.indices.front())];
        ImGui::PushStyleColor(ImGuiCol_Text, ercStateColour(ercItemState(first)));
        const bool open =
            ImGui::CollapsingHeader(ercGroupHeaderLabel(report, group).c_str(), ImGuiTreeNodeFlags_DefaultOpen);
        ImGui::PopStyleColor();
        if (const ErcRule* rule = ErcRule::find(group.ruleId); rule && ImGui::IsItemHovered())
            ImGui::SetTooltip("%s\n\n%s", rule->why.c_str(), rule->whatToDo.c_str());
        if (!open) continue;
        const std::vector<SchERC::Item> fixable = ercFixAllItems(report, group);
        if (!fixable.empty()) {
            ImGui::Indent();
            if (ImGui::SmallButton(ercFixAllLabel(fixable.size(), fixable.front().fixId, group.ruleId).c_str()))
                requestErcFixAll(fixable);
            ImGui::Unindent();
        }
        drawGroupRows(documents, report, group, state);
    }
    ImGui::EndChild();
}

} // namespace

void drawErcPanel(bool* open, DocumentManager& documents) {
    ErcPanelState& state = ErcPanelState::instance();
    ErcBridge& bridge = ErcBridge::instance();
    const std::string projectKey = activeProjectKey();
    ErcBridge::Snapshot snapshot = bridge.lastReport();
    if (!state.checked || state.checkedProjectKey != projectKey || !snapshot.report) {
        runErcFromPanel(documents);
        snapshot = bridge.lastReport();
    }

    const float fontSize = ImGui::GetFontSize();
    const std::string windowName = std::string(kErcWindowTitle) + "###ErcPanel";
    if (!beginShellWindow(windowName.c_str(), open, 56.f * fontSize, 34.f * fontSize)) {
        endShellWindow(windowName.c_str());
        return;
    }
    static const SchERC::Report kNoReport;
    const SchERC::Report& report = snapshot.report ? *snapshot.report : kNoReport;

    drawToolbar(documents, report);
    drawStatusLines(report, state, schematicSheetsStamp(documents));
    drawToggles(state);
    const std::string lowerFilter = toLowerCopy(state.filter);
    drawList(documents, report, state, lowerFilter);

    ImGui::BeginChild("##ercdetail", ImVec2(0.f, 0.f), false);
    drawErcItemDetail(documents, report, static_cast<std::int64_t>(snapshot.runCount));
    ImGui::EndChild();

    drawExcludeErcItemDialog(report);
    drawFixErcItemsDialog(documents);
    drawErcRulesDialog(documents);
    endShellWindow(windowName.c_str());
}

void drawErcItemDetail(DocumentManager& documents, const SchERC::Report& report, std::int64_t runCount) {
    ErcPanelState& state = ErcPanelState::instance();
    const int index = findErcItem(report, state.selectedKey);
    if (index < 0) {
        ImGui::TextColored(ercDisabledColour(), "%s", kErcSelectHint);
        return;
    }
    // A copy: the actions below may publish a new report.
    const SchERC::Item item = report.items[static_cast<std::size_t>(index)];
    const int ordinal = report.ordinal(index);
    const ErcItemState itemState = ercItemState(item);
    ImGui::TextColored(ercStateColour(itemState), "%s %s%s", ercStateGlyph(itemState),
                       ercOrdinalPrefix(ordinal).c_str(), ercRuleTitle(item.ruleId).c_str());
    ImGui::SameLine();
    ImGui::TextColored(ercDisabledColour(), "on %s", item.sheetName.c_str());
    ImGui::TextWrapped("%s", item.message.c_str());

    if (const ErcRule* rule = ErcRule::find(item.ruleId)) {
        ImGui::Spacing();
        ImGui::TextColored(ercDisabledColour(), "Why it matters");
        ImGui::TextWrapped("%s", rule->why.c_str());
        ImGui::TextColored(ercDisabledColour(), "What to do");
        ImGui::TextWrapped("%s", rule->whatToDo.c_str());
    }
    if (item.excluded) {
        ImGui::Spacing();
        ImGui::TextWrapped("%s", ercExcludedByText(item).c_str());
    }

    ImGui::Spacing();
    if (ImGui::Button((std::string(ErcGlyph::Show) + " Show").c_str())) showErcItem(documents, item);
    const bool offersFix = !item.fixId.empty() && !item.excluded;
    ErcFixPreview preview;
    if (offersFix) {
        preview = ercFixPreviewFor(item, runCount);
        ImGui::SameLine();
        ImGui::BeginDisabled(!preview.canFix);
        const std::string label = std::string(ErcGlyph::Fix) + " " + SchERC::fixLabel(item.fixId);
        if (readableButton(label.c_str())) applyErcFixesFromPanel(documents, {item});
        ImGui::EndDisabled();
        if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
            ImGui::SetTooltip("%s", ercFixTooltip(preview).c_str());
    }
    ImGui::SameLine();
    if (!item.excluded) {
        if (ImGui::Button((std::string(ErcGlyph::Excluded) + " Exclude...").c_str())) requestErcExclude(item);
    } else if (ImGui::Button((std::string(ErcGlyph::Include) + " Include again").c_str())) {
        includeErcItemAgain(item);
    }
    const ErcBridge::Callbacks callbacks = ErcBridge::instance().callbacks();
    if (callbacks.askCopilot) {
        ImGui::SameLine();
        ImGui::BeginDisabled(ordinal == 0);
        if (ImGui::Button((std::string(ErcGlyph::Ask) + " Ask Velkano").c_str()))
            callbacks.askCopilot("/erc explain " + std::to_string(ordinal));
        ImGui::EndDisabled();
    }
    if (offersFix) ImGui::TextColored(ercDisabledColour(), "%s", ercFixLine(preview).c_str());
}
