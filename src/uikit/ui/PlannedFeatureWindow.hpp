#pragma once
// The window of a feature that this build does not hold yet: it opens where
// the feature's own window will, under the same window name, and says what
// it will hold, so the menu entries that lead to it already work.
#include <string>
#include <vector>

// Draws the window while *open is set (its close box clears it).
// `purpose`: one sentence on what the window will hold; `details`: optional
// lines (the board or files it is for).
void drawPlannedFeatureWindow(const char* windowName, bool* open, const std::string& purpose,
                              const std::vector<std::string>& details = {});

// Tells the person that a command's feature is not built into this version
// yet (an information toast titled with the feature).
void announceFeatureNotBuilt(const std::string& feature, const std::string& whatItWillDo);
