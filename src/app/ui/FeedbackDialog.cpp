#include "app/ui/FeedbackDialog.hpp"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "app/FeedbackModel.hpp"
#include "app/PreferencesModel.hpp"
#include "app/ui/FileChoice.hpp"
#include "app/ui/GUIManager.hpp"
#include "app/ui/PillBadge.hpp"
#include "uikit/ui/ThemeWidgets.hpp"

using prefs::glyph;

namespace {

constexpr const char* kPopup = "Send feedback##DravolentFeedback";
const ImVec4 kAmber(1.0f, 0.62f, 0.3f, 1.0f);

ImVec4 withAlpha(ImVec4 c, float a) {
    c.w = a;
    return c;
}

// Copies a text field's buffer back into the form, cut to the limit.
template <std::size_t N>
bool editText(const char* id, const char* hint, std::string& value, bool multiline, const ImVec2& size) {
    std::array<char, N> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%s", value.c_str());
    bool changed;
    if (multiline) changed = ImGui::InputTextMultiline(id, buffer.data(), buffer.size(), size);
    else changed = ImGui::InputTextWithHint(id, hint, buffer.data(), buffer.size());
    if (changed) value = buffer.data();
    return changed;
}

void borderIfInvalid(bool invalid) {
    if (!invalid) return;
    ImGui::GetWindowDrawList()->AddRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax(),
                                        ImGui::ColorConvertFloat4ToU32(kAmber), ImGui::GetStyle().FrameRounding, 0,
                                        1.0f);
}

} // namespace

bool feedbackModeButton(const char* label, bool selected, float width) {
    const ImGuiStyle& style = ImGui::GetStyle();
    const ImVec4 accent = style.Colors[ImGuiCol_CheckMark];
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 1.0f);
    ImGui::PushStyleColor(ImGuiCol_Button, selected ? withAlpha(accent, 0.3f) : style.Colors[ImGuiCol_FrameBg]);
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered,
                          selected ? withAlpha(accent, 0.4f) : style.Colors[ImGuiCol_FrameBgHovered]);
    ImGui::PushStyleColor(ImGuiCol_Border, selected ? withAlpha(accent, 1.0f) : style.Colors[ImGuiCol_Border]);
    const bool clicked = readableButton(label, ImVec2(width, 30));
    ImGui::PopStyleColor(3);
    ImGui::PopStyleVar();
    return clicked;
}

int GUIManager::openFeedbackDialog(int mode) { return feedback::center().openDialog(mode); }

