#include "mcp/Guides.hpp"

namespace DvMcp {

namespace {

const char* const kStartHere = R"GUIDE(# Dravolent, with you in command

You run this design. Velkano, Dravolent's built-in agent, is your co-pilot for bounded jobs. The person decides the budget, the enclosure and what a trade-off is worth; the rest, and judging whether the result is good, is yours.

## The loop

0. Every tool works on the ACTIVE project. `list_projects` shows what is open, `open_project` opens a project or switches to it, `new_project` starts an empty one and `close_project` closes one whose work is saved. Ask the person when it is not plain which project the board belongs in, and do not close a project the person is working in without asking.
1. Read the brief and the design (`read_design`). Ask the person only what they alone know.
2. Before each stage, read its guide (`read_guide`). For a circuit you have not built before, find a reference first: the datasheet's layout section (`research_layout`, `read_datasheet`), a maker's evaluation board, a photo of a good one.
3. Work in stages and LOOK after every one: the numbers can all pass on a board a person would throw away. The stages, in order: parts; wiring; blocks and sheets (`view_sheet`); ERC; `update_pcb`; board shape and pins (`view_placement` with what "mechanical"); placement (`view_placement`); routing (`view_board`); analysis; independent review.
4. `design_status` is the exit test: loop until `done` is true. When it cannot get there, stop, say what is left and what would fix it, and let the person decide.

## Working rules

- Checkpoint before anything you may want back (`checkpoint_board`; `restore_board` returns to it).
- Change one thing, measure, then keep it or restore. Never stack five guesses.
- Never lower a requirement, widen a limit or exclude a finding to make a blocker go away. That is the person's call: show them the numbers.
- UNKNOWN is not a pass, and an estimate is said to be one.
- Read what a refusal says: it usually names the part and the fix.
- Fix the cause. When placing or routing is stuck, look at where (`read_layout` with view "unrouted", `view_board` around the pin); running the router again rarely helps.

## Which tool for what

Tools are reached through `call_tool` unless marked top level.

| Need | Tool |
|---|---|
| Which project, and switching | `list_projects`, `open_project`, `new_project`, `close_project` (top level) |
| Is it done? | `design_status` (top level) |
| A picture of the copper | `view_board` |
| A picture of the placement | `view_placement` |
| A picture of a sheet | `view_sheet` |
| Why a wire will not route | `read_layout` with view "unrouted" |
| Stack half-bridges at their outputs | `plan_half_bridges` |
| Capacitors at their pins | `plan_decoupling` |
| Finish the last open wires | `close_open_connections` |
| Copy one channel to the others | `repeat_channel` |
| What a node really carries | `analyze_current` |
| How hot it gets | `analyze_thermal` |
| What switching does to quiet nets | `analyze_noise` |
| Can it be built | `check_manufacturing` |
| Signal and power integrity | `run_hs_checks`, `power_run_ir_drop` |

`list_design_tools` lists everything this project offers; passing `name` gives one tool's arguments.

## Long tools

A layout can run for minutes. When a tool is still running after a short wait, its reply gives a job id: call `job_status` with it, keep reading the design meanwhile, and do not call the tool again. `stop` cancels it.
)GUIDE";

const char* const kSchematic = R"GUIDE(# Drawing the schematic

A person has to read the sheet. Tangled wires are a defect even with ERC at zero.

## Structure

- One page per function, or per channel.
- Small named blocks, each doing one thing.
- Wires inside a block, net labels between blocks; never a long wire across the page.
- Signals run left to right; power comes in at the top and ground goes down, with power symbols rather than rails drawn across the sheet.
- Adjacent pins on one net share one label.
- Do not cut labels to tidy up when that makes the sheet harder to follow: fewer labels with long wires was tried and read worse.

## Common circuits

- Half-bridge: the high-side FET directly above the low-side FET, gate resistors to the left, the phase output between them going right, and the output pad beside it.
- Regulator: input on the left, output on the right, each capacitor in a row under the pin it serves.
- Decoupling: beside the pin it serves, or as one labelled group per rail; never scattered.
- Gate driver and MCU: order the signals so the wires between them do not cross. Where they would, swap channels in the wiring and note what the firmware must do about it.

## Repeated channels

Draw every channel as the same sheet: the same parts at the same places, only the designators and nets differ. That is what lets `repeat_channel` copy one finished layout onto the others.

## How to do it here

- `submit_blocks` takes `arrange` directives, for example `{"directives":[{"parts":["Q2"],"place":"below","of":"Q1"}]}`: `place` is left, right, above or below, `of` is a part or "REF:pin", and `arrange` is row or column for several parts.
- After every sheet, `view_sheet`: look for crossings, long wires, pins with no label and parts on top of each other, and redraw until it reads well.
- `run_erc`, then `resolve_erc` by #number: `fix` for a No-Connect on a pin meant to stay open, PWR_FLAG on a rail fed from a connector, or a dangling wire; `exclude` with a real reason for what the design means. Never exclude to reach zero.
)GUIDE";

