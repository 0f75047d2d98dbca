// The web page in a real browser (Debian's chromium, headless, through
// puppeteer-core): the page loads without a console error and shows the
// title exactly as the headless game draws it; keys start a new game at
// level 01; settings survive a reload; the editor paints, saves, survives a
// reload and downloads a maps file that zv-levels accepts; a replay picked from
// the computer or the high-score table plays as the headless replay does, and
// a damaged one gives its one message; the touch controls move the ship.
// Behaviour only: timing is the benchmark's (bench/web).
//
//   node browser-test.mjs SITE_DIR HOST_BUILD_DIR
// Prints one line per check and "N passed, N failed".
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { inflateSync } from 'node:zlib';
import { launchChromium } from './chromium.mjs';
import { serve } from './serve.mjs';

const [site, hostBuild] = process.argv.slice(2);
if (!site || !hostBuild) {
  console.error('usage: node browser-test.mjs SITE_DIR HOST_BUILD_DIR');
  process.exit(2);
}
const sourceRoot = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const work = mkdtempSync(join(tmpdir(), 'zv-browser-'));
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
let passed = 0;
let failed = 0;

async function check(name, body) {
  try {
    await body();
    console.log(`ok: ${name}`);
    ++passed;
  } catch (error) {
    console.log(`FAILED: ${name}: ${error.message}`);
    ++failed;
  }
}

function expect(condition, message) {
  if (!condition) throw new Error(message);
}

// The headless frame digest: 64-bit FNV-1a over words of two pixels.
function frameDigest(pixels) {
  let hash = 0xcbf29ce484222325n;
  const prime = 0x100000001b3n;
  for (let i = 0; i + 1 < pixels.length; i += 2) {
    hash = ((hash ^ BigInt((pixels[i] | (pixels[i + 1] << 16)) >>> 0)) * prime) &
        0xffffffffffffffffn;
  }
  return hash.toString(16).padStart(16, '0');
}

// The RGB565 pixels of a headless PNG dump (8-bit RGB, any filter).
function pngPixels(file) {
  const data = readFileSync(file);
  let at = 8;
  const idat = [];
  let width = 0;
  let height = 0;
  while (at < data.length) {
    const length = data.readUInt32BE(at);
    const type = data.toString('latin1', at + 4, at + 8);
    const body = data.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      expect(body[8] === 8 && body[9] === 2, 'expected an 8-bit RGB PNG');
    }
    if (type === 'IDAT') idat.push(body);
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(idat));
  const stride = width * 3;
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    for (let x = 0; x < stride; ++x) {
      const value = raw[y * (stride + 1) + 1 + x];
      const left = x >= 3 ? rows[y * stride + x - 3] : 0;
      const up = y > 0 ? rows[(y - 1) * stride + x] : 0;
      const upLeft = x >= 3 && y > 0 ? rows[(y - 1) * stride + x - 3] : 0;
      let predicted = 0;
      if (filter === 1) predicted = left;
      if (filter === 2) predicted = up;
      if (filter === 3) predicted = (left + up) >> 1;
      if (filter === 4) {
        const p = left + up - upLeft;
        const pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - upLeft);
        predicted = pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
      }
      rows[y * stride + x] = (value + predicted) & 255;
    }
  }
  const pixels = new Array(width * height);
  for (let i = 0; i < width * height; ++i) {
    const r = rows[3 * i], g = rows[3 * i + 1], b = rows[3 * i + 2];
    pixels[i] = ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
  }
  return pixels;
}

