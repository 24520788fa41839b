#pragma once
// Helpers for the platform tests: environment changes undone at scope end,
// small stand-in programs, and waiting for a file a detached child writes.
#include "support/TestSupport.hpp"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <thread>

namespace platformtest {

// Sets (or with nullopt, removes) one environment variable until the end of the scope.
class ScopedEnv {
public:
    ScopedEnv(std::string name, const std::optional<std::string>& value) : name_(std::move(name)) {
        if (const char* old = std::getenv(name_.c_str())) old_ = old;
        if (value)
            ::setenv(name_.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name_.c_str());
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_.c_str(), old_->c_str(), 1);
        else
            ::unsetenv(name_.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

// Writes an executable /bin/sh script.
inline void writeScript(const std::filesystem::path& path, const std::string& body) {
    dvtest::writeFile(path, "#!/bin/sh\n" + body);
    ::chmod(path.c_str(), 0755);
}

// A stand-in program that writes its arguments, one a line, to `log` (made
// to appear at once, when complete) and exits with $DV_FAKE_EXIT (0 when unset).
inline void writeArgumentRecorder(const std::filesystem::path& program, const std::filesystem::path& log,
                                  const std::string& extra = "") {
    writeScript(program, extra + "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + log.string() +
                             ".part'\nmv '" + log.string() + ".part' '" + log.string() +
                             "'\nexit ${DV_FAKE_EXIT:-0}\n");
}

// Waits (up to ten seconds) for a file that a detached child writes.
inline bool waitForFile(const std::filesystem::path& path) {
    for (int i = 0; i < 1000; ++i) {
        if (std::filesystem::exists(path)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

} // namespace platformtest
