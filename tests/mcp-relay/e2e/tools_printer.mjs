// `dv-mcp-server --tools`, the list a packer reads: valid JSON, one object per
// client tool in list order holding exactly "description" and "name", indented
// by two spaces, non-ASCII text as UTF-8. (The input schemas are not part of
// this list; app_session.mjs compiles them from tools/list of the running
// program, which it also holds against this printer.)
//
// usage: node tools_printer.mjs <dv-mcp-server>
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { ENDINGS, EXACT_DESCRIPTIONS, TOOLS } from './protocol.mjs';

const relay = process.argv[2];
if (!relay || !existsSync(relay)) {
    console.error(`dv-mcp-server not found: ${relay}`);
    process.exit(1);
}

try {
    // --standalone before --tools: the printer still answers and serves nothing.
    const printed = spawnSync(relay, ['--standalone', '--tools'], { encoding: 'utf8', input: '' });
    assert.equal(printed.status, 0, printed.stderr);
    assert.equal(printed.stderr, '', 'the printer writes nothing on standard error');
    const list = JSON.parse(printed.stdout);
    assert.equal(printed.stdout, `${JSON.stringify(list, null, 2)}\n`, 'two-space indented, one member per line');
    assert.ok(!printed.stdout.includes('\\u'), 'non-ASCII characters are written as UTF-8, not escaped');
    assert.ok(printed.stdout.includes('—'), 'the em dashes of the descriptions come through');

    assert.deepEqual(list.map((t) => t.name), TOOLS.map(([name]) => name), 'every client tool, in list order');
    for (const tool of list) {
        assert.deepEqual(Object.keys(tool), ['description', 'name'], `${tool.name}: exactly two members, in key order`);
        assert.ok(tool.description.length > 0, `${tool.name}: a description`);
        if (EXACT_DESCRIPTIONS[tool.name]) assert.equal(tool.description, EXACT_DESCRIPTIONS[tool.name], tool.name);
    }
    for (const [ending, names] of Object.entries(ENDINGS))
        for (const name of names)
            assert.ok(list.find((t) => t.name === name).description.endsWith(ending), `${name} ends "${ending}"`);
    console.log(`ok: ${list.length} tools`);
} catch (error) {
    console.error(error);
    process.exit(1);
}
