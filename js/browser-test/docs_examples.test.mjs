// SPDX-License-Identifier: MIT
// Every code block of docs/javascript.md and js/README.md, run as a reader would run it, in a
// scratch project of the build tree with the package installed by link: JavaScript in Node
// (as CommonJS where it calls require, else as an ES module), HTML in Chromium over a local
// server. What a line's comment says it gives is checked too: a `console.log(...); // TEXT`
// must print TEXT, and `EXPRESSION; // tevorlin-curve ARGUMENTS` must equal what the native
// tool prints for them. A shell block is checked for syntax and for the files and presets it
// names: its commands are the builds and tests that ran before this one.
//   node --test js/browser-test/docs_examples.test.mjs     (CHROMIUM names another browser)
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, readdirSync, readFileSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import path from 'node:path';

import { launchChromium } from './chromium.mjs';
import { PAGE_HEAD, serve } from './local_server.mjs';
import { packageDir, repositoryRoot, toolPath } from '../test/support.mjs';

const DOCS = ['docs/javascript.md', 'js/README.md'];
const project = path.join(packageDir, '..', 'docs-examples');
rmSync(project, { recursive: true, force: true });
mkdirSync(path.join(project, 'node_modules'), { recursive: true });
symlinkSync(packageDir, path.join(project, 'node_modules', 'tevorlin'), 'dir');
writeFileSync(path.join(project, 'package.json'), JSON.stringify({ private: true }));

// Each fenced block of a Markdown file: its language, its text and the line it starts on.
function codeBlocks(file) {
    const text = readFileSync(path.join(repositoryRoot, file), 'utf8');
    return [...text.matchAll(/^```(\w*)\n([\s\S]*?)^```$/gm)].map((match) => ({
        language: match[1], code: match[2],
        where: `${file}:${text.slice(0, match.index).split('\n').length}`,
    }));
}

// The block with each claimed result made a check: a console.log's comment is the line it
// prints; an expression's tevorlin-curve comment, the tool's output it equals.
function withChecks(code) {
    const expectedLines = [];
    const checked = code.split('\n').map((line) => {
        const logged = line.match(/^\s*console\.log\(.*\);\s*\/\/ (.*)$/);
        if (logged) {
            expectedLines.push(logged[1]);
            return line;
        }
        const tool = line.match(/^(\s*)(.+?);\s*\/\/ tevorlin-curve (.*)$/);
        return tool ? `${tool[1]}__equalsTool(${tool[2]}, ${JSON.stringify(tool[3].split(' '))});` : line;
    }).join('\n');
    return { checked, expectedLines };
}

const TOOL_CHECK = `
const __equalsTool = (value, args) => {
    const printed = require('node:child_process').execFileSync(${JSON.stringify(toolPath)}, args,
        { encoding: 'utf8' });
    if (value !== printed) throw new Error('differs from tevorlin-curve ' + args.join(' '));
};
`;

const blocks = DOCS.flatMap(codeBlocks);
const hasTool = existsSync(toolPath);

test('the docs have JavaScript, HTML and shell blocks', () => {
    const languages = new Set(blocks.map((block) => block.language));
    for (const language of ['js', 'html', 'sh']) assert.ok(languages.has(language), language);
});

let count = 0;
for (const block of blocks.filter((b) => b.language === 'js')) {
    test(`${block.where}: runs in Node`, { skip: !hasTool && `${toolPath} is not built` }, () => {
        const commonjs = /\brequire\(/.test(block.code);
        const { checked, expectedLines } = withChecks(block.code);
        const file = path.join(project, `block-${++count}.${commonjs ? 'cjs' : 'mjs'}`);
        const prelude = commonjs ? TOOL_CHECK :
            `import { createRequire } from 'node:module';\nconst require = createRequire(import.meta.url);\n${TOOL_CHECK}`;
        // The prelude after the block's own imports, which must come first in a module.
        const imports = checked.match(/^(?:import [^;]*;\n)*/)[0];
        writeFileSync(file, imports + prelude + checked.slice(imports.length));
        const out = execFileSync(process.execPath, [file], { cwd: project, encoding: 'utf8',
            stdio: ['ignore', 'pipe', 'pipe'] });
        assert.deepEqual(out.split('\n').filter(Boolean), expectedLines, block.where);
    });
}

test('the HTML blocks run in Chromium without an error', async (t) => {
    const server = await serve(project);
    const browser = await launchChromium(project);
    t.after(async () => { await browser.close(); server.close(); });
    for (const block of blocks.filter((b) => b.language === 'html')) {
        const page = `page-${++count}.html`;
        writeFileSync(path.join(project, page), `${PAGE_HEAD}\n${block.code}`);
        const tab = await browser.newPage();
        const errors = [];
        tab.on('pageerror', (error) => errors.push(error.message));
        tab.on('console', (message) => message.type() === 'error' && errors.push(message.text()));
        await tab.goto(`${server.url}/${page}`, { waitUntil: 'load' });
        await tab.evaluate(() => new Promise((resolve) => setTimeout(resolve, 0)));
        await tab.close();
        assert.deepEqual(errors, [], block.where);
    }
});

// Whether a path of the repository, or a file name pattern in a folder of it, names a file.
function matchesFile(name) {
    const folder = path.join(repositoryRoot, path.dirname(name));
    const pattern = new RegExp(`^${path.basename(name).replace(/\./g, '\\.').replace(/\*/g, '.*')}$`);
    return existsSync(folder) && readdirSync(folder).some((file) => pattern.test(file));
}

test('the shell blocks parse, and name files and presets that exist', () => {
    const presets = JSON.parse(readFileSync(path.join(repositoryRoot, 'CMakePresets.json'), 'utf8'))
        .configurePresets.map((preset) => preset.name);
    for (const block of blocks.filter((b) => b.language === 'sh')) {
        execFileSync('bash', ['-n'], { input: block.code });
        for (const [, name] of block.code.matchAll(/--preset (\S+)/g)) {
            assert.ok(presets.includes(name), `${block.where}: no preset ${name}`);
        }
        for (const [name] of block.code.matchAll(/\b(?:js|scripts|tests|tools)\/[\w./*-]+/g)) {
            assert.ok(matchesFile(name), `${block.where}: no ${name}`);
        }
    }
});