const char* const kParts = R"GUIDE(# Choosing and binding parts

## The BOM

- One physical part per row, with its exact part number and package.
- Before writing a net, read the real pin table with `read_design` and `pins`: pin numbers come from the symbols, never from memory.
- Find parts with `search_library`, `lookup_lcsc` and `lookup_part_catalog`; `install_part` gets what the library lacks, and `bind_part` overrules the matcher.
- For a part number, give `name` and, when you know it, `lcsc`, then `install_part` with its id.
- A generic part is written as `{"id":"R1","name":"R","pool_symbol_name":"R","value":"1k","package":"0402 (SMD Passive)"}`; likewise C and L, and `LED` with a package such as `LED_0603_1608Metric`. Generic parts have no symbol until `install_part` with their ids makes them from Dravolent's templates.
- Read the reply to every write. `footprint_differs` means one package was asked for and another was got, and a generic name such as D_Schottky can come back with a very different body.

## Wire and test pads

- A soldered wire pad of any size is `SolderWirePad_1x01_SMD_<W>x<H>mm`, for example `SolderWirePad_1x01_SMD_3.5x4.5mm`.
- With a plated hole for the wire, on every copper layer: `SolderWirePad_1x01_THT_3.5x4.5mm_D1.7mm`. The `power_stage` guide says when a high-current lead needs one.
- Big pads carry more and take room from everything else: state the trade-off and let the person choose.

## Numbers to work out before the layout

Each of these was found by independent reviewers on a real board that had passed every check.

- A divider that must match another: compute both ratios. A virtual neutral at 0.23 against phase dividers at 0.09 detects no zero crossing.
- A regulator's feedback reference, taken from this part's datasheet: 1.0 V read as 0.8 V put 12.5 V on a 10 V rail.
- A linear regulator's (Vin - Vout) x Iout against its package's thermal limit.
- A shunt's I squared R at peak current against its rating.
- Ceramic capacitors rated at 1.5 to 2 times the rail, remembering their loss of capacitance under DC bias.
- FETs rated at least 1.5 times the highest bus voltage, spikes included.
- A bootstrap capacitor at least ten times the gate charge it feeds, rated for the gate supply.
- A push-pull output shared between several parts is isolated, for example with one diode each.

## Confirming

`confirm_parts` only after you have checked a row: the record says you confirmed it.
)GUIDE";

const char* const kBoardAndFloorplan = R"GUIDE(# Board shape and floorplan

## Fix the board first

- `edit_board_shape` with `commit` true (without it the call is a dry run) for the outline, the mounting holes with their copper clearance, tabs and keepouts.
- `add_keepout` forbids copper too by default, so that no via can drop inside it; `no_copper` false bars only parts.
- Then the copper layers (`set_copper_layers` with `copper_layers` and a `reason`), the sides (`set_board_sides`), then the stack-up (`set_layout_rules` with `set_stackup`, `outer_oz` and `inner_oz`), from which currents are sized.
- `read_mechanical` shows what is decided, and `view_placement` with what "mechanical" draws it.

## Place in this order

