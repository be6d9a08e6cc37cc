// SPDX-License-Identifier: MIT
// A static server on a free local port, for pages that load modules (browsers load none from
// file://), and the head the tests' pages start with.
import { readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import path from 'node:path';

// A page's head; the empty icon keeps Chromium from asking the server for one.
export const PAGE_HEAD = '<!DOCTYPE html><meta charset="utf-8"><link rel="icon" href="data:,">';

// Serves `dir` on a free local port; returns its URL and close().
export async function serve(dir) {
    const types = { '.html': 'text/html', '.js': 'text/javascript', '.mjs': 'text/javascript' };
    const server = createServer((request, response) => {
        const file = path.join(dir, decodeURIComponent(new URL(request.url, 'http://x').pathname));
        try {
            if (path.relative(dir, file).startsWith('..')) throw new Error('outside the folder');
            const body = readFileSync(file);
            response.writeHead(200, { 'content-type': types[path.extname(file)] ?? 'application/octet-stream' });
            response.end(body);
        } catch {
            response.writeHead(404).end();
        }
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    return { url: `http://127.0.0.1:${server.address().port}`, close: () => server.close() };
}
