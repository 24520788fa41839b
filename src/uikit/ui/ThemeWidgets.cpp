#include "uikit/ui/ThemeWidgets.hpp"

#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "account/UserConfig.hpp"
#include "uikit/ThemeRules.hpp"
#include "uikit/WidgetMath.hpp"

ImVec4 themeBackground(-1.0f, 0.0f, 0.0f, 1.0f);

namespace {

RgbaF toRgba(const ImVec4& c) { return {c.x, c.y, c.z, c.w}; }
ImVec4 toVec4(const RgbaF& c) { return {c.r, c.g, c.b, c.a}; }

ImVec4 currentBackground() {
    if (themeBackground.x >= 0.0f) return themeBackground;
    return ImGui::GetStyle().Colors[ImGuiCol_WindowBg];
}

ImVec4 mutedColor() { return ImGui::GetStyle().Colors[ImGuiCol_TextDisabled]; }
ImVec4 accentColor() { return ImGui::GetStyle().Colors[ImGuiCol_CheckMark]; }

// Cards grow to their content: the height measured at endCard is kept in the
// parent window's state storage and used from the next frame on.
std::vector<ImGuiID>& cardStack() {
    static std::vector<ImGuiID> stack;
    return stack;
}

} // namespace

bool isLightBackground() { return isLightColor(toRgba(currentBackground())); }

float relativeLuminance(const ImVec4& c) { return relativeLuminance(toRgba(c)); }

ImVec4 ensureTextContrast(const ImVec4& colour, float minimumRatio) {
    if (!isLightBackground()) return colour;
    RgbaF bg = toRgba(currentBackground());
    bg.a = 1.0f;
    return toVec4(darkenForContrast(toRgba(colour), bg, minimumRatio));
}

ImVec4 shadeWindowBg(float delta) {
    return toVec4(shadeColor(toRgba(ImGui::GetStyle().Colors[ImGuiCol_WindowBg]), delta, isLightBackground()));
}

ImU32 subtleLineColor() {
    ImVec4 c = ImGui::GetStyle().Colors[ImGuiCol_Text];
    c.w = 0.08f;
    return ImGui::ColorConvertFloat4ToU32(c);
}

void beginCard(const char* id, const char* title, const char* icon) {
    if (title) {
        ImGui::Dummy(ImVec2(0, 2));
        if (icon) {
            ImGui::TextColored(mutedColor(), "%s", icon);
            ImGui::SameLine(0, 8);
        }
        ImGui::TextUnformatted(title);
    }
    ImGui::PushStyleColor(ImGuiCol_ChildBg, shadeWindowBg(0.035f));
    ImGui::PushStyleColor(ImGuiCol_Border, subtleLineColor());
    ImGui::PushStyleVar(ImGuiStyleVar_ChildRounding, ImGui::GetStyle().ChildRounding);
    ImGui::PushStyleVar(ImGuiStyleVar_ChildBorderSize, 1.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(16, 6));
    const ImGuiID key = ImGui::GetID(id);
    cardStack().push_back(key);
    const float remembered = ImGui::GetStateStorage()->GetFloat(key, 0.0f);
    const float height = remembered > 0.0f ? remembered : ImGui::GetFrameHeightWithSpacing() * 2.0f + 12.0f;
    ImGui::BeginChild(id, ImVec2(0, height), true,
                      ImGuiWindowFlags_AlwaysUseWindowPadding | ImGuiWindowFlags_NoScrollbar |
                          ImGuiWindowFlags_NoScrollWithMouse);
}

void endCard() {
    ImGui::Dummy(ImVec2(0, 2));
    // Content height from the child's top, plus the bottom padding.
    const float content = ImGui::GetCursorPosY() - ImGui::GetStyle().ItemSpacing.y + ImGui::GetStyle().WindowPadding.y;
    ImGui::EndChild();
    if (!cardStack().empty()) {
        ImGui::GetStateStorage()->SetFloat(cardStack().back(), std::max(1.0f, std::ceil(content)));
        cardStack().pop_back();
    }
    ImGui::PopStyleVar(3);
    ImGui::PopStyleColor(2);
    ImGui::Dummy(ImVec2(0, 10));
}

bool beginFormTable(const char* id, float controlColumnWidth) {
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(0, 9));
    ImGui::PushStyleColor(ImGuiCol_TableBorderLight, subtleLineColor());
    if (ImGui::BeginTable(id, 2, ImGuiTableFlags_BordersInnerH | ImGuiTableFlags_NoSavedSettings)) {
        ImGui::TableSetupColumn("label", ImGuiTableColumnFlags_WidthStretch);
        ImGui::TableSetupColumn("control", ImGuiTableColumnFlags_WidthFixed, controlColumnWidth);
        return true;
    }
    ImGui::PopStyleColor();
    ImGui::PopStyleVar();
    return false;
}