1. What cannot move: connectors at the edge facing out, wire pads, mounting.
2. What carries the power, right beside where the power enters and leaves.
3. Each control IC in line with the pins it drives, with a clear gap for the wires between them.
4. Everything that serves one pin, at that pin.
5. The rest, aligned in rows and turned alike: parts at odd angles read as careless and route badly.

## Pinning

- `edit_board_shape` action `pin_part` with `ref` and either `at` or `pads_mm`, for example `{"1":[17.26,14.6],"2":[18.28,14.6]}`, which sets both the place and the turn, plus `side` "top" or "bottom".
- To move a pinned part, pin it again by `pads_mm` (which replaces the old pin) or `remove` it first.
- A part pinned on the far side of the board from its neighbour is not a collision: parts directly over each other on opposite faces are how a dense board fits.
- To move only some parts: `propose_layout` with `stages` "place", `only` the list of references and `mechanical_confirmed` true, then `apply_layout`, then route what the move stranded.

## Repeated channels

Lay out one channel well, then `repeat_channel` onto the rest, mirrored or turned to suit the board. Hand-computing the same offsets four times goes wrong on the one channel that differs.

## Look

`view_placement` after every step: are the blocks tight, is anything far from its pin, is there a channel for the wires? Judge the picture, not the score.
)GUIDE";

const char* const kPowerStage = R"GUIDE(# Power stages and high current

## A half-bridge

- Put each FET where it reaches the output with copper, not around the other: side by side, the far FET's current squeezes through gaps and a DC solve fails at a fraction of the rating.
- On a small board, one FET on the top face with the other directly beneath it on the bottom face, the pair right beside the output pad. `plan_half_bridges` works the stack out: pin the output pads first, then send the edits it answers to `edit_board_shape`.
- Stacked, the bottom FET feeds the output from B.Cu while an SMD output pad is on F.Cu only, so all its current crosses in vias, and a node rarely has room for enough: on a 4-in-1 ESC, 44 vias per phase still failed 45 A.
- Make the output a through-hole wire pad instead, `SolderWirePad_1x01_THT_<W>x<H>mm_D<drill>mm` bound with `bind_part`, so each FET reaches the soldered lead on its own face. The same board then carried 45 A on all twelve phases with 1 oz copper.
- Size the hole 0.2 mm over the wire's conductor (1.7 mm takes 16 AWG, 22 A; 2.5 mm takes 12 AWG, 60 A; the lead check rates a through-hole pad by the wire its hole takes) and keep a 0.2 mm ring.
- The high FET's supply vias cannot go through its tab when the low FET's node tab is under it. They go beside the stack on the drain pins' side, in a pour of the supply joining the pins (`edit_zones` add, no thermal relief) filled with `add_vias` `fill_area`, about one 0.3 mm via per amp.
- Keep the switching loop (high FET, low FET, input capacitor) tiny, with the input capacitors at the FETs, not at the battery connector.

## Say what it must carry

- `set_layout_rules` with `set_requirement`: `net`, `current_a`, `rise_c`. The rise is a design decision and is stated.
- A net that carries its current in copper area (a motor phase) is judged by a DC solve of its copper, not by a track width.
- Set the stack-up first (`set_stackup`): the solve uses it, and an assumed 1 oz changes every answer.

## Finding out what it carries

`analyze_current` solves every node at many currents and returns, per net, the most it carries, what gives way first (which via, which neck, how many microohms) and about how many vias the stated current would need. The fixes:

