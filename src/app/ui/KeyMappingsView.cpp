#include "app/ui/KeyMappingsView.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "account/UserConfig.hpp"
#include "core/KeyCodes.hpp"
#include "core/Notifications.hpp"
#include "uikit/ui/ThemeWidgets.hpp"

bool ImGuiKeyInput::pressed(int key, bool repeat) const {
    const keycode::Origin o = keycode::originOf(key);
    const ImGuiIO& io = ImGui::GetIO();
    switch (o.source) {
    case keycode::Source::Keyboard:
        return o.code >= 0 && o.code < IM_ARRAYSIZE(io.KeysDown) && ImGui::IsKeyPressed(o.code, repeat);
    case keycode::Source::MouseButton:
        return ImGui::IsMouseClicked(o.code, repeat);
    case keycode::Source::MouseWheel:
        return o.code == 1 ? io.MouseWheel != 0.0f : io.MouseWheelH != 0.0f;
    default:
        return false;
    }
}
bool ImGuiKeyInput::ctrl() const { return ImGui::GetIO().KeyCtrl; }
bool ImGuiKeyInput::shift() const { return ImGui::GetIO().KeyShift; }
bool ImGuiKeyInput::alt() const { return ImGui::GetIO().KeyAlt; }
bool ImGuiKeyInput::super() const { return ImGui::GetIO().KeySuper; }
bool ImGuiKeyInput::macBehaviour() const { return ImGui::GetIO().ConfigMacOSXBehaviors; }

bool KeyBindings::isPressed(KeyAction action, bool repeat) const {
    if (!ImGui::GetCurrentContext()) return false;
    return isPressed(action, repeat, ImGuiKeyInput());
}

int KeyBindings::pollRecording() {
    if (!ImGui::GetCurrentContext()) return RecordingIdle;
    const int result = pollRecording(ImGuiKeyInput());
    if (result == RecordingConfirmed) UserConfig::instance().save();
    return result;
}

void configureKeyboardNavigation(ImGuiIO& io) {
    io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
    io.ConfigFlags |= ImGuiConfigFlags_NavNoCaptureKeyboard;
}

void claimCanvasKeys() {
    ImGuiContext& g = *ImGui::GetCurrentContext();
    const ImGuiID id = g.LastItemData.ID;
    const bool active = id != 0 && g.ActiveId == id;
    if (!active && !ImGui::IsItemHovered()) return;
    if (active) {
        g.ActiveIdUsingNavDirMask |= (1u << ImGuiDir_Left) | (1u << ImGuiDir_Right) | (1u << ImGuiDir_Up) | (1u << ImGuiDir_Down);
        g.ActiveIdUsingKeyInputMask |= (1ull << ImGuiKey_LeftArrow) | (1ull << ImGuiKey_RightArrow) |
                                       (1ull << ImGuiKey_UpArrow) | (1ull << ImGuiKey_DownArrow) |
                                       (1ull << ImGuiKey_Space);
    }
    // Keyboard navigation stands down for this frame's arrow and Space presses.
    const ImGuiKeyInput in;
    const bool arrows = in.pressed(keycode::LeftArrow, true) || in.pressed(keycode::RightArrow, true) ||
                        in.pressed(keycode::UpArrow, true) || in.pressed(keycode::DownArrow, true);
    if (arrows && (g.NavMoveSubmitted || g.NavMoveScoringItems)) ImGui::NavMoveRequestCancel();
    if (in.pressed(keycode::Space, true)) {
        g.NavActivateId = g.NavActivateDownId = g.NavActivatePressedId = g.NavActivateInputId = 0;
    }
}

