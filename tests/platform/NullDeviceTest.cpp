#include "platform/NullDevice.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool isNullDevice(int fd) {
    struct stat device {}, opened {};
    return ::stat(platform::kNullDevice, &device) == 0 && ::fstat(fd, &opened) == 0 &&
           S_ISCHR(opened.st_mode) && opened.st_rdev == device.st_rdev;
}

TEST(NullDevice, StandardStreamsAreRedirected) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Runs in a child process, whose streams we may throw away.
    EXPECT_EXIT(
        {
            bool before = isNullDevice(1) && isNullDevice(2);
            bool ok = platform::redirectStdStreamsToNull();
            std::printf("discarded\n");
            std::fprintf(stderr, "discarded\n");
            std::_Exit(ok && !before && isNullDevice(1) && isNullDevice(2) ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(NullDevice, KeptStandardErrorStillReachesTheTerminalAfterRedirection) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child's standard error is the pipe the death test reads: what the
    // program writes to its own standard error after the redirection is
    // lost, what it writes to the kept one arrives (the whole text, in order).
    EXPECT_EXIT(
        {
            platform::keepOriginalStandardError();
            platform::keepOriginalStandardError();  // a second call keeps the first duplicate
            const bool redirected = platform::redirectStdStreamsToNull();
            std::fprintf(stderr, "silenced line\n");
            std::fflush(stderr);
            const bool written = platform::writeToOriginalStandardError("first line\nsecond line\n");
            std::_Exit(redirected && written && isNullDevice(2) ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "^first line\nsecond line\n$");
}

} // namespace
