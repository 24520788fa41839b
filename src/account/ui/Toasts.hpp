#pragma once
// Toasts: short messages drawn every frame as small windows over the
// interface, newest at the bottom right. Any thread may push.
#include <string>

namespace Toasts {

// Kinds: 0 information (5.5 s), 1 success (4 s), 2 warning (9 s), 3 error
// (until the person closes it).
void push(int kind, const std::string& title, const std::string& text);

// Draws the queued toasts and drops the expired ones. Interface thread only.
void draw();

// How many toasts are queued (tests).
int count();
void clear();

// How long a toast of that kind stays, in seconds; negative: until closed.
float lifetimeSeconds(int kind);

} // namespace Toasts
