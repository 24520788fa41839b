#pragma once
// The eleven design guides an outside client reads (read_guide, the guide_*
// prompts and the dravolent://guide/* resources), and the design_board prompt.
#include <string>
#include <vector>

namespace DvMcp {

struct Guide {
    std::string key;      // snake_case topic
    std::string title;
    std::string summary;  // one line: what it covers and when to read it
    std::string text;     // Markdown, opening with a level-1 heading
};

// The table, eleven guides in their fixed order; built once, never changed.
const std::vector<Guide>& guides();

// The guide whose key equals the topic byte for byte, or null.
const Guide* findGuide(const std::string& topic);

// "Guides (read_guide with `topic`):" and one indented line per guide.
std::string guideIndex();

// The start_here guide followed by the board brief (or a request to ask for
// one) and the instruction to begin.
std::string designBoardPrompt(const std::string& brief);

} // namespace DvMcp
