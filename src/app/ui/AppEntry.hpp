#pragma once
// The main program's entry: self-tests, start-up, the frame loop and the
// exit sequence. main() only calls runApplication.
#include <functional>
#include <streambuf>
#include <string>
#include <vector>

#include "app/ui/CommandLine.hpp"

struct GLFWwindow;

// A stream buffer that accepts every character and discards it.
class NullBuffer : public std::streambuf {
protected:
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// State the frame loop keeps between frames.
struct FrameLoopState {
    GLFWwindow* window = nullptr;
    int refreshRate = 60;
    int boardFramesLeft = 0;  // frames left for keeping a named board in front
    int boardStreak = 0;      // frames in a row with a board as the active tab
    // Called after the frame is drawn into the back buffer, before the swap
    // (screenshots).
    std::function<void()> beforeSwap;
};

// One frame: input, the frame pass (guarded: an exception becomes an error
// notification and the interface's window stack is recovered), rendering,
// the swap and, with `pace`, the frame limiter.
void runFrame(FrameLoopState& state, bool pace = true);

// Opens the project, sheets and board named on the command line, waiting
// (at most 60 s each) for the sheets and the board to come up; a named
// board then stays in front for the first frames.
void openNamedFiles(const AppCommandLine::StartupOptions& options, FrameLoopState& state);

// Runs the program with its arguments (the program name excluded) and
// returns the process status.
int runApplication(const std::vector<std::string>& args);
int runApplication(int argc, char** argv);
