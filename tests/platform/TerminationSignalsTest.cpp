#include "platform/TerminationSignals.hpp"

#include <gtest/gtest.h>

#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs the body in a child process (the handlers are process-wide) and
// returns its wait status.
template <typename Body>
int inChild(Body body) {
    const pid_t pid = fork();
    if (pid == 0) _exit(body());
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

TEST(TerminationSignals, FirstRequestIsNotedAndTheProcessRunsOn) {
    for (const int signo : {SIGTERM, SIGINT, SIGHUP}) {
        const int status = inChild([signo] {
            if (!platform::watchTerminationSignals() || !platform::watchTerminationSignals()) return 2;
            if (platform::terminationRequested()) return 3;
            std::raise(signo);
            return platform::terminationRequested() && platform::terminationSignal() == signo ? 0 : 4;
        });
        ASSERT_TRUE(WIFEXITED(status)) << "signal " << signo;
        EXPECT_EQ(WEXITSTATUS(status), 0) << "signal " << signo;
    }
}

TEST(TerminationSignals, SecondRequestEndsTheProcessAtOnce) {
    const int status = inChild([] {
        platform::watchTerminationSignals();
        std::raise(SIGTERM);
        std::raise(SIGTERM);
        return 0;  // not reached
    });
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
}

} // namespace