- A via over its limit gets more vias where the current crosses, under or right beside the FET on the far side. A via carries about 1 A at a 30 C rise for a 0.26 mm drill with 20 um plating: forty amps is forty vias, well spread.
- When vias carry a FET's whole current to a lead on the other face, the lead gets a hole instead.
- Copper resistance over the limit gets more copper on both outer layers, a shorter path or heavier copper.
- A neck (another net's vias pinching the pour) is removed by moving those vias.

## The battery path

- `analyze_current` judges each switch node, but the battery leads, the bus and the shunt carry every stage at once (four motors at 45 A is 180 A) and are judged only when solved: `power_setup_rail` for the bus (the battery pad as the source, each high-side switch as a load with its share), then `power_run_ir_drop`, which names every track and via over its IPC-2221 capacity. `design_status` lists them until they are gone: a board that passed every other check reached 180 A through one 0.15 mm track and one via.
- Battery leads go through the board like the outputs, poured on every layer that carries the bus, with no thermal spokes.
- Each switch's supply pins need as many vias to the supply plane as amps they draw: one track and one via per FET fed 6.5 A each on such a board.
- Parallel shunts sit side by side at the battery pad, joined by pours, not tracks: a 10 mm track is thirty times a 1 mOhm shunt, and the current then divides by the tracks.
- A busbar current (over 100 A) is beyond what a track rule states: say what the copper carries and let the person decide.
- Never rewrite the requirement to clear a blocker. Report the figure the board can do and let the person choose a bigger board, heavier copper or a lower continuous rating.

## The cost of copper

Heavy copper and fine pitch fight each other: 3 oz outer copper cannot etch the 0.15 mm tracks a 0.5 mm pitch IC needs. Run `check_manufacturing` before committing to a stack-up, not after.
)GUIDE";

const char* const kDecoupling = R"GUIDE(# Decoupling and regulators

## Decoupling

- A 100 nF within 3 mm of the power pin it serves, connected to that pin first and to the plane after. Across a via is fine: one via's inductance is far less than 10 mm of thin track.
- One capacitor per pin group on a QFN: VDD pins on different sides need their own.
- On a crowded face, put the capacitor on the OTHER face directly over the pin, one via down. This brought a real board from 7 to 12 mm down to under 2.5 mm.
- The placer tends to gather capacitors round the regulator, not the pins: check with `run_hs_checks`. `plan_decoupling` answers the `pin_part` edits for every pin with none in reach, using spare capacitors of that rail.
- Orient the capacitor so its supply pad faces the supply via or pin and its ground pad has its own way down. Flipping one 0402 freed a pin nothing else could reach.

## Linear regulators

- Input and output capacitors within 3 mm of the pins: stability depends on the capacitor at the pin, not at the end of a track.
- Work out the dissipation before choosing the package.

## Switching regulators

- The hot loop first (input capacitor, switch, diode or low FET), as small as it can be, then the inductor.
- A small switch node with no vias on it.
- The feedback divider at the IC's FB pin, far from the inductor and the switch node, with the sense point at the output capacitor and the trace on the quiet side over unbroken ground.
- Analog parts and sense lines away from the inductor's field.
- `verify_layout` measures these rules on the proposal or on the board (`target` "board"); a level-2 failure means the work is not done.
)GUIDE";

const char* const kRouting = R"GUIDE(# Routing to zero

## Before routing

- Classes that fit the parts: a 0.5 mm pitch QFN needs about 0.15 mm track and 0.13 mm clearance to escape. Use the fine class only on the nets that need it.
- A high-current net that must reach a fine-pitch driver pin needs a class that can, since a large class blocks the pin.
- Pours for supplies that go everywhere: a power pour frees whole channels.
- Keep the opposite face clear above an exposed pad so that its ground vias can drop.

## What gets open wires to zero, roughly in order

1. Finer tracks for the fine-pitch escape.
2. Reordering so that wires do not cross: swap channels where the design allows, and record what the firmware must change.
3. Each IC in line with what it drives, with a real gap.
4. Pours for rails.
5. Clearing what walls in a pin, then `close_open_connections` for the last few.

## What does not

- Running `optimize_layout` again: fifteen runs took hours on one board and the stuck wires stayed stuck. Run it once for a good start, then look.
- More layers: eight routed worse than six on a board whose problem was escape.
- More router time.
- Only reading the score: `view_board` around the stuck pin shows what is in the way.

## The last wires

- `close_open_connections` routes what it can, drops vias to a pour for pads on the far face, then for each stuck pin takes up the nets beside it and routes again, keeping only what helps, and applies to the board.
- Finer control is `propose_layout` with `stages` "route" and `take_up_nets`.
- A pin still walled in needs changed geometry: flip or nudge the part at that pin so a via can land.
- A net with a pour is joined by vias, not tracks: `propose_layout` with `stages` "vias,route" and `fanout_pours` true does it by hand.
- Then `apply_layout`, `edit_zones` with action "refill", `check_board`, `view_board`.
)GUIDE";