void drawFeedbackDialog() {
    feedback::Center& center = feedback::center();
    feedback::Form& form = center.form();
    static FileChoice screenshotChoice;
    if (form.openRequest) {
        ImGui::OpenPopup(kPopup);
        form.openRequest = false;
    }
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(ImVec2(vp->WorkPos.x + vp->WorkSize.x * 0.5f, vp->WorkPos.y + vp->WorkSize.y * 0.5f),
                            ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowSize(ImVec2(560, 0), ImGuiCond_Always);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(22, 20));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, ImGui::GetStyle().PopupRounding);
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(10, 7));
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(8, 8));
    const bool open = ImGui::BeginPopupModal(kPopup, nullptr,
                                             ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize |
                                                 ImGuiWindowFlags_AlwaysAutoResize |
                                                 ImGuiWindowFlags_NoSavedSettings);
    ImGui::PopStyleVar(4);
    if (!open) return;
    const int S = center.state();
    const float W = ImGui::GetContentRegionAvail().x;
    const float F = ImGui::GetFrameHeight();
    const bool sending = S == feedback::Sending;
    const ImVec4 muted = ensureTextContrast(ImGui::GetStyle().Colors[ImGuiCol_TextDisabled], 4.5f);
    bool close = false;
    const bool escape = ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), true);

    // Header.
    ImGui::SetWindowFontScale(1.2f);
    const std::string heading = form.mode == 0 ? glyph(0xF188) + "  Report a bug" : glyph(0xF0EB) + "  Request a feature";
    ImGui::TextUnformatted(heading.c_str());
    ImGui::SetWindowFontScale(1.0f);
    ImGui::SameLine(ImGui::GetWindowContentRegionMax().x - F);
    ImGui::BeginDisabled(sending);
    ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(0, 0, 0, 0));
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, ImVec4(1, 1, 1, 0.1f));
    const bool closePressed = readableButton((glyph(0xF00D) + "##CloseFeedback").c_str(), ImVec2(F, F));
    ImGui::PopStyleColor(2);
    ImGui::EndDisabled();
    if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) ImGui::SetTooltip("Close (Esc)");
    ImGui::TextColored(muted, "Goes straight to the Dravolent team. We read every report.");

    if (S == feedback::Sent) {
        const std::string check = glyph(0xF058);
        ImGui::SetWindowFontScale(2.0f);
        ImGui::SetCursorPosX((ImGui::GetWindowWidth() - ImGui::CalcTextSize(check.c_str()).x) * 0.5f);
        ImGui::TextColored(ensureTextContrast(ImVec4(0.35f, 0.82f, 0.48f, 1.0f), 4.5f), "%s", check.c_str());
        ImGui::SetWindowFontScale(1.0f);
        const char* thanks = "Thanks - your report has been sent.";
        ImGui::SetCursorPosX((ImGui::GetWindowWidth() - ImGui::CalcTextSize(thanks).x) * 0.5f);
        ImGui::TextUnformatted(thanks);
        ImGui::SetCursorPosX(ImGui::GetCursorPosX() + W - 240 - ImGui::GetStyle().ItemSpacing.x);
        if (ImGui::Button("Send another", ImVec2(120, 0))) center.resetAfterSent();
        ImGui::SameLine();
        if (accentButton("Done", ImVec2(120, 0)) || escape) {
            center.resetAfterSent();
            close = true;
        }
        if (closePressed) close = true;
    } else {
        ImGui::BeginDisabled(sending);
        const float half = (W - ImGui::GetStyle().ItemSpacing.x) * 0.5f;
        if (feedbackModeButton((glyph(0xF188) + "  Bug report").c_str(), form.mode == 0, half)) form.mode = 0;
        ImGui::SameLine();
        if (feedbackModeButton((glyph(0xF0EB) + "  Feature request").c_str(), form.mode == 1, half)) form.mode = 1;

        const std::string summary = feedback::trimWhitespace(form.summary);
        const std::string details = feedback::trimWhitespace(form.details);
        const bool summaryInvalid = form.summaryInvalid();
        const bool detailsInvalid = form.detailsInvalid();

        ImGui::TextUnformatted("Summary");
        if (ImGui::IsWindowAppearing()) ImGui::SetKeyboardFocusHere();
        ImGui::SetNextItemWidth(W);
        editText<feedback::kSummaryMax + 1>("##FeedbackTitle",
                                            form.mode == 0 ? "e.g. Exporting the PCB to PDF leaves the page blank"
                                                           : "e.g. Let me print several layers on one page",
                                            form.summary, false, ImVec2(0, 0));
        borderIfInvalid(summaryInvalid);

        ImGui::TextUnformatted("Details");
        editText<feedback::kDetailsMax + 1>("##FeedbackDetails", nullptr, form.details, true, ImVec2(W, 150));
        borderIfInvalid(detailsInvalid);
        if (form.details.empty() && !ImGui::IsItemActive()) {
            const ImVec2 pad = ImGui::GetStyle().FramePadding;
            const ImVec2 at(ImGui::GetItemRectMin().x + pad.x, ImGui::GetItemRectMin().y + pad.y);
            const char* hint = form.mode == 0 ? "What did you do, what did you expect,\nand what happened instead?"
                                              : "What are you trying to do, and what would help?";
            ImGui::GetWindowDrawList()->AddText(at, ImGui::GetColorU32(ImGuiCol_TextDisabled), hint);
        }
        const std::string counter = feedback::detailsCounter(form.details.size());
        ImGui::SetCursorPosX(ImGui::GetCursorPosX() + W - ImGui::CalcTextSize(counter.c_str()).x);
        ImGui::TextColored(muted, "%s", counter.c_str());

        ImGui::TextUnformatted("Screenshot");
        ImGui::SameLine();
        ImGui::TextColored(muted, "(optional)");
        if (!form.screenshotPath.empty()) {
            std::error_code ec;
            const auto size = std::filesystem::file_size(form.screenshotPath, ec);
            ImGui::TextUnformatted((glyph(0xF03E) + " " +
                                    std::filesystem::path(form.screenshotPath).filename().string())
                                       .c_str());
            if (!ec) {
                ImGui::SameLine(0, 0);
                ImGui::TextColored(muted, "  %.1f MB", static_cast<double>(size) / 1048576.0);
            }
            ImGui::SameLine();
            if (ImGui::SmallButton((glyph(0xF00D) + "##RemoveScreenshot").c_str())) form.screenshotPath.clear();
            if (ImGui::IsItemHovered()) ImGui::SetTooltip("Remove");
            if (!ec && size > feedback::kLargeScreenshot)
                ImGui::TextColored(ensureTextContrast(kAmber, 4.5f), "%s",
                                   (glyph(0xF071) + "  Over 10 MB - the upload may be refused.").c_str());
        } else if (ImGui::Button((glyph(0xF0C6) + "  Attach image...").c_str())) {
            screenshotChoice.ask({PathPrompt::Mode::OpenFile, "Select Screenshot", "", {"*.png", "*.jpg", "*.jpeg"},
                                  "Image Files"},
                                 [](const std::vector<std::string>& paths) {
                                     if (!paths.empty()) feedback::center().form().screenshotPath = paths.front();
                                 });
        }
        ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(4, 4));
        ImGui::Checkbox("Include app version and OS", &form.includeVersion);
        ImGui::PopStyleVar();
        if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", feedback::buildInfoLine().c_str());
        ImGui::EndDisabled();

        if (S == feedback::Failed) {
            ImVec4 bg(0.55f, 0.16f, 0.14f, 0.35f);
            if (isLightBackground()) {
                const ImVec4 base = ImGui::GetStyle().Colors[ImGuiCol_WindowBg];
                auto c = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
                bg = ImVec4(c(base.x + 0.07f + 0.137835f), c(base.y + 0.07f - 0.057165f),
                            c(base.z + 0.07f - 0.067165f), 0.35f);
            }
            ImGui::PushStyleColor(ImGuiCol_ChildBg, bg);
            ImGui::BeginChild("##FeedbackError", ImVec2(W, ImGui::GetTextLineHeightWithSpacing() * 4.0f), false,
                              ImGuiWindowFlags_AlwaysUseWindowPadding);
            ImGui::TextColored(ensureTextContrast(ImVec4(1.0f, 0.55f, 0.5f, 1.0f), 4.5f), "%s",
                               (glyph(0xF071) + "  Not sent").c_str());
            ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + W - 16);
            ImGui::TextUnformatted(center.errorText().c_str());
            ImGui::PopTextWrapPos();
            ImGui::TextColored(muted, "Your text is kept. Try again when ready.");
            ImGui::EndChild();
            ImGui::PopStyleColor();
        } else if (summaryInvalid || detailsInvalid) {
            ImGui::TextColored(ensureTextContrast(kAmber, 4.5f), "Add a summary and some details first.");
        }

        ImGui::SetCursorPosX(ImGui::GetCursorPosX() + W - 240 - ImGui::GetStyle().ItemSpacing.x);
        ImGui::BeginDisabled(sending);
        if (ImGui::Button("Cancel", ImVec2(120, 0))) close = true;
        ImGui::SameLine();
        const std::string sendLabel = feedback::sendButtonLabel(S, ImGui::GetTime());
        if (accentButton(sendLabel.c_str(), ImVec2(120, 0))) {
            form.tried = true;
            if (!summary.empty() && !details.empty())
                center.startSend(summary, feedback::composeDescription(form.details, form.includeVersion), form.mode,
                                 form.screenshotPath);
        }
        ImGui::EndDisabled();
        if (!sending && (closePressed || escape)) close = true;
    }

    // The in-program path prompt, when it is needed, nests inside this modal.
    screenshotChoice.draw();
    if (close) ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
}
