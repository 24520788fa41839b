// The catalogue's own tool records: name, description and input schema of
// every design tool, word for word as the model reads them. Generated once
// from the tool texts and kept by hand since; the catalogue decides which are
// offered and in which order.
#include "AI/tools/CatalogueEntries.hpp"

#include "AI/tools/ToolGroups.hpp"

#include <nlohmann/json.hpp>

namespace AIAgent::catalogue {
namespace {

struct Entry {
    const char* key;
    const char* name;
    const char* description;
    const char* schema;  // compact JSON
    bool release;        // the shared `release` parameter is added to the properties
};

// clang-format off
const Entry kEntries[] = {
    {"get_focus", "get_focus",
        "Retrieve the netlist neighbourhood around one component, net, pin or BLOCK of the OPEN board. A block is a sheet of the schematic — the power block, the MCU block — and focusing one returns every part on it. Call whenever you need connectivity you have not been shown. Cheap — call repeatedly rather than guessing.",
        "{\"type\":\"object\",\"properties\":{\"selector\":{\"type\":\"string\",\"description\":\"A refdes (U2), a net (GND or +5V — a supply net returns everything on that rail), a pin (U2:1), or a block/sheet name (PowerSupply). list_blocks gives the block names.\"},\"hops\":{\"type\":\"integer\",\"description\":\"1 = this part and its nets. 2 = also the parts on those nets. Default 2.\"}},\"required\":[\"selector\"]}",
        false},
    {"list_blocks", "list_blocks",
        "The blocks of the open board, in both senses the word has: the sheets the designer DREW and named (with what each is called, how many parts it holds and which rails it carries), and the circuits the checker RECOGNISED from the parts' contracts and checked as a unit (a step-down block, a linear regulator block, with their input and output rails). A flat schematic has no sheets and can still have circuits. Call this FIRST when the question names a part of the design rather than a refdes ('the power block', 'the servo section'), then get_focus the name or the anchor refdes.",
        "{\"type\":\"object\",\"properties\":{}}",
        false},
    {"search_design", "search_design",
        "Find anything on the open board by substring: refdes, value, library id, footprint, net name, block name. Use it instead of guessing a selector, and use it the moment get_focus says a name does not exist.",
        "{\"type\":\"object\",\"properties\":{\"query\":{\"type\":\"string\",\"description\":\"Substring to look for, e.g. \\\"TPS\\\", \\\"servo\\\", \\\"3V3\\\". Case-insensitive.\"}},\"required\":[\"query\"]}",
        false},
    {"get_findings", "get_findings",
        "The findings Dravolent's own checks produced for this board — the ones the status strip counts. THIS is what a question about the board's errors or warnings is asking for; run_erc and run_drc are separate legacy checkers and answer a different question. Each row carries a severity, the part or net it is about, and why it matters. READ-ONLY.",
        "{\"type\":\"object\",\"properties\":{\"severity\":{\"type\":\"string\",\"description\":\"Optional filter: error, warning or info. Omit for everything.\"},\"code\":{\"type\":\"string\",\"description\":\"Optional filter to one code, e.g. MISSING_DECOUPLING.\"}}}",
        false},
    {"edit_board_shape", "edit_board_shape",
        "Read or change the BOARD'S SHAPE: its outline, mounting holes, cutouts, keepouts, the lid's openings, parts whose position the case decides, and the case's heights. It belongs to the project and exists before any PCB does; Board Fit checks the BOM against it, Update PCB puts it on the board, and AI placement, routing and zones work only inside it.\n"
        "\n"
        "Use it when the user describes the board or its case in words: \"100 x 80 mm, M3 holes 4 mm in from each corner, a 33 mm window over the display\". Millimetres, +X right and +Y DOWN, as on the PCB.\n"
        "\n"
        "`edits` is applied in order, ALL OR NOTHING — every edit is checked against the board it would land on before the first one lands, and a refusal names the edit and the reason:\n"
        "  set_outer       points_mm [[x,y],...] | rect_mm [x0,y0,x1,y1] | circle_mm [cx,cy,d] | polygon_mm [cx,cy,corner_d,sides,rot_deg] | slot_mm [x0,y0,x1,y1,width] | sector_mm [cx,cy,r,start_deg,end_deg] (angles from +X, 90 = +Y DOWN: a half-moon with its flat edge at the bottom is 180..360) | union [shape, shape, ...] (one outline from overlapping shapes: a round watch body and its two strap lugs, a board and its tabs). corner_radius_mm or chamfer_mm rounds or cuts EVERY corner of whatever outline results, convex and concave. Give points only for edges that are straight: an arc is a circle_mm, sector_mm or slot_mm piece in a union, never hand-written points. A key the tool does not read is refused, nothing applied\n"
        "  add_mount_hole  id, at_mm [x,y], diameter_mm — the hole the screw PASSES THROUGH (M2.5: 2.7, M3: 3.2), plated, keep_out_mm — copper/part clearance measured from the hole's EDGE, not its centre (M3 screw head: 1.5; a value near the head's diameter walls off the board)\n"
        "  add_hole_circle id (prefix), center_mm, pcd_mm, count, start_deg, diameter_mm — holes on a bolt circle (a round board on rods)\n"
        "  add_hole_rect   id (prefix), center_mm, size_mm [w,h], diameter_mm — four holes on a rectangle (a 30.5 x 30.5 flight stack)\n"
        "  add_cutout      id, points_mm | rect_mm | circle_mm | polygon_mm | slot_mm [x0,y0,x1,y1,width], why\n"
        "  add_keepout     id, shape, no_parts (default true), no_copper (default true), max_height_mm, side (\"top\" | \"bottom\"; none: both), why\n"
        "  add_opening     id, shape, why — where the LID is open over the board; a part pinned inside one stands through it and is not held to the lid height\n"
        "  pin_part        ref, at_mm, rotation_deg, why, optional side (top|bottom: which face it stands on; omitted, the face it is on) — a part the case places. at_mm is where the footprint's ORIGIN goes, the point its land pattern is drawn around: pad 1 on KiCad's pin headers, sockets and terminal blocks, the body centre on most ICs and passives. A drawing's \"centre of the header\" is not that point — convert it (a 2x20 2.54 mm header centred at x is pad 1 at x - 24.13 along its length). For a part that MATES with another board (a header over a host's socket) give pads_mm instead: {\"1\": [x, y], \"36\": [x, y]}, where those pads must land seen from above (the other board's pin 1 and last pin; pin 2 too on a two-row header) — the placer finds the turn, origin and side that put them there (a header mating face to face is its socket's mirror and goes under the board), whatever library either footprint comes from; copying the other board's footprint origin and rotation does not\n"
        "  set_heights     thickness_mm, standoff_mm, interior_height_mm\n"
        "  remove          id (or the ref of a pinned part)   clear\n"
        "  tab_out         refs [pinned parts], inside_mm (default 1: how much of each part's copper stays inside the edge it has now), margin_mm (0.3: copper to the tab's edge), corner_radius_mm (1), gap_mm (2: copper between neighbouring pads on one edge, room to solder a wire; 0 keeps their pitch) — each part moved straight out through the edge nearest it, and along it where its neighbour is closer than gap_mm (out there no hole is in the way), onto a tab the outline grows round it, every new corner rounded; tabs closer than a mill can cut between become one. What commercial 4-in-1 ESCs do with their motor and battery pads: the band the wire pads filled along each edge is room for what they serve. Each tab is kept for its pads — keepouts for parts under them (bottom) and between them (top), copper allowed — so nothing is soldered over or heated. body_mm (a number, or [w, h]) makes the body that size first — a rounded rectangle about the mounting holes, body_radius_mm (2) its corners — and takes every pad already on a tab out with the new edge (refs may then be []): what the layout's GROW line names when the channels do not fit their cells. Sent on its own (not with set_outer). It makes the board BIGGER — the dry run says by how much; the size is the person's to accept\n"
        "\n"
        "With no edits it describes the current shape. commit=false (the default) shows what WOULD result and changes nothing; commit=true writes it. Commit when the user asked for the board to be set, otherwise show them the dry run first. Never choose a screw size, a hole position or a part's place the user did not state — ask.\n"
        "\n"
        "When the product is a STACK of boards, `level` names which board (see read_mechanical); without it the active one is edited.",
        "{\"type\":\"object\",\"properties\":{\"edits\":{\"type\":\"array\",\"items\":{\"type\":\"object\"},\"description\":\"Edit objects, applied in order: {\\\"action\\\":\\\"set_outer\\\",\\\"rect_mm\\\":[0,0,100,80],\\\"corner_radius_mm\\\":3}, {\\\"action\\\":\\\"add_mount_hole\\\",\\\"id\\\":\\\"h1\\\",\\\"at_mm\\\":[4,4],\\\"diameter_mm\\\":3.2}. Omit to read the current shape.\"},\"commit\":{\"type\":\"boolean\",\"description\":\"true writes the result to the project; false (default) is a dry run.\"},\"level\":{\"type\":\"string\",\"description\":\"Which board of a stack (\\\"L2\\\"); omit for the active one.\"}}}",
        false},
    {"set_board_sides", "set_board_sides",
        "Set whether parts go on ONE face of the board (top only) or BOTH — the \"both sides\" setting of the Board Fit tab, kept on the project. Call it only when the user has chosen: a size that fits only with parts on the bottom (sides 2), or going back to top-only assembly (sides 1). Both-sided assembly costs more and the underside is harder to hand-solder, so never set 2 on your own. The keys, lights and ports that must face up still count against the top side alone.",
        "{\"type\":\"object\",\"properties\":{\"sides\":{\"type\":\"integer\",\"description\":\"1 = top side only, 2 = both sides.\"},\"reason\":{\"type\":\"string\",\"description\":\"What the user said, in their words.\"}},\"required\":[\"sides\"]}",
        false},
    {"read_mechanical", "read_mechanical",
        "Read everything mechanical about the product in one call: the BOARD STACK (each board = a level: its PCB file, spacer below, thickness, outline, holes and the pattern they make, where the shape came from; the ceiling; connector pairs between levels), the 3D MODEL attached on the Board Fit tab (every file, every body in it with its kind — case, lid, tube, plate, standoff, board already modelled — its size, heights, holes, and where a board can rest), the BOM SPLIT across the stack (each board's parts and room, parts on no board, nets crossing between boards), and the STANDARD BOARD TEMPLATES (Raspberry Pi HAT / micro-HAT, Arduino UNO shield, FPV stacks 30.5/25.5/20/16) with their parameters. Call it first for any request about the board's shape, a stack of boards, a HAT or shield, or a 3D model, and build on what is there.",
        "{\"type\":\"object\",\"properties\":{}}",
        false},
    {"read_assembly", "read_assembly",
        "Read what the PRODUCT is made of, in one call: the project's files — every sheet, every PCB (.pcbxml) and the root sheet it is drawn from with the sheets under it, which level of the board stack each PCB is — then its ASSEMBLY (.asmxml): which PCBs are boards of the product, which boards are bought (a Pi, a sensor module) with their pinouts, the tower, every connection between boards pin by pin, and what is wrong between them (a rail on a GPIO, a cable turned round, SDA meeting SCL). One project, several PCBs, one assembly. Call it for any question about several boards, how they connect, or which files make up a board.",
        "{\"type\":\"object\",\"properties\":{}}",
        false},
    {"edit_board_stack", "edit_board_stack",
        "Change the STACK of boards — several PCBs stacked like a tower on standoffs, rods or headers (an FPV flight controller on a 4-in-1 ESC, a HAT on a Pi, round boards in a rocket's avionics tube). A single board is a stack of one. Heights in mm from the stack's base (the case floor / frame plate); each level states the SPACER under it; positions follow.\n"
        "\n"
        "`edits`, in order, ALL OR NOTHING:\n"
        "  add_level     name, gap_mm (spacer below — required above another board; ASK if the user did not say), thickness_mm, pcb (its PCB file, e.g. \"fc.pcbxml\"), at (\"top\" | \"bottom\" | index), copy_from (another level: same outline and holes), board_from\n"
        "  set_board     id, board_from — replace a level's shape\n"
        "  set_level     id, name / gap_mm / thickness_mm / pcb (\"none\" unbinds)\n"
        "  remove_level  id      move_level id, to_index      set_active id\n"
        "  set_ceiling   ceiling_mm — what caps the tower (lid underside, top plate); 0 clears\n"
        "  mate          lower \"L1:J3\", upper \"L2:J1\", height_mm — a connector pair joining two boards; both halves must be pinned at the same x,y and the gap must equal its mated height\n"
        "  unmate        lower, upper\n"
        "  from_model    the boards the 3D model already has, as the stack\n"
        "  set_base      model_z + what, or from_model:true (the case floor)\n"
        "  assign        level, refs [\"U1\",...] and/or group / groups (a block or schematic sheet by name, all its parts) — which board those BOM parts go on\n"
        "  unassign      refs / groups — back to no board\n"
        "  suggest_split a split to consider: blocks kept whole, fewest signals crossing between boards, within each board's room — expands into assign edits with the reason for each block (a dry run shows it; commit only when the user takes it)\n"
        "\n"
        "board_from — where a level's SHAPE comes from, never from memory:\n"
        "  {\"template\":\"rpi-hat\",\"params\":{...},\"align_to\":\"L1\"} — a standard board (see read_mechanical); align_to moves its holes onto another level's\n"
        "  {\"body\":\"f0.b3\"} — a board already modelled in the 3D files\n"
        "  {\"cut\":true,\"clearance_mm\":0.3,\"hole_mm\":3.2} — cut the case / tube / frame of the 3D model at this level's own height: its room less the clearance, a hole for every rod or post passing through\n"
        "\n"
        "commit=false (default) is a dry run; commit=true writes it to the project, and every open PCB bound to a level follows. Then edit_board_shape with `level` adds holes, keepouts or pins to one board. Every answer shows the BOM split: each board's share against its own room, the parts on no board, and the nets that cross between boards (power apart from signals) — a crossing with no connector pair needs one with at least that many pins. Which block goes on which board is the user's decision: say what the split costs, never pick it silently.",
        "{\"type\":\"object\",\"properties\":{\"edits\":{\"type\":\"array\",\"items\":{\"type\":\"object\"},\"description\":\"Edit objects, in order: {\\\"action\\\":\\\"add_level\\\",\\\"name\\\":\\\"ESC\\\",\\\"gap_mm\\\":5,\\\"thickness_mm\\\":1.6,\\\"board_from\\\":{\\\"template\\\":\\\"fpv-30.5\\\",\\\"params\\\":{\\\"size_mm\\\":36}}}. Omit to read.\"},\"commit\":{\"type\":\"boolean\",\"description\":\"true writes it; false (default) is a dry run.\"}}}",
        false},
    {"evaluate_topologies", "evaluate_topologies",
        "Measure 2–4 genuinely different ways to build the product — ONE board, or a TOWER of boards split along the design's weakest ties, or a standard form factor the 3D files point at (a HAT on the Pi in the model, an FPV stack in the frame) — side by side, the same numbers for each: every board's share of the BOM against its own room (fits / tight / will not fit / unknown), the signals and power nets crossing between each pair of boards and the connector pins that costs at the least, the tower against its ceiling, parts left on no board, blockers. No weighted score: you compare, the person chooses. NOTHING IS WRITTEN.\n"
        "\n"
        "Each option is the edit_board_stack edits that would build it (add_level with board_from: a template, a body or a cut of the 3D model, or an outline — rect_mm [x0,y0,x1,y1] / circle_mm [cx,cy,d] — then assign blocks to levels), starting from an EMPTY stack (the enclosure's base and ceiling are kept) or from the CURRENT one. Read read_mechanical first: its DESIGN section gives the blocks and the ties between them — a cut between two weakly tied blocks crosses few nets.",
        "{\"type\":\"object\",\"properties\":{\"options\":{\"type\":\"array\",\"items\":{\"type\":\"object\"},\"description\":\"[{\\\"name\\\":\\\"A — one board\\\",\\\"why\\\":\\\"…\\\",\\\"start\\\":\\\"current\\\",\\\"edits\\\":[]}, {\\\"name\\\":\\\"B — power below, logic above\\\",\\\"why\\\":\\\"…\\\",\\\"start\\\":\\\"empty\\\",\\\"edits\\\":[{\\\"action\\\":\\\"add_level\\\",\\\"name\\\":\\\"power\\\",\\\"gap_mm\\\":5,\\\"board_from\\\":{\\\"template\\\":\\\"fpv-30.5\\\",\\\"params\\\":{\\\"size_mm\\\":36}}}, {\\\"action\\\":\\\"add_level\\\",\\\"name\\\":\\\"logic\\\",\\\"gap_mm\\\":6,\\\"copy_from\\\":\\\"L1\\\"}, {\\\"action\\\":\\\"assign\\\",\\\"level\\\":\\\"L1\\\",\\\"groups\\\":[\\\"Power Supply\\\"]}, {\\\"action\\\":\\\"assign\\\",\\\"level\\\":\\\"L2\\\",\\\"groups\\\":[\\\"MCU\\\",\\\"Sensors\\\"]}]}]\"}}}",
        false},
    {"apply_topology", "apply_topology",
        "Write the option the PERSON chose — by its name, one evaluate_topologies measured in this conversation — to the project's board stack (its boards, spacers and which block goes on which board), and keep the choice as a decision with their reason. Only after they chose: never pick for them, never call it in the same turn as evaluate_topologies.",
        "{\"type\":\"object\",\"properties\":{\"name\":{\"type\":\"string\",\"description\":\"The option's name, as measured.\"},\"why\":{\"type\":\"string\",\"description\":\"What the person said when they chose it — kept with the decision.\"}},\"required\":[\"name\",\"why\"]}",
        false},
    {"plan_board_split", "plan_board_split",
        "Make the chosen tower into boards: every net that crosses between two boards gets a pin on a connector on each side. With NO links it lists the crossings (each pair of boards and the nets that cross there, power marked) and the connector families. With links — one per crossing — it shows the split as it would be: each board's share and its connectors (part number, footprint, pins, gender), each connection pin by pin, and what blocks it. NOTHING IS WRITTEN.\n"
        "\n"
        "A link: {lower, upper (level ids), family (an id from the list: pinheader-2.54 for a stacking pair, jst-sh / jst-gh / jst-ph / jst-xh / idc-2.54 / ffc-0.5 for a cable, wire-pads for loose wires), kind? (direct|cable|wire — else the family's), pinout? (the net on each pin in order: a standard harness, a rail on several pins, extra grounds, \"NC\" spares — else Dravolent orders supplies, grounds, signals), pins? (connector size), reversed? (an FFC with contacts on opposite sides), length_mm?, mated_height_mm?, why}. Choose per pair from the evidence — how many nets, how much current the rails carry, how far apart the boards are, vibration, what the frame or the person expects — and SAY why; the family and the pinout are the person's to confirm.",
        "{\"type\":\"object\",\"properties\":{\"links\":{\"type\":\"array\",\"items\":{\"type\":\"object\"},\"description\":\"[{\\\"lower\\\":\\\"L1\\\",\\\"upper\\\":\\\"L2\\\",\\\"family\\\":\\\"jst-sh\\\",\\\"pinout\\\":[\\\"VBAT\\\",\\\"GND\\\",\\\"CURR\\\",\\\"TLM\\\",\\\"M1\\\",\\\"M2\\\",\\\"M3\\\",\\\"M4\\\"],\\\"length_mm\\\":40,\\\"why\\\":\\\"the usual 8-pin ESC harness\\\"}]. Omit to list the crossings and the families.\"}}}",
        false},
    {"apply_board_split", "apply_board_split",
        "Write the last plan_board_split — only when it had no blocker, and only after the person agreed — INTO THIS PROJECT: one project, a .pcbxml per board, one assembly. The design plan gains each board's connectors, the board stack says which board every part is on and which .pcbxml each board becomes, and the project's .asmxml ties the boards together, then opens in the Assembly view. Building the schematic then draws a root sheet per board. Never in the same turn as plan_board_split.",
        "{\"type\":\"object\",\"properties\":{\"why\":{\"type\":\"string\",\"description\":\"What the person said when they agreed — kept with the decision.\"},\"folder\":{\"type\":\"string\",\"description\":\"Where to write, if the person named a folder; else beside the source project.\"}},\"required\":[\"why\"]}",
        false},
    {"get_board", "get_board",
        "The PCB as it stands: the board's imported shape and everything that shape FORBIDS (cutouts where there is no board, keepouts, and the parts the enclosure has already pinned, which you may not move), the copper stack and what each layer is being used as, any zone that does not fill, parts whose courtyards intersect, parts sitting off the board, and the score.\n"
        "\n"
        "Read this BEFORE saying anything about the layout. The numbers were measured by the tool, not by you — treat them as facts, and when they contradict what the board looks like, the numbers are right.\n"
        "\n"
        "Two of the figures are not trade-offs. Parts that overlap and parts off the board are defects at any wire length, and a proposal that shortens a net while adding one is worse, not better.",
        "{\"type\":\"object\",\"properties\":{}}",
        false},
    {"score_board", "score_board",
        "Just the numbers the board is judged by — unrouted length and link count, ratsnest crossings, overlapping parts, parts off the board, parts on no net, dead zone islands, copper already routed.\n"
        "\n"
        "The short form of get_board, for when you already know the board and only want to see where it stands. It costs a fraction of the description, so ask again after anything changes rather than assuming the figures you were given still hold.",
        "{\"type\":\"object\",\"properties\":{}}",
        false},
    {"propose_layout_intent", "propose_layout_intent",
        "State what THIS BOARD requires of its layout, for things the contracts cannot know.\n"
        "\n"
        "get_board already reports the constraints derived from the contract pack — a decoupling capacitor near its pin, a switching node guarded — each carrying the datasheet page it came from. Do not repeat those. What no pack knows is this design: that THIS antenna must stay away from THAT buck converter, that this connector faces the case opening, that these two nets are a differential pair.\n"
        "\n"
        "Every constraint needs a REASON, and it is not decoration: a constraint nobody can argue with is one nobody will ever remove, and the reason is what separates something you read from something that merely sounded right. Yours are recorded as uncited, so a contract's constraint outranks them wherever the two disagree — which is correct, and is why repeating a contract's rule as your own makes it weaker rather than stronger.\n"
        "\n"
        "Distances are millimetres. A constraint with no distance is refused: \"near\" is not something a placer can score. Nothing you send moves a part; call get_board afterwards to see what the current layout breaks.",
        "{\"type\":\"object\",\"properties\":{\"edits\":{\"type\":\"string\",\"description\":\"A JSON array of constraints. Each is an object with \\\"action\\\", an \\\"id\\\" you choose, a \\\"why\\\", and the fields that action needs:\\n  keep_together  members[], withinMm (CENTRE TO CENTRE of the largest pair, not a gap between pads: two 4 mm parts touching are 4 mm apart; a rule the parts cannot keep is refused)\\n  keep_apart     a, b, minMm (courtyard to courtyard)\\n  layer_hint     net, layer (0 = F.Cu, 31 = B.Cu)\\n  return_path    net, layer (the reference plane)\\n  guard          net, minMm\\n  thermal        ref, watts\\n  edge_at        ref, edge (left|right|top|bottom|any)\\n  critical_net   net (no id or why needed)\\n  any of them may add \\\"source\\\": the id of a clause research_layout VERIFIED (\\\"TPS62902:p14:1\\\"); the constraint is then cited to that datasheet page, at the clause's own number, and outranks uncited ones\\n  array          members[] row by row (\\\"\\\" = empty cell; a run of refs may be written \\\"D67-D129\\\" — never spell out 64 names), rows, cols, pitchXMm, pitchYMm (or pitchMm for both), region (top|bottom|left|right|center|top-left|top-right|bottom-left|bottom-right, omit = anywhere), rotation (0|90|180|270, applied to every member). This is how a person lays out ONE BLOCK in words: \\\"the keys in a 4x4 grid, 12 mm pitch, bottom half\\\". A keypad or LED matrix whose nets are named ..ROW<n>/..COL<n> is found by itself; state an array only to override its pitch or region.\\nExample: [{\\\"action\\\":\\\"keep_apart\\\",\\\"id\\\":\\\"ant-buck\\\",\\\"a\\\":\\\"ANT1\\\",\\\"b\\\":\\\"U4\\\",\\\"minMm\\\":15,\\\"why\\\":\\\"the buck's switching node radiates into the antenna\\\"}, {\\\"action\\\":\\\"array\\\",\\\"id\\\":\\\"keys\\\",\\\"rows\\\":2,\\\"cols\\\":2,\\\"members\\\":[\\\"SW1\\\",\\\"SW2\\\",\\\"SW3\\\",\\\"SW4\\\"],\\\"pitchMm\\\":12,\\\"region\\\":\\\"bottom\\\",\\\"why\\\":\\\"the user wants the keys under the display\\\"}]\"}},\"required\":[\"edits\"]}",
        false},
    {"propose_placement", "propose_placement",
        "Search for a better arrangement of the parts and report what it would be. It changes NOTHING — call apply_placement afterwards, and only once the user has agreed.\n"
        "\n"
        "By default (engine=\"blocks\") it places block by block: each schematic block in a region of the board, each IC or connector in its region and the small parts that serve it in ROWS at its pins; then alike parts are laid alike, each IC turned to face its nets and near-rows snapped — only where that wires no worse.\n"
        "\n"
        "engine=\"anneal\" searches part by part instead. Parts that are off the board or overlapping (the row Update PCB leaves) are first given a place: connectors to an edge facing out, each drawn block round its busiest part, decoupling capacitors against the pins they serve. Then it refines on pad-to-pad wire (nets a plane carries hardly count), routing congestion, crowding and the constraints in the layout intent, weighted so a millimetre of violated requirement outweighs a millimetre of wire. It will not move a part the enclosure pinned, will not put anything off the board, into a keepout or through another part's courtyard — those are refused outright, not traded against a shorter wire. For planes, vias and routing as well, use propose_layout.\n"
        "\n"
        "STATE THE INTENT FIRST. With none, this optimises geometry alone and knows nothing about which parts belong together; the result will be short and wrong. Read get_board, say what the circuit needs with propose_layout_intent, and then search.\n"
        "\n"
        "With engine=\"blocks\" and floorplan=<name> it lays the parts out by a floorplan propose_floorplans showed or edit_floorplan changed.",
        "{\"type\":\"object\",\"properties\":{\"engine\":{\"type\":\"string\",\"description\":\"blocks (default) | anneal\"},\"align\":{\"type\":\"boolean\",\"description\":\"lay alike parts alike, turn ICs to their nets, snap near-rows (default true)\"},\"floorplan\":{\"type\":\"string\",\"description\":\"engine=blocks: a floorplan by name (A, B, C) from propose_floorplans; omit for the best one\"},\"mechanical_confirmed\":{\"type\":\"boolean\",\"description\":\"MECHANICAL FIRST: refused while a part the mechanics decide (a header that mates with a host) is not pinned; true only once the person said they are right where they stand. Never passes a part that does not FIT where it is pinned (copper in a hole's keep-out, two nets' copper touching).\"}}}",
        true},
    {"align_parts", "align_parts",
        "Lay parts that are alike out alike, and report it. It changes NOTHING — the result is a proposal like propose_placement's, shown on the canvas; call apply_placement once the user agrees.\n"
        "\n"
        "mode=\"repeats\" (default): finds every set of identical parts (same footprint, value and pad count, three or more on one side: an LED chain, four level shifters, eight relays) and lays each on a pattern — a chain in its order (DOUT to DIN), snaking row to row in a grid so every link stays one pitch long. mode=\"parts\": the parts named, on the pattern asked; ONE part with centre_mm (and rotation_deg) is moved there — the way to put a single part where you decided. mode=\"tidy\": passives almost in a row or column snapped onto it. Each member's own small parts (its decoupling capacitor, its series resistor) move with it as one piece. Every pose is checked as a person's drag is; the pattern slides until it fits, or is refused with why.\n"
        "\n"
        "The answer gives the moved parts' wiring before and after (wire, crossings, links round parts, congestion, pins facing away): say if tidier costs routability.",
        "{\"type\":\"object\",\"properties\":{\"mode\":{\"type\":\"string\",\"description\":\"repeats (default) | parts | tidy\"},\"parts\":{\"type\":\"array\",\"items\":{\"type\":\"string\"},\"description\":\"mode=parts: the designators, in the order they go\"},\"shape\":{\"type\":\"string\",\"description\":\"row | column | grid | arc | auto (default)\"},\"angle_deg\":{\"type\":\"number\",\"description\":\"the row's direction, any angle (0 = along x, 90 = along y); arc: where it starts\"},\"pitch_mm\":{\"type\":\"number\",\"description\":\"centre to centre; omit for the widest + gap\"},\"row_pitch_mm\":{\"type\":\"number\",\"description\":\"grid: between rows\"},\"cols\":{\"type\":\"integer\",\"description\":\"grid: members per row\"},\"rotation_deg\":{\"type\":\"number\",\"description\":\"every member's turn; omit for the most common\"},\"order\":{\"type\":\"string\",\"description\":\"auto (chain, else as listed) | designator | position\"},\"centre_mm\":{\"type\":\"object\",\"description\":\"{x, y}: where the pattern's middle goes\"},\"radius_mm\":{\"type\":\"number\",\"description\":\"arc: radius\"},\"span_deg\":{\"type\":\"number\",\"description\":\"arc: how far round (360 = a circle)\"},\"companions\":{\"type\":\"boolean\",\"description\":\"move each member's own small parts with it (default true)\"}}}",
        false},
    {"compare_spots", "compare_spots",
        "Is a part easier to wire HERE or THERE? Judges one part at several poses the way a router will meet it — wire of its nets, crossings with other nets, links running round parts, routing congestion, pins facing away from where their net goes — and ranks them, the pose it stands at always included. trial_route=true routes the part's nets for real at each pose (seconds each) and counts what joins: the figures predict, the trial measures. CHANGES NOTHING. Give spots, or auto=N for the N best poses round where its nets pull it.",
        "{\"type\":\"object\",\"properties\":{\"part\":{\"type\":\"string\",\"description\":\"the designator\"},\"spots\":{\"type\":\"array\",\"items\":{\"type\":\"object\"},\"description\":\"[{x_mm, y_mm, rotation_deg, label}] — board millimetres\"},\"auto\":{\"type\":\"integer\",\"description\":\"this many automatic poses (default 4 with no spots)\"},\"trial_route\":{\"type\":\"boolean\",\"description\":\"route each pose's nets for real\"}},\"required\":[\"part\"]}",
        false},
    {"propose_floorplans", "propose_floorplans",
        "FLOORPLANS of the board: where each schematic BLOCK goes before any part moves. Each block (the clusters of its sheet: an IC or connector and the small parts that serve it) gets a region of the board; regions are arranged for the nets between blocks and the parts that stay (connectors seated at an edge, holes, a module on headers), each floorplan from a different strategy (wire, hub: the most linked block in the middle, edges: blocks hard against their connectors). Each is laid out by recipe and returned with its placement measure and a PICTURE (regions dashed in each block's colour). CHANGES NOTHING.\n"
        "\n"
        "Look at the pictures, compare the numbers, and argue the choice as an engineer would: the power stage away from the analog input and the antenna, the interface blocks at their connectors, high-speed blocks short and straight to theirs, heat spread out. Change a region with edit_floorplan; lay the parts out by your choice with propose_placement engine=\"blocks\" floorplan=<name>.",
        "{\"type\":\"object\",\"properties\":{\"variants\":{\"type\":\"integer\",\"description\":\"how many floorplans, 1-3 (default 3)\"}}}",
        true},
    {"edit_floorplan", "edit_floorplan",
        "Change a floorplan propose_floorplans showed, block by block, each edit WITH ITS REASON (the person reads it): op move (x, y: the region's new centre, mm), resize (w, h, mm), swap (with: another block). All edits or none. The floorplan is laid out by recipe again and returned with its measure and picture. CHANGES NOTHING.",
        "{\"type\":\"object\",\"properties\":{\"floorplan\":{\"type\":\"string\",\"description\":\"A, B or C\"},\"edits\":{\"type\":\"array\",\"items\":{\"type\":\"object\",\"properties\":{\"block\":{\"type\":\"string\"},\"op\":{\"type\":\"string\",\"description\":\"move | resize | swap\"},\"x\":{\"type\":\"number\"},\"y\":{\"type\":\"number\"},\"w\":{\"type\":\"number\"},\"h\":{\"type\":\"number\"},\"with\":{\"type\":\"string\"},\"why\":{\"type\":\"string\"}},\"required\":[\"block\",\"op\",\"why\"]}}},\"required\":[\"floorplan\",\"edits\"]}",
        false},
    {"apply_placement", "apply_placement",
        "Move the parts to the arrangement propose_placement last reported, as a single undoable step.\n"
        "\n"
        "ASK THE USER FIRST and wait for a clear yes. This rearranges their board; one Ctrl+Z puts it back, but that is a recovery, not permission. It applies only what the search already measured and showed them — you cannot send coordinates of your own, because nothing would have checked them.",
        "{\"type\":\"object\",\"properties\":{}}",
        false},
    {"get_layout_rules", "get_layout_rules",
        "The rules every layout stage works to: the fab (smallest track, space, drill, ring, copper-to-edge), each net class in mm, what each copper layer is FOR (signal, with a pour in its gaps; or a plane of one net, or split between rails), and the via policy. Each layer's role carries the reason it was proposed. Findings name what the fab cannot make, with the number to change.\n"
        "\n"
        "Read this before proposing a layout: the stack-up is the decision that most changes how a board routes, and it is the PERSON's — propose, argue from the reasons, and let them choose.",
        "{\"type\":\"object\",\"properties\":{}}",
        false},
    {"edit_zones", "edit_zones",
        "List, add, remove or refill the board's COPPER POURS (zones) — one zone at a time, on the open board, one undo step per call. Use it when the person asks for a pour: \"a GND pour on the bottom\", \"a +3V3 island under the ADCs\", \"take the top pour off\". A whole layout's planes come from propose_layout instead.\n"
        "\n"
        "action: list | add | remove | refill.\n"
        "add: net (as the board names it), layer (F.Cu, In1.Cu … B.Cu, or top/bottom — one the board has; set_copper_layers changes how many), and the area: \"board\" (default, the outline), rect_mm [x0,y0,x1,y1], points_mm [[x,y]…], or around [refs] with margin_mm. Optional clearance_mm (0.3), thermal_relief (true), priority (higher fills first), name.\n"
        "remove: id, or net (+ layer). The answer names each zone \"zone #<id>\".",
        "{\"type\":\"object\",\"properties\":{\"action\":{\"type\":\"string\",\"enum\":[\"list\",\"add\",\"remove\",\"refill\"]},\"net\":{\"type\":\"string\"},\"layer\":{\"type\":\"string\"},\"area\":{\"type\":\"string\",\"description\":\"\\\"board\\\" (default) — or give rect_mm / points_mm / around.\"},\"rect_mm\":{\"type\":\"array\",\"items\":{\"type\":\"number\"}},\"points_mm\":{\"type\":\"array\",\"items\":{\"type\":\"array\",\"items\":{\"type\":\"number\"}}},\"around\":{\"type\":\"array\",\"items\":{\"type\":\"string\"}},\"margin_mm\":{\"type\":\"number\"},\"clearance_mm\":{\"type\":\"number\"},\"thermal_relief\":{\"type\":\"boolean\"},\"priority\":{\"type\":\"integer\"},\"id\":{\"type\":\"integer\"},\"name\":{\"type\":\"string\"}},\"required\":[\"action\"]}",
        false},
    {"set_layout_rules", "set_layout_rules",
        "Change the layout rules for this session, all or nothing. Nothing on the board moves; the next propose_layout works to them. When the person accepts a layout, the rules it used are kept in the project's memory for the next conversation.\n"
        "\n"
        "Only what the person asked for, or what a finding's fix names. Never pick a stack-up, a fab or a class size on your own: propose it and ask.",
        "{\"type\":\"object\",\"properties\":{\"edits\":{\"type\":\"array\",\"items\":{\"type\":\"object\"},\"description\":\"Each an object with \\\"action\\\" and its fields:\\n  set_fab    name: standard | fine | coarse\\n  set_class  name, track_mm, clearance_mm, via_mm, drill_mm\\n  assign     net, class\\n  set_layer  layer (F.Cu, In1.Cu … B.Cu), role: signal | plane,\\n             nets (a plane's net, or the rails of a split),\\n             pour (a signal layer's fill net), direction: h | v\\n  set_vias   via_in_pad, fanout_max_mm, stitch_pitch_mm, fence_pitch_mm\\n  set_grid   grid_mm (the router's grid; 0 = derived)\\n  set_stackup  er, outer_to_plane_mm (microstrip h), plane_to_plane_mm (stripline b), outer_oz, inner_oz, coated (a conformal coat, not solder mask) — what the PERSON or their fab's stack-up says, never a guess\\n  set_requirement  net, and what the person stated for it: current_a (+ rise_c, default 10), voltage_v, impedance_ohm, diff_impedance_ohm + pair. Becomes the net's own class \\\"IPC <net>\\\": the track width from IPC-2221 for the current, the clearance from IPC-2221B Table 6-1 for the voltage, the width/gap from IPC-2141A for the impedance — each answer says which. An impedance needs set_stackup first. track_mm with current_a: a width the person read from IPC-2152 or their fab, used as stated. A motor phase (a current carried in copper area, not a track): rise_c alone, or with current_a, sizes its via field and makes no class — the person allowing a 30 C rise is set_requirement net=<each phase> rise_c=30.\\n  set_ipc  class (IPC-6012: 1, 2, 3), level (IPC-2221B producibility: A, B, C), density (IPC-7351B: M, N, L) — the person's, from the product's reliability and the fab's capability; class 2 / B / N when unstated\\nAdd \\\"why\\\" to say whose decision it is (\\\"the person: 3 A load\\\").\"}},\"required\":[\"edits\"]}",
        false},
    {"propose_layout", "propose_layout",
        "Lay the board out on a COPY and report it — CHANGES NOTHING. Stages, in the order they depend on each other:\n"
        "  place   parts onto the board: connectors to the edge facing out, each drawn block round its busiest part, decoupling capacitors against the pins they serve; then refined on wire, routing congestion and the layout intent\n"
        "  planes  the pours the rules ask for (a split plane gives each rail the region over its own consumers)\n"
        "  vias    a fanout via for every surface pad of a plane net, into its own rail's region; thermal arrays in exposed pads\n"
        "  route   tracks for every net no plane or pour carries — nothing is forced: a net that cannot be routed cleanly is named, never shipped with a violation\n"
        "  stitch  ground stitching and the edge fence, after the tracks\n"
        "The person watches it happen in the chat's live view. Then say what it did from the numbers it reports, and ASK before apply_layout.\n"
        "\n"
        "Read get_layout_rules first, and state what the circuit needs with propose_layout_intent: without an intent the placement knows only wire and decoupling.",
        "{\"type\":\"object\",\"properties\":{\"mechanical_confirmed\":{\"type\":\"boolean\",\"description\":\"MECHANICAL FIRST: a run that places parts is refused while a part the mechanics decide (a header that mates with a host, a mounting hole the drawing gives no hole for) is not pinned. Pin those with edit_board_shape pin_part first; true only once the person has seen where they stand now and said they are right there. It never passes a part that does not FIT where it is pinned (copper in a hole's keep-out, two nets' copper touching): that is pinned again first.\"},\"stages\":{\"type\":\"string\",\"description\":\"Comma-separated: place, planes, vias, route, stitch — or all (the default). After a placement the person APPLIED (apply_placement, or apply_layout with place), leaving stages out keeps it: only parts off the board are placed, and with none the place stage is not run. Name place here only when the person asked for the placement to change.\"},\"reseed\":{\"type\":\"boolean\",\"description\":\"Place every movable part from scratch, not only those off the board or overlapping — an applied placement included. Only when the person asked for a fresh arrangement.\"},\"reseed_connectors\":{\"type\":\"boolean\",\"description\":\"With reseed: move connectors already seated at an edge too. Off by default — where the board meets the outside is the enclosure's; only when the person asks.\"},\"fresh\":{\"type\":\"boolean\",\"description\":\"Take up the board's existing tracks and vias first (vias stitching a net's pours stay) and route everything again. Without it the old copper stays fixed, and a part with tracks on it moves only for a gain worth re-laying them. Use when the person wants the routing redone, or when check_board/read_layout name 'existing' as the cause. It discards their routing (one undo brings it back): ask first.\"},\"engine\":{\"type\":\"string\",\"description\":\"hybrid (default) | v2 | grid — the router. hybrid runs v2, then the grid router on the connections v2 left (keeping v2's copper). v2 measures every cell and every track it lays with the DRC's own model of copper (pads as drawn, round balls round), draws only 0/45/90, and plans the way out of every BGA and dense connector first (dogbone vias, staggered ground vias); it routes a pair's halves as two nets. Measured on four boards people built (the app's own ratsnest after the route): hybrid 96.6-98.4 % of the connections (never below v2) with the fewest DRC errors, v2 96-98 %, grid 89-98 %. With v2 and hybrid the differential pairs are then laid again AS PAIRS where that loses no connection (side by side 0 -> 3 of 18 pairs on those boards; a person had 11): each pair still apart is a finding (\\\"routed as two nets\\\") — say it and offer to route it by hand. grid only to compare, or when asked.\"},\"align\":{\"type\":\"boolean\",\"description\":\"after the placer: alike parts laid alike, each IC turned to face its nets, near-rows snapped — each only where it wires no worse (default true)\"},\"place_engine\":{\"type\":\"string\",\"description\":\"blocks (default) | anneal — the placer. blocks places block by block: each schematic block in a region, each IC or connector in it with the small parts that serve it in ROWS at its pins, circuit rules kept (a switcher's loop tight, an analog input clear of its inductor, heat spread). To choose or edit the floorplan first, use propose_floorplans and propose_placement engine=blocks floorplan=<name>, then propose_layout without the place stage.\"},\"take_up_nets\":{\"type\":\"array\",\"items\":{\"type\":\"string\"},\"description\":\"Take up these nets' tracks and vias first and leave the rest of the copper. For the last few connections: take up the net in their way, route them with `nets`, apply, then route it again. `fresh` starts the whole board over instead.\"},\"effort\":{\"type\":\"string\",\"description\":\"quick | normal | thorough — how long the placer searches and the router negotiates.\"},\"place_time_s\":{\"type\":\"number\",\"description\":\"The place stage stops at a legal state after this long and says so (default 600, 30-7200). The result says how long each stage took.\"},\"nets\":{\"type\":\"array\",\"items\":{\"type\":\"string\"},\"description\":\"Route only these nets.\"},\"gap_mm\":{\"type\":\"number\",\"description\":\"Room between courtyards for tracks and fanout vias (default 0.4).\"},\"hold\":{\"type\":\"array\",\"items\":{\"type\":\"string\"},\"description\":\"Designators that must stay exactly where they stand (\\\"keep U1 where it is\\\"); the rest are placed round them.\"},\"only\":{\"type\":\"array\",\"items\":{\"type\":\"string\"},\"description\":\"Move ONLY these designators (\\\"just sort out R4 and D1\\\"); everything else stays put and is an obstacle.\"},\"sides\":{\"type\":\"string\",\"description\":\"top (default) | overflow | split | power — which side parts may use; see evaluate_layouts. power: the power stage on top (each half-bridge's two switches side by side by its lead, the capacitors across its supply), every other part — drivers, MCUs, their passives — on the bottom. Only when the project allows both sides.\"},\"route_style\":{\"type\":\"string\",\"description\":\"manhattan (default: horizontal/vertical per layer, corners cut to 45 degrees afterwards) | diagonal (45-degree runs and fewer turns, usually fewer vias). No square corners are left where the 45-degree cut fits the clearance.\"},\"arrays_first\":{\"type\":\"boolean\",\"description\":\"Lay grids (keypad, LED matrix) before the connectors (true) or after them (false). Omit: both are tried and the better kept.\"},\"auto_arrays\":{\"type\":\"boolean\",\"description\":\"false: do not lay the ROW/COL matrices the nets describe as grids (default true).\"}}}",
        true},
    {"optimize_layout", "optimize_layout",
        "Lay the board out and KEEP GOING until it is done: every part placed, every connection routed, nothing overlapping or off the board, no blocker — or until no change gains anything. It runs the layout, reads the router's measured cause for every connection left (congested, walled, enclosed), changes exactly what that cause calls for — a net class narrower or its clearance down to 0.15 mm, never below the fab's minimum or the two-layer floor of 0.10 mm, and only with allow_rules; the route style; the order the last nets are routed in; the router's time — and runs again, a run starting whenever a worker comes free. Each run is listed with its reason. CHANGES NOTHING: every run is held exactly like evaluate_layouts, so apply_layout option=<the BEST it names> commits that one.\n"
        "\n"
        "Use it when the person wants the board done rather than options to choose from. Pass allow_rules=true only when the person allowed rule changes (\"được đổi luật\", \"you may change track/clearance if the fab can make it\"); then say which classes it changed and ask them to accept. It takes a minute or two; the person watches it.",
        "{\"type\":\"object\",\"properties\":{\"mechanical_confirmed\":{\"type\":\"boolean\",\"description\":\"MECHANICAL FIRST: a run that places parts is refused while a part the mechanics decide (a header that mates with a host, a mounting hole the drawing gives no hole for) is not pinned. Pin those with edit_board_shape pin_part first; true only once the person has seen where they stand now and said they are right there. It never passes a part that does not FIT where it is pinned (copper in a hole's keep-out, two nets' copper touching): that is pinned again first.\"},\"sides\":{\"type\":\"string\",\"description\":\"top | overflow | split | power (the power stage on top, the control parts underneath) — omit for split when the project assembles both sides, top otherwise\"},\"allow_rules\":{\"type\":\"boolean\",\"description\":\"May narrow net classes within the fab (the person said so).\"},\"max_runs\":{\"type\":\"integer\",\"description\":\"At most this many layout runs (default 48; 96 with depth=deep; max 96). The loop stops as soon as its best run is clean (all placed, all routed, no DRC blocker).\"},\"budget_s\":{\"type\":\"number\",\"description\":\"Seconds for the whole loop, runs in flight included: when spent they are stopped and the best finished run is the answer (default 900; 2400 with depth=deep; 60..3600).\"},\"despite_fit\":{\"type\":\"boolean\",\"description\":\"Run even though the parts' measured area exceeds the board's room by 10 % or more (refused by default, with the numbers: ask the person first — smaller packages, fewer parts or a larger board).\"},\"depth\":{\"type\":\"string\",\"description\":\"normal (default) | deep — deep searches further (up to 96 runs: both placers, the block placer's floorplans, seeds, net orders, longer routing, more room where copper blockers remain); minutes on a dense board, shown live. When the person wants the board finished, not a quick answer.\"},\"try_layers\":{\"type\":\"array\",\"items\":{\"type\":\"integer\"},\"description\":\"copper layer counts to lay out side by side, e.g. [2, 4] — only when the person agreed to consider them (more layers cost more). The table then shows what each count routes.\"},\"fresh\":{\"type\":\"boolean\",\"description\":\"Every run takes the board's existing tracks and vias up first (as propose_layout fresh). Only when the person agreed to discard their routing.\"},\"reseed\":{\"type\":\"boolean\",\"description\":\"Place again, even over a placement the person applied. Without it an applied placement stands: every run keeps the parts on the board where they are and only routes (and places the parts off it). Only when the person asked for another placement.\"}}}",
        true},
    {"read_layout", "read_layout",
        "READ the board (or an option evaluate_layouts just measured) as a person looking at it would: which block each part is in, where it stands, how it is TURNED and against which edge, every net's class and the widths, layers and vias its copper really has, and every connection still to make WITH the router's measured cause (congested: named nets took its way; walled/enclosed: parts or pads leave no way out; existing: the board's own old tracks and vias wall it in; clearance; time). CHANGES NOTHING.\n"
        "\n"
        "Call it after evaluate_layouts with option=<name> and view=summary before you recommend: its ORIENTATION AND ORDER section says what looks careless (a connector not against an edge or facing into the board, like parts of one block facing different ways, parts off the board's axes). Then view=unrouted: a cause is a fact to act on — congested connections are what narrower tracks (within the fab's minimums) or another placement fix; walled ones are a placement problem; existing ones need the old copper taken up (propose_layout fresh=true, after asking) — moving parts or narrowing tracks will not free them. Never guess a cause the tool can give you.",
        "{\"type\":\"object\",\"properties\":{\"view\":{\"type\":\"string\",\"description\":\"summary (default) | part | net | block | area | unrouted | placement (the placement measured: rows, blocks, decoupling, connectors, crossings, room — and, for a proposal, the placer's reason for every part)\"},\"option\":{\"type\":\"string\",\"description\":\"An option evaluate_layouts measured, by name; omit for the board as it is.\"},\"what\":{\"type\":\"string\",\"description\":\"view=placement: board (default) | proposal (what propose_placement holds) | layout (what propose_layout holds) | an option name\"},\"ref\":{\"type\":\"string\",\"description\":\"view=part: the reference, e.g. J2\"},\"net\":{\"type\":\"string\",\"description\":\"view=net: the net, e.g. +3V3\"},\"block\":{\"type\":\"string\",\"description\":\"view=block: the block (schematic sheet)\"},\"x\":{\"type\":\"number\",\"description\":\"view=area: centre x, mm\"},\"y\":{\"type\":\"number\",\"description\":\"view=area: centre y, mm\"},\"r\":{\"type\":\"number\",\"description\":\"view=area: radius, mm (default 5)\"}}}",
        false},
    {"view_placement", "view_placement",
        "SEE the placement: a top-down PICTURE of the board is attached after this round — the outline, keepouts and holes; each schematic block in its own colour with its parts' courtyards filled and the hull round them outlined (a tight block reads as a patch, a scatter as a wide faint hull); bottom-side parts faint and dashed; pads, pin 1 as a white dot, designators; a white arrow on each connector the way its plug goes in; grey lines between blocks as wide as the nets joining them; for a proposal, yellow arrows from where each part stood. With it, the placement measured in text: passives in rows, turns alike, block fill and foreign parts, decoupling distance, connectors at the edge facing out, ratsnest crossings, wire, empty room. CHANGES NOTHING.\n"
        "\n"
        "LOOK before you judge or recommend an arrangement, and say what you see: which blocks are tight and which are scattered, what faces the wrong way, where the empty room is, which flows cross. Zoom with block=<name> or x/y/r. read_layout view=placement gives the placer's reason for every part.",
        "{\"type\":\"object\",\"properties\":{\"what\":{\"type\":\"string\",\"description\":\"board (default: as it stands) | mechanical (the pinned parts and mounting holes where the board definition puts them, before any layout — what to show the person to confirm) | proposal (what propose_placement holds) | layout (what propose_layout holds) | an option name evaluate_layouts measured\"},\"block\":{\"type\":\"string\",\"description\":\"zoom to one block (schematic sheet)\"},\"x\":{\"type\":\"number\",\"description\":\"zoom: centre x, mm\"},\"y\":{\"type\":\"number\",\"description\":\"zoom: centre y, mm\"},\"r\":{\"type\":\"number\",\"description\":\"zoom: half-width, mm (default 10)\"},\"ratsnest\":{\"type\":\"boolean\",\"description\":\"draw the connections not yet routed\"},\"moves\":{\"type\":\"boolean\",\"description\":\"for a proposal or option: arrows from where parts stood (default true)\"}}}",
        false},
    {"evaluate_layouts", "evaluate_layouts",
        "Lay the board out SEVERAL ways and compare them — CHANGES NOTHING. Each option is run on its own copy of the same board by the same engines as propose_layout (all stages unless `stages` says otherwise) and measured the same way: parts not placed, connections routed, vias, copper, overlaps, parts off the board, intent broken, the worst decoupling distance, blockers and warnings. The person watches each one in the live view.\n"
        "\n"
        "Use it BEFORE propose_layout whenever the board has a real choice to make: the stack-up (copper_layers 2 vs 4), a net class that cannot leave a fine-pitch part, an intent that trades one thing for another (a keypad held together vs. free). Give 2-4 GENUINELY different options, the simplest that could work among them, each with a `why`. Then show the table, say which the numbers favour and why, and ASK which to take — apply_layout with option=<name> commits exactly that one. Never pick the stack-up or a class size for the person. After a placement the person applied, an option that names neither place in `stages` nor reseed keeps it (only the copper differs).",
        "{\"type\":\"object\",\"properties\":{\"mechanical_confirmed\":{\"type\":\"boolean\",\"description\":\"MECHANICAL FIRST: a run that places parts is refused while a part the mechanics decide (a header that mates with a host, a mounting hole the drawing gives no hole for) is not pinned. Pin those with edit_board_shape pin_part first; true only once the person has seen where they stand now and said they are right there. It never passes a part that does not FIT where it is pinned (copper in a hole's keep-out, two nets' copper touching): that is pinned again first.\"},\"options\":{\"type\":\"array\",\"items\":{\"type\":\"object\"},\"description\":\"2-4 of {name, why, copper_layers (1|2|4|6|8, omit = the board's), rules: [set_layout_rules edits], intent: [propose_layout_intent edits], stages, reseed, effort, seed, sides (top | overflow: the bottom takes what the top has no room for | split: keys, lights and connectors on top, every other SMD part on the bottom — only when the project allows both sides), route_style (manhattan | diagonal), arrays_first, auto_arrays}. Each option is also measured for NOISE and HEAT: crosstalk mm (aggressor beside an Analog/HighSpeed victim closer than 3 widths), return cuts (a HighSpeed track crossed on the other layer), pair skew mm, and a temperature rise for every part whose power a `thermal` intent states — a regulator without one is named so you ask its load current. These are estimates from geometry with their assumptions stated; say so. Nets are classed from their names (USB/clock/crystal HighSpeed, ADC/VREF Analog, antenna RF, rails Power), each class with its own track and clearance. Example: [{\\\"name\\\":\\\"A 2-layer\\\",\\\"why\\\":\\\"cheapest\\\"},{\\\"name\\\":\\\"B 4-layer\\\",\\\"why\\\":\\\"planes free the signal layers\\\",\\\"copper_layers\\\":4}]\"}},\"required\":[\"options\"]}",
        true},
    {"apply_layout", "apply_layout",
        "Commit what propose_layout last produced — all of its stages, or the ones named — as one undoable step per stage. ASK FIRST and wait for a clear yes: this rearranges and routes their board. It commits only the proposal the person saw; it takes no geometry of yours. Zones are refilled and the checks rerun afterwards.",
        "{\"type\":\"object\",\"properties\":{\"stages\":{\"type\":\"string\",\"description\":\"Comma-separated subset of the proposal's stages; empty = all.\"},\"option\":{\"type\":\"string\",\"description\":\"The name of an option evaluate_layouts or optimize_layout measured — the one the person chose (\\\"best\\\": the one the table ranks first). Commits that option's own layout (and its rules, and its stack-up if it changed the number of copper layers). Omit to apply the last propose_layout.\"},\"why\":{\"type\":\"string\",\"description\":\"What the person said when they agreed.\"}}}",
        false},
    {"high_speed", "high_speed",
        "High-speed signals on THIS board, measured by Dravolent: which nets need controlled impedance or length matching (recognised from net names: USB, Ethernet, PCIe, HDMI, MIPI, DDR, RGMII, SD, QSPI, CAN, clocks, RF, crystals), each with the protocol, target impedance, skew budget, length group and WHY; the declared differential pairs with their routed lengths, skew and how much of them runs coupled; the length groups with their spread; and the stackup every impedance is computed from (flagged when the user has not confirmed it).\n"
        "  action: report (default, READ-ONLY)\n"
        "          apply  — turn detections into RULES: impedance classes with width/gap from the stackup, net assignments, pairs, length groups. Optional nets [..] to limit, min_confidence (default 60). commit=false (default) shows what would change.\n"
        "          tune   — meanders for the shorter half of each pair over its skew budget, nets short in their length group, nets under their class target; placed only where clear of other copper (commit; commit=false previews)\n"
        "          pair   — declare p, n as a differential pair (commit)\n"
        "          group  — name, nets [..], tolerance_mm: a length-matched group (commit)\n"
        "          stackup — er, outer_h_mm, inner_h_mm, outer_oz, inner_oz, thickness_mm; confirmed=true ONLY when the user stated these numbers (commit)\n"
        "Only `tune` moves copper (meanders on the nets it names). Use ipc_calc for a free-standing impedance question; use this for the board's nets. Do not choose an impedance, a stackup or a pair the user did not ask for — report what was detected and let them accept it.",
        "{\"type\":\"object\",\"properties\":{\"action\":{\"type\":\"string\",\"description\":\"report | apply | tune | pair | group | stackup\"},\"commit\":{\"type\":\"boolean\",\"description\":\"true writes the change; false previews\"},\"nets\":{\"type\":\"array\",\"items\":{\"type\":\"string\"}},\"min_confidence\":{\"type\":\"integer\"},\"p\":{\"type\":\"string\"},\"n\":{\"type\":\"string\"},\"name\":{\"type\":\"string\"},\"tolerance_mm\":{\"type\":\"number\"},\"er\":{\"type\":\"number\"},\"outer_h_mm\":{\"type\":\"number\"},\"inner_h_mm\":{\"type\":\"number\"},\"outer_oz\":{\"type\":\"number\"},\"inner_oz\":{\"type\":\"number\"},\"thickness_mm\":{\"type\":\"number\"},\"confirmed\":{\"type\":\"boolean\"}}}",
        false},
    {"check_board", "check_board",
        "The PCB's design-rule and manufacturing checks (clearance, widths, drills, outline, unconnected nets, placement) together with the layout checks (the rules against the fab, every via, the planes after their fill, decoupling, the intent). Reported as what CHANGED since your last check — new, resolved, changed — so asking again after a change is cheap. Computed by the tool: treat them as facts.",
        "{\"type\":\"object\",\"properties\":{\"detail\":{\"type\":\"string\",\"description\":\"\\\"full\\\" lists every line instead of the change.\"}}}",
        false},
    {"ipc_calc", "ipc_calc",
        "The IPC numbers, computed — never state one from memory. Each answer carries its basis (standard, section, formula) and says when the inputs are outside the formula's fit.\n"
        "  what: track_width (current_a, rise_c=10, copper_oz=1, outer=true) | current (width_mm, ...) | via (drill_mm, plating_mm=0.02, rise_c, current_a for how many) | clearance (voltage_v, exposure: inner | outer | coated) | impedance (width_mm, height_mm, er, copper_oz, stripline=false, gap_mm for a pair) | width_for (ohms, height_mm, er, copper_oz, stripline) | gap_for (diff_ohms, width_mm, height_mm, er, copper_oz, stripline) | land (drill_mm, class 1-3, level A-C) | courtyard (density M/N/L).\n"
        "IPC-2221B 6.2 (current), Table 6-1 (voltage), 9.1.1 (lands); IPC-6012 (rings); IPC-7351B (courtyards); IPC-2141A (impedance). IPC-2152's charts are not reproduced: a width from them is the person's to state (set_requirement track_mm). CHANGES NOTHING.",
        "{\"type\":\"object\",\"properties\":{\"what\":{\"type\":\"string\"},\"current_a\":{\"type\":\"number\"},\"rise_c\":{\"type\":\"number\"},\"copper_oz\":{\"type\":\"number\"},\"outer\":{\"type\":\"boolean\"},\"width_mm\":{\"type\":\"number\"},\"drill_mm\":{\"type\":\"number\"},\"plating_mm\":{\"type\":\"number\"},\"voltage_v\":{\"type\":\"number\"},\"exposure\":{\"type\":\"string\"},\"height_mm\":{\"type\":\"number\"},\"er\":{\"type\":\"number\"},\"stripline\":{\"type\":\"boolean\"},\"gap_mm\":{\"type\":\"number\"},\"ohms\":{\"type\":\"number\"},\"diff_ohms\":{\"type\":\"number\"},\"class\":{\"type\":\"number\"},\"level\":{\"type\":\"string\"},\"density\":{\"type\":\"string\"}},\"required\":[\"what\"]}",
        false},
    {"research_layout", "research_layout",
        "What a part's DATASHEET says about laying it out — read from the document, never from memory. Dravolent downloads the PDF (the file the person attached, else the component index's URL, else a URL a search names), sends its layout pages to be read, and keeps a clause only if its quote is really on its page and its number is the page's number. Each kept clause has an id (\"TPS62902:p14:1\"): name it as \"source\" in propose_layout_intent and that constraint is CITED — it outranks the generic circuit rules. No datasheet read = nothing claimed. Called with no part, it lists the parts the circuit reading says have a layout section worth reading (regulators, crystals' ICs, RF, PHYs, USB). Slow (a download and a model call); results are cached per part. CHANGES NOTHING on the board.",
        "{\"type\":\"object\",\"properties\":{\"ref\":{\"type\":\"string\",\"description\":\"The part on this board, e.g. U3.\"},\"part\":{\"type\":\"string\",\"description\":\"Part number, when not on the board.\"},\"focus\":{\"type\":\"string\",\"description\":\"How it is used here, so the pages that matter are read first.\"},\"datasheet_path\":{\"type\":\"string\",\"description\":\"A PDF the person attached; used instead of searching.\"},\"refresh\":{\"type\":\"boolean\"}}}",
        false},
    {"plan_layout", "plan_layout",
        "CALL THIS FIRST for any layout work. Reads what the circuit IS — switching regulators (their hot loop, switch node, feedback), LDOs, crystals, antennas and RF feeds, USB and other differential pairs, length-matched buses, analog inputs — and derives the rules each demands, every one measurable (\"C17 within 2 mm of U3's VIN pin\"). They are put into the layout's intent automatically. Returns the PLAN the person sees as a card in the chat: the reading, the steps in the order the physics asks for (edges and hot loops first, short-or-nothing nets first), the questions the schematic cannot answer (load currents, impedance, stack-up), and the rules measured on the board as it stands. CHANGES NOTHING.",
        "{\"type\":\"object\",\"properties\":{\"goal\":{\"type\":\"string\",\"description\":\"The person's request, in their words.\"},\"detail\":{\"type\":\"string\",\"description\":\"\\\"full\\\" also lists every derived rule with its reason.\"}}}",
        false},
    {"update_plan", "update_plan",
        "Write your reasoning onto the plan the person is watching: which step you are on and WHY you decided what you did there, in one sentence (\"place: L1 turned 90 degrees so the switch node is 1 mm long instead of 4\"). Use it at every decision — it is how the person follows your thinking. Tools move their own steps; this adds the why.",
        "{\"type\":\"object\",\"properties\":{\"step\":{\"type\":\"string\",\"description\":\"read, ask, stackup, intent, place, route-critical, route, verify, fix or apply.\"},\"status\":{\"type\":\"string\",\"description\":\"todo | doing | done | waiting | failed | skipped\"},\"note\":{\"type\":\"string\",\"description\":\"What you decided there and why, one sentence.\"}},\"required\":[\"step\"]}",
        false},
    {"report_step", "report_step",
        "Show the person ONE step of your work as a card in the chat, the moment it is done: what you looked at or decided, why, and the EVIDENCE that shows it. Call it after each step that decided something (the floorplan chosen, the placement looked at, a rule that fails, the routing result) — not once at the end; a REVIEW is reported the same way, one card per block or finding with its picture and numbers. Your final answer is then a few sentences over the cards, never a log. Evidence items, each {kind, ...}:\n"
        "  image    {\"image\": \"last\" | \"last:2\", \"caption\"}: a picture a tool showed you (view_placement, propose_floorplans) put in front of the person\n"
        "  table    {\"columns\": [...], \"rows\": [[...], ...]}: options compared, numbers per part\n"
        "  chart    {\"type\": \"bar\" | \"line\", \"series\": [{\"name\", \"points\": [[x, y], ...]}], \"x_label\", \"y_label\", \"unit\", \"limit\": n, \"limit_label\"}: a measure across options, parts or nets (x a label for bars, a number for lines)\n"
        "  formula  {\"tex\": \"Z_0 = \\frac{87}{\\sqrt{\\varepsilon_r + 1.41}}\", \"result\": \"= 50.2 \\Omega\", \"note\"}: the closed form behind a number (TeX: \\frac, ^, _, \\sqrt, Greek, \\cdot)\n"
        "  metric   {\"name\", \"before\", \"after\", \"unit\", \"limit\", \"status\": pass|fail|warn|info}\n"
        "Numbers only from tool results — never estimated for the card.",
        "{\"type\":\"object\",\"properties\":{\"title\":{\"type\":\"string\",\"description\":\"The step, one line: \\\"Floorplan C chosen\\\".\"},\"why\":{\"type\":\"string\",\"description\":\"Why, a few sentences, in the person's language.\"},\"verdict\":{\"type\":\"string\",\"description\":\"pass | fail | warn | info\"},\"evidence\":{\"type\":\"array\",\"items\":{\"type\":\"object\"},\"description\":\"Up to 12 items, see above.\"}},\"required\":[\"title\"]}",
        false},
    {"verify_layout", "verify_layout",
        "Measure every circuit rule (hot loops, switch nodes, crystals, RF feed, pair skew, bus matching, analog clearance) on the held proposal — before it is applied — or on the board (target:\"board\"). Failures first, each with the measured number, its limit and the physics. A layout is not done while a level-2 rule fails. CHANGES NOTHING.",
        "{\"type\":\"object\",\"properties\":{\"target\":{\"type\":\"string\",\"description\":\"\\\"proposal\\\" (default) or \\\"board\\\".\"}}}",
        false},
    {"checkpoint_board", "checkpoint_board",
        "Keep a named copy of the board as it stands (parts, copper, pins, rules) to come back to with restore_board, or list the copies kept. Do it before anything you might want undone. Changes nothing on the board.",
        "{\"type\":\"object\",\"properties\":{\"action\":{\"type\":\"string\",\"description\":\"\\\"save\\\" (default) or \\\"list\\\".\"},\"name\":{\"type\":\"string\",\"description\":\"A short name for it. Default: a number.\"},\"note\":{\"type\":\"string\",\"description\":\"What this state is.\"}}}",
        false},
    {"restore_board", "restore_board",
        "Put the board back as a checkpoint_board copy left it: parts, copper, pins and rules. The state being replaced is kept first, as a checkpoint named in the answer. THIS WRITES TO THE DESIGN.",
        "{\"type\":\"object\",\"properties\":{\"name\":{\"type\":\"string\",\"description\":\"The checkpoint's name.\"}},\"required\":[\"name\"]}",
        false},
    {"close_open_connections", "close_open_connections",
        "Join the connections still open, on the board. Routes what it can; then for each stuck pin takes up the nets beside it (never ground or the big rails), routes again and keeps only what leaves fewer open. Stops at zero, when nothing more helps, or when time runs out, and says what is left and why. THIS WRITES TO THE DESIGN.",
        "{\"type\":\"object\",\"properties\":{\"time_s\":{\"type\":\"number\",\"description\":\"How long it may take. Default 300, at most 1800.\"},\"effort\":{\"type\":\"string\",\"description\":\"quick, normal or thorough (default).\"},\"sides\":{\"type\":\"string\",\"description\":\"As for propose_layout. Default: the project's.\"}}}",
        false},
    {"analyze_current", "analyze_current",
        "How much each high-current node really carries, by solving its copper: the most current at the rise allowed, what gives way first (which via, which neck, how many microohms), and about how many vias the stated current would need. For nets stated with set_requirement. CHANGES NOTHING.",
        "{\"type\":\"object\",\"properties\":{\"nets\":{\"type\":\"array\",\"items\":{\"type\":\"string\"},\"description\":\"Which nets. Default: every net stated to carry a current in copper.\"},\"rise_c\":{\"type\":\"number\",\"description\":\"The temperature rise allowed. Default: what each net states.\"}}}",
        false},
    {"analyze_thermal", "analyze_thermal",
        "How hot the board gets: solves it as a plate with its own copper spreading the heat. Give the power of each part you have worked out; heat in high-current copper is added from the stated currents. Screening figure, about 20 %. CHANGES NOTHING.",
        "{\"type\":\"object\",\"properties\":{\"parts\":{\"type\":\"array\",\"items\":{\"type\":\"object\"},\"description\":\"[{\\\"ref\\\":\\\"Q11\\\",\\\"watts\\\":1.8,\\\"theta_jc\\\":0.8,\\\"max_c\\\":150}]; theta_jc and max_c optional.\"},\"ambient_c\":{\"type\":\"number\",\"description\":\"Default 25.\"},\"airflow\":{\"type\":\"string\",\"description\":\"still (default) or forced.\"},\"h_w_m2k\":{\"type\":\"number\",\"description\":\"Heat loss off each face, overriding airflow.\"},\"copper_loss\":{\"type\":\"boolean\",\"description\":\"Add the heat made in high-current copper. Default true.\"},\"picture\":{\"type\":\"boolean\",\"description\":\"Attach a colour map. Default false.\"}}}",
        false},
    {"analyze_noise", "analyze_noise",
        "What switching nets put on quiet ones, including nets the high-speed checks will not look at (back-EMF, sense, feedback, reset beside a phase or switch node). Peak estimates for ranking and finding the run to move, not a margin. Read from net names unless told. CHANGES NOTHING.",
        "{\"type\":\"object\",\"properties\":{\"aggressors\":{\"type\":\"array\",\"items\":{\"type\":\"object\"},\"description\":\"[{\\\"net\\\":\\\"M1_PHA\\\",\\\"volts\\\":25,\\\"amps\\\":45,\\\"edge_ns\\\":20}]. Default: phases, switch nodes and gate drives, by name.\"},\"victims\":{\"type\":\"array\",\"items\":{\"type\":\"object\"},\"description\":\"[{\\\"net\\\":\\\"M1_BEMFA\\\",\\\"ohms\\\":1000,\\\"limit_mv\\\":50}]. Default: back-EMF, sense, feedback, reference, reset, by name.\"},\"bus_volts\":{\"type\":\"number\",\"description\":\"The voltage the power nets swing. Default 25.\"},\"limit_mv\":{\"type\":\"number\",\"description\":\"Noise allowed on a quiet net. Default 100.\"}}}",
        false},
    {"check_manufacturing", "check_manufacturing",
        "Can a board house make what is drawn: track and space for the copper weight, drill, annular ring, aspect ratio, whether that stack-up is offered. Compares with published prototype-service limits; the DRC only holds a board to its own rules. CHANGES NOTHING.",
        "{\"type\":\"object\",\"properties\":{\"thickness_mm\":{\"type\":\"number\",\"description\":\"Default: the board's, else 1.6.\"}}}",
        false},
    {"view_board", "view_board",
        "SEE the copper: a picture of the board's pours, tracks, pads, vias and open connections, a layer at a time or together, one net picked out in white, or the whole board in 3D. Use it wherever routing is stuck or before calling a layer done. CHANGES NOTHING.",
        "{\"type\":\"object\",\"properties\":{\"layers\":{\"type\":\"string\",\"description\":\"top, bottom, all, or names such as \\\"F.Cu,In1.Cu\\\". Default top and bottom.\"},\"net\":{\"type\":\"string\",\"description\":\"A net to pick out.\"},\"x\":{\"type\":\"number\",\"description\":\"Centre of an area, mm.\"},\"y\":{\"type\":\"number\",\"description\":\"Centre of an area, mm.\"},\"r\":{\"type\":\"number\",\"description\":\"Half the area's width, mm. Default 10.\"},\"size\":{\"type\":\"number\",\"description\":\"Pixels on the long side. Default 1400.\"},\"mode\":{\"type\":\"string\",\"description\":\"copper (default) or 3d.\"},\"side\":{\"type\":\"string\",\"description\":\"For 3d: top (default) or bottom.\"}}}",
        false},
    {"plan_half_bridges", "plan_half_bridges",
        "Work out each half-bridge stacked: its two switches one over the other on opposite faces, right beside the lead they feed, shared-node pins toward it. Answers the pin_part edits, ready for edit_board_shape, and what they would run into. Pin the leads first. CHANGES NOTHING.",
        "{\"type\":\"object\",\"properties\":{\"only\":{\"type\":\"array\",\"items\":{\"type\":\"string\"},\"description\":\"Bridges by node net or lead. Default: all.\"},\"gap_mm\":{\"type\":\"number\",\"description\":\"Between the lead's pad and the switch. Default 0.3.\"},\"high_on_top\":{\"type\":\"boolean\",\"description\":\"High switch on the top face. Default true.\"}}}",
        false},
    {"plan_decoupling", "plan_decoupling",
        "Work out a capacitor at every IC supply pin with none within reach: on the same face or straight over it on the other, supply pad toward the pin, a spare capacitor of that rail, smallest first. Answers the pin_part edits, ready for edit_board_shape. CHANGES NOTHING.",
        "{\"type\":\"object\",\"properties\":{\"only\":{\"type\":\"array\",\"items\":{\"type\":\"string\"},\"description\":\"ICs to do. Default: all.\"},\"max_mm\":{\"type\":\"number\",\"description\":\"Supply pad to pin. Default 3.\"}}}",
        false},
    {"add_vias", "add_vias",
        "Add vias of ONE net where you say, each checked as it goes in: clear of every other net's tracks, vias and pads on the layers it passes, of keepouts and of the edge, holes apart from every via. at_mm: up to 200 points; or fill_area: a rectangle [x0,y0,x1,y1] filled on a grid; or fill_pad {ref, pad}: a grid inside that pad's copper (a via array in an exposed or drain pad: tell the fab filled and capped vias, or solder wicks down them). Sites that are not clear are left out and named. For current between layers: a 0.3 mm via carries about 1 A at a 30 C rise. remove_at_mm takes up the net's vias at those points instead (check_board names a dangling via's place). One undo step. THIS WRITES TO THE DESIGN.",
        "{\"type\":\"object\",\"properties\":{\"net\":{\"type\":\"string\",\"description\":\"The net. Default: the pad's, with fill_pad.\"},\"remove_at_mm\":{\"type\":\"array\",\"items\":{\"type\":\"array\",\"items\":{\"type\":\"number\"}},\"description\":\"[[x, y], ...]: take up this net's vias within 0.15 mm of each.\"},\"at_mm\":{\"type\":\"array\",\"items\":{\"type\":\"array\",\"items\":{\"type\":\"number\"}},\"description\":\"[[x, y], ...] in mm.\"},\"fill_area\":{\"type\":\"array\",\"items\":{\"type\":\"number\"},\"description\":\"[x0, y0, x1, y1] mm: every grid site inside that is clear.\"},\"fill_pad\":{\"type\":\"object\",\"description\":\"{\\\"ref\\\": \\\"Q11\\\", \\\"pad\\\": \\\"8\\\"}\"},\"pitch_mm\":{\"type\":\"number\",\"description\":\"Grid pitch for fill_area / fill_pad. Default diameter + 0.3.\"},\"drill_mm\":{\"type\":\"number\",\"description\":\"Default: the net class's via.\"},\"diameter_mm\":{\"type\":\"number\",\"description\":\"Default: the net class's via.\"},\"from\":{\"type\":\"string\",\"description\":\"First layer. Default F.Cu.\"},\"to\":{\"type\":\"string\",\"description\":\"Last layer. Default B.Cu.\"}}}",
        false},
    {"repeat_channel", "repeat_channel",
        "Copy one finished channel's layout onto its copies: sheets drawn alike (same parts at the same places) are channels. Each target's parts go round its own anchor part as the reference's do, and the reference's copper is copied on the target's nets. Without commit it reports the channels found and what the copy would collide with, and changes nothing. With commit:true a copy that fits is applied: THIS WRITES TO THE DESIGN (two undo steps).",
        "{\"type\":\"object\",\"properties\":{\"reference\":{\"type\":\"string\",\"description\":\"The sheet, or any part on it, already laid out.\"},\"targets\":{\"type\":\"array\",\"items\":{\"type\":\"string\"},\"description\":\"Sheets or parts of the channels to copy to. Default: all the others.\"},\"copper\":{\"type\":\"boolean\",\"description\":\"Copy tracks and vias. Default true.\"},\"replace\":{\"type\":\"boolean\",\"description\":\"Take up a target's own routing first. Default true.\"},\"mirror\":{\"type\":\"boolean\",\"description\":\"Allow a mirrored copy. Default false.\"},\"anchor\":{\"type\":\"string\",\"description\":\"The reference part that frames the copy. Default: the one with the most pads.\"},\"frame\":{\"type\":\"array\",\"items\":{\"type\":\"string\"},\"description\":\"Reference parts whose twins are pinned: the copy is the turn that lays them on their twins.\"},\"commit\":{\"type\":\"boolean\",\"description\":\"Do it. Default false.\"},\"force\":{\"type\":\"boolean\",\"description\":\"Do it even if the copy would overlap parts or leave the board. Default false.\"}}}",
        false},
    {"run_drc", "run_drc",
        "Design-rule / manufacturability violations on the PCB: clearance, trace width, unconnected nets, board outline. Use when the question is about copper, spacing, routing or fabrication. Results were computed by the tool, not by you — treat them as facts.",
        "{\"type\":\"object\",\"properties\":{}}",
        false},
    {"run_erc", "run_erc",
        "Electrical-rule violations on the schematic: unconnected pins, duplicate designators, conflicting drivers. Use for connectivity and pin-level correctness questions.",
        "{\"type\":\"object\",\"properties\":{}}",
        false},
    {"run_erc_long", "run_erc",
        "Run the Electrical Rules Check on every sheet of the project (KiCad's rules and severities) and list what it found, numbered as the ERC window numbers it. Each item: severity, rule, what is wrong naming parts/pins/nets, the sheet, and the fix Dravolent can make if any. Excluded items (left as designed by a person, with the reason) are listed apart. Results are the tool's, not yours: quote them, do not invent items or numbers. CHANGES NOTHING.",
        "{\"type\":\"object\",\"properties\":{\"rule\":{\"type\":\"string\",\"description\":\"Only this rule key, e.g. \\\"pin_not_connected\\\".\"},\"severity\":{\"type\":\"string\",\"description\":\"\\\"error\\\" or \\\"warning\\\" only.\"},\"sheet\":{\"type\":\"string\",\"description\":\"Only items on the sheet with this name.\"},\"refresh\":{\"type\":\"boolean\",\"description\":\"Run the check again (default true); false lists the last run.\"},\"limit\":{\"type\":\"integer\",\"description\":\"Most items to list (default 60).\"}}}",
        false},
    {"propose_erc_fix", "propose_erc_fix",
        "Propose Dravolent's fix for ERC items (by their #numbers from run_erc): a No-Connect flag on a pin meant to stay open, a PWR_FLAG on a rail supplied from a connector, the next free reference, deleting a dangling wire or label, spelling a label as its twin. The fixes are SHOWN TO THE PERSON on a card, worded, with Apply; nothing changes until they apply it. Only propose what you can justify from the design (a datasheet says the pin may float, the rail comes from J1); say why in `why`. Never tell the person an item is fixed: say what you proposed. Items with no Dravolent fix are the designer's to change — explain them instead.",
        "{\"type\":\"object\",\"properties\":{\"numbers\":{\"type\":\"array\",\"items\":{\"type\":\"integer\"},\"description\":\"The items' #numbers, as run_erc printed them.\"},\"why\":{\"type\":\"string\",\"description\":\"One or two sentences: why these fixes are right.\"}},\"required\":[\"numbers\",\"why\"]}",
        false},
    {"propose_erc_exclusion", "propose_erc_exclusion",
        "Propose that the person mark one ERC item as intended (excluded from the count, kept in the project with the reason). For items the design means: a part's pin left open as its datasheet allows, two names on a net on purpose. Shown on a card; the PERSON decides. State the evidence in `reason`; do not propose it for a real fault.",
        "{\"type\":\"object\",\"properties\":{\"number\":{\"type\":\"integer\",\"description\":\"The item's #number from run_erc.\"},\"reason\":{\"type\":\"string\",\"description\":\"Why it is intended, with the evidence.\"}},\"required\":[\"number\",\"reason\"]}",
        false},
    {"preview_edit", "preview_edit",
        "Try a change on a COPY of the board and report what it fixes and what it breaks. Nothing is applied and the user sees nothing. Call this before proposing any change; a change that introduces an error is refused here, and one that resolves nothing is worth reconsidering. An allowed result means the checks see no new problem — not that the change is correct.",
        "{\"type\":\"object\",\"properties\":{\"edits\":{\"type\":\"array\",\"items\":{\"type\":\"object\"},\"description\":\"Each: {kind, ref, ...}. kind is add_component (with lib_id, optional value — the pins come from its contract), remove_component, connect (pin, net), disconnect (pin), or set_value (value).\"}},\"required\":[\"edits\"]}",
        false},
    {"check_pcb_sync", "check_pcb_sync",
        "Compare the schematic against the PCB and report where they disagree: components with no footprint placed, footprints with no component, and pads with no net. READ-ONLY — it changes nothing. Call this before concluding anything about whether the layout is up to date.",
        "{\"type\":\"object\",\"properties\":{}}",
        false},
    {"get_contract", "get_contract",
        "What a part requires electrically: pin roles, the parts that must sit around it, and how it may be wired. Call this before stating any requirement — decoupling, pull-ups, capacitors, strapping. Never answer such a question from memory; if no contract covers the part, say the requirement is unknown.",
        "{\"type\":\"object\",\"properties\":{\"selector\":{\"type\":\"string\",\"description\":\"A refdes on the open board or in the draft BOM (U3), a part number (AMS1117-3.3), or a library id (Regulator_Linear:AMS1117-3.3) for a part you are only considering.\"}},\"required\":[\"selector\"]}",
        false},
    {"check_component", "check_component",
        "Run the electrical checks for ONE component on the open board and report what they find. Use it to verify a part you have just discussed or proposed a change to, instead of re-reading the whole board. An empty result means nothing was found, not that the part is beyond doubt.",
        "{\"type\":\"object\",\"properties\":{\"refdes\":{\"type\":\"string\",\"description\":\"The component reference, e.g. U3.\"}},\"required\":[\"refdes\"]}",
        false},
    {"apply_edit", "apply_edit",
        "Offer a change to the user as a confirmation card they can accept. This does NOT change the design — a person has to click. Call it only after preview_edit came back allowed, and only for a change you can justify in one sentence; the checks are re-run here and a change that introduces an error is refused again. If the user accepts, the whole batch lands as ONE undo step.",
        "{\"type\":\"object\",\"properties\":{\"edits\":{\"type\":\"array\",\"items\":{\"type\":\"object\"},\"description\":\"Exactly the edits you passed to preview_edit.\"},\"reason\":{\"type\":\"string\",\"description\":\"One sentence the user will read, citing the finding this resolves.\"}},\"required\":[\"edits\",\"reason\"]}",
        false},
    {"propose_action", "propose_action",
        "Ask the user to run a Dravolent command that MODIFIES the design. You cannot run it yourself and must not claim you did — this only shows the user a button. Allowed action: \"update_schematic_to_pcb\" (pushes the schematic netlist onto the PCB; it overwrites footprints and nets and saves the file). Propose it only when the evidence says the PCB is out of date.",
        "{\"type\":\"object\",\"properties\":{\"action\":{\"type\":\"string\",\"description\":\"Exactly \\\"update_schematic_to_pcb\\\".\"},\"reason\":{\"type\":\"string\",\"description\":\"One sentence the user will read, citing the evidence that makes this the right step.\"}},\"required\":[\"action\",\"reason\"]}",
        false},
    {"lookup_datasheet", "lookup_datasheet",
        "Find a part in the component library index and return its datasheet URL and metadata (pin count, footprint, mount type). Use before claiming anything about a real part's pinout or limits. Returns a URL to cite, not the datasheet text.",
        "{\"type\":\"object\",\"properties\":{\"mpn\":{\"type\":\"string\",\"description\":\"Manufacturer part number or component name.\"}},\"required\":[\"mpn\"]}",
        false},
    {"lookup_part_catalog", "lookup_part_catalog",
        "Ask the part catalogues the user has keys for (DigiKey, Mouser) about one exact manufacturer part number: manufacturer, datasheet URL, package / case and supplier device package, pin count when listed, mounting, and lifecycle (Active, NRND, last time buy, obsolete). Use it to confirm a part number exists, to check a package before choosing a footprint, and before recommending a part that may be at end of life. Read-only; answers are cached per part number.",
        "{\"type\":\"object\",\"properties\":{\"mpn\":{\"type\":\"string\",\"description\":\"The exact manufacturer part number, e.g. TPS5430DDAR.\"}},\"required\":[\"mpn\"]}",
        false},
    {"lookup_lcsc", "lookup_lcsc",
        "Ask the JLCPCB/LCSC catalogue about one part number: each match's LCSC code, package, stock, unit price in US dollars at its quantity breaks, and whether it is still sold (discontinued parts are marked NOT SOLD). Use it to price the parts that decide a board's cost (MCU, sensors, power stage, connectors) against the budget the person gave, to compare candidates, and before choosing a part that may be out of stock or discontinued. Read-only; answers are cached for a week.",
        "{\"type\":\"object\",\"properties\":{\"mpn\":{\"type\":\"string\",\"description\":\"The manufacturer part number, e.g. STM32H743VIT6.\"}},\"required\":[\"mpn\"]}",
        false},
    {"find_alternatives", "find_alternatives",
        "Find other orderable parts that can do one planned row's job — when the row is out of stock, obsolete or near end of life, could not be made, or the person asks for a second source. You do not name the candidates: Dravolent asks for them, then for each one looks the exact number up in the catalogues and LCSC, downloads and reads its datasheet, holds its pins against it, compares its land with the row's and checks that every connected pin keeps its job. Each comes back as Drop-in, Same land — check, Rewire, Not verified or Refused, with the reasons. Nothing is changed: the checked candidates go on a card where the PERSON applies one. Slow (downloads): one call per row.",
        "{\"type\":\"object\",\"properties\":{\"ref\":{\"type\":\"string\",\"description\":\"The designator of the planned row to replace, e.g. U3.\"},\"why\":{\"type\":\"string\",\"description\":\"Why another part is wanted (out of stock, obsolete, needs 105 C, cheaper), in the person's words.\"}},\"required\":[\"ref\"]}",
        false},
    {"research_part", "research_part",
        "What Dravolent can establish about one exact part number before a part is drafted: what the distributor catalogues say (package, pin count, lifecycle), the datasheet Dravolent downloaded (URL, page count, links that could not be fetched), the pages that look like its pin table and its package drawing, the KiCad lands drawn for the part or its package, and the text of any pages you ask for, numbered. Read the pin table here before draft_part; never draft from memory.",
        "{\"type\":\"object\",\"properties\":{\"mpn\":{\"type\":\"string\",\"description\":\"The exact manufacturer part number.\"},\"package\":{\"type\":\"string\",\"description\":\"The package as the row or a catalogue names it, if known.\"},\"pages\":{\"type\":\"array\",\"items\":{\"type\":\"integer\"},\"description\":\"Datasheet pages to read in full (1-based), e.g. the pin table's.\"},\"land_query\":{\"type\":\"string\",\"description\":\"Words of a land's name to look for among KiCad's lands (\\\"Pico\\\", \\\"ESP32-C3\\\", \\\"DF40\\\") when no outline or part number finds one.\"},\"read_figure\":{\"type\":\"array\",\"items\":{\"type\":\"integer\"},\"description\":\"Pages whose pinout is a DRAWING, not a table: Dravolent renders them and reads the pins twice, keeping what both readings agree on. Needs \\\"contacts\\\".\"},\"contacts\":{\"type\":\"integer\",\"description\":\"How many numbered contacts the part has.\"}},\"required\":[\"mpn\"]}",
        false},
    {"read_datasheet", "read_datasheet",
        "Read what one part's datasheet says on a topic, from the PDF Dravolent downloaded and read: its typical application and the component values there, inductor / capacitor selection, feedback divider, layout guidelines, absolute maximum and recommended operating conditions, thermal, clock / crystal, reset, power sequencing. Returns the document, its pages by section heading and the text of the best-matching pages, numbered. Use it before choosing values or a layout around a real part, and cite the page for every value you take; a value no page shows is from memory and must be said so.",
        "{\"type\":\"object\",\"properties\":{\"mpn\":{\"type\":\"string\",\"description\":\"The exact manufacturer part number.\"},\"topic\":{\"type\":\"string\",\"description\":\"What to read about: \\\"typical application\\\", \\\"inductor selection\\\", \\\"layout guidelines\\\", \\\"absolute maximum\\\", \\\"crystal\\\"...\"},\"pages\":{\"type\":\"array\",\"items\":{\"type\":\"integer\"},\"description\":\"Pages to read in full (1-based), from the section list; at most 6.\"}},\"required\":[\"mpn\"]}",
        false},
    {"draft_part", "draft_part",
        "Draft a part — symbol and land — from the pin table you read with research_part. Dravolent holds every pin against the downloaded datasheet (beside its number on a table row, or in its row of a ball grid), pairs pins with pads, audits the land with the symbol and draws both; a table the datasheet does not support is refused with the pins it does not show. Each pin: number (a ball name for a BGA), name as the datasheet prints it, KiCad electrical type, page. land: ONE of {\"kicad\": \"<a land research_part listed>\"}, {\"template\": \"<Dravolent template>\"}, {\"bga_pitch_mm\": 0.8, \"body_mm\": [13, 13]}, or {\"pads\": [...], \"body_mm\": [w, h]} in mm. The draft is NOT installed: the person sees it and installs it, or not.",
        "{\"type\":\"object\",\"properties\":{\"mpn\":{\"type\":\"string\"},\"row\":{\"type\":\"string\",\"description\":\"The BOM designator the part is for, if any.\"},\"package\":{\"type\":\"string\"},\"reference\":{\"type\":\"string\",\"description\":\"Designator letters: U, J, Q, SW...\"},\"pins\":{\"type\":\"array\",\"items\":{\"type\":\"object\",\"properties\":{\"number\":{\"type\":\"string\"},\"name\":{\"type\":\"string\"},\"type\":{\"type\":\"string\"},\"page\":{\"type\":\"integer\"}},\"required\":[\"number\",\"name\"]}},\"land\":{\"type\":\"object\"}},\"required\":[\"mpn\",\"pins\",\"land\"]}",
        false},
    {"search_library", "search_library",
        "Search the component library for parts matching a query. Use when recommending a replacement or checking whether a part is available.\n"
        "\n"
        "It is a STOCK LIST of what can be placed today, not the set of parts that exist. An empty result therefore limits what you may PLACE and never what you may RECOMMEND: answer the engineering question either way, and turn the gap into options for the user rather than a refusal.\n"
        "\n"
        "Search by FUNCTION, not by specification. Ratings and packages are written differently in a datasheet than in a question, so '5A buck converter' finds far less than 'buck converter' — get the candidates first, then check their ratings.\n"
        "\n"
        "`class` narrows to what a part IS in the index — a prefix such as \"power.supply\" (chargers, power path), \"ic.power\" (LDO, switching, converters), \"ic.driver.motor\", \"display.graphic\", \"protection\". With class and no query it lists that class; class \"?\" lists every class with its count. Use it to see the topologies the library can actually build before choosing one.",
        "{\"type\":\"object\",\"properties\":{\"query\":{\"type\":\"string\",\"description\":\"Function or keywords — 'buck converter', 'ldo', 'p-channel mosfet' — or an exact part number. Prefer the fewest words that name the function; add a value or package only after a broad search has shown you what is there. May be empty with `class`.\"},\"class\":{\"type\":\"string\",\"description\":\"Optional class prefix from the index (\\\"power.supply\\\", \\\"ic.driver.motor\\\", …), or \\\"?\\\" for the list of classes.\"}}}",
        false},
    {"inspect_library_symbol", "inspect_library_symbol",
        "The REAL pin table of a symbol in this user's library: every pin's number, name and electrical type, plus the footprint it declares and how many pads that footprint has.\n"
        "\n"
        "CALL THIS BEFORE YOU WRITE ANY PIN NUMBER. search_library tells you a part exists and how many pins it has; it does not tell you which pin is which, and a pin count is not a pinout. get_contract covers only the parts someone has authored a contract for — every GPIO, every connector and most ICs have none.\n"
        "\n"
        "Merged power pins are expanded, so each row is a pad you may wire. Rows marked hidden are usually implicit power pins: they exist and are usually already connected by name.\n"
        "\n"
        "It reads INSTALLED symbols. A part that is in the index but not downloaded has no pin table here — that is a part the user installs in one step, not a part to write pin numbers for from memory.\n"
        "\n"
        "To find the pin for a JOB — the SCK of a new SPI display, a free UART TX, an I2C pair — pass `function` (a glob over pin names AND the alternate functions the symbol declares, e.g. \"SPI1_*\", \"*SCK*|*MOSI*\", \"USART2_TX\") and, for a part in the draft, `free_only`: true to leave out pins already on a net. Pick pins from that answer rather than from memory of the part.",
        "{\"type\":\"object\",\"properties\":{\"selector\":{\"type\":\"string\",\"description\":\"A refdes from the draft BOM (U1), which resolves to whatever symbol the matcher bound to it, or a library symbol name (AMS1117-3.3).\"},\"function\":{\"type\":\"string\",\"description\":\"Optional glob(s) separated by | over pin names and alternate functions: \\\"SPI1_*\\\", \\\"I2C*_SDA|I2C*_SCL\\\", \\\"TIM*_CH*\\\".\"},\"free_only\":{\"type\":\"boolean\",\"description\":\"With a draft refdes: only pins on no net yet.\"}},\"required\":[\"selector\"]}",
        false},
    {"inspect_spice_model", "inspect_spice_model",
        "Check whether an exact .model or .subckt exists in Dravolent's SPICE library and return its interface pins. Use this before proposing a substitution. Similar part numbers are never treated as aliases. READ-ONLY.",
        "{\"type\":\"object\",\"properties\":{\"model\":{\"type\":\"string\"}},\"required\":[\"model\"]}",
        false},
    {"validate_spice_model", "validate_spice_model",
        "Statically validate a proposed SPICE .model/.subckt: exact name, pin count, balanced syntax, matching .ends, and unsafe directives. It does not install the candidate or prove physical accuracy.",
        "{\"type\":\"object\",\"properties\":{\"model\":{\"type\":\"string\"},\"content\":{\"type\":\"string\"},\"expected_pins\":{\"type\":\"integer\"}},\"required\":[\"model\",\"content\"]}",
        false},
    {"draft_spice_model", "draft_spice_model",
        "Fetch a REVIEWED behavioral template. Supported classes, and only these: diode, schottky, zener, LED, 555, LM7805.\n"
        "\n"
        "IT REFUSES EVERYTHING ELSE, AND A REFUSAL IS NOT A DEAD END. A switch, a relay, an op-amp, an arbitrary IC -- none have a template here, and for those you write the .subckt yourself from the datasheet and the pin list the user gave you, then validate_spice_model and install_spice_model. Stopping at the refusal leaves the part still blocking simulation, which is the state the user asked you to fix.\n"
        "\n"
        "A template is a candidate, not an install: it must still pass validate_spice_model and be installed before it counts.",
        "{\"type\":\"object\",\"properties\":{\"model\":{\"type\":\"string\"},\"device_class\":{\"type\":\"string\"}},\"required\":[\"model\",\"device_class\"]}",
        false},
    {"install_spice_model", "install_spice_model",
        "WRITES a SPICE model into the user's library (user_custom.lib) so the part stops blocking simulation. Use this only after inspect_spice_model shows the part is genuinely absent and validate_spice_model passes.\n"
        "\n"
        "`expected_pins` must be the pin count of the SYMBOL ON THE SCHEMATIC, not the datasheet's package pin count -- the netlist is wired from the symbol, and a model of the wrong width fails silently at simulation time. get_preflight reports it.\n"
        "\n"
        "Refuses to overwrite an existing definition, and refuses anything static validation rejects. The model is tagged as an unverified behavioral model; say so to the user, and say that it has not been checked against the datasheet.",
        "{\"type\":\"object\",\"properties\":{\"model\":{\"type\":\"string\",\"description\":\"The .subckt or .model name, matching the part as the schematic spells it.\"},\"content\":{\"type\":\"string\",\"description\":\"The complete SPICE text: .subckt ... .ends, or a .model line. No .end, no .control.\"},\"expected_pins\":{\"type\":\"integer\",\"description\":\"Pin count of the schematic symbol.\"},\"source\":{\"type\":\"string\",\"description\":\"Where the model came from: a datasheet section, a vendor file, or the reasoning behind a behavioral approximation.\"}},\"required\":[\"model\",\"content\",\"expected_pins\"]}",
        false},
    {"get_netlist", "get_netlist",
        "Return the SPICE deck the last run handed to ngspice. Use this before guessing why a simulation failed: the deck shows the actual node names, component cards and analysis directives, which is where most failures are visible. READ-ONLY; does not run a simulation.",
        "{\"type\":\"object\",\"properties\":{}}",
        false},
    {"get_sim_log", "get_sim_log",
        "Return the ngspice transcript from the last run: errors, warnings, and whether it produced usable waveforms. Quote the engine's own words when explaining a failure rather than paraphrasing from the schematic. READ-ONLY.",
        "{\"type\":\"object\",\"properties\":{}}",
        false},
    {"get_preflight", "get_preflight",
        "Return what the pre-simulation check found for each component: resolved SPICE model, missing model, or unsupported part. A component reported as missing blocks the run, so check here before reading the engine log. READ-ONLY.",
        "{\"type\":\"object\",\"properties\":{}}",
        false},
    {"list_signals", "list_signals",
        "Every probed net from the last run, one line each: level, peak-to-peak, ripple, frequency where the trace has complete cycles, and whether it is steady, still settling, oscillating or GROWING. Ordered with the unsettled ones first.\n"
        "\n"
        "THE FIRST CALL for any question about what the circuit does or what its waveforms look like. It is the only way to learn the net names, and one call characterises the whole run — measure_signal afterwards, on the two or three nets this shows are worth it. READ-ONLY.",
        "{\"type\":\"object\",\"properties\":{}}",
        false},
    {"measure_signal", "measure_signal",
        "Automatic measurements for one probed net from the last run: min, max, peak-to-peak, time-weighted average and RMS, and -- when the trace has complete cycles -- frequency, period and duty cycle. Use this instead of reasoning about waveform shape from the netlist. READ-ONLY.",
        "{\"type\":\"object\",\"properties\":{\"signal\":{\"type\":\"string\",\"description\":\"Net name as it appears in the probe list, e.g. VOUT.\"},\"window\":{\"type\":\"string\",\"description\":\"Which part of the record to measure: \\\"full\\\" (default), \\\"settled\\\" for the back half once start-up is over, or an explicit \\\"from..to\\\" in seconds such as \\\"2m..5m\\\". Use \\\"settled\\\" for anything about a steady-state value -- a start-up transient drags the average of the full record away from it.\"}},\"required\":[\"signal\"]}",
        false},
    {"get_testbench", "get_testbench",
        "What the circuit was DRIVEN BY, LOADED WITH, and REQUIRED TO DO -- the stimulus, the load, and every acceptance criterion the user stated, with its pass/fail result.\n"
        "\n"
        "CALL THIS BEFORE JUDGING ANY MEASUREMENT. measure_signal tells you what a signal IS; only this tells you what it was supposed to be. 78 mV of ripple means one thing at no load and another at 500 mA, and the acceptable figure depends on a supply tolerance and noise budget you cannot see.\n"
        "\n"
        "If it reports that no acceptance criteria have been stated, say so plainly, report the measurements, and offer to help write the criteria. Do NOT substitute a typical value from general knowledge and deliver a verdict against it. READ-ONLY.",
        "{\"type\":\"object\",\"properties\":{}}",
        false},
    {"get_draft", "get_draft",
        "Read the BOM and netlist currently planned in this chat — the design the user is looking at. Start here before answering anything about \"the design\", \"this circuit\" or \"my BOM\": the draft, not your memory of the conversation, is what the user sees.",
        "{\"type\":\"object\",\"properties\":{\"section\":{\"type\":\"string\",\"description\":\"overview = counts, summary and what is unresolved (default). components = the full BOM. netlist = every net and its pins. unresolved = only the parts with no library symbol, which are the ones that cannot be built.\"}}}",
        false},
    {"trace_draft", "trace_draft",
        "Show what one part or net in the DRAFT is connected to. Use it instead of scanning the whole netlist when the question is about a specific part, rail or signal.",
        "{\"type\":\"object\",\"properties\":{\"selector\":{\"type\":\"string\",\"description\":\"A refdes from the BOM (U1), or a net name (+3V3, GND, SWDIO).\"}},\"required\":[\"selector\"]}",
        false},
    {"check_draft", "check_draft",
        "What Dravolent's own checkers found in this draft: pin references that do not exist on the matched symbol, unknown designators, floating supply pins, missing decoupling and pull-ups. These are computed facts, not opinions — cite them rather than re-deriving them by reading the netlist yourself.",
        "{\"type\":\"object\",\"properties\":{}}",
        false},
    {"check_pool", "check_pool",
        "Whether a part in the draft is bound to a real symbol and footprint in this user's library, i.e. whether it can actually be placed on a schematic. A BOM row with no binding is not buildable however correct the part choice is. Never assume a part is available — ask.",
        "{\"type\":\"object\",\"properties\":{\"refdes\":{\"type\":\"string\",\"description\":\"A designator from the draft BOM (U1). Omit to get every unbound part at once.\"}}}",
        false},
    {"check_power", "check_power",
        "The power tree, computed by Dravolent: every rail's voltage and WHERE it is known from (the net's name, a stated rail fact, a regulator's output, or a fuse/ferrite/diode from another rail), every rated supply pin that is over or under its rail, and the supply pins whose rating is unknown. Call it before adding, replacing or re-powering any part that sits on a supply, and again after. A pin listed as unrated was NOT checked — never call it safe.",
        "{\"type\":\"object\",\"properties\":{\"refdes\":{\"type\":\"string\",\"description\":\"Limit the rated-pin sections to one part (U2). Omit for the whole board; the rail table is always whole.\"}}}",
        false},
    {"view_sheet", "view_sheet",
        "SEE the schematic as it is drawn: a PICTURE of the sheet is attached after this round — the page with the drawing inside it (so the room left over is in frame), each block in its own colour with the box round its parts, the parts with their references, the wires, and every net label. Labels are drawn in TWO colours: orange for one naming a net that never leaves its block — a wire nobody drew — and blue for one joining two blocks, which is what a label is for. With it, the sheet measured in text: how many of each, crossings, two nets on one line, wires through a body, bodies overlapping, and how much of the page the drawing uses. CHANGES NOTHING.\n"
        "\n"
        "LOOK before you judge a sheet or propose moving anything on it, and say what you see: which blocks are tight and which are spread, how much of the page is empty, how many labels are the orange kind. Tie every number you state to this answer. Then change it with the tools that do — propose_placement, align_parts — or say plainly that nothing here needs changing.",
        "{\"type\":\"object\",\"properties\":{\"sheet\":{\"type\":\"string\",\"description\":\"Sheet name or file. Omit for the one open.\"},\"whole_page\":{\"type\":\"boolean\",\"description\":\"false crops to the drawing instead of showing the page.\"}}}",
        false},
    {"arrange_block", "arrange_block",
        "Lay a block out again the way you say, on the sheet it is drawn on, as ONE undoable edit. It reports what the sheet measured before and after, so you can tell whether it helped.\n"
        "\n"
        "You say INTENT, never a coordinate: which part sits left of / right of / above / below which part or pin, which stand in a row, which way one faces. The placer owns the geometry, and a directive naming a part or a pin this block does not have is refused rather than drawn. Call view_sheet first and again afterwards: an arrangement you have not looked at is one you cannot say helped.",
        "{\"type\":\"object\",\"properties\":{\"block\":{\"type\":\"string\",\"description\":\"Block id or title.\"},\"directives\":{\"type\":\"string\",\"description\":\"AIArrange directives as JSON: placements with ref, anchor, side, orientation, rotation and why.\"}},\"required\":[\"block\",\"directives\"]}",
        false},
    {"get_block_layout", "get_block_layout",
        "Where every part in a block currently sits, its rotation, and which layout convention the placer is applying (power flow, signal fanout or interface). Call this BEFORE proposing anything: your answer is compared against what is already there, and you cannot improve a drawing you have not looked at.",
        "{\"type\":\"object\",\"properties\":{\"block\":{\"type\":\"string\",\"description\":\"Block id or title. Omit for the one currently scoped.\"}}}",
        false},
    {"score_layout", "score_layout",
        "What is wrong with the current arrangement, measured: how many parts overlap, estimated connection crossings, crowding, total connection length, and which nets pay the most for it. This is the SAME weighted score your answer will be judged by — Dravolent places the block your way and its own way and keeps the better — so use it to decide whether a change is worth proposing.\n"
        "\n"
        "Rails and returns are NOT counted as wire, and are not in the list of net spans. Every pin on them gets its own power symbol beside it, so there is nothing to shorten by dragging two ground pins together — a proposal that does it will score worse, not better. What they are charged for instead is a terminal aimed back over its own part, which puts its symbol in the space the signal wire needs.",
        "{\"type\":\"object\",\"properties\":{\"block\":{\"type\":\"string\",\"description\":\"Block id or title. Omit for the one currently scoped.\"}}}",
        false},
    {"preview_layout_candidate", "preview_layout_candidate",
        "Try an arrangement WITHOUT changing anything, and get back what it would score: overlaps, crossings, crowding, connection length, and the change against the current arrangement. Length and crossings are measured from the actual pin tips after rotation, so a 180 degree turn can improve a part without moving its centre — and `backtrack` is how that turn is judged, being the distance a rail or return terminal sits on the wrong side of its own part.\n"
        "\n"
        "Use it before you answer, and use it more than once. Propose a placement, measure it, and if the score went up, change one thing and measure again. A candidate that reduces wire length while adding a crossing is usually worse, and this is how you find that out before the user sees it rather than after.\n"
        "\n"
        "It runs on a copy. Nothing you pass here can damage the schematic, so there is no reason to be cautious with it — the only cost is a round trip. Send your best-measured candidate as the final answer.",
        "{\"type\":\"object\",\"properties\":{\"block\":{\"type\":\"string\",\"description\":\"Block id or title. Omit for the one currently scoped.\"},\"placements\":{\"type\":\"string\",\"description\":\"The candidate, as the same JSON array your final answer uses: [{\\\"ref\\\":\\\"C3\\\",\\\"anchor\\\":\\\"U1:24\\\",\\\"side\\\":\\\"left\\\",\\\"orientation\\\":\\\"horizontal\\\",\\\"rotation\\\":180}]. rotation is an absolute quarter turn (0, 90, 180, 270) and may be used without anchor/side to test a turn in place. Your FINAL answer may also carry \\\"motifs\\\" and \\\"critical_nets\\\" beside placements; this tool only measures placements.\"}},\"required\":[\"placements\"]}",
        false},
    {"preview_route_candidate", "preview_route_candidate",
        "Route the block on a throwaway copy and report what the WIRING would cost: how many bends, how much total wire, and how many places wires actually cross once they have to go around the component bodies.\n"
        "\n"
        "preview_layout_candidate measures straight lines between rotated pin tips. This measures what the router will really draw, which is what the user sees. Use it on the one or two candidates that already look best — it costs more than a straight-line estimate, so it is a confirmation step, not a search step.\n"
        "\n"
        "IT ALSO NAMES THE NETS THAT ARE PAYING, worst first, and that is the part to act on. For each it gives the wire the router drew against the straight-line distance it could have had — the ratio is written as (x1.0), and x1.0 is a wire that went where it wanted to. Read them like this:\n"
        "  * a high ratio means the wire is going the long way round a body. Move the part that is in the way, or re-anchor one end to a side that faces the other.\n"
        "  * `crosses N other wire(s)` is the defect a reader notices first. Usually two parts are in the wrong order along the run; swap them.\n"
        "  * `passes N units from a part body` is the one that is not about length at all. A wire grazing a part reads as touching it, and the next person to nudge that part puts a wire through it. Give it room even if the wire gets longer.\n"
        "\n"
        "So a candidate with MORE total wire can be the better answer: shorter wire bought with a crossing, or with a wire drawn four units off a chip, is a worse drawing. Judge the named nets, not only the totals.\n"
        "\n"
        "Omit `placements` to route the arrangement as it stands now.",
        "{\"type\":\"object\",\"properties\":{\"block\":{\"type\":\"string\",\"description\":\"Block id or title. Omit for the one currently scoped.\"},\"placements\":{\"type\":\"string\",\"description\":\"Optional candidate, same shape as your final answer. Omit to route what is drawn now.\"}}}",
        false},
};
// clang-format on

} // namespace

std::optional<ToolSpec> entry(std::string_view key) {
    for (const Entry& e : kEntries) {
        if (key != e.key)
            continue;
        ToolSpec spec;
        spec.name = e.name;
        spec.description = e.description;
        spec.inputSchema = nlohmann::json::parse(e.schema);
        if (e.release)
            spec.inputSchema["properties"]["release"] = releaseProperty();
        return spec;
    }
    return std::nullopt;
}

std::vector<std::string> entryKeys() {
    std::vector<std::string> keys;
    for (const Entry& e : kEntries)
        keys.emplace_back(e.key);
    return keys;
}

} // namespace AIAgent::catalogue
