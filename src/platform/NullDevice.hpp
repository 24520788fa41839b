#pragma once
#include <string>

namespace platform {

// The path of the device that discards everything written to it.
inline constexpr const char* kNullDevice = "/dev/null";

// Points standard output and standard error at the null device (the main
// program runs this way). Returns false when either could not be reopened.
bool redirectStdStreamsToNull();

// Keeps a duplicate of standard error as it is now (the terminal the program
// was started from, say), so that a message the person must see still
// reaches it after standard error has been pointed at the null device. The
// first call keeps it; later calls change nothing. Child processes do not
// inherit the duplicate.
void keepOriginalStandardError();
// Writes the text to the standard error kept by keepOriginalStandardError,
// or to standard error as it is when none was kept. True when all of it was
// written.
bool writeToOriginalStandardError(const std::string& text);

} // namespace platform