const char* const kSignalAndNoise = R"GUIDE(# Signal integrity, power integrity, noise

## What to run

- `run_hs_checks`: decoupling, power, impedance and return paths where targets exist. A summary by default; `detail` "full" gives the inputs and assumptions. A status of UNKNOWN means nothing was stated to judge against, and it is not a pass.
- `power_list_rails` and `power_run_ir_drop`: the voltage drop on each rail.
- `verify_layout`: the circuit's own rules (hot loops, switch nodes, crystals, analog clearance).
- `analyze_noise`: what switching nets put on quiet ones, including nets that `run_hs_checks` will not look at.

## analyze_noise

- It reads aggressors (phases, switch nodes, gate drives) and victims (back-EMF, sense, feedback, reference, reset) from the net names, with the bus voltage and edge rates given to it. Name them with `aggressors` and `victims` when the names do not say.
- Give a victim its real impedance: a 10 k divider is more sensitive than a 100 ohm output.
- Peak figures are estimates for ranking and for finding the run to move, not margins: the inductive part assumes the whole current step runs in the copper beside the victim, the worst case.
- The usual fixes, best first: more distance; ground between; a different layer over unbroken ground; a filter capacitor at the victim's receiving pin; a slower edge.

## High-speed nets

- Give a net an impedance or a pair (`set_requirement` with `impedance_ohm`, `diff_impedance_ohm`, `pair`), or `run_hs_checks` has nothing to hold it to.
- Never route a high-speed net across a split in its reference plane.
)GUIDE";

const char* const kThermal = R"GUIDE(# Heat

`analyze_thermal` solves the board as a plate: each layer's copper spreads heat, and both faces lose it to the air.

## You supply the power

- Work it out and pass `parts`, for example `[{"ref":"Q11","watts":1.8,"theta_jc":0.8,"max_c":150}]`.
- FET conduction is I squared x Rds(on) at temperature (about 1.5 times the 25 C figure) times the duty it conducts.
- FET switching is 0.5 x V x I x (tr + tf) x f.
- A linear regulator is (Vin - Vout) x I; a shunt is I squared R.
- Heat in the phase copper is added from the stated currents unless `copper_loss` is false.

## Say what it sits in

- `ambient_c`, and `airflow` still or forced, or `h_w_m2k` directly. A propeller's wash is forced air; a sealed box is hotter than the ambient outside it.
- On a small board the air decides more than the copper. A 4-in-1 ESC at 45 A on every motor puts about 33 W into a 50 mm board: past 180 C at forced air, 40 W/m2K; about 103 C at 100 W/m2K with 3 oz outer copper, and 116 C with 1 oz.
- State the air the product will really have, and when a rating holds only in it, say so beside the rating.

## Reading it

- The result is the board's temperature under each part, the junction when `theta_jc` was given, and the hottest spot; `picture` true adds a colour map.
- It is a screening figure, about 20 % at best: a margin under 20 C is no margin, and a prototype is measured.
- More copper joined to the hot part spreads the heat. Vias matter less for spreading than for carrying current, and a lot under an exposed pad.
)GUIDE";

const char* const kManufacturing = R"GUIDE(# Can it be made

`check_manufacturing` compares what is drawn with what a prototype service builds: track and space for the copper weight, drill, annular ring, aspect ratio, and whether anyone sells that stack-up off the shelf. A FAIL is a real problem even with DRC at zero, since DRC holds the board only to its own rules.

## Thick copper

Copper etches sideways about as far as it etches down, so fine features need thin copper. Typical prototype limits by outer copper:

| Outer copper | Track | Space |
|---|---|---|
| 1 oz | 0.09 to 0.127 mm | 0.09 to 0.127 mm |
| 2 oz | 0.2 mm | 0.2 mm |
| 3 oz | 0.2 mm | 0.25 mm |
| 4 oz | 0.25 mm | 0.33 mm |

A standard multilayer service offers 1 or 2 oz outer; heavier needs a quote, and a production house may agree finer limits.

## When a fine IC and heavy copper share a board

