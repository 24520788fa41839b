#include "AI/tools/ReportText.hpp"

namespace AIAgent {

std::string joinReportLines(const std::vector<std::string>& lines, std::size_t budget, const std::string& clean) {
    if (lines.empty())
        return clean;
    std::string text;
    std::size_t written = 0;
    for (; written < lines.size(); ++written) {
        if (text.size() + lines[written].size() > budget)
            break;
        text += lines[written];
        text += '\n';
    }
    if (written < lines.size())
        text += "... " + std::to_string(lines.size() - written) + " more (truncated for size)\n";
    return text;
}

} // namespace AIAgent
