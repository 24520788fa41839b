#pragma once
// The "Send feedback" modal: a bug report or a feature request with an
// optional screenshot, sent in the background (app/FeedbackModel). Opened
// through GUIManager::openFeedbackDialog; drawn every frame after the menu
// bar. Interface thread.

// Draws the modal while it is open.
void drawFeedbackDialog();
// A mode button (selected: accent fill and border).
bool feedbackModeButton(const char* label, bool selected, float width);
