#pragma once
// Asking for a file or folder without stopping the frame loop: the native
// dialog runs on a worker thread and its answer is handed over on the
// interface thread; where no native dialog can be shown, the in-program path
// prompt asks instead. One FileChoice per place that asks; call draw() every
// frame (it delivers the answer and draws the prompt).
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "uikit/PathPromptModel.hpp"
#include "uikit/ui/PathPrompt.hpp"
#include "platform/FileDialogs.hpp"

class FileChoice {
public:
    using Callback = std::function<void(const std::vector<std::string>& paths)>;

    FileChoice() = default;
    FileChoice(const FileChoice&) = delete;
    FileChoice& operator=(const FileChoice&) = delete;
    // A native dialog still open is left to end on its own thread, so the
    // program's exit never waits for someone to close it.
    ~FileChoice();

    // Ignored while an earlier question is still open.
    void ask(const PathPrompt::Request& request, Callback done);
    bool busy() const { return pending_.valid() || prompt_.isOpen(); }
    void draw();

private:
    std::future<platform::dialogs::DialogResult> pending_;
    PathPrompt::Request request_;
    Callback done_;
    PathPromptDialog prompt_;
};
