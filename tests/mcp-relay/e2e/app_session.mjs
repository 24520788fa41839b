// End to end: the real Dravolent on a copy of the Blinky example, and real MCP
// clients reaching it through dv-mcp-server's relay.
//
// usage: node app_session.mjs <approved|unapproved> <Dravolent> <dv-mcp-server> <source dir>
//
// approved: the program runs with DRAVOLENT_MCP_AUTO_ALLOW=1. An SDK client
//   initializes, lists the tools (schemas compiled with ajv, the list held
//   against `dv-mcp-server --tools`), calls every tool, and every design tool
//   the program lists through call_tool; a second client is turned away while
//   the first is served; raw lines test the size and depth limits; then the
//   program is asked to end with SIGTERM and must exit cleanly.
// unapproved: without automatic consent every offered tool is refused with
//   the waiting text and nothing runs, while listing and reading still work.
import assert from 'node:assert/strict';
import { createConnection } from 'node:net';
import { existsSync, mkdirSync, readdirSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { spawnSync } from 'node:child_process';
import { ANNOTATIONS, checkToolsPrinter, ENDINGS, EXACT_DESCRIPTIONS, TOOLS } from './protocol.mjs';
import {
    ensureDisplay, eventually, fail, firstSentence, isSocket, LineClient, loadAjv, loadSdk, makeSandbox, Program,
    resultText, sdkClient,
} from './harness.mjs';

const [mode, ...paths] = process.argv.slice(2);
if (!['approved', 'unapproved'].includes(mode) || paths.length !== 3)
    fail('usage: node app_session.mjs <approved|unapproved> <Dravolent> <dv-mcp-server> <source dir>');
const [dravolent, relay, sourceDir] = paths.map((p) => resolve(p));
for (const program of [dravolent, relay])
    if (!existsSync(program)) fail(`${program} is not built`);

// The packages first: without them the test is skipped, display or not.
const sdk = await loadSdk();
const { Ajv, Ajv2020 } = loadAjv();
ensureDisplay();

// ---- what the protocol promises (see protocol.mjs for the client tools) ----

const LONG_DESIGN_TOOLS = new Set(['propose_layout', 'optimize_layout', 'evaluate_layouts', 'propose_placement',
    'propose_floorplans', 'close_open_connections', 'analyze_current', 'analyze_thermal', 'run_simulation',
    'research_layout', 'repeat_channel']);
const SECOND_CLIENT_LINE =
    '{"jsonrpc":"2.0","id":null,"error":{"code":-32000,"message":"another MCP client is already connected to this Dravolent"}}\n';
const TAKEN_NOTICE = 'another MCP client is already connected to this Dravolent. Close that client, or disconnect '
    + 'Dravolent there, then reconnect this one.';
const LIMIT = 8388608;

// ---- checks shared by the modes ----

// The input schemas of the client tools follow the one shape, compile in two
// JSON-schema validators and agree with their required lists.
function checkClientSchemas(tools) {
    const validators = [new Ajv({ strict: true, allErrors: true }), new Ajv2020({ strict: true, allErrors: true })];
    for (const tool of tools) {
        const [, , required] = TOOLS.find(([name]) => name === tool.name);
        const schema = tool.inputSchema;
        assert.equal(schema.type, 'object', `${tool.name}: schema type`);
        assert.ok(schema.properties && typeof schema.properties === 'object', `${tool.name}: properties`);
        assert.deepEqual(Object.keys(schema).filter((k) => !['type', 'properties', 'required'].includes(k)), [],
                         `${tool.name}: top-level keywords`);
        if (required.length) assert.deepEqual(schema.required, required, `${tool.name}: required`);
        else assert.ok(!('required' in schema), `${tool.name}: no required member when nothing is required`);
        for (const [param, p] of Object.entries(schema.properties)) {
            if (tool.name === 'read_design' && param === 'pins') {
                assert.deepEqual(Object.keys(p), ['description'], 'read_design pins: a description and no type');
                continue;
            }
            assert.ok(['string', 'integer', 'boolean', 'object', 'array'].includes(p.type), `${tool.name}.${param}: type`);
            if (p.type === 'string') assert.equal(typeof p.description, 'string', `${tool.name}.${param}: description`);
            if (p.type === 'array') assert.ok(p.items && typeof p.items === 'object', `${tool.name}.${param}: items`);
            for (const keyword of ['enum', 'default', 'minimum', 'maximum'])
                assert.ok(!(keyword in p), `${tool.name}.${param}: no ${keyword}`);
        }
        for (const ajv of validators) {
            assert.ok(ajv.validateSchema(schema), `${tool.name}: ${ajv.errorsText(ajv.errors)}`);
            const validate = ajv.compile(schema);
            assert.equal(validate({}), required.length === 0, `${tool.name}: {} is valid exactly when nothing is required`);
        }
    }
}

function checkToolList(tools) {
    assert.deepEqual(tools.map((t) => t.name), TOOLS.map(([name]) => name), 'the client tools, in list order');
    for (const tool of tools) {
        const [, cls] = TOOLS.find(([name]) => name === tool.name);
        assert.deepEqual(tool.annotations, ANNOTATIONS[cls], `${tool.name}: annotations of the ${cls} class`);
        if (EXACT_DESCRIPTIONS[tool.name]) assert.equal(tool.description, EXACT_DESCRIPTIONS[tool.name], tool.name);
    }
    for (const [ending, names] of Object.entries(ENDINGS))
        for (const name of names)
            assert.ok(tools.find((t) => t.name === name).description.endsWith(ending), `${name} ends "${ending}"`);
    checkClientSchemas(tools);
    checkToolsPrinter(relay, tools);
}

const started = Date.now();
const elapsed = () => `${((Date.now() - started) / 1000).toFixed(1)} s`;

async function call(client, name, args = {}) {
    const t0 = Date.now();
    const result = await client.callTool({ name, arguments: args });
    const ms = Date.now() - t0;
    if (ms > 2000) console.log(`[${elapsed()}] slow call: ${name} ${JSON.stringify(args)} took ${ms} ms`);
    assert.equal(typeof result.isError, 'boolean', `${name}: isError is always present`);
    return { text: resultText(result), isError: result.isError, structured: result.structuredContent, raw: result };
}

// ---- approved: the whole road ----

async function approvedSession(sandbox, socket) {
    console.log(`[${elapsed()}] listening`);
    const client = await sdkClient(sdk, relay, sandbox.env);
    console.log(`[${elapsed()}] initialized`);
    assert.ok(await eventually(() => client.relayStderr().includes('dv-mcp-server: connected to Dravolent\n')),
              `the relay connected: ${client.relayStderr()}`);
    assert.deepEqual(client.getServerVersion(), { name: 'dravolent', version: '2.0.4' });
    assert.match(client.getInstructions(), /^Dravolent EDA, with you in command\./);
    const caps = client.getServerCapabilities();
    assert.ok(caps.tools && caps.resources && caps.prompts, 'tools, resources and prompts are offered');

    const { tools } = await client.listTools();
    console.log(`[${elapsed()}] listed the tools`);
    checkToolList(tools);
    console.log(`[${elapsed()}] checked the tool list`);

    const { resources } = await client.listResources();
    const guides = resources.filter((r) => r.uri.startsWith('dravolent://guide/'))
        .map((r) => ({ key: r.uri.slice('dravolent://guide/'.length), summary: r.description }));
    assert.equal(guides.length, 11, 'eleven design guides');
    const guideIndex = `Guides (read_guide with \`topic\`):\n${guides.map((g) => `  ${g.key}: ${g.summary}\n`).join('')}`;

    // Every tool once with empty arguments (close_project with a project that
    // is not open, so the sweep closes nothing). A tool whose service this
    // build lacks says so in the unavailable reply; the others are checked
    // against what the protocol says they answer.
    const notOpen = join(sandbox.root, 'nowhere', 'Other.prjxml');
    const sweepArgs = { close_project: { path: notOpen } };
    const expectations = {
        read_guide: (r) => { assert.equal(r.text, guideIndex); assert.equal(r.isError, false); },
        list_projects: (r) => checkProjectList(r, sandbox, [sandbox.projectFile], sandbox.projectFile),
        open_project: (r) => expectError(r, "`path` is required: the project's .prjxml, or its folder."),
        new_project: (r) => { assert.ok(r.isError); assert.match(r.text, /^`folder` and `name` are both required/); },
        close_project: (r) => expectError(r, `${notOpen} is not open; list_projects shows the open ones.`),
        list_commands: checkCommandList,
        list_design_tools: (r) => assert.equal(r.isError, false),
        job_status: (r) => expectError(r, 'No job has run on this connection.'),
        call_tool: (r) => expectError(r, '`name` is required.'),
        is_busy: (r) => { assert.ok(['working', 'idle'].includes(r.text)); assert.equal(r.isError, false); },
        read_transcript: (r) => assert.match(r.text, /^(The conversation is empty\.|((user|assistant|system): .*\n)+)$/s),
        stop: (r) => assert.equal(r.text, 'asked the agent to stop. An unapplied layout changes nothing.'),
        new_session: (r) => assert.equal(r.text, 'a fresh conversation, same BOM.'),
        confirm_all: (r) => assert.match(r.text, /^(Nothing was offered, so nothing was confirmed\.|confirmed \d+:\n)/),
        ask_velkano: (r) => expectError(r, '`task` is required and must not be empty.'),
        run_command: (r) => expectError(r, '`command` is required.'),
        attach: (r) => expectError(r, '`paths` is required and must hold at least one path.'),
        build_blocks: (r) => expectError(r, '`stage` must be "group" or "build".'),
        read_design: (r) => { assert.equal(r.isError, false); JSON.parse(r.text); },
        update_pcb: (r) => {
            const saved = r.text.startsWith("the schematic's netlist is on the PCB and the .pcbxml is saved.");
            assert.ok(saved || r.text.startsWith('the netlist was pushed onto the PCB but nothing was saved'), r.text);
            assert.equal(r.isError, !saved);
        },
        place_schematic: (r) => assert.match(r.text, /^(placed; -?\d+ key\(s\) covered\.|placing is still running\.)/),
    };
    const unavailable = [];
    const refusals = [];
    const ran = [];
    for (const tool of tools) {
        const r = await call(client, tool.name, sweepArgs[tool.name] ?? {});
        if (r.text.startsWith(`${tool.name} cannot run here: `)) {
            // The refusal names what is missing; its list is checked below.
            assert.equal(r.isError, true, `${tool.name}: unavailable is an error`);
            unavailable.push(tool.name);
            refusals.push(r);
            continue;
        }
        ran.push(tool.name);
        const [, , required] = TOOLS.find(([name]) => name === tool.name);
        if (expectations[tool.name]) expectations[tool.name](r);
        else if (required.length) assert.equal(r.isError, true, `${tool.name} without its required arguments`);
        else console.log(`note: ${tool.name} ran and has no detailed check here: ${r.text.slice(0, 120)}`);
    }
    console.log(`ran: ${ran.join(', ')}`);
    console.log(`not available in this build: ${unavailable.join(', ')}`);
    // Each refusal lists what can run here: every offered tool that did not
    // refuse, in list order, and none that did.
    const runnable = tools.map((t) => t.name).filter((name) => !unavailable.includes(name)).join(', ');
    for (const r of refusals) assert.ok(r.text.endsWith(` Available here: ${runnable}`), r.text);
    const none = await call(client, 'no_such_tool');
    assert.equal(none.text, `There is no tool called "no_such_tool". Available here: ${runnable}`);
    for (const name of ['read_guide', 'list_projects', 'open_project', 'close_project', 'new_project',
                        'list_design_tools', 'call_tool', 'job_status'])
        assert.ok(ran.includes(name), `${name} runs in the program`);

    console.log(`[${elapsed()}] called every tool`);
    await checkGuides(client, guides, guideIndex);
    await checkDesignTools(client);
    console.log(`[${elapsed()}] checked the design tools`);
    await checkSecondClient(client, socket, sandbox.env);
    console.log(`[${elapsed()}] checked a second client`);
    await checkProjects(client, sandbox);
    console.log(`[${elapsed()}] checked the project tools`);
    await client.close();

    await checkLimitsAndConsentReset(sandbox);
    console.log(`[${elapsed()}] checked the limits`);
}

function expectError(r, text) {
    assert.equal(r.text, text);
    assert.equal(r.isError, true, `error flag of: ${text}`);
}

function checkCommandList(r) {
    assert.equal(r.isError, false);
    const lines = r.text.split('\n');
    assert.equal(lines.pop(), '', 'every command line ends with a line break');
    assert.equal(lines.length, 35, 'the 41 commands less the 6 hidden ones');
    assert.equal(lines[0], '/review — Review the open board: netlist, findings, what breaks');
    assert.equal(lines[1], '/report — Write a full design report');
    assert.equal(lines[3], "/erc [fix N | accept N because … | explain N | review] — The electrical rules check of every "
        + "sheet, numbered as the ERC window numbers it: `fix 2` makes Dravolent's fix, `accept 3 because …` leaves it "
        + 'as designed, `explain 1` asks why, `review` has Velkano sort the real faults from the intended ones and '
        + 'propose fixes you approve');
    assert.equal(lines[lines.length - 1], '/help — Show these commands');
    for (const hidden of ['/rebuild', '/retry-research', '/retry-bom', '/retry-bom-all', '/retry-netlist', '/forget'])
        assert.ok(!lines.some((l) => l === hidden || l.startsWith(`${hidden} `)), `${hidden} is hidden`);
}

async function checkGuides(client, guides, guideIndex) {
    for (const { key } of guides) {
        const r = await call(client, 'read_guide', { topic: key });
        const resource = await client.readResource({ uri: `dravolent://guide/${key}` });
        assert.equal(r.text, resource.contents[0].text, `read_guide ${key} is the guide's text`);
        assert.equal(r.isError, false);
    }
    expectError(await call(client, 'read_guide', { topic: 'nope' }), `There is no guide "nope".\n${guideIndex}`);
}

// The open project's design tools, enumerated from the program's own answers.
async function checkDesignTools(client) {
    const catalogue = await client.readResource({ uri: 'dravolent://tools' });
    assert.equal(catalogue.contents[0].mimeType, 'application/json');
    const descriptors = JSON.parse(catalogue.contents[0].text);
    assert.equal(catalogue.contents[0].text, JSON.stringify(descriptors, null, 2), 'the catalogue, two-space indented');
    assert.ok(descriptors.length > 0, 'the program offers design tools');

    const list = await call(client, 'list_design_tools');
    assert.equal(list.isError, false);
    assert.equal(list.text, descriptors.map((d) => `${d.name}: ${firstSentence(d.description)}\n`).join(''));

    const validators = [new Ajv({ strict: true, allErrors: true }), new Ajv2020({ strict: true, allErrors: true })];
    let jobs = 0;
    for (const d of descriptors) {
        assert.deepEqual(Object.keys(d).sort(), ['description', 'name', 'parameters'], `${d.name}: descriptor members`);
        const one = await call(client, 'list_design_tools', { name: d.name });
        assert.equal(one.text, JSON.stringify(d), `list_design_tools ${d.name}: its compact descriptor`);
        assert.equal(one.isError, false);

        const schema = d.parameters;
        assert.equal(schema.type, 'object', `${d.name}: an object schema`);
        const required = schema.required ?? [];
        if ('required' in schema) assert.ok(required.length > 0, `${d.name}: "required" only when something is`);
        for (const ajv of validators) {
            assert.ok(ajv.validateSchema(schema), `${d.name}: ${ajv.errorsText(ajv.errors)}`);
            assert.equal(ajv.compile(schema)({}), required.length === 0, `${d.name}: {} against its schema`);
        }

        // Called with no arguments. Through a job for the long tools: its
        // first answer may say it still runs; job_status then collects it.
        let r;
        if (LONG_DESIGN_TOOLS.has(d.name)) {
            ++jobs;
            const id = `j${jobs}`;
            const first = await call(client, 'call_tool', { name: d.name, wait_s: 0 });
            if (first.text.startsWith('Still running as job ')) {
                assert.match(first.text, new RegExp(`^Still running as job ${id} \\(${d.name}, \\d+ s so far\\)\\. It is `
                    + `not lost and must not be called again\\. job_status \\{"job":"${id}"\\} gives its answer\\. `
                    + 'Reads keep working; stop cancels it\\.$'));
                assert.equal(first.isError, false);
                assert.deepEqual(Object.keys(first.structured).sort(), ['job', 'running', 'seconds', 'tool']);
                assert.equal(first.structured.job, id);
                assert.equal(first.structured.tool, d.name);
            }
            r = await call(client, 'job_status', { job: id, wait_s: 50 });
            assert.ok(!r.text.startsWith('Still running as job '), `${d.name} ended within 50 s`);
            if (!first.text.startsWith('Still running as job ')) assert.deepEqual(first.raw, r.raw);
            // Within its wait a job answers as a direct call does.
            ++jobs;
            const again = await call(client, 'call_tool', { name: d.name });
            assert.deepEqual(again.raw, r.raw, `${d.name}: a job that ends within the wait answers like a direct call`);
            assert.deepEqual((await call(client, 'job_status')).raw, r.raw, 'job_status without an id: the newest job');
        } else {
            r = await call(client, 'call_tool', { name: d.name });
        }
        checkDesignToolAnswer(d, required, r);
    }
    if (jobs) expectError(await call(client, 'job_status', { job: 'j99' }), 'There is no job "j99".');

    expectError(await call(client, 'call_tool', { name: 'no_such_tool' }),
                '"no_such_tool" is not one of the design tools this project offers. list_design_tools shows them.');

    // A calculator asked about a layer of the project's board reads that
    // board, which is open in the program, instead of saying none is.
    const onBoard = await call(client, 'call_tool',
                               { name: 'calculate_impedance', arguments: { layer: 'F.Cu', width_mm: 0.3 } });
    assert.ok(!onBoard.text.startsWith('No PCB is open'), onBoard.text);
    assert.match(onBoard.text, /Read from the open board Blinky\.pcbxml: F\.Cu is an outer copper layer of 2, /);
    assert.equal(onBoard.isError, onBoard.text.startsWith('NOT RUN: '), onBoard.text);
    expectError(await call(client, 'list_design_tools', { name: 'no_such_tool' }),
                '"no_such_tool" is not one of the design tools this project offers.');
}

// What one design tool answered without arguments: a tool that cannot run
// here says why and is a failed call; a tool that needs an argument asks for
// it; anything else is an answer whose error flag follows its text.
function checkDesignToolAnswer(d, required, r) {
    const where = `call_tool ${d.name}: ${r.text.slice(0, 200)}`;
    assert.ok(!r.text.startsWith('unknown tool: '), `the executor knows every tool the catalogue lists: ${where}`);
    assert.ok(!r.text.includes('is not one of the design tools this project offers'), where);
    if (r.text.startsWith('NOT RUN: ')) {
        assert.equal(r.isError, true, `a tool that could not run is a failed call: ${where}`);
        assert.ok(r.text.includes(d.name), `the answer names the tool: ${where}`);
        assert.match(r.text, /Say so rather than [^.]*\.$/, where);
        console.log(`not run in this build: ${d.name}`);
        return;
    }
    const failure = /^(error:|Error:|Refused|REFUSED|No board is open|No PCB is open|No project is open|the tool failed|Not run: |Not solved: |NOT KEPT)/
        .test(r.text);
    assert.equal(r.isError, failure, `the error flag follows the answer: ${where}`);
    if (required.length) {
        const m = /^error: (\w+) is required/.exec(r.text);
        assert.ok(m && required.includes(m[1]), `a missing required argument is asked for: ${where}`);
    }
    console.log(`ran: ${d.name}`);
}

// A second client while the first is served: a raw connection gets the one
// refusal line and end of file; a second relay falls back to answering alone
// with the notice. The first client is not disturbed.
async function checkSecondClient(client, socket, env) {
    const line = await new Promise((resolve, reject) => {
        let data = Buffer.alloc(0);
        const conn = createConnection(socket);
        conn.on('data', (chunk) => { data = Buffer.concat([data, chunk]); });
        conn.on('end', () => resolve(data));
        conn.on('error', reject);
        setTimeout(() => reject(new Error('the second connection was not closed')), 10000);
    });
    assert.equal(line.length, 122, 'the refusal line is 122 bytes with its line feed');
    assert.equal(line.toString('utf8'), SECOND_CLIENT_LINE);

    const second = await sdkClient(sdk, relay, env, 'second-client');
    try {
        assert.ok(await eventually(() => second.relayStderr().includes(`dv-mcp-server: ${TAKEN_NOTICE}\n`)),
                  `the second relay answers alone: ${second.relayStderr()}`);
        assert.ok(second.getInstructions().startsWith(`NOT AVAILABLE: ${TAKEN_NOTICE}\n\nDravolent EDA, with you in command.`),
                  second.getInstructions());
        assert.deepEqual((await second.listTools()).tools, [], 'a turned-away client is offered no tools');
        expectError(await call(second, 'read_guide'), TAKEN_NOTICE);
    } finally {
        await second.close();
    }
    await client.ping();
    assert.equal((await call(client, 'read_guide', { topic: 'start_here' })).isError, false, 'the first client still works');
}

function checkProjectList(r, sandbox, openFiles, active) {
    assert.equal(r.isError, false, r.text);
    const answer = JSON.parse(r.text);
    assert.equal(answer.ok, true);
    assert.equal(answer.active, active);
    assert.deepEqual(answer.open.map((p) => p.path), openFiles);
    for (const record of answer.open) {
        assert.deepEqual(Object.keys(record).sort(), ['active', 'boards', 'name', 'path', 'schematics', 'unsaved']);
        assert.equal(record.active, record.path === active);
        assert.deepEqual(record.unsaved, [], `${record.path} has no unsaved changes`);
    }
    const blinky = answer.open.find((p) => p.path === sandbox.projectFile);
    if (blinky) {
        assert.equal(blinky.name, 'Blinky');
        assert.deepEqual(blinky.schematics, ['Blinky.schxml']);
        assert.deepEqual(blinky.boards, ['Blinky.pcbxml']);
    }
    if ('last_folder' in answer) assert.equal(typeof answer.last_folder, 'string');
    return answer;
}

function okJson(r) {
    assert.equal(r.isError, false, r.text);
    const answer = JSON.parse(r.text);
    assert.equal(answer.ok, true);
    return answer;
}

async function checkProjects(client, sandbox) {
    const blinky = sandbox.projectFile;

    // The folder scan: the named folder and two levels below it, no hidden
    // folders, no node_modules, extensions in any case.
    const scan = join(sandbox.root, 'scan');
    const put = (rel) => {
        const file = join(scan, rel);
        mkdirSync(join(file, '..'), { recursive: true });
        writeFileSync(file, '<?xml version="1.0"?>\n<DravolentProject version="1.2"/>\n');
        return file;
    };
    const found = [put('top.prjxml'), put('a/b/deep.prjxml'), put('caps/CAPS.PRJXML')];
    put('a/b/c/too-deep.prjxml');
    put('.hidden/x.prjxml');
    put('node_modules/y.prjxml');
    put('a/readme.txt');
    const listed = okJson(await call(client, 'list_projects', { folder: scan }));
    assert.deepEqual([...listed.found.projects].sort(), [...found].sort());
    assert.ok(!('note' in listed.found));
    expectError(await call(client, 'list_projects', { folder: 'relative/x' }),
                '`folder` must be an existing absolute folder: relative/x');

    // Resolving what open_project is given.
    expectError(await call(client, 'open_project', { path: 'Blinky.prjxml' }), '`path` must be absolute: Blinky.prjxml');
    expectError(await call(client, 'open_project', { path: join(scan, 'a') }),
                `No Dravolent project (.prjxml) directly in ${join(scan, 'a')}. list_projects with \`folder\` looks deeper; `
                + 'new_project makes one.');
    const two = join(scan, 'two');
    const pair = [put('two/one.prjxml'), put('two/other.prjxml')];
    const holds = await call(client, 'open_project', { path: two });
    assert.equal(holds.isError, true);
    const [head, ...rest] = holds.text.split('\n');
    assert.equal(head, `${two} holds 2 projects; name one:`);
    assert.deepEqual(rest.sort(), pair.map((p) => `  ${p}`).sort());
    const sheet = join(sandbox.projectDir, 'Blinky.schxml');
    expectError(await call(client, 'open_project', { path: sheet }),
                `${sheet} is not a Dravolent project: a project is a .prjxml file. To bring in a KiCad or Altium design, `
                + 'ask the person to import it from the File menu.');
    expectError(await call(client, 'open_project', { path: join(scan, 'missing') }), `Nothing at ${join(scan, 'missing')}.`);

    // Already open: by its file or by its folder.
    for (const path of [blinky, sandbox.projectDir]) {
        const opened = okJson(await call(client, 'open_project', { path }));
        assert.equal(opened.already_open, true);
        assert.equal(opened.project.path, blinky);
        assert.equal(opened.project.active, true);
    }

    // A new project becomes the active one; its folder cannot be reused.
    const parent = join(sandbox.root, 'new');
    mkdirSync(parent);
    expectError(await call(client, 'new_project', { folder: parent, name: ' Lead' }),
                '`name` must be 1 to 64 letters, digits, spaces, - or _, not starting or ending with a space: " Lead"');
    expectError(await call(client, 'new_project', { folder: 'rel', name: 'Second Board' }),
                '`folder` must be an existing absolute folder: rel');
    const created = okJson(await call(client, 'new_project', { folder: parent, name: 'Second Board' }));
    const second = join(parent, 'Second Board', 'Second Board.prjxml');
    assert.equal(created.next, 'The project is empty and active: submit_bom, then submit_netlist and submit_blocks, draw it.');
    assert.equal(created.project.path, second);
    assert.equal(created.project.name, 'Second Board');
    assert.equal(created.project.active, true);
    assert.ok(existsSync(second), 'the new project is written');
    expectError(await call(client, 'new_project', { folder: parent, name: 'Second Board' }),
                `${join(parent, 'Second Board')} already holds a project. open_project opens it; or choose another name.`);
    checkProjectList(await call(client, 'list_projects'), sandbox, [blinky, second], second);

    // Back to Blinky, then close the new one by its path.
    assert.equal(okJson(await call(client, 'open_project', { path: blinky })).already_open, true);
    checkProjectList(await call(client, 'list_projects'), sandbox, [blinky, second], blinky);
    const closed = okJson(await call(client, 'close_project', { path: second }));
    assert.deepEqual(closed, { ok: true, closed: second, active: blinky });
    expectError(await call(client, 'close_project', { path: second }),
                `${second} is not open; list_projects shows the open ones.`);

    // Closing the last project, then opening it again from disk.
    const last = okJson(await call(client, 'close_project'));
    assert.deepEqual(last, { ok: true, closed: blinky, active: '',
                             note: 'No project is open now: open_project or new_project to go on.' });
    expectError(await call(client, 'close_project'), 'No project is open.');
    checkProjectList(await call(client, 'list_projects'), sandbox, [], '');
    const reopened = okJson(await call(client, 'open_project', { path: blinky }));
    assert.equal(reopened.already_open, false);
    assert.equal(reopened.project.path, blinky);
    assert.equal(reopened.project.active, true);
    checkProjectList(await call(client, 'list_projects'), sandbox, [blinky], blinky);
}

// Raw lines through the relay: the size and depth limits with their exact
// error lines, the stream staying in step after each; and a client's consent
// ending with its connection.
async function checkLimitsAndConsentReset(sandbox) {
    const raw = new LineClient(relay, sandbox.env);
    try {
        const waiting = JSON.parse(await raw.exchange({ jsonrpc: '2.0', id: 1, method: 'tools/call',
                                                        params: { name: 'read_guide', arguments: {} } }));
        assert.equal(waiting.result.isError, true, 'no initialize on this connection yet: nothing runs');
        assert.match(waiting.result.content[0].text, /waiting for the person to allow this client/);

        const limitError = (message) => `{"error":{"code":-32000,"message":"${message}"},"id":null,"jsonrpc":"2.0"}`;
        const ping = (id, padTo) => {
            const head = `{"jsonrpc":"2.0","id":${id},"method":"ping"`;
            return padTo ? head + ' '.repeat(padTo - head.length - 1) + '}' : `${head}}`;
        };
        const exact = ping(2, LIMIT);
        assert.equal(Buffer.byteLength(exact), LIMIT);
        assert.equal(await raw.exchange(exact), '{"id":2,"jsonrpc":"2.0","result":{}}', 'a line of exactly the limit');
        assert.equal(await raw.exchange(ping(3, LIMIT + 1)), limitError(`message is ${LIMIT + 1} bytes; the limit is ${LIMIT}`));
        assert.equal(await raw.exchange(ping(4, LIMIT + 100)), limitError(`message is longer than ${LIMIT} bytes`));
        assert.equal(await raw.exchange(ping(5)), '{"id":5,"jsonrpc":"2.0","result":{}}', 'in step after the long lines');

        // Depth: params is level 2, each array one more.
        const nested = (id, depth) =>
            `{"jsonrpc":"2.0","id":${id},"method":"ping","params":{"a":${'['.repeat(depth - 2)}${']'.repeat(depth - 2)}}}`;
        assert.equal(await raw.exchange(nested(6, 64)), '{"id":6,"jsonrpc":"2.0","result":{}}', '64 levels pass');
        assert.equal(await raw.exchange(nested(7, 65)), limitError('message nests 65 levels deep; the limit is 64'));
        const quoted = `{"jsonrpc":"2.0","id":8,"method":"ping","params":{"s":"\\"${'['.repeat(100)}"}}`;
        assert.equal(await raw.exchange(quoted), '{"id":8,"jsonrpc":"2.0","result":{}}', 'brackets inside strings do not count');
        assert.equal(await raw.exchange('{"jsonrpc":"2.0","id":9,"method":"nope"}'),
                     '{"error":{"code":-32601,"message":"no method \\"nope\\""},"id":9,"jsonrpc":"2.0"}');

        const init = JSON.parse(await raw.exchange({ jsonrpc: '2.0', id: 10, method: 'initialize',
            params: { protocolVersion: '2024-11-05', clientInfo: { name: 'raw line client', version: '1' } } }));
        assert.equal(init.result.protocolVersion, '2024-11-05');
        const allowed = JSON.parse(await raw.exchange({ jsonrpc: '2.0', id: 11, method: 'tools/call',
                                                        params: { name: 'read_guide', arguments: {} } }));
        assert.equal(allowed.result.isError, false, 'allowed at once after initialize');
    } finally {
        const end = await raw.close();
        assert.deepEqual(end, { code: 0, signal: null }, `the relay ends cleanly: ${raw.stderr}`);
    }
}

// ---- unapproved: the client is held until the person allows it ----

async function unapprovedSession(sandbox) {
    const client = await sdkClient(sdk, relay, sandbox.env);
    assert.ok(await eventually(() => client.relayStderr().includes('dv-mcp-server: connected to Dravolent\n')),
              `the relay connected: ${client.relayStderr()}`);
    assert.match(client.getInstructions(), /^Dravolent EDA, with you in command\./);
    const { tools } = await client.listTools();
    assert.deepEqual(tools.map((t) => t.name), TOOLS.map(([name]) => name), 'listing needs no consent');
    const guide = await client.readResource({ uri: 'dravolent://guide/start_here' });
    assert.match(guide.contents[0].text, /^# Dravolent, with you in command/, 'reading a guide needs no consent');

    // Every offered tool, reads included, gets the same waiting text and runs
    // nothing: new_project would write a project folder.
    const parent = join(sandbox.root, 'new');
    mkdirSync(parent);
    const args = { new_project: { folder: parent, name: 'Held' }, open_project: { path: sandbox.projectFile },
                   close_project: {}, call_tool: { name: 'no_such_tool' }, read_guide: { topic: 'start_here' } };
    let waitingText = null;
    for (const tool of tools) {
        const r = await call(client, tool.name, args[tool.name] ?? {});
        assert.equal(r.isError, true, `${tool.name} is refused`);
        waitingText ??= r.text;
        assert.equal(r.text, waitingText, `${tool.name}: the one waiting text`);
    }
    assert.match(waitingText, /waiting for the person to allow this client/);
    assert.match(waitingText, /Allow on the card in Dravolent's AI panel/);
    assert.match(waitingText, /Nothing was run\./);
    assert.match(waitingText, /allow it, then call again\./);
    assert.deepEqual(readdirSync(parent), [], 'new_project wrote nothing');

    // A name that is no tool is answered without the consent check, with the
    // tools that can run here: listed ones, in list order, among them those
    // the program always runs, and none whose service this build lacks.
    const none = await call(client, 'no_such_tool');
    assert.equal(none.isError, true);
    const prefix = 'There is no tool called "no_such_tool". Available here: ';
    assert.ok(none.text.startsWith(prefix), none.text);
    const available = none.text.slice(prefix.length).split(', ');
    const listed = tools.map((t) => t.name);
    assert.deepEqual(available, listed.filter((name) => available.includes(name)), 'listed tools, in list order');
    for (const name of ['read_guide', 'list_projects', 'open_project', 'close_project', 'new_project',
                        'list_design_tools', 'call_tool', 'job_status'])
        assert.ok(available.includes(name), `${name} runs in the program`);
    for (const name of ['design_status', 'ask_velkano', 'run_command'])
        assert.ok(!available.includes(name), `${name} cannot run in this build`);
    await client.close();
}

// ---- the run ----

const sandbox = makeSandbox(sourceDir);
if (mode === 'approved') sandbox.env.DRAVOLENT_MCP_AUTO_ALLOW = '1';
let program = null;
let ok = false;
try {
    const socketOut = spawnSync(relay, ['--socket'], { env: sandbox.env, encoding: 'utf8' });
    const socket = join(sandbox.runtime, 'dravolent', 'mcp.sock');
    assert.equal(socketOut.stdout, `${socket}\n`, 'the socket lies in XDG_RUNTIME_DIR/dravolent');

    program = new Program(dravolent, sandbox, [sandbox.projectFile]);
    await program.waitForSocket(socket);
    assert.match(program.stderr, new RegExp(`\\[PROJECT\\] opened ${sandbox.projectFile}\n`));

    // A relay left connected while the program ends sees its end and exits 0.
    let lingering = null;
    if (mode === 'approved') {
        await approvedSession(sandbox, socket);
        lingering = new LineClient(relay, sandbox.env);
        assert.equal(await lingering.exchange('{"jsonrpc":"2.0","id":1,"method":"ping"}'),
                     '{"id":1,"jsonrpc":"2.0","result":{}}');
    } else {
        await unapprovedSession(sandbox);
    }

    const exit = await program.terminate();
    assert.deepEqual(exit, { code: 0, signal: null }, `Dravolent exits cleanly on SIGTERM:\n${program.stderr}`);
    assert.match(program.stderr, /\[APP\] asked to end \(signal 15\); closing the window\n/);
    assert.ok(!isSocket(socket), 'the socket file is removed at exit');
    if (lingering) {
        const end = await Promise.race([lingering.exited, new Promise((r) => setTimeout(() => r(null), 10000))]);
        assert.deepEqual(end, { code: 0, signal: null }, 'the relay ends with the program');
    }
    ok = true;
    console.log(`ok: ${mode} session`);
} catch (error) {
    console.error(error);
    if (program) console.error(`--- Dravolent's standard error ---\n${program.stderr}`);
} finally {
    if (program) program.kill();
    sandbox.remove();
}
process.exit(ok ? 0 : 1);
