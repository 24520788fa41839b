#pragma once
// The About window: product, release, build and platform, credits, and
// buttons to copy the version information or visit the maker's web site.
// Interface thread.

// The About shown flag (Help > About Dravolent EDA sets it).
bool& aboutWindowFlag();
// Draws the modal while the flag is set; clears it when the window closes.
void drawAboutWindow(bool& shown);
