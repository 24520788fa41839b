#include "platform/TerminationSignals.hpp"

#include <atomic>
#include <csignal>
#include <mutex>

#include <signal.h>

namespace platform {

namespace {

// Written from the signal handler: a lock-free atomic is safe there.
std::atomic<int> lastSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);

// The first request is only noted. A second one (the person presses Ctrl+C
// again, or a service manager repeats SIGTERM because the exit hangs) takes
// the signal's default action: the process ends at once.
extern "C" void noteTerminationSignal(int signo) {
    if (lastSignal.exchange(signo, std::memory_order_relaxed) != 0) {
        std::signal(signo, SIG_DFL);
        std::raise(signo);
    }
}

bool installAll() {
    struct sigaction action {};
    action.sa_handler = noteTerminationSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted reads and waits carry on; the frame loop sees the flag at
    // its next frame.
    action.sa_flags = SA_RESTART;
    bool ok = true;
    for (const int signo : {SIGTERM, SIGINT, SIGHUP})
        if (sigaction(signo, &action, nullptr) != 0) ok = false;
    return ok;
}

} // namespace

bool watchTerminationSignals() {
    static std::once_flag once;
    static bool installed = false;
    std::call_once(once, [] { installed = installAll(); });
    return installed;
}

bool terminationRequested() { return lastSignal.load(std::memory_order_relaxed) != 0; }

int terminationSignal() { return lastSignal.load(std::memory_order_relaxed); }

} // namespace platform
