#pragma once
// The in-program path prompt: a modal window that asks for a path as text
// when no native file dialog can be shown. The title and the file filter are
// shown above the text box; the typed path is checked (PathPromptModel) and
// the chosen paths reach the callback, or an empty list when cancelled.
//
//   static PathPromptDialog prompt;
//   prompt.open({PathPrompt::Mode::OpenFile, "Open Board", dir, {"*.pcbxml"}, "Boards"},
//               [](const std::vector<std::string>& paths) { ... });
//   ...every frame: prompt.draw();
#include "uikit/PathPromptModel.hpp"

#include <functional>
#include <string>
#include <vector>

class PathPromptDialog {
public:
    using Callback = std::function<void(const std::vector<std::string>& paths)>;

    // Replaces a prompt still open (its callback gets an empty list).
    void open(PathPrompt::Request request, Callback callback);
    bool isOpen() const { return active_; }
    // Closes an open prompt as cancelled (its callback gets an empty list).
    void cancel() {
        if (active_) finish({});
    }
    // Draws the modal while it is open; call once per frame.
    void draw();

private:
    void finish(const std::vector<std::string>& paths);

    PathPrompt::Request request_;
    Callback callback_;
    std::string text_;
    std::string error_;
    bool active_ = false;
    bool needsOpen_ = false;
    bool confirmOverwrite_ = false;
    std::vector<std::string> pendingOverwrite_;
};