// A headless run of the host's game: its frame digests and a dump of the
// frames in `dumpFrames` (numbers), from the given script.
function headlessGame(name, script, frames, dumpEvery) {
  const dir = join(work, name);
  const dump = join(dir, 'frames');
  execFileSync('mkdir', ['-p', join(dir, 'run')]);
  writeFileSync(join(dir, 'script.txt'), script);
  execFileSync('cp', [join(hostBuild, 'maps.dat'), join(dir, 'run')]);
  execFileSync(join(hostBuild, 'game-headless'), [
    '--dir', join(dir, 'run'), '--input', join(dir, 'script.txt'), '--seed', '0',
    '--frames', String(frames), '--digest', join(dir, 'digests.txt'),
    '--dump', dump, '--dump-every', String(dumpEvery)]);
  const digests = new Map();
  for (const line of readFileSync(join(dir, 'digests.txt'), 'utf8').split('\n')) {
    const [number, digest] = line.split(' ');
    if (digest) digests.set(Number(number), digest);
  }
  return { digests, dump };
}

async function press(page, key, holdMs = 120, afterMs = 150) {
  await page.keyboard.down(key);
  await sleep(holdMs);
  await page.keyboard.up(key);
  await sleep(afterMs);
}

async function waitFor(page, test, what, ms = 15000, argument = undefined) {
  const end = Date.now() + ms;
  for (;;) {
    const value = await page.evaluate(test, argument);
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await sleep(50);
  }
}

const state = (page) => page.evaluate(() => zentravok.state());

// A level starts with the music fading in, again without frames: the arena
// is there once frames come again.
async function waitForPlay(page) {
  const playing = await waitFor(page, () => {
    const s = zentravok.state();
    return s && s.player && s.player.present && s.level >= 0 ? s : null;
  }, 'the player in the arena');
  const frame = await page.evaluate(() => zentravok.frameNumber);
  await waitFor(page, (n) => zentravok.frameNumber >= n + 20, 'frames of play', 15000, frame);
  return playing;
}

// The first key starts the program; the game's title then fades its music
// in for about 1.3 s without looking at the buttons (as on the console), so
// the checks press keys once frames are coming.
async function startProgram(page, start = () => press(page, 'Space')) {
  await start();
  await waitFor(page, () => zentravok.frameNumber >= 10, 'the first frames');
}

const server = await serve(site, 0);
const base = `http://127.0.0.1:${server.address().port}/`;
const browser = await launchChromium(join(work, 'profile'));
const consoleErrors = [];
async function openPage(path, options = {}) {
  const page = await browser.newPage();
  if (options.refuseStorage) {
    // As a private window of some browsers: IndexedDB cannot be opened.
    await page.evaluateOnNewDocument(() => {
      IDBFactory.prototype.open = () => {
        throw new DOMException('refused', 'InvalidStateError');
      };
    });
  }
  if (options.touch) {
    await page.emulate({ viewport: { width: 800, height: 600, hasTouch: true, isMobile: true },
                         userAgent: await browser.userAgent() });
  } else {
    await page.setViewport({ width: 1280, height: 900 });
  }
  page.on('console', (message) => {
    if (message.type() === 'error') consoleErrors.push(`${path}: ${message.text()}`);
  });
  page.on('pageerror', (error) => consoleErrors.push(`${path}: ${error.message}`));
  await page.goto(base + path);
  // The page in front has the focus; a page behind would pause the game.
  await page.bringToFront();
  await waitFor(page, () => document.body.dataset.state === 'ready', 'the page to load');
  return page;
}

