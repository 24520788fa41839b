#include "app/ui/StartupFailureDialog.hpp"

#include <cstdlib>

#include "platform/MessageDialog.hpp"
#include "platform/NullDevice.hpp"
#include "platform/OpenUrl.hpp"

namespace {
constexpr const char* kTitle = "Dravolent EDA could not start";
}

std::string startupFailureText(const std::string& details, bool openGlMissing) {
    std::string text;
    if (openGlMissing) {
        text = "Dravolent EDA needs OpenGL 3.3 to draw its window, and this computer's graphics driver does not "
               "provide it.\n\nUpdate the graphics driver and start Dravolent again. In a virtual machine, turn on "
               "3D acceleration. Over Remote Desktop, start Dravolent on the computer itself first.\n\n";
        text += "Details: " + details;
        text += "\n\nOpen the guide to updating the graphics driver?";
    } else {
        text = "Dravolent EDA could not start.\n\n";
        text += "Details: " + details;
    }
    return text;
}

std::string startupFailureTerminalText(const std::string& details, bool openGlMissing) {
    std::string text = std::string(kTitle) + ".\n";
    if (openGlMissing)
        text += "It needs OpenGL 3.3 to draw its window, and the graphics driver does not provide it. Update the "
                "graphics driver (guide: " + std::string(kGraphicsDriverGuideUrl) + ") and start it again.\n";
    text += "Details: " + details + "\n";
    return text;
}

bool startupDialogSuppressed() { return std::getenv("DV_NO_STARTUP_DIALOG") != nullptr; }

void showStartupFailureDialog(const std::string& details, bool openGlMissing) {
    // The terminal hears of it whether or not a box can be shown (without a
    // display none can), on the standard error the program was started with.
    platform::writeToOriginalStandardError(startupFailureTerminalText(details, openGlMissing));
    if (startupDialogSuppressed()) return;
    const std::string text = startupFailureText(details, openGlMissing);
    if (openGlMissing) {
        if (platform::askYesNo(kTitle, text, false)) openUrlWithShell(kGraphicsDriverGuideUrl);
    } else {
        platform::showMessage(kTitle, text, platform::MessageKind::Error);
    }
}

bool openUrlWithShell(const std::string& url) {
    if (url.empty() || url.find('"') != std::string::npos) return false;
    if (!platform::isWebUrl(url)) return false;
    return platform::openUrl(url).ok;
}
