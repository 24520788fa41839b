#pragma once
// Where the documents core posts its short status messages. The shell
// connects this to its notification queue at start-up
// (DocumentNotices::setSink([](auto& m, int l) { Notifications::instance().push(m, l); })).
// Without a sink, messages go to standard error with the tag [DOCS].
// Levels: 0 information, 1 success, 2 warning, 3 error. Thread-safe.
#include <functional>
#include <string>

namespace DocumentNotices {

using Sink = std::function<void(const std::string& message, int level)>;

// Replaces the sink; an empty function restores the standard-error default.
void setSink(Sink sink);
void post(const std::string& message, int level);

// Results that need a title and a longer text go out as toasts (kinds 0
// information, 1 success, 2 warning, 3 error). The shell connects this to
// its toast windows (setToastSink([](int k, auto& t, auto& x) {
// Toasts::push(k, t, x); })); without a sink they go to standard error.
using ToastSink = std::function<void(int kind, const std::string& title, const std::string& text)>;
void setToastSink(ToastSink sink);
void toast(int kind, const std::string& title, const std::string& text);

} // namespace DocumentNotices
