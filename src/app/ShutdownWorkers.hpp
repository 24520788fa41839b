#pragma once
// The long-lived worker threads that must stop when the program ends. Each
// subsystem that runs one registers how to stop it (set its flag, wake it,
// join it); at shutdown they are stopped in the order they were registered,
// each given a bounded time. A stop that does not finish in time is left to
// finish on its own (its helper thread is detached), so a hung worker can
// never keep the program from ending.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace ShutdownWorkers {

// Registers a stop function under a name (a second registration of the name
// replaces the first). Any thread.
void add(const std::string& name, std::function<void()> stop);
void remove(const std::string& name);

// Stops every registered worker in order, waiting at most `each` for each
// stop function. Returns the names of those that did not finish in time.
// The list is emptied.
std::vector<std::string> stopAll(std::chrono::milliseconds each);

// Runs one function on a helper thread and waits at most `limit` for it:
// true when it finished in time; otherwise the helper is detached and left.
bool runBounded(std::function<void()> fn, std::chrono::milliseconds limit);

} // namespace ShutdownWorkers
