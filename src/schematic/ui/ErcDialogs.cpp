// The ERC panel's modal dialogs: exclude one finding, fix several, and the
// rule severities of the project.
#include <string>
#include <vector>

#include "design/ErcRule.hpp"
#include "documents/DocumentManager.hpp"
#include "schematic/ErcBridge.hpp"
#include "schematic/ErcPanelModel.hpp"
#include "schematic/ui/ErcColours.hpp"
#include "schematic/ui/ErcPanel.hpp"
#include "uikit/ui/ThemeWidgets.hpp"

namespace {

constexpr ImGuiWindowFlags kModalFlags = ImGuiWindowFlags_NoSavedSettings;

} // namespace

void drawExcludeErcItemDialog(const SchERC::Report& report) {
    ErcPanelState& state = ErcPanelState::instance();
    constexpr const char* kTitle = "Exclude ERC Item";
    const bool opening = state.openExcludeDialog;
    if (opening) {
        ImGui::OpenPopup(kTitle);
        state.openExcludeDialog = false;
    }
    if (!ImGui::BeginPopupModal(kTitle, nullptr, kModalFlags | ImGuiWindowFlags_AlwaysAutoResize)) return;
    const int index = findErcItem(report, state.excludeKey);
    if (index < 0) {  // the report changed under the dialog
        ImGui::CloseCurrentPopup();
        ImGui::EndPopup();
        return;
    }
    const SchERC::Item item = report.items[static_cast<std::size_t>(index)];
    const float wrap = 32.f * ImGui::GetFontSize();
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + wrap);
    ImGui::TextUnformatted(item.message.c_str());
    ImGui::Spacing();
    ImGui::TextColored(ercDisabledColour(), "%s", kErcExcludeExplanation);
    ImGui::PopTextWrapPos();
    ImGui::Spacing();
    if (opening) ImGui::SetKeyboardFocusHere();
    ImGui::SetNextItemWidth(wrap);
    ImGui::InputTextWithHint("##reason", "Why it is intended (e.g. \"pin left open per datasheet\")",
                             state.excludeReasonInput, sizeof state.excludeReasonInput);
    ImGui::Spacing();
    if (readableButton("Exclude")) {
        excludeErcItemFromDialog(item);
        ImGui::CloseCurrentPopup();
    }
    ImGui::SameLine();
    if (ImGui::Button("Cancel")) ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
}

void drawFixErcItemsDialog(DocumentManager& documents) {
    ErcPanelState& state = ErcPanelState::instance();
    constexpr const char* kTitle = "Fix ERC Items";
    if (state.openFixDialog) {
        ImGui::OpenPopup(kTitle);
        state.openFixDialog = false;
        ImGui::SetNextWindowSize(ImVec2(36.f * ImGui::GetFontSize(), 0.f), ImGuiCond_Always);
    }
    if (!ImGui::BeginPopupModal(kTitle, nullptr, kModalFlags)) return;
    const int fixable = ercFixableCount(state.pendingFixPreviews);
    ImGui::TextWrapped("%s", ercFixDialogIntro(state.pendingFixItems, state.pendingFixPreviews).c_str());
    ImGui::BeginChild("##fixlist", ImVec2(0.f, 14.f * ImGui::GetFontSize()), true);
    for (const ErcFixPreview& preview : state.pendingFixPreviews) {
        if (preview.canFix)
            ImGui::TextColored(ercSuccessColour(), "%s", ErcGlyph::Check);
        else
            ImGui::TextColored(ercDisabledColour(), "%s", ErcGlyph::Dash);
        ImGui::SameLine();
        ImGui::TextWrapped("%s", preview.text.c_str());
    }
    ImGui::EndChild();
    ImGui::BeginDisabled(fixable == 0);
    if (readableButton(("Apply " + std::to_string(fixable)).c_str())) {
        applyErcFixesFromPanel(documents, ercItemsToApply(state.pendingFixItems, state.pendingFixPreviews));
        ImGui::CloseCurrentPopup();
    }
    ImGui::EndDisabled();
    ImGui::SameLine();
    if (ImGui::Button("Cancel")) ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
}

void drawErcRulesDialog(DocumentManager& documents) {
    ErcPanelState& state = ErcPanelState::instance();
    constexpr const char* kTitle = "ERC Rules";
    const float fontSize = ImGui::GetFontSize();
    if (state.openRulesDialog) {
        ImGui::OpenPopup(kTitle);
        state.openRulesDialog = false;
        ImGui::SetNextWindowSize(ImVec2(34.f * fontSize, 30.f * fontSize), ImGuiCond_Always);
    }
    if (!ImGui::BeginPopupModal(kTitle, nullptr, kModalFlags)) return;
    ImGui::TextWrapped("%s", kErcRulesIntro);
    ImGui::Spacing();
    const ImGuiStyle& style = ImGui::GetStyle();
    const float below = 1.6f * ImGui::GetFrameHeightWithSpacing() + style.ItemSpacing.y;
    const ImVec2 size(0.f, std::max(ImGui::GetContentRegionAvail().y - below, 4.f * fontSize));
    const ImGuiTableFlags flags = ImGuiTableFlags_ScrollY | ImGuiTableFlags_BordersInnerH | ImGuiTableFlags_RowBg;
    if (ImGui::BeginTable("##rules", 3, flags, size)) {
        ImGui::TableSetupScrollFreeze(0, 1);
        ImGui::TableSetupColumn("Rule", ImGuiTableColumnFlags_WidthStretch);
        ImGui::TableSetupColumn("Severity", ImGuiTableColumnFlags_WidthFixed, 7.f * fontSize);
        ImGui::TableSetupColumn("Default", ImGuiTableColumnFlags_WidthFixed, 5.f * fontSize);
        ImGui::TableHeadersRow();
        for (const ErcRule& rule : ErcRule::catalogue()) {
            ImGui::TableNextRow();
            ImGui::TableSetColumnIndex(0);
            ImGui::TextUnformatted(rule.title.c_str());
            if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s\n\n%s", rule.id.c_str(), rule.why.c_str());
            ImGui::TableSetColumnIndex(1);
            ImGui::PushID(rule.id.c_str());
            int& severity = state.ruleSeverities[rule.id];
            ImGui::SetNextItemWidth(-1.f);
            if (ImGui::BeginCombo("##sev", ercSeverityName(severity))) {
                for (int value = 0; value <= 2; ++value)
                    if (ImGui::Selectable(ercSeverityName(value), value == severity)) severity = value;
                ImGui::EndCombo();
            }
            ImGui::PopID();
            ImGui::TableSetColumnIndex(2);
            ImGui::TextColored(ercDisabledColour(), "%s", ercSeverityName(rule.defaultSeverity));
        }
        ImGui::EndTable();
    }
    if (readableButton("Save")) {
        saveErcRuleSeverities(documents);
        ImGui::CloseCurrentPopup();
    }
    ImGui::SameLine();
    if (ImGui::Button("Reset to defaults")) state.ruleSeverities = ercDefaultSeverities(ErcRule::catalogue());
    ImGui::SameLine();
    if (ImGui::Button("Cancel")) ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
}
