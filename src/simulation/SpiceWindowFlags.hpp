#pragma once
// Shown flags of the SPICE model windows that the Simulation menu opens:
// "SPICE Model Editor & Validator" and "Simulation Models & Preflight".
// Interface thread.

bool modelEditorOpen();
void setModelEditorOpen(bool open);
// The "Simulation Models & Preflight" window is drawn while this is set.
bool& modelsPreflightOpen();
