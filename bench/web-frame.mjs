// The heavy scene in the web page, in Debian's chromium, over frames
// FROM..TO where the crowd is fighting: the CPU time of the program's work
// per displayed frame, beside the native game's CPU time. Chromium's trace
// gives each task's time on the thread's CPU clock, so a busy machine's
// waits for the processor are not counted: the program's work is every call
// into its script (the resumptions emscripten's sleeps set: ASYNCIFY's
// rewinding and unwinding, the game's frame, the back end's calls to the
// page for input and sound); the page's drawing at the browser's refresh
// (the frame's conversion and putImageData) is given beside it, and so is
// the CPU of the page's main thread in all (the browser's own painting too).
//   node bench/web-frame.mjs SITE_DIR MAPS_DAT FROM TO
// Prints "chromium MS_PER_FRAME (...)".
import { readFileSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const { launchChromium } = await import(join(here, '../tests/web/chromium.mjs'));
const { serve } = await import(join(here, '../tests/web/serve.mjs'));

const [site, mapsFile, from, to] = process.argv.slice(2);
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
const profile = mkdtempSync(join(tmpdir(), 'zv-bench-'));
const server = await serve(site, 0);
const base = `http://127.0.0.1:${server.address().port}/`;
const browser = await launchChromium(profile);
try {
  // The scene's levels go where the game's "edited levels" are read.
  const editor = await browser.newPage();
  await editor.goto(base + 'editor.html');
  await editor.waitForFunction(() => document.body.dataset.state === 'ready');
  const bytes = Array.from(readFileSync(mapsFile));
  await editor.evaluate((data) => new Promise((done) => {
    zentravok.module.FS.writeFile('/editor/maps.dat', new Uint8Array(data));
    zentravok.module.FS.filesystems.IDBFS.syncfs(zentravok.ownMount, false, done);
  }), bytes);
  await editor.close();

  const page = await browser.newPage();
  await page.goto(base + 'index.html?levels=edited&seed=9');
  await page.waitForFunction(() => document.body.dataset.state === 'ready');
  await page.keyboard.press('Space');
  // The title's music fades in before its first frames take a key.
  await page.waitForFunction(() => zentravok.frameNumber >= 10);
  for (let i = 0; i < 2; ++i) {
    await page.keyboard.down('Enter');
    await sleep(100);
    await page.keyboard.up('Enter');
    await sleep(150);
  }
  await page.waitForFunction(() => zentravok.state().level === 0);
  await page.keyboard.down('a');  // the ship holds fire
  // The renderer's main thread's CPU time (Chrome's ThreadTime, in
  // seconds): the program, the page's drawing, timers and the sound's
  // callbacks, without the waits for the processor of a busy machine.
  const client = await page.createCDPSession();
  await client.send('Performance.enable', { timeDomain: 'threadTicks' });
  const threadMs = async () => {
    const { metrics } = await client.send('Performance.getMetrics');
    return metrics.find((metric) => metric.name === 'ThreadTime').value * 1000;
  };
  const sample = async () => ({
    ...(await page.evaluate(() => ({
      frame: zentravok.frameNumber, busy: zentravok.module._zv_busy_ms() }))),
    cpu: await threadMs(),
  });
  // Polled at long intervals, so the bench's own checks cost the page little.
  const polling = { timeout: 0, polling: 200 };
  await page.waitForFunction((n) => zentravok.frameNumber >= n, polling, Number(from));
  await page.tracing.start({ categories: ['devtools.timeline'] });
  const start = await sample();
  await page.waitForFunction((n) => zentravok.frameNumber >= n, polling, Number(to));
  const end = await sample();
  const trace = JSON.parse(Buffer.from(await page.tracing.stop()).toString());
  const state = await page.evaluate(() => zentravok.state());
  const frames = end.frame - start.frame;
  // Microseconds of thread CPU ("tdur") of the calls into a script.
  const cpuOfCalls = (script) => trace.traceEvents
    .filter((event) => event.ph === 'X' && event.name === 'FunctionCall' &&
                       String(event.args?.data?.url || '').endsWith('/' + script))
    .reduce((sum, event) => sum + (event.tdur || 0), 0);
  const drawing = trace.traceEvents
    .filter((event) => event.ph === 'X' && event.name === 'FireAnimationFrame')
    .reduce((sum, event) => sum + (event.tdur || 0), 0);
  const perFrame = (ms) => (ms / frames).toFixed(3);
  console.log(`chromium ${perFrame(cpuOfCalls('game-web.js') / 1000)} ` +
              `(the page's drawing ${perFrame(drawing / 1000)}, its main thread in all ` +
              `${perFrame(end.cpu - start.cpu)} ms of CPU; the program's wall time between ` +
              `its sleeps ${perFrame(end.busy - start.busy)} ms; ` +
              `${state.monsterCount} monsters at the end)`);
} finally {
  await browser.close();
  server.close();
  rmSync(profile, { recursive: true, force: true });
}
