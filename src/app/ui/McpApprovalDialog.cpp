#include "app/ui/McpApprovalDialog.hpp"

#include <GLFW/glfw3.h>
#include <imgui.h>

#include <cstdint>
#include <string>

#include "app/ui/GUIManager.hpp"
#include "core/FrameWake.hpp"
#include "mcp/Approval.hpp"
#include "uikit/ui/ThemeWidgets.hpp"

namespace {

using DvMcp::Approval;
using DvMcp::ApprovalState;

constexpr float kTextWidth = 460.0f;

// The request the window last asked the desktop to flag, so that each new
// client is announced once.
std::uint64_t g_announced = 0;

// A new client is waiting: the desktop flags the window (a taskbar entry
// that blinks) when Dravolent is behind other programs.
void announce(std::uint64_t serial) {
    if (serial == g_announced) return;
    g_announced = serial;
    GUIManager& gui = GUIManager::instance();
    if (gui.initialised()) glfwRequestWindowAttention(gui.mainWindow());
}

// The person's answer, given only when the request shown is still the one
// waiting (a client that went, or came anew, between two frames is not
// answered by a press meant for another).
void answer(std::uint64_t shownSerial, bool allowed) {
    Approval& approval = Approval::instance();
    const Approval::Snapshot now = approval.snapshot();
    if (now.serial != shownSerial || now.state != ApprovalState::Waiting) return;
    if (allowed)
        approval.allow();
    else
        approval.decline();
}

void drawClientLine(const Approval::Snapshot& question) {
    // The shell's bold face, when it belongs to the fonts of this interface.
    ImFont* bold = GUIManager::instance().boldFont();
    if (bold && bold->ContainerAtlas != ImGui::GetIO().Fonts) bold = nullptr;
    if (bold) ImGui::PushFont(bold);
    ImGui::TextUnformatted(question.clientName.c_str());
    if (bold) ImGui::PopFont();
    ImGui::SameLine();
    const ImVec4 muted = ensureTextContrast(ImGui::GetStyle().Colors[ImGuiCol_TextDisabled], 4.5f);
    if (question.clientVersion.empty())
        ImGui::TextColored(muted, "(no version given)");
    else
        ImGui::TextColored(muted, "version %s", question.clientVersion.c_str());
}

} // namespace

void drawMcpApprovalDialog() {
    const Approval::Snapshot question = Approval::instance().snapshot();
    const bool waiting = question.state == ApprovalState::Waiting;
    if (waiting) {
        announce(question.serial);
        if (!ImGui::IsPopupOpen(kMcpApprovalPopup)) {
            // Never over another dialog: that one would close and lose what
            // the person was doing there. The question waits for its turn.
            ImGui::OpenPopup(kMcpApprovalPopup, ImGuiPopupFlags_NoOpenOverExistingPopup);
            if (ImGui::IsPopupOpen(kMcpApprovalPopup)) FrameWake::request();  // it sizes itself in the next frames
        }
    }

    const ImGuiViewport* vp = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(ImVec2(vp->WorkPos.x + vp->WorkSize.x * 0.5f, vp->WorkPos.y + vp->WorkSize.y * 0.5f),
                            ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    if (!ImGui::BeginPopupModal(kMcpApprovalPopup, nullptr,
                                ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings |
                                    ImGuiWindowFlags_NoMove))
        return;
    if (!waiting) {
        // Allowed, declined or gone elsewhere: nothing left to ask.
        ImGui::CloseCurrentPopup();
        ImGui::EndPopup();
        FrameWake::request();
        return;
    }

    ImGui::TextUnformatted("An AI program outside Dravolent has connected over MCP and asks to work here:");
    ImGui::Dummy(ImVec2(0, 2));
    ImGui::Indent();
    drawClientLine(question);
    ImGui::Unindent();
    ImGui::Dummy(ImVec2(0, 2));
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + kTextWidth);
    ImGui::TextUnformatted(
        "Allowed, it can read the open projects and designs and change them with Dravolent's tools, each change "
        "an undo step of its own. Denied, it is refused everything until it connects again.");
    ImGui::PopTextWrapPos();
    ImGui::Separator();
    if (ImGui::Button("Allow", ImVec2(kMcpApprovalButtonWidth, 0))) {
        answer(question.serial, true);
        ImGui::CloseCurrentPopup();
    }
    ImGui::SameLine();
    if (ImGui::Button("Deny", ImVec2(kMcpApprovalButtonWidth, 0))) {
        answer(question.serial, false);
        ImGui::CloseCurrentPopup();
    }
    ImGui::EndPopup();
}