- 2 oz outer with more parallel copper, or heavy copper only where a service can make it.
- Current through inner layers and vias, the outer layers kept for the fine escape.
- The fine-pitch IC moved to a layer of thinner copper if the stack-up allows.

## Before ordering

`design_status` clean, `check_manufacturing` with nothing failing, a final look with `view_board` on each layer, and `save_design`. Then the person checks the files with their fab's own viewer, which no tool here replaces.
)GUIDE";

const char* const kReview = R"GUIDE(# Independent review

A review by the author finds little. A fresh reader given the design and not the reasoning found five real defects on a board that had passed every check. If you can start a separate agent, have it read and judge with reads only (which may run while a long layout is going), giving it the design, not your conclusions.

## Before layout: the circuit

Work each out from the datasheet, not from what the design says:

- Every voltage and current rating, with margin at the real operating point.
- Every divider, feedback network and reference.
- The dissipation of every regulator, shunt and series resistor.
- Pin functions against the real pin table: straps, boot pins, enable polarity, unused pins.
- Footprints: the package the BOM named, pin 1 agreeing with the symbol.
- Firmware assumptions: which pins, which timer channels, which UART.

## After layout: the board

- Every layer with `view_board`, and each sheet with `view_sheet`.
- `design_status`, `analyze_current`, `analyze_thermal`, `analyze_noise`, `check_manufacturing`, `verify_layout`.
- Hot loops, feedback, crystal, connector orientation, polarity marks, test access, assembly clearance.

## Report

- Say what was checked and what was not, and what is an estimate.
- Separate what must be fixed from what the person might choose to accept.
- Never call a board finished while something is still open.
)GUIDE";

} // namespace

const std::vector<Guide>& guides() {
    static const std::vector<Guide> table = {
        {"start_here", "How to run a design here", "The loop, working rules, which tool for what. Read this first.",
         kStartHere},
        {"schematic", "Drawing the schematic",
         "Blocks, labels, half-bridges, repeated channels, reading a sheet. Before drawing.", kSchematic},
        {"parts", "Choosing and binding parts",
         "BOM rules, wire pads, the numbers to work out first. Before writing the BOM.", kParts},
        {"board_and_floorplan", "Board shape and floorplan",
         "Outline, pinning, placing order, moving a few parts. Before placing.", kBoardAndFloorplan},
        {"power_stage", "Power stages and high current",
         "Half-bridges, stated currents, what limits a node, vias. For anything over a few amps.", kPowerStage},
        {"decoupling", "Decoupling and regulators",
         "Capacitors at their pins, LDOs, switching loops, feedback. While placing.", kDecoupling},
        {"routing", "Routing to zero",
         "Classes, what gets open wires to zero, what does not, the last wires. While routing.", kRouting},
        {"signal_and_noise", "Signal, power integrity and noise",
         "run_hs_checks, IR drop, analyze_noise and reading them. After routing.", kSignalAndNoise},
        {"thermal", "Heat", "Working out power and reading analyze_thermal. After routing.", kThermal},
        {"manufacturing", "Can it be made",
         "Track and space by copper weight, stack-ups, before ordering. Before committing to a stack-up.",
         kManufacturing},
        {"review", "Independent review",
         "A fresh reader's checklist for the circuit and the board. Before layout and at the end.", kReview},
    };
    return table;
}

const Guide* findGuide(const std::string& topic) {
    for (const Guide& guide : guides())
        if (guide.key == topic) return &guide;
    return nullptr;
}

std::string guideIndex() {
    std::string text = "Guides (read_guide with `topic`):\n";
    for (const Guide& guide : guides()) text += "  " + guide.key + ": " + guide.summary + "\n";
    return text;
}

std::string designBoardPrompt(const std::string& brief) {
    std::string text = findGuide("start_here")->text;
    text += "\n---\n\nThe board to design";
    if (!brief.empty())
        text += ":\n\n" + brief;
    else
        text += ": ask the person what it must do, its budget and its size.";
    text += "\n\nStart by reading the design with read_design, then call read_guide for each stage before you begin it.";
    return text;
}

} // namespace DvMcp
