#pragma once
// The AI copilot panel as the application shell holds it: its callback slots,
// its focus request and the open flag of its review window. The chat, the
// agent and the panel's drawing are not part of this build yet, so the panel
// is the planned-feature window saying what it will hold, and has no AI
// project to save.
#include <functional>
#include <string>
#include <vector>

#include "simulation/SimulationControls.hpp"

class Document;

class AI_Copilot_Panel {
public:
    // Slots the shell fills at start-up.
    std::function<void(const std::string& path)> onGeneratedProject;
    std::function<void(const std::string& path)> onReloadAfterLayout;
    std::function<std::string()> projectFolderProvider;
    std::function<void()> onRebuildDesignGraph;
    std::function<void(const std::string& name)> onRunSuggestedAction;

    bool focusRequested = false;  // bring the panel to the front on its next draw

    // Left by the agent for the next draw, which hands each to its slot and
    // clears it: a generated project's file, and the project whose automatic
    // layout finished.
    std::string generatedProjectPath;
    std::string layoutFinishedProjectPath;

    // Messages submitted for the chat, oldest first, and the panel's own
    // notes to the person (why something could not be done). The chat takes
    // them once it is built in.
    std::vector<std::string> submittedMessages;
    std::vector<std::string> notes;

    // A question from elsewhere (the simulation window, the ERC panel): with
    // a non-empty text, asks for focus and submits it as the user's message.
    void askFromOutside(const std::string& text);
    void submitMessage(const std::string& text);
    // Asks for focus and runs the model command for the request's part with
    // " draft" appended.
    void requestModelDraft(const Simulation_Controls::AiModelRequest& request);
    // At the start of a SPICE run: with simCheckModelsOnRun on, checks the
    // run's models against their datasheets, or says why it cannot.
    void checkSimulationModels(Document& simulation, bool checkModelsOnRun);
    // Pins a decision in the project's AI memory; nothing while no memory is
    // open (none is, in this build).
    void rememberDecision(const std::string& subject, const std::string& text);
    bool memoryOpen() const { return false; }
    bool reviewWindowOpen = false;  // "AI Planned BOM & Schematic Review"

    // Called every frame, also while `open` is false. While it is set, draws
    // the "AI Copilot Panel" window (the planned-feature window until the
    // chat is built in; its close box clears the flag). Hands the paths the
    // agent left to their slots.
    void draw(bool* open);

    // The folder of the current AI project; the project-folder slot is the
    // only source while the panel has no AI project of its own.
    std::string projectFolder() const;

    // True while an AI project is loaded in the panel (never, for now).
    bool hasAiProject() const { return false; }

    // Writes the design plan and the chat sessions of a loaded AI project.
    // With no AI project loaded there is nothing to write.
    static void saveOnExit(AI_Copilot_Panel& panel);
};
