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

} // namespace