try {
  // The title: frame for frame the headless game's, with no button held.
  const title = headlessGame('title', '100000\n', 150, 1000);
  await check('the canvas shows the title as the headless game draws it', async () => {
    const page = await openPage('index.html?seed=0');
    await page.click('#screen');
    await waitFor(page, () => zentravok.lastFrame().number >= 100, 'frame 100');
    const shown = await page.evaluate(() => zentravok.lastFrame());
    expect(title.digests.has(shown.number), `no headless frame ${shown.number}`);
    expect(frameDigest(shown.pixels) === title.digests.get(shown.number),
           `frame ${shown.number}: page ${frameDigest(shown.pixels)}, ` +
           `headless ${title.digests.get(shown.number)}`);
    await page.close();
  });

  await check('the music the title does not play arrives after the program, byte for byte',
    async () => {
      const sounds = join(work, 'sounds');
      execFileSync(join(hostBuild, 'zv-assets'), ['sounds', '-o', sounds]);
      const music = readFileSync(join(site, 'music.dat'));
      expect(music.toString('latin1', 0, 8) === 'ZVMUSIC1', 'music.dat has no magic');
      const page = await openPage('index.html?seed=0');
      await startProgram(page);
      await waitFor(page, () => zentravok.laterMusicLoaded, 'the music');
      const count = music.readUInt32LE(8);
      expect(count === 3, `${count} tracks in music.dat`);
      const found = new Set();
      for (let i = 0; i < count; ++i) {
        const address = music.readUInt32LE(12 + 8 * i);
        const length = music.readUInt32LE(16 + 8 * i);
        const inPage = Buffer.from(await page.evaluate((at, n) =>
          Array.from(zentravok.module.HEAPU8.subarray(at, at + n)), address, length));
        for (const id of [0, 1, 2, 3]) {
          const wav = readFileSync(join(sounds, `sound-0${id}.wav`));
          if (wav.subarray(44).equals(inPage)) found.add(id);
        }
      }
      expect([...found].sort().join() === '0,2,3', `tracks in place: ${[...found].join()}`);
      await page.close();
    });

  const newGame = headlessGame('new-game', '10\n4 START\n4\n4 START\n4\n100000\n', 150, 150);
  await check('keys start a NEW GAME, the strip shows level 01, losing the focus pauses',
    async () => {
    const page = await openPage('index.html?seed=0');
    await startProgram(page);
    await press(page, 'Enter');
    await press(page, 'Enter');
    const playing = await waitForPlay(page);
    expect(playing.level === 0, `level ${playing.level}`);
    const shown = await page.evaluate(() => zentravok.lastFrame());
    const expected = pngPixels(join(newGame.dump, 'frame-000150.png'));
    for (let y = 232; y < 240; ++y) {
      for (let x = 224; x < 276; ++x) {  // "LEVEL 01"
        expect(shown.pixels[y * 320 + x] === expected[y * 320 + x],
               `the strip differs from the headless game's at (${x}, ${y})`);
      }
    }
    // The page losing the focus pauses the game, as the desktop's window does.
    await page.evaluate(() => window.dispatchEvent(new Event('blur')));
    await waitFor(page, () => zentravok.state().paused, 'the pause on losing the focus');
    await page.close();
  });

  await check('settings survive a reload', async () => {
    const page = await openPage('index.html?seed=0');
    await startProgram(page);
    // NEW GAME, pause, SETTINGS, music volume down, DONE, QUIT: the game saves.
    await press(page, 'Enter');
    await press(page, 'Enter');
    await waitForPlay(page);
    await press(page, 'Enter');
    await press(page, 'ArrowDown');
    await press(page, 'ArrowDown');
    await press(page, 'Enter');
    await press(page, 'ArrowLeft', 600);
    const changed = (await state(page)).settings.musicVolume;
    expect(changed < 256, `music volume ${changed} after LEFT`);
    await press(page, 'ArrowDown');
    await press(page, 'ArrowDown');
    await press(page, 'Enter');
    await press(page, 'ArrowDown');
    await press(page, 'Enter');
    await waitFor(page, () => document.getElementById('prompt').hidden === false, 'the end');
    await sleep(1200);  // the storage is written within half a second
    await page.reload();
    await waitFor(page, () => document.body.dataset.state === 'ready', 'the reload');
    await startProgram(page);
    const after = (await state(page)).settings.musicVolume;
    expect(after === changed, `music volume ${after} after the reload, ${changed} before`);
    await page.close();
  });

  await check('the editor paints, saves, survives a reload and downloads a valid file',
    async () => {
      const page = await openPage('editor.html');
      await startProgram(page);
      // The cursor to (2, 2), off the protected corners, and paint there.
      for (const key of ['ArrowDown', 'ArrowDown', 'ArrowRight', 'ArrowRight']) {
        await press(page, key, 0, 150);  // a tap: one poll
      }
      const cursor = await state(page);
      expect(cursor.cursorColumn === 2 && cursor.cursorRow === 2,
             `cursor at (${cursor.cursorColumn}, ${cursor.cursorRow})`);
      await press(page, 'a', 60);
      // START opens the menu on release; SAVE MAPS is its second item.
      await press(page, 'Enter');
      await press(page, 'ArrowDown');
      await press(page, 'Enter');
      await waitFor(page, () => zentravok.state().message === 'MAPS SAVED', 'MAPS SAVED');
      await sleep(1200);  // the storage is written within half a second
      const differs = await page.evaluate(() => {
        const shipped = zentravok.module.FS.readFile('/levels/maps.dat');
        const edited = zentravok.module.FS.readFile('/editor/maps.dat');
        return shipped.length === edited.length && shipped.some((b, i) => b !== edited[i]);
      });
      expect(differs, 'the saved maps are not the shipped ones with a cell painted');
      const saved = await page.evaluate(() =>
        Array.from(zentravok.module.FS.readFile('/editor/maps.dat')));
      await page.reload();
      await waitFor(page, () => document.body.dataset.state === 'ready', 'the reload');
      const kept = await page.evaluate(() =>
        Array.from(zentravok.module.FS.readFile('/editor/maps.dat')));
      expect(kept.length === saved.length && kept.every((b, i) => b === saved[i]),
             'the saved maps differ after the reload');
      const client = await page.createCDPSession();
      const downloads = join(work, 'downloads');
      await client.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
      await page.click('#download-maps');
      let file = null;
      for (let i = 0; i < 100 && !file; ++i) {
        await sleep(100);
        try {
          file = readdirSync(downloads).find((name) => name === 'maps.dat');
        } catch { /* not yet */ }
      }
      expect(file, 'no maps.dat downloaded');
      execFileSync(join(hostBuild, 'zv-levels'), ['check', join(downloads, 'maps.dat')]);
      await page.close();
    });

  await check('the editor opens a maps file from the computer', async () => {
    const maps = join(work, 'one-map.dat');
    execFileSync('mkdir', ['-p', join(work, 'one-map')]);
    const levels = join(sourceRoot, 'levels');
    const first = readdirSync(levels).filter((name) => name.endsWith('.map')).sort()[0];
    execFileSync('cp', [join(levels, first), join(work, 'one-map')]);
    execFileSync(join(hostBuild, 'zv-levels'), ['pack', join(work, 'one-map'), '-o', maps]);
    const page = await openPage('editor.html');
    const input = await page.$('#open-maps');
    await Promise.all([page.waitForNavigation(), input.uploadFile(maps)]);
    await waitFor(page, () => document.body.dataset.state === 'ready', 'the editor again');
    await startProgram(page);
    const opened = await state(page);
    expect(opened.mapCount === 1, `${opened.mapCount} maps after opening a file of one`);
    await page.close();
  });

  // Recorded games, shown in the page as `game --replay` shows them: the
  // fixtures of the high-score games, on the levels they were played on
  // (the game's "edited levels", kept by the editor's page).
  const scores = join(sourceRoot, 'tests', 'replays', 'scores');
  const scoreLevels = join(work, 'scores.dat');
  execFileSync(join(hostBuild, 'zv-levels'), ['pack', join(scores, 'levels'), '-o', scoreLevels]);
  const replayRun = (name) => {
    const dir = join(work, 'replay-' + name);
    execFileSync('mkdir', ['-p', dir]);
    execFileSync(join(hostBuild, 'game-headless'), [
      '--dir', dir, '--levels', scoreLevels, '--replay', join(scores, name), '--frames', '900',
      '--digest', join(dir, 'digests.txt')]);
    const digests = new Map();
    for (const line of readFileSync(join(dir, 'digests.txt'), 'utf8').split('\n')) {
      const [number, digest] = line.split(' ');
      if (digest) digests.set(Number(number), digest);
    }
    return digests;
  };
  await check('the scores\' levels go to the editor\'s storage', async () => {
    const page = await openPage('editor.html');
    const bytes = Array.from(readFileSync(scoreLevels));
    await page.evaluate((data) => new Promise((done, fail) => {
      zentravok.module.FS.writeFile('/editor/maps.dat', new Uint8Array(data));
      zentravok.module.FS.filesystems.IDBFS.syncfs(zentravok.ownMount, false,
        (error) => (error ? fail(error) : done()));
    }), bytes);
    await page.close();
  });
  // Two of them, whichever are kept there.
  const [firstReplay, secondReplay] =
    readdirSync(scores).filter((name) => name.endsWith('.zvr')).sort();
  // The page plays the replay until a frame halfway through the headless
  // replay's first 900 (its frames past the end would have no twin) and its
  // frame then is the headless replay's frame of that number.
  async function expectReplayFrames(page, digests) {
    const from = Math.min(400, Math.floor(Math.max(...digests.keys()) / 2));
    await waitFor(page, () => /watch/.test(document.getElementById('prompt').textContent),
                  'the replay to be offered');
    await press(page, 'Space');
    await waitFor(page, (n) => zentravok.lastFrame().number >= n, `frame ${from}`, 30000, from);
    const shown = await page.evaluate(() => zentravok.lastFrame());
    expect(digests.has(shown.number), `no headless frame ${shown.number}`);
    expect(frameDigest(shown.pixels) === digests.get(shown.number),
           `frame ${shown.number}: page ${frameDigest(shown.pixels)}, ` +
           `headless ${digests.get(shown.number)}`);
  }

  const picked = replayRun(firstReplay);
  await check('a replay file picked in the page plays as the headless replay, START leaves it',
    async () => {
      const page = await openPage('index.html?levels=edited');
      const input = await page.$('#open-replay');
      await input.uploadFile(join(scores, firstReplay));
      await expectReplayFrames(page, picked);
      await press(page, 'Enter');
      await waitFor(page, () => /replay has ended/.test(
        document.getElementById('prompt').textContent), 'the end of the replay');
      const notice = await page.evaluate(() => document.getElementById('notice').hidden);
      expect(notice, 'a notice after a replay left with START');
      await page.close();
    });

  await check('a damaged, truncated or foreign replay file gives one message and no game',
    async () => {
      const good = readFileSync(join(scores, firstReplay));
      const flipped = Buffer.from(good);
      flipped[270] ^= 0x10;  // in the first step
      const cases = [
        ['truncated.zvr', good.subarray(0, 200), /^truncated\.zvr: truncated: 200 bytes/],
        ['flipped.zvr', flipped, /^flipped\.zvr: damaged: its check sum/],
        ['maps.zvr', readFileSync(scoreLevels), /^maps\.zvr: not a Zentravok replay$/],
      ];
      const page = await openPage('index.html?levels=edited');
      const input = await page.$('#open-replay');
      for (const [name, bytes, message] of cases) {
        const file = join(work, name);
        writeFileSync(file, bytes);
        await input.uploadFile(file);
        const notice = await waitFor(page, () => {
          const element = document.getElementById('notice');
          return element.hidden ? '' : element.textContent;
        }, `the message for ${name}`);
        expect(message.test(notice), `${name}: "${notice}"`);
        const after = await page.evaluate(() => ({
          prompt: document.getElementById('prompt').textContent,
          started: zentravok.started, frames: zentravok.frameNumber }));
        expect(!after.started && after.frames === 0 && after.prompt === 'click or press a key to start',
               `${name}: ${JSON.stringify(after)}`);
        await page.evaluate(() => zentravok.say(''));
      }
      await page.close();
    });

  const entry = replayRun(secondReplay);
  await check('a high-score table entry plays its replay, also once the game has started',
    async () => {
      const page = await openPage('index.html?levels=edited');
      const bytes = Array.from(readFileSync(join(scores, secondReplay)));
      await page.evaluate((data) => new Promise((done, fail) => {
        const FS = zentravok.module.FS;
        if (!FS.analyzePath('/game/zentravok-replays').exists) FS.mkdir('/game/zentravok-replays');
        FS.writeFile('/game/zentravok-replays/table-entry.zvr', new Uint8Array(data));
        FS.writeFile('/game/zentravok.scores',
                     'ZENTRAVOK SCORES 1\n29500 18 ZVR - table-entry.zvr\n');
        FS.filesystems.IDBFS.syncfs(zentravok.ownMount, false,
          (error) => (error ? fail(error) : done()));
      }), bytes);
      await page.reload();
      await waitFor(page, () => document.body.dataset.state === 'ready', 'the reload');
      await startProgram(page);
      const button = await waitFor(page,
        () => !document.getElementById('scores-section').hidden &&
              document.querySelector('#scores button[data-replay="table-entry.zvr"]') !== null,
        'the table on the page');
      expect(button, 'no table entry');
      // The game is running: the page starts again with the replay.
      await Promise.all([page.waitForNavigation(),
                         page.click('#scores button[data-replay="table-entry.zvr"]')]);
      await waitFor(page, () => document.body.dataset.state === 'ready', 'the page again');
      await expectReplayFrames(page, entry);
      await page.close();
    });

  await check('the touch controls move the ship', async () => {
    const page = await openPage('index.html?seed=0', { touch: true });
    expect(await page.evaluate(() => !document.getElementById('touch').hidden),
           'no touch controls on a touch device');
    const tap = async (selector) => {
      const box = await (await page.$(selector)).boundingBox();
      await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
      await sleep(250);
    };
    await startProgram(page, () => tap('[data-line="8"]'));
    await tap('[data-line="8"]');
    await tap('[data-line="8"]');
    const start = await waitForPlay(page);
    const stick = await (await page.$('#stick')).boundingBox();
    await page.touchscreen.touchStart(stick.x + stick.width / 2, stick.y + stick.height / 2);
    await page.touchscreen.touchMove(stick.x + stick.width - 2, stick.y + stick.height / 2);
    await sleep(600);
    await page.touchscreen.touchEnd();
    const moved = await state(page);
    expect(!moved.paused, 'the game paused');
    expect(moved.player.x > start.player.x, `x ${start.player.x} -> ${moved.player.x}`);
    await page.close();
  });

  await check('a browser that keeps no files says so and the game plays on', async () => {
    const page = await openPage('index.html?seed=0', { refuseStorage: true });
    const notice = await page.evaluate(() => {
      const element = document.getElementById('notice');
      return element.hidden ? '' : element.textContent;
    });
    expect(/keeps no files/.test(notice), `notice "${notice}"`);
    await startProgram(page);
    await press(page, 'Enter');
    await press(page, 'Enter');
    const playing = await waitForPlay(page);
    expect(playing.level === 0, `level ${playing.level}`);
    await page.close();
  });

  await check('the site opens offline once loaded', async () => {
    const page = await openPage('index.html');
    await page.evaluate(() => navigator.serviceWorker.ready);
    await waitFor(page, () => navigator.serviceWorker.controller !== null ||
                              caches.keys().then((names) => names.length > 0), 'the worker');
    await page.setOfflineMode(true);
    await page.reload();
    await waitFor(page, () => document.body.dataset.state === 'ready', 'the page offline');
    await startProgram(page);
    await page.setOfflineMode(false);
    await page.close();
  });

  await check('no page wrote an error to the console', async () => {
    expect(consoleErrors.length === 0, consoleErrors.join('; '));
  });
} finally {
  await browser.close();
  server.close();
  rmSync(work, { recursive: true, force: true });
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
