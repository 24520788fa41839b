#pragma once
// Names and placement rules of the editor area's windows.
#include <memory>
#include <string>

class Document;

// "%s###%p": the title (display name; a simulation gets the icon U+F201 and a
// space in front; " *" follows while modified), then the identity part.
std::string documentWindowName(const Document& doc);
// The identity part alone: "###" and the document's address.
std::string documentWindowId(const Document& doc);
// The title shown on the document's tab.
std::string documentWindowTitle(const Document& doc);

// Companion window names, keyed by the document's path (or display name).
std::string companionWindowName(const char* title, const char* idPrefix, const Document& doc);

// True when the document's window lies in the main dock space (a window that
// does not exist yet counts as being there).
bool documentInMainDockSpace(const Document& doc);
// True when the document's window was drawn last frame and its tab is the
// visible one.
bool documentWindowShown(const Document& doc);
