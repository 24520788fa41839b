#pragma once
// The GUI manager's closing flow: the one Closing::Flow of the program, bound
// to its documents, main window and project, and the "Unsaved Changes?"
// dialog that answers it.
#include "app/ClosingFlow.hpp"

// The program's closing flow (created on first use; interface thread only).
Closing::Flow& closingFlow();

// The dialog's popup name.
inline constexpr const char* kUnsavedChangesTitle = "Unsaved Changes?";