void drawKeyMappings(GUIManager& /*gui*/) {
    KeyBindings& kb = KeyBindings::instance();
    static std::string search;  // lives for the whole run

    // 1. Recording: one poll per frame; leaving the window ends it unchanged.
    const KeyAction recordingAtStart = kb.recordingAction();
    kb.pollRecording();
    if (recordingAtStart != 0 && !ImGui::IsWindowFocused(ImGuiFocusedFlags_ChildWindows)) kb.stopRecording();

    // 2. Reset.
    if (ImGui::Button("\xEF\x80\x9E Reset to Defaults")) {
        kb.resetToDefaults();
        UserConfig::instance().save();
        Notifications::instance().push("Key mappings reset to defaults", 0);
    }

    // 3. Search.
    ImGui::SameLine();
    const float avail = ImGui::GetContentRegionAvail().x;
    ImGui::SetNextItemWidth(std::max(160.0f, std::min(avail - 64.0f, 360.0f)));
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, "%s", search.c_str());
    if (ImGui::InputTextWithHint("##KeyMapSearch", "\xEF\x80\x82 Search action or binding", buffer, sizeof buffer))
        search = buffer;
    if (!search.empty()) {
        ImGui::SameLine();
        if (ImGui::SmallButton("\xEF\x80\x8D Clear")) search.clear();
    }

    // 4. The table.
    ImGui::Separator();
    const ImGuiTableFlags flags = ImGuiTableFlags_Resizable | ImGuiTableFlags_RowBg | ImGuiTableFlags_Borders |
                                  ImGuiTableFlags_ScrollY;
    if (ImGui::BeginTable("KeyMapTable", 2, flags, ImVec2(0, recordingAtStart ? -ImGui::GetTextLineHeightWithSpacing() * 5.5f : 0))) {
        ImGui::TableSetupScrollFreeze(0, 1);
        ImGui::TableSetupColumn("Action", ImGuiTableColumnFlags_WidthStretch);
        ImGui::TableSetupColumn("Binding", ImGuiTableColumnFlags_WidthFixed, 400.0f);
        ImGui::TableHeadersRow();
        for (KeyAction id = 1; id <= kKeyActionCount; ++id) {
            if (!keyMappingMatches(kb, id, search)) continue;
            ImGui::TableNextRow();
            ImGui::TableSetColumnIndex(0);
            ImGui::AlignTextToFramePadding();
            ImGui::TextUnformatted(actionName(id).c_str());
            ImGui::TableSetColumnIndex(1);
            ImGui::PushID(id);
            if (kb.isRecording(id)) {
                const KeyChord rec = kb.recordedChord();
                const std::string label = rec.key == 0 ? std::string("[ Press keys... ]") : chordText(rec);
                ImGui::PushStyleColor(ImGuiCol_Button, static_cast<ImVec4>(ImColor::HSV(0.3f, 0.8f, 0.8f, 1.0f)));
                readableButton(label.c_str(), ImVec2(-FLT_MIN, 0));
                ImGui::PopStyleColor();
            } else {
                const KeyChord chord = kb.binding(id);
                const std::vector<KeyAction> conflicts = chord.key != 0 ? kb.findConflicts(id) : std::vector<KeyAction>{};
                if (!conflicts.empty()) {
                    ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(0.8f, 0.6f, 0.0f, 0.8f));
                    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, ImVec4(0.9f, 0.7f, 0.0f, 0.9f));
                    ImGui::PushStyleColor(ImGuiCol_ButtonActive, ImVec4(0.7f, 0.5f, 0.0f, 1.0f));
                }
                const bool clicked = readableButton(chordText(chord).c_str(), ImVec2(-FLT_MIN, 0));
                if (!conflicts.empty()) {
                    ImGui::PopStyleColor(3);
                    if (ImGui::IsItemHovered()) {
                        std::string names;
                        for (KeyAction other : conflicts) {
                            if (!names.empty()) names += ", ";
                            names += actionName(other);
                        }
                        ImGui::SetTooltip("Warning: This keybinding conflicts with: %s!", names.c_str());
                    }
                }
                if (clicked) kb.startRecording(id);
            }
            ImGui::PopID();
        }
        ImGui::EndTable();
    }

    // 6. Help while recording.
    if (recordingAtStart != 0) {
        ImGui::Separator();
        ImGui::TextWrapped("Now recording: Press a key combination (e.g., Ctrl+A).");
        ImGui::TextWrapped("-> Press ENTER to confirm.");
        ImGui::TextWrapped("-> Press ESCAPE to cancel.");
        ImGui::TextWrapped("-> Press DELETE or BACKSPACE to clear.");
    }
}
