#pragma once
// Numbers in files and on the wire, always in the C form (a '.' decimal
// point, no digit grouping), whatever locale the process runs under.
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The shortest text that reads back as exactly the same double ("0.1",
// "1e+300", "nan", "inf", "-inf"). Negative zero is written "0".
std::string formatDouble(double value);

// Exactly `decimals` digits after the point (0 to 100; "2" with 0 decimals),
// rounded to nearest. A result that would read "-0.00" is written "0.00".
std::string formatFixed(double value, int decimals);

std::string formatInteger(long long value);

struct NumberParseOptions {
    bool allowNonFinite = false;         // accept "nan", "inf", "infinity" (any case)
    bool allowSurroundingSpace = false;  // ignore leading and trailing spaces and tabs
};

// The whole text as a double, or nothing: trailing characters, an empty
// text, hexadecimal, a value too large for a double, and (unless allowed)
// nan and infinities are all rejected. One leading '+' is accepted. A value
// too small for a double reads as zero of the same sign.
std::optional<double> parseDouble(std::string_view text, NumberParseOptions options = {});

// The whole text as a decimal integer, or nothing (trailing characters,
// overflow, a fractional part).
std::optional<long long> parseInteger(std::string_view text, bool allowSurroundingSpace = false);

} // namespace platform