void endFormTable() {
    ImGui::EndTable();
    ImGui::PopStyleColor();
    ImGui::PopStyleVar();
}

void formRow(const char* label, const char* hint, bool clipHint) {
    ImGui::TableNextRow();
    ImGui::TableSetColumnIndex(0);
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(label);
    if (hint && hint[0] != '\0') {
        const float width = ImGui::GetContentRegionAvail().x - 24.0f;
        if (clipHint) {
            const float w = std::max(1.0f, width);
            const ImVec2 pos = ImGui::GetCursorScreenPos();
            const float lineH = ImGui::GetTextLineHeight();
            ImGui::PushStyleColor(ImGuiCol_Text, mutedColor());
            ImGui::RenderTextEllipsis(ImGui::GetWindowDrawList(), pos, ImVec2(pos.x + w, pos.y + lineH), pos.x + w,
                                      pos.x + w, hint, nullptr, nullptr);
            ImGui::PopStyleColor();
            ImGui::InvisibleButton("##hint", ImVec2(w, lineH));
            // Dear ImGui's normal hover delay before the whole hint shows.
            if (ImGui::IsItemHovered() && ImGui::GetCurrentContext()->HoveredIdTimer >= 0.40f) {
                ImGui::BeginTooltip();
                ImGui::PushTextWrapPos(ImGui::GetFontSize() * 30.0f);
                ImGui::TextUnformatted(hint);
                ImGui::PopTextWrapPos();
                ImGui::EndTooltip();
            }
        } else {
            ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + std::max(1.0f, width));
            ImGui::PushStyleColor(ImGuiCol_Text, mutedColor());
            ImGui::TextUnformatted(hint);
            ImGui::PopStyleColor();
            ImGui::PopTextWrapPos();
        }
    }
    ImGui::TableSetColumnIndex(1);
    ImGui::SetNextItemWidth(-FLT_MIN);
}

void emptyState(const char* icon, const char* title, const char* hint) {
    ImGui::Dummy(ImVec2(0, 18));
    const float avail = ImGui::GetContentRegionAvail().x;
    auto centre = [avail](float w) { ImGui::SetCursorPosX(ImGui::GetCursorPosX() + std::max(0.0f, (avail - w) / 2)); };
    if (icon && icon[0] != '\0') {
        ImFont* font = ImGui::GetFont();
        const float size = ImGui::GetFontSize() * 1.8f;
        const ImVec2 ts = font->CalcTextSizeA(size, FLT_MAX, 0.0f, icon);
        centre(ts.x);
        const ImVec2 pos = ImGui::GetCursorScreenPos();
        ImGui::GetWindowDrawList()->AddText(font, size, pos, ImGui::GetColorU32(mutedColor()), icon);
        ImGui::Dummy(ts);
    }
    centre(ImGui::CalcTextSize(title).x);
    ImGui::TextUnformatted(title);
    if (hint && hint[0] != '\0') {
        const float w = ImGui::CalcTextSize(hint, nullptr, false, avail).x;
        centre(w);
        ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + w + 1.0f);
        ImGui::PushStyleColor(ImGuiCol_Text, mutedColor());
        ImGui::TextUnformatted(hint);
        ImGui::PopStyleColor();
        ImGui::PopTextWrapPos();
    }
    ImGui::Dummy(ImVec2(0, 18));
}

bool primaryButton(const char* label, const ImVec2& size) {
    const ImVec4 a = accentColor();
    ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(a.x, a.y, a.z, 0.9f));
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, ImVec4(a.x, a.y, a.z, 1.0f));
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, ImVec4(a.x, a.y, a.z, 0.75f));
    ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1, 1, 1, 1));
    const bool clicked = ImGui::Button(label, size);
    ImGui::PopStyleColor(4);
    return clicked;
}

bool subtleButton(const char* label, const ImVec2& size) {
    ImGui::PushStyleColor(ImGuiCol_Button, shadeWindowBg(0.06f));
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, shadeWindowBg(0.10f));
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, shadeWindowBg(0.14f));
    ImGui::PushStyleColor(ImGuiCol_Border, subtleLineColor());
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 1.0f);
    const bool clicked = ImGui::Button(label, size);
    ImGui::PopStyleVar();
    ImGui::PopStyleColor(4);
    return clicked;
}

