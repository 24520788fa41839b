#include "mcp/SlashCommands.hpp"

namespace DvMcp {

// "…" is U+2026 and "—" U+2014, written as UTF-8 bytes.
#define DV_ELLIPSIS "\xE2\x80\xA6"
#define DV_DASH "\xE2\x80\x94"

const std::vector<SlashCommand>& slashCommands() {
    static const std::vector<SlashCommand> table = {
        {"review", "", "Review the open board: netlist, findings, what breaks", 6, false},
        {"report", "", "Write a full design report", 6, false},
        {"findings", "", "List what the tool found (no LLM call)", 6, false},
        {"erc", "[fix N | accept N because " DV_ELLIPSIS " | explain N | review]",
         "The electrical rules check of every sheet, numbered as the ERC window numbers it: `fix 2` makes "
         "Dravolent's fix, `accept 3 because " DV_ELLIPSIS "` leaves it as designed, `explain 1` asks why, `review` "
         "has Velkano sort the real faults from the intended ones and propose fixes you approve",
         6, false},
        {"focus", "<U1 | NET | U1:3>", "Pin every later question to that part or net", 6, false},
        {"unfocus", "", "Clear the pinned focus", 6, false},
        {"rebuild", "", "Rebuild the design graph from the project", 6, true},
        {"bom", "", "The BOM planned in this chat, and what is unresolved", 3, false},
        {"nets", "", "Every net in the planned design and its pins", 3, false},
        {"missing", "", "Parts with no library symbol " DV_DASH " they cannot be placed", 3, false},
        {"issues", "",
         "Numbered review findings, why each matters and what its fix does: then 'fix 2', 'accept 3 because " DV_ELLIPSIS
         "'",
         3, false},
        {"place", "[now]",
         "Velkano's placement review: what can be drawn now, what waits and why " DV_DASH
         " `/place now` places it, marking what is still open on the canvas",
         3, false},
        {"reference", "<REF> [folder | .kicad_pro | .PrjPcb | URL]",
         "Lift REF's support circuit from a built design (KiCad/Altium) and add it as a revision; with no source, "
         "Dravolent looks for one and downloads it",
         3, false},
        {"retry-research", "", "Retry the retained original request after fixing the provider", 3, true},
        {"retry-bom", "", "Resume part selection from the retained research", 3, true},
        {"retry-bom-all", "", "Regenerate every BOM row, including verified parts", 3, true},
        {"retry-netlist", "", "Resume wiring from the current saved BOM", 3, true},
        {"arrange", "[BLOCK] [how]", "Lay a block out again, as you describe: /arrange STM32 MCU crystal left of U1", 2,
         false},
        {"board", "<describe the board>",
         "Set the board's shape: /board 100x80 mm, 3 mm corners, M3 holes 4 mm from each corner", 4, false},
        {"topology", "[what you want]",
         "One board or a tower, and which: options measured side by side from the design and the 3D files", 4, false},
        {"layout", "[place,route" DV_ELLIPSIS " [fresh] [reseed] | fix [rules] | apply | discard | rules | check | what you want]",
         "Lay the PCB out " DV_DASH
         " place, planes, vias, route " DV_DASH
         " watched live; fresh takes the old tracks up first; fix runs, measures every failure (unrouted and the "
         "circuit's own rules) and runs again; nothing changes until you apply",
         4, false},
        {"specs", "", "The requirements this design was built from, and what was assumed", 3, false},
        {"contract", "<U1> [file.pdf]", "Work out what that part needs electrically, from its datasheet", 22, false},
        {"pins", "[U1]", "Name a bound symbol's blank pins from the datasheet, keeping the numbers", 3, false},
        {"fix", "<U1> <what is wrong> [file.pdf]",
         "Repair one part: describe it, attach a datasheet, I propose before changing", 3, false},
        {"alternative", "<U1> [why]",
         "Other parts that do U1's job " DV_DASH
         " each checked against its own datasheet, the catalogues and the row's land (drop-in, check, rewire); the "
         "one you pick goes through the revision gate",
         3, false},
        {"symbol", "<U1> <describe it> [image.png | file.pdf]",
         "Design one part's symbol from a description, pinout images or a datasheet " DV_DASH
         " built live in the Symbol editor, asked about when unclear",
         3, false},
        {"footprint", "<U1> <describe it> [image.png | file.pdf]",
         "Design one part's land pattern the same way, held against its symbol so every pin has a pad", 7, false},
        {"check-footprint", "[U1]",
         "Check a land pattern with no model " DV_DASH
         " the one open in the Footprint editor, or a BOM row's: pads of different signals that short or nearly "
         "touch, pins on pads, mask/paste/courtyard, pin 1 and polarity marks, and the standard and datasheet "
         "drawings it is held to",
         7, false},
        {"check-package", "[U1 | PART] [file.pdf]",
         "Read the part's package drawing off its datasheet (a page cited) and hold the land pattern against it " DV_DASH
         " a BOM row keeps the drawing for its verification, and every board reuses it",
         7, false},
        {"sim", "[N | U1 | all] [board]",
         "Run the simulation " DV_DASH
         " on block N, the block holding U1, every block that can run, or the ticked ones " DV_DASH
         " and report what it measured against the testbench; `board` puts the routed board's copper in series with "
         "each supply",
         16, false},
        {"corners", "[N | U1 | all]",
         "The testbench at the ends of every part's tolerance and at -40 / 25 / 85 \xC2\xB0" "C " DV_DASH
         " the worst case by each part's own direction, not all-high and all-low",
         16, false},
        {"sim-blocks", "", "The circuits on this sheet: which can run, and what each is missing (no model call)", 16,
         false},
        {"sim-why", "", "Why the last run failed, read from the engine log and the deck", 16, false},
        {"sim-explain", "[NET]", "What the last run's waveforms mean " DV_DASH " or one signal's " DV_DASH
                                 " against the testbench",
         16, false},
        {"model", "<U1> [file.lib | draft]",
         "A SPICE model for a part: the manufacturer's, found and downloaded, wired to the symbol's pins and read by "
         "ngspice (installed once you accept it) " DV_DASH
         " or one you have, or `draft` to build one from its datasheet's numbers and measure it against them (an AI "
         "draft only for a part with no class core)",
         16, false},
        {"verify-model", "<U1> [datasheet.pdf] [again]",
         "Measure a part's model the way its datasheet measures the part " DV_DASH
         " at the table's own conditions " DV_DASH " and say, number by number, whether the model is the part",
         16, false},
        {"memory", "", "What this project has established across all conversations", 23, false},
        {"remember", "<text>", "Pin something the assistant must not forget", 23, false},
        {"forget", "<id>", "Drop one remembered fact (id from /memory)", 23, true},
        {"help", "", "Show these commands", 31, false},
    };
    return table;
}

const std::vector<SlashCommand>& libraryWorkspaceCommands() {
    static const std::vector<SlashCommand> table = {
        {"review", "[selected | all | PART]",
         "Everything that needs no model: pins on pads, shorts, layers, 3D model, description, datasheet", 31, false},
        {"check-physics", "[selected | all | PART]",
         "The land pattern as copper: pin <-> pad by number, pads that short, measured pad geometry", 31, false},
        {"check-template", "[selected | all | PART]",
         "The land pattern against the standard drawing of the package it names", 31, false},
        {"check-footprint", "[selected | all | PART]",
         "Everything about the land with no model: pads of different signals that short or nearly touch, pins on "
         "pads, mask/paste/courtyard, pin 1 and polarity marks, the standard drawing, and the datasheet drawing if one "
         "was read",
         31, false},
        {"check-package", "[selected | all | PART]",
         "Read the package drawing off the datasheet (a page cited) and hold the land pattern against it", 31, false},
        {"describe", "[selected | all | PART]",
         "Write a description and search keywords from what the part is (a batch only fills empty ones)", 31, false},
        {"deepsearch", "[selected | all | PART]",
         "Find the datasheet: the model names a URL, Dravolent downloads it; only a fetched link is written", 31,
         false},
        {"deepthink", "[selected | all | PART]",
         "Read the datasheet pin by pin, a page cited for each, and hold it against the symbol", 31, false},
        {"contract", "[selected | all | PART]",
         "What the part needs electrically (supply, decoupling, pull-ups), from its datasheet", 31, false},
        {"edit", "<what to change>",
         "Change the open part " DV_DASH " symbol or land pattern, chosen from your words; asks when unsure", 31,
         false},
        {"symbol", "<what to change>", "Edit the open part's symbol, placed live in the Symbol tab", 31, false},
        {"footprint", "<what to change>", "Edit the open part's land pattern, placed live in the Footprint tab", 31,
         false},
        {"stop", "", "Stop the running batch; what is done stays done", 31, false},
        {"help", "", "These commands", 31, false},
    };
    return table;
}

std::vector<std::string> commandLines(const std::vector<SlashCommand>& table) {
    std::vector<std::string> lines;
    for (const SlashCommand& c : table) {
        if (c.hidden) continue;
        std::string line = "/" + c.name;
        if (!c.arguments.empty()) line += " " + c.arguments;
        if (!c.help.empty()) line += " " DV_DASH " " + c.help;
        lines.push_back(std::move(line));
    }
    return lines;
}

#undef DV_ELLIPSIS
#undef DV_DASH

} // namespace DvMcp
