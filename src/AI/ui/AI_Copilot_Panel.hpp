#pragma once
// The AI copilot panel as the application shell holds it: its callback slots,
// its focus request and the open flag of its review window. The chat, the
// agent and the panel's drawing are not part of this build yet, so the panel
// draws nothing and has no AI project to save.
#include <functional>
#include <string>

class AI_Copilot_Panel {
public:
    // Slots the shell fills at start-up.
    std::function<void(const std::string& path)> onGeneratedProject;
    std::function<void(const std::string& path)> onReloadAfterLayout;
    std::function<std::string()> projectFolderProvider;
    std::function<void()> onRebuildDesignGraph;
    std::function<void(const std::string& name)> onRunSuggestedAction;

    bool focusRequested = false;  // bring the panel to the front on its next draw
    bool reviewWindowOpen = false;  // "AI Planned BOM & Schematic Review"

    // Called every frame, also while `open` is false. Draws nothing while the
    // chat is not built in; the flag is left as it is.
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
