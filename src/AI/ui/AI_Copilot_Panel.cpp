#include "AI/ui/AI_Copilot_Panel.hpp"

#include <utility>

#include "uikit/ui/PlannedFeatureWindow.hpp"

void AI_Copilot_Panel::draw(bool* open) {
    std::vector<std::string> details;
    if (!submittedMessages.empty())
        details.push_back(std::to_string(submittedMessages.size()) + " message(s) wait for the chat.");
    drawPlannedFeatureWindow("AI Copilot Panel", open,
                             "Chat with Velkano, the AI design agent: ask about the design, have it place and wire "
                             "parts, check the schematic and board, and draft simulation models, with every change "
                             "shown for review before it is kept.",
                             details);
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
