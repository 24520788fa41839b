// What the MCP server promises its clients about its own tools: the client
// tools in list order with their annotation class and required arguments, the
// closing sentence of the tools that write, the descriptions fixed word for
// word, and the `dv-mcp-server --tools` printer.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';

// The client tools in list order, with their annotation class and required
// arguments.
export const TOOLS = [
    ['read_design', 'read', []], ['read_guide', 'read', []], ['design_status', 'read', []],
    ['submit_bom', 'write', ['components']], ['bind_part', 'write', ['id']], ['install_part', 'write', []],
    ['confirm_parts', 'write', ['ids']], ['submit_netlist', 'write', ['netlist']], ['revise_design', 'write', []],
    ['submit_blocks', 'write', ['blocks']], ['edit_schematic', 'write', ['edits', 'reason']],
    ['resolve_erc', 'write', []], ['save_design', 'write', []], ['list_projects', 'read', []],
    ['open_project', 'local', ['path']], ['new_project', 'local', ['folder', 'name']], ['close_project', 'local', []],
    ['ask_velkano', 'write', ['task']], ['run_command', 'write', ['command']], ['list_commands', 'read', []],
    ['read_transcript', 'read', []], ['is_busy', 'read', []], ['stop', 'local', []], ['confirm_all', 'write', []],
    ['attach', 'local', ['paths']], ['new_session', 'local', []], ['update_schematic', 'write', []],
    ['build_blocks', 'write', ['stage']], ['place_schematic', 'write', []], ['update_pcb', 'write', []],
    ['list_design_tools', 'read', []], ['job_status', 'read', []], ['call_tool', 'write', ['name']],
];
export const ANNOTATIONS = {
    read: { readOnlyHint: true, openWorldHint: false },
    local: { readOnlyHint: false, destructiveHint: false, openWorldHint: false },
    write: { readOnlyHint: false, destructiveHint: true },
};
export const ENDINGS = {
    'THIS WRITES TO THE DESIGN.': ['submit_bom', 'bind_part', 'confirm_parts', 'submit_netlist', 'revise_design',
                                   'edit_schematic', 'resolve_erc', 'update_schematic', 'build_blocks'],
    'THIS WRITES TO THE DESIGN AND TO DISK.': ['install_part', 'submit_blocks', 'update_pcb'],
    'THIS WRITES TO DISK.': ['save_design', 'new_project'],
    "THIS WRITES TO THE DESIGN — every change is one undo step, attributed to this client in the project's ledger.":
        ['confirm_all'],
};
export const EXACT_DESCRIPTIONS = {
    save_design: 'Write every open sheet and board to disk. An applied layout and an edited sheet stay in the window until this runs. THIS WRITES TO DISK.',
    read_transcript: 'The conversation so far, newest last. Use it after a job timed out, or to see what Velkano did and why.',
    is_busy: 'Whether Velkano or the library match is still working. Poll this instead of guessing when a call reported that it was still running.',
    stop: 'Cancel what Velkano is doing, or the long tool running as a job. A layout that has not been applied changes nothing on the board.',
    attach: 'Put files in front of Velkano for the NEXT job — a datasheet PDF, a pinout image, a reference project. Paths on this machine.',
    new_session: 'Start a fresh conversation with Velkano, keeping the planned BOM. Use it when the chat has grown long and Velkano is repeating itself; the design is not lost.',
    update_schematic: 'Draw the planned design onto the schematic sheets, or update them after a revision. Reports the blocker instead when something is in the way. THIS WRITES TO THE DESIGN.',
    place_schematic: 'Place the parts on the sheets, marking anything still unresolved on the canvas rather than refusing. With `review_only` it reports what can be drawn and what waits, and changes nothing.',
    update_pcb: "Push the schematic's netlist onto the PCB and save it — footprints and nets are overwritten. Run this before any /layout, and again after the schematic changes. THIS WRITES TO THE DESIGN AND TO DISK.",
    list_design_tools: 'The design tools call_tool can run on this project, one line each. Pass `name` for one tool\'s full description and arguments.',
};
// `dv-mcp-server --tools` prints the same tools, names and descriptions only,
// indented by two spaces.
export function checkToolsPrinter(relay, tools) {
    const printed = spawnSync(relay, ['--tools'], { encoding: 'utf8' });
    assert.equal(printed.status, 0, printed.stderr);
    const list = JSON.parse(printed.stdout);
    assert.equal(printed.stdout, `${JSON.stringify(list, null, 2)}\n`, '--tools: two-space indented JSON');
    assert.deepEqual(list, tools.map((t) => ({ description: t.description, name: t.name })),
                     '--tools: the tools/list names and descriptions, in order');
}

