#include "uikit/ui/PathPrompt.hpp"

#include <imgui.h>
#include <imgui_stdlib.h>

namespace {
constexpr const char* kPopupId = "###PathPrompt";
}

void PathPromptDialog::open(PathPrompt::Request request, Callback callback) {
    if (active_) finish({});
    request_ = std::move(request);
    callback_ = std::move(callback);
    text_ = PathPrompt::initialText(request_);
    error_.clear();
    confirmOverwrite_ = false;
    pendingOverwrite_.clear();
    active_ = true;
    needsOpen_ = true;
}

void PathPromptDialog::finish(const std::vector<std::string>& paths) {
    active_ = false;
    Callback cb = std::move(callback_);
    callback_ = nullptr;
    if (cb) cb(paths);
}

void PathPromptDialog::draw() {
    if (!active_) return;
    const std::string title = (request_.title.empty() ? std::string("Choose a path") : request_.title) + kPopupId;
    if (needsOpen_) {
        ImGui::OpenPopup(title.c_str());
        needsOpen_ = false;
    }
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(ImVec2(vp->WorkPos.x + vp->WorkSize.x * 0.5f, vp->WorkPos.y + vp->WorkSize.y * 0.5f),
                            ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowSize(ImVec2(560, 0), ImGuiCond_Appearing);
    bool keepOpen = true;
    if (!ImGui::BeginPopupModal(title.c_str(), &keepOpen, ImGuiWindowFlags_NoSavedSettings)) {
        // Closed by its close button (or never shown): a cancel.
        finish({});
        return;
    }
    using PathPrompt::Mode;
    const char* what = request_.mode == Mode::SelectFolder ? "Folder"
                       : request_.mode == Mode::OpenFiles ? "Files (separate several with ;)"
                                                          : "File";
    if (request_.mode != Mode::SelectFolder)
        ImGui::TextDisabled("Filter: %s", PathPrompt::filterLabel(request_.patterns, request_.filterDescription).c_str());
    ImGui::TextUnformatted(what);
    if (ImGui::IsWindowAppearing()) ImGui::SetKeyboardFocusHere();
    ImGui::SetNextItemWidth(-1);
    bool submit = ImGui::InputText("##path", &text_, ImGuiInputTextFlags_EnterReturnsTrue);
    if (ImGui::IsItemEdited()) {
        confirmOverwrite_ = false;
        error_.clear();
    }
    ImGui::PushTextWrapPos(0.0f);
    if (!error_.empty()) ImGui::TextColored(ImVec4(0.95f, 0.35f, 0.35f, 1.0f), "%s", error_.c_str());
    if (confirmOverwrite_)
        ImGui::TextColored(ImVec4(0.95f, 0.75f, 0.3f, 1.0f), "The file exists. Press Replace to overwrite it.");
    ImGui::PopTextWrapPos();

    ImGui::Separator();
    const char* okLabel = confirmOverwrite_ ? "Replace" : (request_.mode == Mode::SaveFile ? "Save" : "OK");
    submit |= ImGui::Button(okLabel, ImVec2(120, 0));
    ImGui::SameLine();
    const bool cancel = ImGui::Button("Cancel", ImVec2(120, 0)) ||
                        (ImGui::IsWindowFocused(ImGuiFocusedFlags_RootAndChildWindows) &&
                         ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape)));

    std::vector<std::string> chosen;
    bool done = false;
    if (cancel || !keepOpen) {
        done = true;
    } else if (submit) {
        if (confirmOverwrite_) {
            chosen = pendingOverwrite_;
            done = true;
        } else {
            PathPrompt::Check check = PathPrompt::checkTyped(request_, text_);
            if (!check.ok) {
                error_ = check.message;
            } else if (check.overwrites) {
                confirmOverwrite_ = true;
                pendingOverwrite_ = check.paths;
            } else {
                chosen = check.paths;
                done = true;
            }
        }
    }
    if (done) ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
    if (done) finish(chosen);
}
