#include "app/ui/ClosingDialog.hpp"

#include <imgui.h>

#include "documents/CopilotProjectHooks.hpp"
#include "core/Notifications.hpp"
#include "app/ui/GUIManager.hpp"
#include "documents/DocumentManager.hpp"
#include "documents/ProjectManager.hpp"
#include "documents/ProjectOpening.hpp"

Closing::Flow& closingFlow() {
    static Closing::Flow flow = [] {
        GUIManager& gui = GUIManager::instance();
        Closing::Host host;
        host.closeMainWindow = [&gui] { gui.requestClose(); };
        host.detachProject = [&gui] { gui.detachProject(); };
        host.openProjectPath = [&gui] { return gui.openProjectPath(); };
        host.closeProjectRecord = [](const std::string& file) { ProjectManager::instance().closeProject(file); };
        host.notify = [](const std::string& message, int level) { Notifications::instance().push(message, level); };
        return Closing::Flow(gui.documents(), std::move(host));
    }();
    return flow;
}

void GUIManager::requestQuit() { closingFlow().requestQuit(); }

void GUIManager::requestCloseDocument(const std::shared_ptr<Document>& doc) { closingFlow().closeDocument(doc); }

void GUIManager::closeActiveDocument() { closingFlow().closeActiveDocument(); }

void GUIManager::closeProject() { closingFlow().closeProject(); }

void GUIManager::closeProjectFile(const std::string& projectFile) { closingFlow().closeProjectFile(projectFile); }

std::vector<int> GUIManager::documentsOfProject(const std::string& projectFile) const {
    return Closing::documentsOfProject(documents(), projectFile);
}

void GUIManager::detachProject() {
    // The copilot keeps its state per project; it saves before the path goes.
    ProjectOpening::clearCurrentProject([this](const std::string& path) { setOpenProjectPath(path); });
}

void GUIManager::drawUnsavedChangesDialog() {
    Closing::Flow& flow = closingFlow();
    if (flow.pending() && !ImGui::IsPopupOpen(kUnsavedChangesTitle)) ImGui::OpenPopup(kUnsavedChangesTitle);

    const ImGuiViewport* vp = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(ImVec2(vp->Pos.x + vp->Size.x * 0.5f, vp->Pos.y + vp->Size.y * 0.5f), ImGuiCond_Appearing,
                            ImVec2(0.5f, 0.5f));
    if (!ImGui::BeginPopupModal(kUnsavedChangesTitle, nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return;

    if (!flow.pending()) {
        // The request ended elsewhere (for example the program is closing).
        ImGui::CloseCurrentPopup();
        ImGui::EndPopup();
        return;
    }
    // A long question (many file names) wraps instead of stretching the box.
    ImGui::PushTextWrapPos(ImGui::GetFontSize() * 28.0f);
    ImGui::TextUnformatted(flow.question().c_str());
    ImGui::PopTextWrapPos();
    ImGui::Separator();
    Closing::Outcome outcome = Closing::Outcome::NoRequest;
    if (ImGui::Button("Yes, Save", ImVec2(100, 0))) outcome = flow.answer(Closing::Answer::Save);
    ImGui::SameLine();
    if (ImGui::Button("No, Discard", ImVec2(100, 0))) outcome = flow.answer(Closing::Answer::Discard);
    ImGui::SameLine();
    if (ImGui::Button("Cancel", ImVec2(100, 0))) outcome = flow.answer(Closing::Answer::Cancel);
    if (outcome != Closing::Outcome::NoRequest) ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
}