bool readableButton(const char* label, const ImVec2& size) {
    const ImGuiStyle& style = ImGui::GetStyle();
    RgbaF bg = toRgba(currentBackground());
    bg.a = 1.0f;
    const ButtonText choice = readableButtonText(toRgba(style.Colors[ImGuiCol_Button]), bg,
                                                 toRgba(style.Colors[ImGuiCol_Text]), isLightBackground());
    if (choice == ButtonText::Style) return ImGui::Button(label, size);
    ImGui::PushStyleColor(ImGuiCol_Text, choice == ButtonText::White ? ImVec4(1, 1, 1, 1)
                                                                     : ImVec4(0.08f, 0.09f, 0.11f, 1.0f));
    const bool clicked = ImGui::Button(label, size);
    ImGui::PopStyleColor();
    return clicked;
}

bool toggleSwitch(const char* id, bool& value, bool rightAlign) {
    const float frameH = ImGui::GetFrameHeight();
    const SwitchTrack track = switchTrackSize(frameH);
    const float h = track.height, w = track.width;
    if (rightAlign) alignNextItemRight(w);
    ImGui::SetCursorPosY(ImGui::GetCursorPosY() + (frameH - h) / 2);
    const ImVec2 p = ImGui::GetCursorScreenPos();
    const ImGuiID key = ImGui::GetID(id);
    float* t = ImGui::GetStateStorage()->GetFloatRef(key, value ? 1.0f : 0.0f);
    const bool clicked = ImGui::InvisibleButton(id, ImVec2(w, h));
    if (clicked) value = !value;
    const bool hovered = ImGui::IsItemHovered();
    *t = switchAnimationStep(*t, value ? 1.0f : 0.0f, ImGui::GetIO().DeltaTime);

    const ImGuiStyle& style = ImGui::GetStyle();
    ImVec4 off;
    if (isLightBackground())
        off = hovered ? ImVec4(0.61f, 0.64f, 0.68f, 1) : ImVec4(0.66f, 0.68f, 0.72f, 1);
    else
        off = hovered ? style.Colors[ImGuiCol_FrameBgHovered] : style.Colors[ImGuiCol_FrameBg];
    const ImVec4 on = accentColor();
    const float k = *t;
    const ImVec4 trackColor(off.x + (on.x - off.x) * k, off.y + (on.y - off.y) * k, off.z + (on.z - off.z) * k,
                            std::max(off.w, hovered ? 0.92f * k : k));
    ImDrawList* dl = ImGui::GetWindowDrawList();
    dl->AddRectFilled(p, ImVec2(p.x + w, p.y + h), ImGui::ColorConvertFloat4ToU32(trackColor),
                      style.FrameRounding > 0.0f ? 999.0f : 0.0f);
    const float r = h / 2 - 2.5f;
    const ImVec2 c(p.x + h / 2 + (w - h) * k, p.y + h / 2);
    dl->AddCircleFilled(ImVec2(c.x, c.y + 0.8f), r, IM_COL32(0, 0, 0, 50));
    dl->AddCircleFilled(c, r, IM_COL32(255, 255, 255, 255));
    return clicked;
}

void alignNextItemRight(float itemWidth) {
    const float avail = ImGui::GetContentRegionAvail().x;
    ImGui::SetCursorPosX(ImGui::GetCursorPosX() + std::max(0.0f, avail - itemWidth));
}

float buttonWidthFor(const char* label) {
    return ImGui::CalcTextSize(label, nullptr, true).x + 2.0f * ImGui::GetStyle().FramePadding.x;
}

bool isGridShown() { return UserConfig::instance().gridVisible; }
bool isGridSnapOn() { return UserConfig::instance().gridSnapEnabled; }
bool isCrosshairShown() { return UserConfig::instance().crosshairVisible; }

namespace {
void storeFlag(bool& slot, bool on) {
    if (slot == on) return;
    slot = on;
    UserConfig::instance().save();
}
} // namespace

void setGridShown(bool on) { storeFlag(UserConfig::instance().gridVisible, on); }
void setGridSnapOn(bool on) { storeFlag(UserConfig::instance().gridSnapEnabled, on); }
void setCrosshairShown(bool on) { storeFlag(UserConfig::instance().crosshairVisible, on); }

float currentGridStepMils() { return effectiveGridStep(UserConfig::instance().gridStepMils); }

void setGridStepMils(float mils) {
    if (!(mils > 0.001f)) return;
    UserConfig::instance().gridStepMils = mils;
    UserConfig::instance().save();
}

const std::vector<float>& gridStepPresets() { return gridStepPresets(UserConfig::instance().useMilUnit); }

ImVec2 snapToGrid(ImVec2 p) {
    if (!isGridSnapOn() || ImGui::GetIO().KeyAlt) return p;
    const float step = currentGridStepMils();
    return {snapCoordinate(p.x, step), snapCoordinate(p.y, step)};
}
