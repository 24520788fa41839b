#pragma once
// What the person sees when the program cannot start its window, and the one
// way the interface opens web pages in the default browser.
#include <functional>
#include <string>

// The address of the installation guide's section on graphics drivers.
inline constexpr const char* kGraphicsDriverGuideUrl = "https://dravolent.com/docs/install#graphics-driver";

// The message box text for a failed start. With openGlMissing the text
// explains the missing OpenGL 3.3 support and ends with the question whether
// to open the driver guide.
std::string startupFailureText(const std::string& details, bool openGlMissing);

// The same for the terminal: the title, the explanation without the
// question (the guide's address instead) and the details, one line each.
std::string startupFailureTerminalText(const std::string& details, bool openGlMissing);

// Writes the terminal text to the standard error the program was started
// with (platform::keepOriginalStandardError), then shows the start-up failure
// box (none when DV_NO_STARTUP_DIALOG exists, even empty). With openGlMissing
// the box asks Yes/No and Yes opens the guide.
void showStartupFailureDialog(const std::string& details, bool openGlMissing);

// True when DV_NO_STARTUP_DIALOG is set to any value, the empty one included.
bool startupDialogSuppressed();

// Opens a web address in the default browser. An empty address, one holding
// a double quote, or anything but an http(s) address is refused (false).
bool openUrlWithShell(const std::string& url);
