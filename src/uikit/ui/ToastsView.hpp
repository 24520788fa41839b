#pragma once
// Drawing of the toasts queued through account/Toasts.hpp.
#include "account/Toasts.hpp"

namespace Toasts {

// Draws the toasts at the top right of the main viewport's work area (the 5
// newest, oldest on top), removes the expired ones and those closed with
// their "x". Interface thread only, once per frame.
void draw();

} // namespace Toasts
