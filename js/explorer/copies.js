// SPDX-License-Identifier: MIT
// Copies and downloads of the curves shown in the tool's formats, by the tool's own writers
// (red, green, blue are the first three curves for the colour-tool files).
import { calFile, cubeFile, iccProfile, spi1dFile, svgPlot, tableText } from '../files.js';
import { $, state } from './page_state.js';
import { formatGamma } from './typed_values.js';

// The chosen format's file for the curves shown, made by the tool's own writers.
function exported() {
    const format = $('format').value;
    const extension = { text: 'txt', csv: 'csv', json: 'json', c: 'c', svg: 'svg', cube: 'cube',
        spi1d: 'spi1d', icc: 'icc', cal: 'cal' }[format];
    const gammas = state.tables.map((t) => t.gamma);
    const name = `tevorlin-gamma-${gammas.map(formatGamma).join('_')}.${extension}`;
    const settings = { ...state.settings, gamma: gammas.length === 1 ? gammas[0] : gammas };
    const write = { cube: cubeFile, spi1d: spi1dFile, icc: iccProfile, cal: calFile, svg: svgPlot }[format] ??
        ((s) => tableText(s, format));
    try {
        return { format, data: write(settings), name };
    } catch (error) {
        if (!(error instanceof RangeError)) throw error;
        return { format, error: `No ${extension} file: ${error.message}.` };
    }
}

// Puts the text on the clipboard; returns whether the browser let it.
async function copyText(text) {
    try {
        await navigator.clipboard.writeText(text);
        return true;
    } catch {
        const area = document.createElement('textarea');
        area.value = text;
        document.body.append(area);
        area.select();
        const copied = document.execCommand('copy');
        area.remove();
        return copied;
    }
}

// The Copy and Download buttons made to work.
export function watchCopies() {
    $('copy').addEventListener('click', async () => {
        const { format, data, error } = exported();
        if (error || typeof data !== 'string') {
            $('copy-status').textContent = error ?? 'An ICC profile is binary: use Download.';
            return;
        }
        const copied = await copyText(data);
        $('copy-status').textContent = copied ? `Copied the ${format === 'svg' ? 'SVG plot' : format} ` +
            `(${data.length} characters).` : 'The browser refused to copy; use Download.';
    });

    $('download').addEventListener('click', () => {
        const { data, name, error } = exported();
        if (error) {
            $('copy-status').textContent = error;
            return;
        }
        const type = typeof data === 'string' ? 'text/plain;charset=utf-8' : 'application/vnd.iccprofile';
        const link = document.createElement('a');
        link.href = URL.createObjectURL(new Blob([data], { type }));
        link.download = name;
        link.click();
        setTimeout(() => URL.revokeObjectURL(link.href), 1000);
        $('copy-status').textContent = `Downloaded ${name}.`;
    });
}
