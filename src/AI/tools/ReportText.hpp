#pragma once
// Text helpers shared by the tool handlers' answers.
#include <cstddef>
#include <string>
#include <vector>

namespace AIAgent {

// `clean` when there are no lines; otherwise each line followed by a line
// break, stopping before the first line that would bring the text written so
// far plus that line above `budget` characters, then "... N more (truncated
// for size)\n" when lines were left out.
std::string joinReportLines(const std::vector<std::string>& lines, std::size_t budget, const std::string& clean);

} // namespace AIAgent
