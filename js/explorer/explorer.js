// SPDX-License-Identifier: MIT
// The curve explorer: settings in, the library's tables out, drawn for the screen as curves,
// their differences or their inverse, with zoom and read-outs (by mouse, touch or keys), the
// table, copies and downloads in the tool's formats and the view in the URL. This module wires
// the others together and hands the redraw to the controls that trigger one, so that no module
// imports another in a cycle. Built into one page with the package (build-explorer.mjs).
import { readUrl } from './url_settings.js';
import { update } from './redraw.js';
import { watchCopies } from './copies.js';
import { watchPlots } from './plot_gestures.js';
import { watchSettings } from './settings_controls.js';

watchCopies();
watchPlots();
watchSettings(update);
readUrl(update);
update();
// A link edited or followed after the page opened; the page's own changes replace the hash
// without this event.
window.addEventListener('hashchange', () => {
    readUrl(update);
    update();
});
