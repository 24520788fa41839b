#include "AI/ui/AI_Copilot_Panel.hpp"

#include <utility>

void AI_Copilot_Panel::draw(bool* open) {
    (void)open;
    if (!generatedProjectPath.empty()) {
        const std::string path = std::exchange(generatedProjectPath, std::string());
        if (onGeneratedProject) onGeneratedProject(path);
    }
    if (!layoutFinishedProjectPath.empty()) {
        const std::string path = std::exchange(layoutFinishedProjectPath, std::string());
        if (onReloadAfterLayout) onReloadAfterLayout(path);
    }
}

void AI_Copilot_Panel::askFromOutside(const std::string& text) {
    if (text.empty()) return;
    focusRequested = true;
    submitMessage(text);
}

void AI_Copilot_Panel::submitMessage(const std::string& text) {
    if (text.empty()) return;
    submittedMessages.push_back(text);
}

void AI_Copilot_Panel::requestModelDraft(const Simulation_Controls::AiModelRequest& request) {
    focusRequested = true;
    submitMessage("/model " + request.partReference + " draft");
}

void AI_Copilot_Panel::checkSimulationModels(Document& simulation, bool checkModelsOnRun) {
    (void)simulation;
    if (!checkModelsOnRun) return;
    notes.push_back("The part models of this run were not checked against their datasheets: no AI connection.");
}

void AI_Copilot_Panel::rememberDecision(const std::string& subject, const std::string& text) {
    (void)subject;
    (void)text;
    if (!memoryOpen()) return;
}

std::string AI_Copilot_Panel::projectFolder() const {
    return projectFolderProvider ? projectFolderProvider() : std::string();
}

void AI_Copilot_Panel::saveOnExit(AI_Copilot_Panel& panel) {
    if (!panel.hasAiProject()) return;
}
