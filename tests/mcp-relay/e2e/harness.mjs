// Shared pieces of the end-to-end tests of Dravolent's MCP road: a private
// sandbox (HOME, XDG folders, a copy of an example project), the real
// program started on it, MCP SDK clients and raw line clients through
// dv-mcp-server, and the JSON-schema validator.
//
// The MCP SDK and ajv live outside the repository: tools/setup.sh installs
// them into ${XDG_CACHE_HOME:-$HOME/.cache}/dravolent/npm. Without them the
// tests exit 77, which CTest reports as skipped.
import { spawn, spawnSync } from 'node:child_process';
import { cpSync, existsSync, mkdirSync, mkdtempSync, realpathSync, rmSync, statSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { createInterface } from 'node:readline';

export const SKIP = 77;

// Where tools/setup.sh puts the Node packages. Read from the environment the
// test was started with, before any sandbox changes HOME or XDG_CACHE_HOME.
export const npmCache = join(process.env.XDG_CACHE_HOME || join(process.env.HOME || '', '.cache'), 'dravolent', 'npm');

export function skip(message) {
    console.error(`SKIP: ${message}`);
    process.exit(SKIP);
}

export function fail(message) {
    console.error(`FAILED: ${message}`);
    process.exit(1);
}

// The window needs an X display; tools/test runs every test under xvfb-run.
// Started without one, the test runs itself again under xvfb-run.
export function ensureDisplay() {
    if (process.env.DISPLAY) return;
    const xvfb = spawnSync('sh', ['-c', 'command -v xvfb-run'], { encoding: 'utf8' });
    if (xvfb.status !== 0) fail('no X display (DISPLAY is unset) and no xvfb-run to make one');
    const again = spawnSync(xvfb.stdout.trim(), ['-a', '-s', '-screen 0 1600x1000x24', process.execPath, ...process.argv.slice(1)],
                            { stdio: 'inherit' });
    process.exit(again.status ?? 1);
}

export async function loadSdk() {
    const sdk = join(npmCache, 'node_modules', '@modelcontextprotocol', 'sdk', 'dist', 'esm');
    if (!existsSync(join(sdk, 'client', 'index.js')))
        skip(`the MCP SDK is not installed under ${sdk}; run tools/setup.sh`);
    const { Client } = await import(pathToFileURL(join(sdk, 'client', 'index.js')).href);
    const { StdioClientTransport } = await import(pathToFileURL(join(sdk, 'client', 'stdio.js')).href);
    return { Client, StdioClientTransport };
}

// ajv's draft-07 and 2020-12 validators.
export function loadAjv() {
    const base = join(npmCache, 'node_modules', 'ajv');
    if (!existsSync(join(base, 'package.json'))) skip(`ajv is not installed under ${npmCache}; run tools/setup.sh`);
    const require = createRequire(join(npmCache, 'package.json'));
    const Ajv = require('ajv').default;
    const Ajv2020 = require('ajv/dist/2020').default;
    return { Ajv, Ajv2020 };
}

// A private world for one program: its own HOME and XDG folders (so the
// socket, configuration and caches are the test's own) and a copy of the
// example project.
export function makeSandbox(sourceDir, project = 'Blinky') {
    const root = realpathSync(mkdtempSync(join(tmpdir(), 'dv-mcp-e2e-')));
    const dirs = {
        root,
        home: join(root, 'home'),
        runtime: join(root, 'run'),
        projects: join(root, 'projects'),
    };
    for (const d of [dirs.home, dirs.projects]) mkdirSync(d, { recursive: true });
    mkdirSync(dirs.runtime, { recursive: true, mode: 0o700 });
    const projectDir = join(dirs.projects, project);
    cpSync(join(sourceDir, 'examples', project), projectDir, { recursive: true });
    dirs.projectDir = projectDir;
    dirs.projectFile = join(projectDir, `${project}.prjxml`);
    const env = { ...process.env };
    Object.assign(env, {
        HOME: dirs.home,
        XDG_RUNTIME_DIR: dirs.runtime,
        XDG_CONFIG_HOME: join(dirs.home, '.config'),
        XDG_DATA_HOME: join(dirs.home, '.local', 'share'),
        XDG_CACHE_HOME: join(dirs.home, '.cache'),
        XDG_STATE_HOME: join(dirs.home, '.local', 'state'),
        DV_NO_STARTUP_DIALOG: '1',
        DV_KEEP_STDERR: '1',
        LIBGL_ALWAYS_SOFTWARE: '1',
    });
    delete env.DRAVOLENT_MCP_AUTO_ALLOW;
    delete env.LOCALAPPDATA;
    // Leak reports of the sanitizer build use the project's suppressions.
    if (!env.LSAN_OPTIONS) env.LSAN_OPTIONS = `suppressions=${join(sourceDir, 'tools', 'lsan.supp')}:print_suppressions=0`;
    dirs.env = env;
    dirs.remove = () => rmSync(root, { recursive: true, force: true });
    return dirs;
}

export function isSocket(path) {
    try {
        return statSync(path).isSocket();
    } catch {
        return false;
    }
}

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Waits until the condition holds; false when it did not within the limit.
// (A child's standard error arrives on its own pipe, in no fixed order with
// its standard output.)
export async function eventually(condition, limitMs = 10000) {
    const start = Date.now();
    while (!condition()) {
        if (Date.now() - start > limitMs) return false;
        await sleep(20);
    }
    return true;
}

// The real program on the sandbox's project. Its standard error (kept open
// with DV_KEEP_STDERR) is collected for the checks and for failure reports.
export class Program {
    constructor(binary, sandbox, args) {
        this.stderr = '';
        this.exit = null;
        // As the other whole-program tests do: no leak report, since closing
        // the display unloads the GL driver, whose allocations would then read
        // as leaks of an unknown module. And the sanitizer's fast unwinder at
        // every allocation: its slow one re-enters the unwinder's lock when
        // Mesa's software renderer registers the frames of the code it just
        // compiled, and the program hangs in its first frames.
        const env = { ...sandbox.env };
        env.ASAN_OPTIONS = [env.ASAN_OPTIONS, 'detect_leaks=0', 'fast_unwind_on_malloc=1'].filter(Boolean).join(':');
        this.proc = spawn(binary, args, { env, cwd: sandbox.root, stdio: ['ignore', 'ignore', 'pipe'] });
        this.proc.stderr.setEncoding('utf8');
        this.proc.stderr.on('data', (chunk) => { this.stderr += chunk; });
        this.exited = new Promise((resolve) => {
            this.proc.on('exit', (code, signal) => {
                this.exit = { code, signal };
                resolve(this.exit);
            });
        });
    }

    // Waits until the program listens on its MCP socket.
    async waitForSocket(path, limitMs = 90000) {
        const start = Date.now();
        while (Date.now() - start < limitMs) {
            if (this.exit) fail(`Dravolent ended before it listened (${JSON.stringify(this.exit)}):\n${this.stderr}`);
            if (isSocket(path) && this.stderr.includes(`[MCP] listening on ${path}\n`)) return;
            await sleep(100);
        }
        fail(`Dravolent did not listen on ${path} within ${limitMs} ms:\n${this.stderr}`);
    }

    // Asks the program to end as a service manager would, and waits.
    async terminate(limitMs = 30000) {
        if (!this.exit) this.proc.kill('SIGTERM');
        const timer = sleep(limitMs).then(() => null);
        const result = await Promise.race([this.exited, timer]);
        if (!result) {
            this.proc.kill('SIGKILL');
            fail(`Dravolent did not end within ${limitMs} ms of SIGTERM:\n${this.stderr}`);
        }
        return result;
    }

    kill() {
        if (!this.exit) this.proc.kill('SIGKILL');
    }
}

// An MCP SDK client through dv-mcp-server (relay mode: no arguments). The
// relay's own standard error is collected in `relayStderr()`.
export async function sdkClient(sdk, relay, env, name = 'dravolent-e2e') {
    const transport = new sdk.StdioClientTransport({ command: relay, args: [], env, stderr: 'pipe' });
    let stderr = '';
    transport.stderr.setEncoding('utf8');
    transport.stderr.on('data', (chunk) => { stderr += chunk; });
    const client = new sdk.Client({ name, version: '1.0.0' });
    await client.connect(transport);
    client.relayStderr = () => stderr;
    return client;
}

// A client that writes and reads raw lines through dv-mcp-server, for what an
// SDK cannot send (over-long or over-deep messages) and for exact wire text.
export class LineClient {
    constructor(relay, env, args = []) {
        this.lines = [];
        this.waiters = [];
        this.stderr = '';
        this.proc = spawn(relay, args, { env, stdio: ['pipe', 'pipe', 'pipe'] });
        this.proc.stderr.setEncoding('utf8');
        this.proc.stderr.on('data', (chunk) => { this.stderr += chunk; });
        const rl = createInterface({ input: this.proc.stdout, crlfDelay: Infinity });
        rl.on('line', (line) => {
            const waiter = this.waiters.shift();
            if (waiter) waiter(line);
            else this.lines.push(line);
        });
        this.exited = new Promise((resolve) => this.proc.on('exit', (code, signal) => resolve({ code, signal })));
        this.proc.stdin.on('error', () => {});
    }

    send(text) {
        this.proc.stdin.write(text.endsWith('\n') ? text : `${text}\n`);
    }

    next(limitMs = 30000) {
        if (this.lines.length) return Promise.resolve(this.lines.shift());
        return new Promise((resolve, reject) => {
            const timer = setTimeout(() => reject(new Error(`no line within ${limitMs} ms; relay stderr:\n${this.stderr}`)),
                                     limitMs);
            this.waiters.push((line) => {
                clearTimeout(timer);
                resolve(line);
            });
        });
    }

    // Sends one request and returns the raw reply line.
    async exchange(request, limitMs) {
        this.send(typeof request === 'string' ? request : JSON.stringify(request));
        return this.next(limitMs);
    }

    close() {
        this.proc.stdin.end();
        return this.exited;
    }
}

// The short description list_design_tools gives of a design tool: up to and
// including the first ". ", cut to 157 bytes and "..." past 160 bytes.
export function firstSentence(text) {
    let out = text;
    if (Buffer.byteLength(text) >= 2) {
        const at = text.indexOf('. ');
        if (at >= 0) out = text.slice(0, at + 1);
    }
    const bytes = Buffer.from(out, 'utf8');
    if (bytes.length > 160) out = `${bytes.subarray(0, 157).toString('utf8')}...`;
    return out;
}

export function resultText(result) {
    if (!Array.isArray(result.content) || result.content.length === 0 || result.content[0].type !== 'text')
        throw new Error(`a tools/call result without a text block: ${JSON.stringify(result)}`);
    return result.content[0].text;
}
