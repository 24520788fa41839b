#pragma once
// The agent's slash commands: the main table (the copilot panel's /help and
// its command recognition read it too) and the Library Workspace table, and
// the lines an outside client sees with list_commands.
#include <cstdint>
#include <string>
#include <vector>

namespace DvMcp {

struct SlashCommand {
    std::string name;       // without the slash
    std::string arguments;  // argument hint; empty when none
    std::string help;       // one line
    std::int32_t contexts = 0;  // 1 chat design, 2 schematic, 4 board, 8 Library Workspace, 16 simulation
    bool hidden = false;        // left out of the listing
};

// The main table: 41 entries in their fixed order.
const std::vector<SlashCommand>& slashCommands();
// The Library Workspace table: 14 entries, offered while that window is in front.
const std::vector<SlashCommand>& libraryWorkspaceCommands();

// "/name", " arguments" when any, " — help" when any; hidden entries skipped.
std::vector<std::string> commandLines(const std::vector<SlashCommand>& table);

} // namespace DvMcp
