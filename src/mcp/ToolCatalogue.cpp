#include "mcp/ToolCatalogue.hpp"

#include "mcp/Dispatcher.hpp"
#include "mcp/Host.hpp"

#include <set>

namespace DvMcp {

using nlohmann::json;

namespace {

// {"type": "object", "properties": ..., "required": [...] when any}
json objectSchema(json properties, const std::vector<std::string>& required = {}) {
    json schema = {{"type", "object"}, {"properties", std::move(properties)}};
    if (!required.empty()) schema["required"] = required;
    return schema;
}

json typed(const char* type, const std::string& description = {}) {
    json p = {{"type", type}};
    if (!description.empty()) p["description"] = description;
    return p;
}

json arrayOf(json items, const std::string& description = {}) {
    json p = {{"type", "array"}, {"items", std::move(items)}};
    if (!description.empty()) p["description"] = description;
    return p;
}

json bare(const char* type) { return {{"type", type}}; }

void add(std::vector<ToolDescriptor>& out, const char* name, std::string description, json schema) {
    ToolDescriptor d;
    d.name = name;
    d.description = std::move(description);
    d.inputSchema = std::move(schema);
    out.push_back(std::move(d));
}

json noParameters() { return objectSchema(json::object()); }

void addDirectDesign(std::vector<ToolDescriptor>& out) {
    add(out, "read_design",
        "The current plan: every part with its binding and what blocks it, every net, the checkers' findings, "
        "the blocks and the sheets. `pins` adds the real pin tables: read them before writing a netlist, because "
        "pin numbers come from the symbols, never from memory. A list of designators gives those parts' tables "
        "whole; `true` gives a long BOM's tables in part.",
        objectSchema({{"pins", {{"description", "true, or a list of designators. Default none."}}}}));
    add(out, "read_guide",
        "How to design a board here, by topic: the way of working and what good work looks like. Read "
        "`start_here` first, and each stage's guide before that stage. With no topic it lists the guides.",
        objectSchema({{"topic", stringProperty("start_here, schematic, parts, board_and_floorplan, power_stage, "
                                               "decoupling, routing, signal_and_noise, thermal, manufacturing, "
                                               "review.")}}));
    add(out, "design_status",
        "Is this design done? ERC, board checks, open connections, signal integrity and manufacturability in one "
        "answer, with `done` and what remains. Loop until done is true, or until what remains is the person's to "
        "decide.",
        noParameters());

    json component = objectSchema(
        {{"id", stringProperty("Unique designator: U1, R3.")},
         {"name", stringProperty("Exact part number, or a generic like R_10k.")},
         {"type", stringProperty("IC, Passive, Connector...")},
         {"role", stringProperty("What it does here.")},
         {"value", stringProperty("Value or rating.")},
         {"package", stringProperty("Footprint name, or a size like 0603.")},
         {"pin_count", bare("integer")},
         {"lcsc", stringProperty("LCSC code, when you know it.")},
         {"pool_symbol_name", stringProperty("A library symbol from search_library.")},
         {"rationale", stringProperty("Why this part.")}},
        {"id", "name"});
    add(out, "submit_bom",
        "You write the BOM. It replaces the plan's parts and clears its wiring and blocks, is held to the same "
        "checks as any BOM, then every row is matched to the library; the answer says what bound and what blocks "
        "each row that did not. One physical part per row: a quantity above 1 is split. THIS WRITES TO THE DESIGN.",
        objectSchema({{"components", arrayOf(component, "The parts.")},
                      {"requirement", stringProperty("What the board must do, for the checks and later readers.")},
                      {"summary", stringProperty("One line on the design.")}},
                     {"components"}));
    add(out, "bind_part",
        "Binds one BOM row to exactly the symbol and footprint you choose, overruling the matcher. `symbol` is a "
        "name in a loaded library; `symbol_file` is an absolute path to a .kicad_sym to import; `footprint` is a "
        "footprint name, a standard land such as \"0805 (SMD Passive)\", or a wire pad of any size such as "
        "\"SolderWirePad_1x01_SMD_3.5x4.5mm\" (\"SolderWirePad_1x01_THT_3.5x4.5mm_D1.7mm\" with a plated hole for "
        "the wire); those two kinds of wire pad are made when they do not exist yet. THIS WRITES TO THE DESIGN.",
        objectSchema({{"id", stringProperty("The row's designator.")},
                      {"symbol", stringProperty("Library symbol name.")},
                      {"symbol_file", stringProperty("Absolute path to a .kicad_sym.")},
                      {"footprint", stringProperty("Library footprint name.")}},
                     {"id"}));
    add(out, "install_part",
        "Gets a part the library does not hold yet into this project's library. With `ids`: the part number "
        "those BOM rows name, as sold, from Dravolent's published library and then LCSC, bound to those rows. "
        "With `draft`: the id of a part that the design tool `draft_part` drafted, to be bound afterwards with "
        "`bind_part`. Calls no model. THIS WRITES TO THE DESIGN AND TO DISK.",
        objectSchema({{"ids", arrayOf(bare("string"), "BOM rows to install for; rows naming one part share it.")},
                      {"draft", stringProperty("A draft's id from draft_part.")}}));
    add(out, "confirm_parts",
        "Accepts parts you have checked. Only a row that passes the checks can be confirmed; a confirmed row is "
        "protected from Velkano's work, and the record says you confirmed it, not a person. Rows sharing one "
        "symbol and footprint are confirmed together. THIS WRITES TO THE DESIGN.",
        objectSchema({{"ids", arrayOf(bare("string"), "Designators.")}}, {"ids"}));

    json net = objectSchema({{"name", stringProperty("Net name.")},
                             {"pins", arrayOf(bare("string"), "\"REFDES:pin\", number or name from read_design pins.")},
                             {"rationale", stringProperty("Why, when it is not obvious.")}},
                            {"name", "pins"});
    add(out, "submit_netlist",
        "You write the wiring, against the parts now bound. A part left out of every net is left unwired rather "
        "than refused; the answer carries the checkers' findings. THIS WRITES TO THE DESIGN.",
        objectSchema({{"netlist", arrayOf(net, "The nets.")}, {"summary", stringProperty("One line on the design.")}},
                     {"netlist"}));
    add(out, "revise_design",
        "Changes only what is named: every other row keeps its binding and confirmation, and only the blocks "
        "touched are redrawn; use it instead of resubmitting. `set_components`: rows by `id` with only the fields "
        "that change (name, type, role, value, package, rationale, pin_count, quantity, block); a new id adds a "
        "part. `remove_components`: ids. `set_nets`: nets by `name` with all their `pins`. `remove_nets`: names. "
        "A part that loses its binding is reported, not fetched. THIS WRITES TO THE DESIGN.",
        objectSchema({{"set_components", arrayOf(bare("object"))},
                      {"remove_components", arrayOf(bare("string"))},
                      {"set_nets", arrayOf(bare("object"))},
                      {"remove_nets", arrayOf(bare("string"))},
                      {"summary", stringProperty("What this revision does.")}}));

    json block = objectSchema(
        {{"id", stringProperty("Block id.")},
         {"title", stringProperty("Block title.")},
         {"rationale", stringProperty("Why these belong together.")},
         {"component_ids", arrayOf(bare("string"))},
         {"interface_nets", arrayOf(bare("string"))},
         {"arrange", typed("object",
                           "How to draw it: {\"directives\":[{\"parts\":[\"Q2\"],\"place\":\"below\",\"of\":\"Q1\"}]}. "
                           "place is left, right, above or below; of is a part or \"REF:pin\"; arrange is row or "
                           "column for several parts; orientation is horizontal or vertical.")}},
        {"id", "component_ids"});
    json sheet = objectSchema({{"id", stringProperty("Page id.")},
                               {"title", stringProperty("Page title.")},
                               {"block_ids", arrayOf(bare("string"))}},
                              {"id", "block_ids"});
    add(out, "submit_blocks",
        "You split the parts into blocks and pages, and the sheets are drawn: every physical part in exactly one "
        "block, every block on exactly one page; leaving out `sheets` gives one page per block. THIS WRITES TO THE "
        "DESIGN AND TO DISK.",
        objectSchema({{"blocks", arrayOf(block)},
                      {"sheets", arrayOf(sheet)},
                      {"build", typed("boolean", "Draw the sheets now. Default true.")}},
                     {"blocks"}));
    add(out, "edit_schematic",
        "Changes the drawn schematic directly, as one undo step. `edits` are the operations that the design tool "
        "`preview_edit` takes: add_component, remove_component, connect, disconnect, set_value. Checked against "
        "the design: a change that introduces an error is refused. THIS WRITES TO THE DESIGN.",
        objectSchema({{"edits", arrayOf(bare("object"))},
                      {"reason", stringProperty("One sentence, kept in the chat for the person.")},
                      {"sheet", stringProperty("Which sheet, by name. Default: the one that holds these parts.")}},
                     {"edits", "reason"}));
    add(out, "resolve_erc",
        "Acts on what the design tool `run_erc` found, by its #numbers. `fix` applies Dravolent's own fixes (a "
        "No-Connect on a pin meant to stay open, PWR_FLAG on a rail fed from a connector, a dangling wire); "
        "`exclude` keeps items the design means, with `why`. Answers the ERC totals afterwards. THIS WRITES TO THE "
        "DESIGN.",
        objectSchema({{"fix", arrayOf(bare("integer"))},
                      {"exclude", arrayOf(bare("integer"))},
                      {"why", stringProperty("Why these are right.")}}));
    add(out, "save_design",
        "Write every open sheet and board to disk. An applied layout and an edited sheet stay in the window until "
        "this runs. THIS WRITES TO DISK.",
        noParameters());
}

void addProjects(std::vector<ToolDescriptor>& out) {
    add(out, "list_projects",
        "The projects open in Dravolent, the active one marked; every other tool works on the active one. With "
        "`folder`, also the Dravolent projects (.prjxml) under that folder, three levels deep.",
        objectSchema({{"folder", stringProperty("An absolute folder to look in. Omit for the open projects only.")}}));
    add(out, "open_project",
        "Opens a Dravolent project and makes it the active one, the project every other tool works on. `path` is "
        "its .prjxml, or a folder holding exactly one. A project already open only becomes active. Its sheets and "
        "board open with it. `warnings` in the answer name what could not be used (a library folder or library "
        "refused for lying outside the project, a sheet or board that failed to load; those files are in "
        "`not_open`, not in the project's lists). It changes no design.",
        objectSchema({{"path", stringProperty("Absolute path to the .prjxml, or to its folder.")}}, {"path"}));
    add(out, "new_project",
        "Creates an empty Dravolent project at <folder>/<name>/<name>.prjxml and makes it the active one, ready "
        "for submit_bom. Refused when that folder already holds a project (open it with open_project instead). "
        "THIS WRITES TO DISK.",
        objectSchema({{"folder", stringProperty("Absolute path of the folder the project's own folder goes in.")},
                      {"name", stringProperty("The project's name: letters, digits, spaces, - and _.")}},
                     {"folder", "name"}));
    add(out, "close_project",
        "Closes an open project, the active one unless `path` names another. Refused while any of its sheets or "
        "boards has unsaved changes (call save_design first, or leave it to the person). Nothing is ever "
        "discarded, and the plan stays with the project for when it is opened again.",
        objectSchema({{"path", stringProperty("The .prjxml of an open project. Omit for the active one.")}}));
}

void addAgent(std::vector<ToolDescriptor>& out) {
    add(out, "ask_velkano",
        "Gives Velkano, Dravolent's built-in co-pilot, one bounded job. You decide the design; Velkano does what "
        "it is handed: find candidates for a part, draft a symbol from a datasheet, review what you wrote, answer "
        "something you asked. The answer ends with what Dravolent measured it changing; its report is a claim to "
        "check against that. Blocks until the job is done.",
        objectSchema({{"task", stringProperty("The job, in plain language, naming what it may touch.")}}, {"task"}));
    add(out, "run_command",
        "Has Velkano run one of Dravolent's slash commands and blocks until the command is done. The commands a "
        "design uses: /layout with one of place,route, fresh reseed, fix, apply, discard or check lays the PCB "
        "out, and nothing changes until apply; /board <describe it> sets the shape; /fix <REF> <what is wrong> "
        "repairs one part; /missing lists parts with no symbol; /bom, /nets, /findings and /review read the "
        "design; /topology weighs one board against a stack; /erc review sorts real faults from intended ones. "
        "list_commands shows the rest.",
        objectSchema({{"command", stringProperty("The whole command, e.g. \"/layout fresh reseed\".")}}, {"command"}));
    add(out, "list_commands",
        "Every slash command Velkano offers right now, with what it does. Makes no model call; read it before "
        "guessing a command.",
        noParameters());
}

void addTranscript(std::vector<ToolDescriptor>& out) {
    add(out, "read_transcript",
        "The conversation so far, newest last. Use it after a job timed out, or to see what Velkano did and why.",
        objectSchema({{"last", typed("integer", "Only the last N messages. Omit for all.")}}));
    add(out, "is_busy",
        "Whether Velkano or the library match is still working. Poll this instead of guessing when a call "
        "reported that it was still running.",
        noParameters());
}

void addDesignTools(std::vector<ToolDescriptor>& out) {
    add(out, "list_design_tools",
        "The design tools call_tool can run on this project, one line each. Pass `name` for one tool's full "
        "description and arguments.",
        objectSchema({{"name", stringProperty("A tool's name. Omit for the list.")}}));
    add(out, "job_status",
        "The answer of a long tool that outlasted its call (optimize_layout, propose_layout, "
        "close_open_connections and the like): says whether it is still running, else gives its result. Omitting "
        "`job` means the latest job; `wait_s` waits up to 50 s first.",
        objectSchema({{"job", stringProperty("The id the call gave, e.g. \"j3\".")},
                      {"wait_s", typed("integer", "Seconds to wait first. Default 0.")}}));
    add(out, "call_tool",
        "Calls one of Dravolent's design tools by name with JSON arguments: the board, library, datasheet, layout, "
        "simulation and power engines that Velkano uses. You choose and sequence them; list_design_tools shows "
        "what this project offers. Tools whose names start like apply_, edit_ and set_ write to the design. Their "
        "descriptions were written for Velkano: where one says to ask the person first, the decision is yours.",
        objectSchema({{"name", stringProperty("The tool's name, e.g. \"score_board\".")},
                      {"arguments", typed("object", "Its arguments. Omit for none.")},
                      {"wait_s", typed("integer", "A long tool waits this long (up to 50 s, default 20), then "
                                                  "continues as a job: see job_status.")}},
                     {"name"}));
}

void annotate(std::vector<ToolDescriptor>& tools) {
    static const std::set<std::string> kRead = {"list_commands", "read_transcript",  "is_busy",
                                                "read_design",   "list_design_tools", "read_guide",
                                                "design_status", "job_status",        "list_projects"};
    static const std::set<std::string> kLocal = {"stop",         "new_session",   "attach",
                                                 "open_project", "close_project", "new_project"};
    for (ToolDescriptor& tool : tools) {
        if (kRead.count(tool.name)) {
            tool.annotations = {{"readOnlyHint", true}, {"openWorldHint", false}};
        } else if (kLocal.count(tool.name)) {
            tool.annotations = {{"readOnlyHint", false}, {"destructiveHint", false}, {"openWorldHint", false}};
        } else {
            tool.annotations = {{"readOnlyHint", false}, {"destructiveHint", true}};
        }
    }
}

std::vector<ToolDescriptor> build(const Capabilities& c) {
    std::vector<ToolDescriptor> out;
    if (c.offersDirectDesign) addDirectDesign(out);
    if (c.offersProjects) addProjects(out);
    if (c.offersAgent) addAgent(out);
    if (c.offersTranscript) addTranscript(out);
    if (c.offersStop)
        add(out, "stop",
            "Cancel what Velkano is doing, or the long tool running as a job. A layout that has not been applied "
            "changes nothing on the board.",
            noParameters());
    if (c.offersConfirmAll)
        add(out, "confirm_all",
            "Accepts everything Velkano is currently offering, unseen; confirm_parts, which names what you checked, "
            "is preferred. THIS WRITES TO THE DESIGN \xE2\x80\x94 every change is one undo step, attributed to this "
            "client in the project's ledger.",
            noParameters());
    if (c.offersAttach)
        add(out, "attach",
            "Put files in front of Velkano for the NEXT job \xE2\x80\x94 a datasheet PDF, a pinout image, a "
            "reference project. Paths on this machine.",
            objectSchema({{"paths", arrayOf(bare("string"), "Absolute paths.")}}, {"paths"}));
    if (c.offersNewSession)
        add(out, "new_session",
            "Start a fresh conversation with Velkano, keeping the planned BOM. Use it when the chat has grown long "
            "and Velkano is repeating itself; the design is not lost.",
            noParameters());
    if (c.offersSchematicUpdate)
        add(out, "update_schematic",
            "Draw the planned design onto the schematic sheets, or update them after a revision. Reports the "
            "blocker instead when something is in the way. THIS WRITES TO THE DESIGN.",
            noParameters());
    if (c.offersBlockBuild)
        add(out, "build_blocks",
            "Has Velkano group the design into blocks and build the sheets from them; to decide the grouping "
            "yourself, use submit_blocks. `stage` is \"group\" (propose the grouping) or \"build\" (draw the "
            "sheets). THIS WRITES TO THE DESIGN.",
            objectSchema({{"stage", stringProperty("\"group\" or \"build\".")}}, {"stage"}));
    if (c.offersSchematicPlacement)
        add(out, "place_schematic",
            "Place the parts on the sheets, marking anything still unresolved on the canvas rather than refusing. "
            "With `review_only` it reports what can be drawn and what waits, and changes nothing.",
            objectSchema({{"review_only", typed("boolean", "Report without placing. Default false.")}}));
    if (c.offersPcbUpdate)
        add(out, "update_pcb",
            "Push the schematic's netlist onto the PCB and save it \xE2\x80\x94 footprints and nets are "
            "overwritten. Run this before any /layout, and again after the schematic changes. THIS WRITES TO THE "
            "DESIGN AND TO DISK.",
            noParameters());
    if (c.offersDesignTools) addDesignTools(out);
    annotate(out);
    return out;
}

} // namespace

std::vector<ToolDescriptor> toolDescriptors(Host& host) { return build(host.capabilities()); }

std::vector<ToolDescriptor> allToolDescriptors() { return build(Capabilities::all()); }

std::vector<std::string> runnableToolNames(Host& host) {
    std::vector<std::string> names;
    for (const ToolDescriptor& tool : toolDescriptors(host))
        if (missingToolService(tool.name).empty() && host.unavailableReason(tool.name).empty())
            names.push_back(tool.name);
    return names;
}

ToolResult unavailableToolReply(Host& host, const std::string& message) {
    std::string names;
    for (const std::string& name : runnableToolNames(host)) {
        if (!names.empty()) names += ", ";
        names += name;
    }
    return errorResult(message + " Available here: " + names);
}

bool designToolAnswered(const std::string& text) {
    if (text.find("is not one of the design tools") != std::string::npos) return false;
    return !looksLikeFailure(text);
}

std::size_t arrayMemberCount(const json& value, const std::string& key) {
    if (!value.is_object()) return 0;
    auto it = value.find(key);
    if (it == value.end() || !it->is_array()) return 0;
    return it->size();
}

} // namespace DvMcp
