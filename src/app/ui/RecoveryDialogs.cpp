// Offering back the recovery copies left by a run that ended without saving:
// one file at a time ("Recover Unsaved Changes?"), then the untitled drawings
// kept in the recovery folder ("Recover Drawings?").
#include <imgui.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "app/ui/GUIManager.hpp"
#include "documents/DocumentManager.hpp"
#include "documents/Recovery.hpp"

namespace fs = std::filesystem;

namespace {

struct RecoveryState {
    bool scanned = false;
    std::vector<std::string> kept;  // untitled drawings found at start-up
};

RecoveryState& recoveryState() {
    static RecoveryState s;
    return s;
}

constexpr const char* kChangesPopup = "Recover Unsaved Changes?###dv_recover_changes";
constexpr const char* kDrawingsPopup = "Recover Drawings?###dv_recover_drawings";

void centreNextWindow() {
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(ImVec2(vp->Pos.x + vp->Size.x * 0.5f, vp->Pos.y + vp->Size.y * 0.5f), ImGuiCond_Appearing,
                            ImVec2(0.5f, 0.5f));
}

} // namespace

void GUIManager::drawRecoveryDialogs() {
    RecoveryState& s = recoveryState();
    DocumentManager& dm = documents();
    if (!s.scanned) {
        s.scanned = true;
        s.kept = listRecoveryCopies();
    }
    const std::string p = dm.recoveryOffers.empty() ? std::string() : dm.recoveryOffers.front();

    if (!ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId)) {
        if (!p.empty())
            ImGui::OpenPopup(kChangesPopup);
        else if (!s.kept.empty())
            ImGui::OpenPopup(kDrawingsPopup);
    }

    centreNextWindow();
    if (ImGui::BeginPopupModal(kChangesPopup, nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
        const std::string copy = autosavePath(p);
        const std::string time = p.empty() ? std::string() : fileTimeText(copy);
        ImGui::Text("'%s' has changes that were never saved.", fs::path(p).filename().string().c_str());
        ImGui::TextDisabled("Dravolent kept a copy of them%s%s.", time.empty() ? "" : " at ", time.c_str());
        ImGui::TextDisabled("Recover opens that copy in place of the file. Nothing is written to the file until you save.");
        ImGui::Separator();
        if (p.empty()) {
            ImGui::CloseCurrentPopup();
        } else if (ImGui::Button("Recover", ImVec2(140, 0))) {
            dm.restoreFromAutosave(p);
            ImGui::CloseCurrentPopup();
        } else {
            ImGui::SameLine();
            if (ImGui::Button("Discard Changes", ImVec2(140, 0))) {
                dm.discardAutosave(p);
                ImGui::CloseCurrentPopup();
            }
        }
        ImGui::EndPopup();
    }

    centreNextWindow();
    if (ImGui::BeginPopupModal(kDrawingsPopup, nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
        const std::size_t n = s.kept.size();
        ImGui::Text("Dravolent closed before %zu untitled drawing%s %s saved:", n, n == 1 ? "" : "s",
                    n == 1 ? "was" : "were");
        for (std::size_t i = 0; i < n && i < 8; ++i)
            ImGui::BulletText("%s, kept at %s", recoveryDisplayName(s.kept[i]).c_str(), fileTimeText(s.kept[i]).c_str());
        if (n > 8) ImGui::TextDisabled("and %zu more", n - 8);
        ImGui::TextDisabled("Later keeps them and asks again the next time Dravolent starts.");
        ImGui::Separator();
        bool answered = false;
        if (ImGui::Button("Open Them", ImVec2(120, 0))) {
            for (const std::string& path : s.kept) dm.openRecoveredDrawing(path);
            answered = true;
        }
        ImGui::SameLine();
        if (ImGui::Button("Delete Them", ImVec2(120, 0))) {
            for (const std::string& path : s.kept) {
                std::error_code ec;
                fs::remove(fs::path(path), ec);  // a copy that stays is offered again next time
            }
            answered = true;
        }
        ImGui::SameLine();
        if (ImGui::Button("Later", ImVec2(120, 0))) answered = true;
        if (answered || s.kept.empty()) {
            s.kept.clear();
            ImGui::CloseCurrentPopup();
        }
        ImGui::EndPopup();
    }
}
