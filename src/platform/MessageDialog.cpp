#include "platform/MessageDialog.hpp"

#include "platform/Process.hpp"

#include <cstdlib>
#include <iostream>
#include <optional>
#include <vector>

namespace platform {

namespace {

bool envSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

const char* kindWord(MessageKind kind) {
    switch (kind) {
    case MessageKind::Warning: return "Warning";
    case MessageKind::Error: return "Error";
    case MessageKind::Info: break;
    }
    return "Information";
}

const char* zenityOption(MessageKind kind) {
    switch (kind) {
    case MessageKind::Warning: return "--warning";
    case MessageKind::Error: return "--error";
    case MessageKind::Info: break;
    }
    return "--info";
}

// Runs zenity with the dialog option; its exit code, or nothing when no
// dialog was shown (zenity missing, killed, or unable to reach the display,
// which it reports with the same exit code as a closed window).
std::optional<int> runZenity(const std::string& option, const std::string& title, const std::string& text) {
    auto zenity = findExecutable("zenity");
    if (!zenity) return std::nullopt;
    ProcessResult r = runProcess({zenity->string(), option, "--no-markup", "--title=" + title, "--text=" + text});
    if (!r.started || r.signaled || r.timedOut) return std::nullopt;
    if (r.stderrText.find("cannot open display") != std::string::npos) return std::nullopt;
    return r.exitCode;
}

} // namespace

bool graphicalDialogsAvailable() {
    return (envSet("DISPLAY") || envSet("WAYLAND_DISPLAY")) && findExecutable("zenity").has_value();
}

bool showMessage(const std::string& title, const std::string& text, MessageKind kind) {
    if (graphicalDialogsAvailable()) {
        // 0 is OK, 1 a closed window; anything else means it was not shown.
        auto code = runZenity(zenityOption(kind), title, text);
        if (code && (*code == 0 || *code == 1)) return true;
    }
    std::cerr << "[platform] " << kindWord(kind) << ": " << title << ": " << text << "\n";
    return false;
}

bool askYesNo(const std::string& title, const std::string& text, bool defaultAnswer) {
    if (graphicalDialogsAvailable()) {
        auto code = runZenity("--question", title, text);
        if (code && *code == 0) return true;
        if (code && *code == 1) return false;
    }
    std::cerr << "[platform] Question: " << title << ": " << text << " (answered "
              << (defaultAnswer ? "yes" : "no") << " without asking)\n";
    return defaultAnswer;
}

} // namespace platform
