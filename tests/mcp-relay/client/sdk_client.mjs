// A real MCP client against dv-mcp-server --standalone: the official
// TypeScript SDK's Client over its stdio transport. It initializes with each
// protocol version the server speaks (and with the SDK's own latest one),
// lists the tools, reads the resources, gets the prompts and calls a tool.
//
// usage: node sdk_client.mjs <path to dv-mcp-server>
// The SDK lives outside the repository (tools/setup.sh installs it into
// ${XDG_CACHE_HOME:-$HOME/.cache}/dravolent/npm); without it this exits 77.
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import assert from 'node:assert/strict';

const program = process.argv[2];
if (!program || !existsSync(program)) {
    console.error(`dv-mcp-server not found: ${program}`);
    process.exit(1);
}
const cache = process.env.XDG_CACHE_HOME || join(process.env.HOME || '', '.cache');
const sdk = join(cache, 'dravolent', 'npm', 'node_modules', '@modelcontextprotocol', 'sdk', 'dist', 'esm');
if (!existsSync(join(sdk, 'client', 'index.js'))) {
    console.error(`the MCP SDK is not installed under ${sdk}; run tools/setup.sh`);
    process.exit(77);
}
const { Client } = await import(pathToFileURL(join(sdk, 'client', 'index.js')).href);
const { StdioClientTransport } = await import(pathToFileURL(join(sdk, 'client', 'stdio.js')).href);

// The SDK always offers its latest protocol version; this transport asks for
// a chosen one instead and notes what the server answered.
class VersionedTransport {
    constructor(inner, version) {
        this.inner = inner;
        this.version = version;
        this.negotiated = null;
        inner.onmessage = (message) => {
            if (message.id !== undefined && message.id === this.initializeId && message.result)
                this.negotiated = message.result.protocolVersion;
            this.onmessage?.(message);
        };
        inner.onclose = () => this.onclose?.();
        inner.onerror = (error) => this.onerror?.(error);
    }
    start() { return this.inner.start(); }
    send(message, options) {
        if (message.method === 'initialize') {
            this.initializeId = message.id;
            if (this.version) message = { ...message, params: { ...message.params, protocolVersion: this.version } };
        }
        return this.inner.send(message, options);
    }
    close() { return this.inner.close(); }
    setProtocolVersion(version) { this.protocolVersion = version; }
}

async function session(version) {
    const inner = new StdioClientTransport({ command: program, args: ['--standalone'], stderr: 'pipe' });
    const transport = new VersionedTransport(inner, version);
    const client = new Client({ name: 'dravolent-sdk-test', version: '1.0.0' });
    await client.connect(transport);
    try {
        assert.equal(transport.negotiated, version ?? '2025-06-18', 'negotiated protocol version');
        assert.deepEqual(client.getServerVersion(), { name: 'dravolent', version: '2.0.4' });
        assert.match(client.getInstructions(), /^NOT AVAILABLE: running standalone/);
        assert.ok(client.getServerCapabilities().tools, 'tools capability');

        const tools = await client.listTools();
        assert.deepEqual(tools.tools, [], 'a stand-alone server offers no tools');

        const resources = await client.listResources();
        assert.equal(resources.resources.length, 12);
        assert.equal(resources.resources[0].uri, 'dravolent://tools');
        const guide = await client.readResource({ uri: 'dravolent://guide/start_here' });
        assert.equal(guide.contents[0].mimeType, 'text/markdown');
        assert.match(guide.contents[0].text, /^# Dravolent, with you in command/);
        const catalogue = await client.readResource({ uri: 'dravolent://tools' });
        assert.equal(JSON.parse(catalogue.contents[0].text)[0].name, 'score_board');
        await assert.rejects(client.readResource({ uri: 'dravolent://guide/nope' }), /no resource at/);

        const prompts = await client.listPrompts();
        assert.equal(prompts.prompts.length, 12);
        assert.equal(prompts.prompts[0].name, 'design_board');
        const prompt = await client.getPrompt({ name: 'design_board', arguments: { brief: 'A USB-C LED badge' } });
        assert.match(prompt.messages[0].content.text, /The board to design:\n\nA USB-C LED badge\n/);
        const guidePrompt = await client.getPrompt({ name: 'guide_manufacturing' });
        assert.equal(guidePrompt.description, 'Can it be made');

        const call = await client.callTool({ name: 'read_guide', arguments: {} });
        assert.equal(call.isError, true);
        assert.match(call.content[0].text, /^running standalone/);
        await client.ping();
    } finally {
        await client.close();
    }
}

try {
    for (const version of ['2025-06-18', '2025-03-26', '2024-11-05', undefined]) {
        await session(version);
        console.log(`ok: protocol ${version ?? 'SDK default'}`);
    }
} catch (error) {
    console.error(error);
    process.exit(1);
}
