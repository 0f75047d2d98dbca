// What the game's page costs to open, from a local server in Debian's
// chromium: the bytes transferred until the title shows (compressed as the
// server sends them; the later music, music.dat, is asked for only then) and
// the milliseconds until the page is ready ("click or press a key to start")
// and until the title's first frame shows once a key is pressed at once.
//   node bench/web-load.mjs SITE_DIR [RUNS]
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const { launchChromium } = await import(join(here, '../tests/web/chromium.mjs'));
const { serve } = await import(join(here, '../tests/web/serve.mjs'));

const [site, runsArgument] = process.argv.slice(2);
const runs = Number(runsArgument || 5);
const server = await serve(site, 0);
const base = `http://127.0.0.1:${server.address().port}/`;
const results = [];
for (let run = 0; run < runs; ++run) {
  // A fresh profile each time: nothing cached, nothing kept.
  const profile = mkdtempSync(join(tmpdir(), 'zv-load-'));
  const browser = await launchChromium(profile);
  try {
    const page = await browser.newPage();
    let titleBytes = 0;
    page.on('response', async (response) => {
      if (response.url().endsWith('/music.dat')) return;
      titleBytes += Number(response.headers()['content-length'] || 0);
    });
    const start = Date.now();
    await page.goto(base);
    await page.waitForFunction(() => document.body.dataset.state === 'ready', { polling: 10 });
    const ready = Date.now() - start;
    await page.keyboard.press('Space');
    await page.waitForFunction(() => zentravok.frameNumber >= 1, { polling: 10 });
    const title = Date.now() - start;
    results.push({ bytes: titleBytes, ready, title });
  } finally {
    await browser.close();
    rmSync(profile, { recursive: true, force: true });
  }
}
server.close();
const median = (key) => results.map((r) => r[key]).sort((a, b) => a - b)[runs >> 1];
console.log(`transferred ${(median('bytes') / 1024).toFixed(0)} kB (gzip) before the title; ` +
            `ready in ${median('ready')} ms, title in ${median('title')} ms ` +
            `(median of ${runs} fresh loads)`);
