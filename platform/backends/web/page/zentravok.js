// The page around a Zentravok program (the game or the editor): the canvas,
// the keys, game pads and touch controls, the sound, the browser's storage,
// and starting on the first input. The program's side is web_page.cpp.
'use strict';

(function () {
  const WIDTH = 320;
  const HEIGHT = 240;
  const LINE_COUNT = 11 * 16;
  const SAMPLE_RATE = 22050;
  const PAUSE_REQUEST = 2;
  const BACK_REQUEST = 1;

  // Replays: a file picked from the computer goes in its own folder; the
  // table's are the game's own, beside its settings.
  const PICKED_REPLAYS = '/watch';
  const TABLE_REPLAYS = '/game/zentravok-replays';
  const SCORES_FILE = '/game/zentravok.scores';
  const PENDING_REPLAY = 'zentravok-replay';
  // A table entry's replay name, as the game writes it.
  const TABLE_REPLAY_NAME = /^[a-z0-9-]+\.zvr$/;

  // What the program's key table says a key does (web_controls.h).
  const KEY_BACK = -2;
  const KEY_FULL_SCREEN = -3;

  class Page {
    constructor(options) {
      this.kind = options.kind;  // 'game' or 'editor'
      this.folder = options.kind === 'game' ? '/game' : '/editor';
      this.canvas = document.getElementById('screen');
      this.frameBox = document.getElementById('frame');
      this.prompt = document.getElementById('prompt');
      this.notice = document.getElementById('notice');
      this.context2d = this.canvas.getContext('2d');
      this.image = null;
      this.picturePointer = 0;
      this.drawnNumber = 0;
      const query = new URLSearchParams(window.location.search);
      this.seedParam = query.has('seed') ? Number(query.get('seed')) >>> 0 : null;
      this.editedLevels = query.get('levels') === 'edited';
      this.keyLines = new Map();  // code -> line, while held
      this.touchLines = new Map();  // pointer id -> line, while held
      this.touchStick = null;  // {x, y} while the stick is held
      this.tapped = new Uint8Array(LINE_COUNT);
      this.requests = 0;
      this.started = false;
      this.ended = false;
      this.module = null;
      this.frameNumber = 0;
      this.framePointer = 0;
      this.storageSignature = '';
      this.storageWorks = true;
      this.audio = null;
      this.soundOpen = false;
      this.ring = new Float32Array(2 * 8192);
      this.ringRead = 0;
      this.ringCount = 0;  // stereo frames queued
      this.drainedAt = 0;
      this.padsSeen = false;
      this.replayPath = '';  // the replay the game is to show, when one is chosen
      this.replayName = '';
      this.lastError = '';  // the program's last line on stderr
      this.scoresSignature = null;
      this.laterMusicLoaded = false;
      this.fitCanvas();
      window.addEventListener('resize', () => this.fitCanvas());
      this.listen();
    }

    // The picture scaled by the largest whole factor that fits, centred.
    fitCanvas() {
      const box = this.frameBox.getBoundingClientRect();
      const factor = Math.max(1, Math.floor(Math.min(box.width / WIDTH, box.height / HEIGHT)));
      this.canvas.style.width = WIDTH * factor + 'px';
      this.canvas.style.height = HEIGHT * factor + 'px';
    }

    toggleFullScreen() {
      if (document.fullscreenElement) {
        document.exitFullscreen();
      } else if (this.frameBox.requestFullscreen) {
        this.frameBox.requestFullscreen().catch(() => {});
      }
    }

    say(text) {
      this.notice.textContent = text;
      this.notice.hidden = !text;
    }

    listen() {
      window.addEventListener('keydown', (event) => this.keyDown(event));
      window.addEventListener('keyup', (event) => this.keyLines.delete(event.code));
      window.addEventListener('blur', () => this.lostFocus());
      document.addEventListener('visibilitychange', () => {
        if (document.hidden) {
          this.lostFocus();
          this.saveFiles();
        }
      });
      window.addEventListener('pagehide', () => this.saveFiles());
      this.frameBox.addEventListener('pointerdown', () => this.start());
      const fullScreen = document.getElementById('full-screen');
      if (fullScreen) fullScreen.addEventListener('click', () => this.toggleFullScreen());
      document.addEventListener('fullscreenchange', () => this.fitCanvas());
      this.setUpTouch();
      window.addEventListener('gamepadconnected', () => { this.padsSeen = true; });
      // A pad's button starts the program too; pads are read only by polling.
      const watchPads = () => {
        if (this.started) return;
        // A pad the browser showed another page is known without the event.
        if (!this.padsSeen && navigator.getGamepads) {
          this.padsSeen = Array.from(navigator.getGamepads()).some((pad) => pad && pad.connected);
        }
        for (const pad of this.pads()) {
          if (pad.buttons.some((button) => button.pressed)) {
            this.start();
            return;
          }
        }
        window.requestAnimationFrame(watchPads);
      };
      window.requestAnimationFrame(watchPads);
    }

    keyAction(event) {
      const symbol = event.key.length === 1 ? event.key.toLowerCase() : '';
      const names = this.module._zv_key_names();
      const heap = this.module.HEAPU8;
      const put = (text, at) => {
        const bytes = new TextEncoder().encode(text).subarray(0, 63);
        heap.set(bytes, at);
        heap[at + bytes.length] = 0;
      };
      put(event.code, names);
      put(symbol, names + 64);
      return this.module._zv_key_action(event.altKey ? 1 : 0);
    }

    keyDown(event) {
      if (!this.module) return;
      const action = this.keyAction(event);
      if (action === KEY_FULL_SCREEN) {
        event.preventDefault();
        this.toggleFullScreen();
        return;
      }
      if (!this.started || this.ended) {
        if (event.ctrlKey || event.metaKey || event.altKey || event.code === 'Tab') return;
        event.preventDefault();
        if (this.ended) {
          window.location.reload();
        } else {
          this.start();
        }
        return;
      }
      if (action === KEY_BACK) {
        event.preventDefault();
        if (!event.repeat) this.requests |= BACK_REQUEST;
        return;
      }
      // Browser shortcuts (Ctrl+R, Ctrl+W...) stay the browser's; Left Ctrl
      // alone fires.
      if (action < 0 || (event.ctrlKey && event.code !== 'ControlLeft') || event.metaKey) return;
      event.preventDefault();
      if (event.repeat) return;
      this.keyLines.set(event.code, action);
      this.tapped[action] = 1;
    }

    // Nothing stays held when the page loses the keyboard, and the game
    // pauses as it does when the desktop window loses the focus.
    lostFocus() {
      this.keyLines.clear();
      this.touchLines.clear();
      this.touchStick = null;
      if (this.started) this.requests |= PAUSE_REQUEST;
    }

    // Touch controls: a stick on the left, A, X and START on the right;
    // shown on touch devices only.
    setUpTouch() {
      const touch = document.getElementById('touch');
      if (!touch) return;
      const coarse = window.matchMedia && window.matchMedia('(pointer: coarse)').matches;
      if (!coarse && !('ontouchstart' in window) && !(navigator.maxTouchPoints > 0)) return;
      touch.hidden = false;
      const stick = document.getElementById('stick');
      const moveStick = (event) => {
        const box = stick.getBoundingClientRect();
        const radius = box.width / 2;
        const dx = (event.clientX - box.left - radius) / radius;
        const dy = (event.clientY - box.top - radius) / radius;
        const clamp = (v) => Math.max(-32767, Math.min(32767, Math.round(v * 32767)));
        this.touchStick = { x: clamp(dx), y: clamp(dy) };
      };
      stick.addEventListener('pointerdown', (event) => {
        event.preventDefault();
        this.start();
        stick.setPointerCapture(event.pointerId);
        moveStick(event);
      });
      stick.addEventListener('pointermove', (event) => {
        if (this.touchStick) moveStick(event);
      });
      for (const name of ['pointerup', 'pointercancel']) {
        stick.addEventListener(name, () => { this.touchStick = null; });
      }
      for (const button of touch.querySelectorAll('[data-line]')) {
        const line = Number(button.dataset.line);
        button.addEventListener('pointerdown', (event) => {
          event.preventDefault();
          // The touch that starts the program is no button, as the first key.
          if (!this.started) {
            this.start();
            return;
          }
          this.touchLines.set(event.pointerId, line);
          this.tapped[line] = 1;
        });
        for (const name of ['pointerup', 'pointercancel', 'pointerleave']) {
          button.addEventListener(name, (event) => this.touchLines.delete(event.pointerId));
        }
      }
    }

    // Browsers tell of a pad once one of its buttons is pressed; until then
    // the page does not ask for them on every poll.
    pads() {
      if (!this.padsSeen || !navigator.getGamepads) return [];
      return Array.from(navigator.getGamepads()).filter((pad) => pad && pad.connected);
    }

    // --- the program's side (web_page.cpp)

    readInput(module, lines, pads, maxPads) {
      const heap = module.HEAPU8;
      for (const line of this.keyLines.values()) heap[lines + line] = 1;
      for (const line of this.touchLines.values()) heap[lines + line] = 1;
      for (let line = 0; line < LINE_COUNT; ++line) {
        if (this.tapped[line]) heap[lines + line] = 1;
      }
      this.tapped.fill(0);
      const words = module.HEAP16;
      let count = 0;
      const put = (buttons, x, y) => {
        const at = (pads >> 1) + 3 * count;
        words[at] = buttons;
        words[at + 1] = x;
        words[at + 2] = y;
        ++count;
      };
      for (const pad of this.pads()) {
        if (count >= maxPads - 1) break;
        let buttons = 0;
        for (let i = 0; i < 16 && i < pad.buttons.length; ++i) {
          if (pad.buttons[i].pressed) buttons |= 1 << i;
        }
        const axis = (i) => Math.round(Math.max(-1, Math.min(1, pad.axes[i] || 0)) * 32767);
        put(buttons << 16 >> 16, axis(0), axis(1));
      }
      if (this.touchStick) put(0, this.touchStick.x, this.touchStick.y);
      return count;
    }

    takeRequests() {
      const requests = this.requests;
      this.requests = 0;
      return requests;
    }

    seed() {
      return this.seedParam !== null ? this.seedParam : Math.floor(Date.now() / 1000) >>> 0;
    }

    // The program hands over each frame; the canvas is drawn at the
    // browser's refresh with the latest (drawLoop), so frames the display
    // would not show cost nothing.
    showFrame(module, picture, frame, number) {
      this.frameNumber = number;
      this.framePointer = frame;
      this.picturePointer = picture;
    }

    // Runs at every refresh while the program runs: asking for the next
    // refresh from inside one costs the browser far less than asking anew
    // after each frame.
    drawLoop() {
      if (this.frameNumber !== this.drawnNumber && this.picturePointer) {
        // The first picture is up: now the music the title does not play.
        if (this.drawnNumber === 0 && this.kind === 'game') this.loadLaterMusic();
        this.drawnNumber = this.frameNumber;
        this.draw();
      }
      window.requestAnimationFrame(() => this.drawLoop());
    }

    draw() {
      const module = this.module;
      const at = module._zv_frame_rgba(this.picturePointer);
      // A view of the program's memory, made again when the memory grows.
      if (!this.image || this.image.data.buffer !== module.HEAPU8.buffer ||
          this.image.data.byteOffset !== at) {
        const bytes = new Uint8ClampedArray(module.HEAPU8.buffer, at, WIDTH * HEIGHT * 4);
        this.image = new ImageData(bytes, WIDTH, HEIGHT);
      }
      this.context2d.putImageData(this.image, 0, 0);
    }

    // The game's own frame last shown and its number, for the page's checks.
    lastFrame() {
      if (!this.module || !this.framePointer) return { number: 0, pixels: [] };
      const at = this.framePointer >> 1;
      return {
        number: this.frameNumber,
        pixels: Array.from(this.module.HEAPU16.subarray(at, at + WIDTH * HEIGHT)),
      };
    }

    // The program's state summary (as the headless --state gives it).
    state() {
      if (!this.module || !this.started) return null;
      return JSON.parse(this.module.UTF8ToString(this.module._zv_state_json()));
    }

    programEnded(status) {
      this.ended = true;
      this.saveFiles();
      if (this.replayPath && status !== 0) this.say(this.replayMessage());
      this.prompt.textContent = this.kind === 'editor'
        ? 'The editor has ended: click or press a key to start it again'
        : this.replayPath ? 'The replay has ended: click or press a key to play'
                          : 'The game has ended: click or press a key to play again';
      this.prompt.hidden = false;
      this.frameBox.addEventListener('pointerdown', () => window.location.reload());
    }

    // Sound: the program writes 16-bit stereo at 22,050 Hz into a queue of
    // the console's 16,384 bytes, and WebAudio plays it out. Without sound
    // the queue drains with the clock, as a device would.
    openSound() {
      this.soundOpen = true;
      this.ringRead = 0;
      this.ringCount = 0;
      this.drainedAt = performance.now();
      return true;
    }

    closeSound() {
      this.soundOpen = false;
      this.ringCount = 0;
    }

    queueSound(module, data, bytes, limit) {
      const capacity = this.ring.length / 2;
      if (!this.audio || this.audio.state !== 'running') {
        const now = performance.now();
        const frames = Math.floor((now - this.drainedAt) * SAMPLE_RATE / 1000);
        if (frames > 0) {
          this.drop(Math.min(frames, this.ringCount));
          this.drainedAt = now;
        }
      } else {
        this.drainedAt = performance.now();
      }
      const room = Math.min(limit / 4, capacity) - this.ringCount;
      const frames = Math.max(0, Math.min(room, Math.floor(bytes / 4)));
      const samples = module.HEAP16;
      let at = data >> 1;
      let write = (this.ringRead + this.ringCount) % capacity;
      for (let i = 0; i < frames; ++i) {
        this.ring[2 * write] = samples[at++] / 32768;
        this.ring[2 * write + 1] = samples[at++] / 32768;
        write = (write + 1) % capacity;
      }
      this.ringCount += frames;
      return frames * 4;
    }

    drop(frames) {
      const capacity = this.ring.length / 2;
      this.ringRead = (this.ringRead + frames) % capacity;
      this.ringCount -= frames;
    }

    // The browser's sound system takes a while to start the first time (a
    // quarter of a second and more), so the page makes its context while the
    // program compiles; it stays silent until startAudio, on the first input.
    prepareAudio() {
      const AudioContextClass = window.AudioContext || window.webkitAudioContext;
      if (!AudioContextClass || this.audio) return;
      try {
        this.audio = new AudioContextClass({ sampleRate: SAMPLE_RATE });
      } catch (error) {
        return;
      }
      const capacity = this.ring.length / 2;
      const node = this.audio.createScriptProcessor(1024, 0, 2);
      node.onaudioprocess = (event) => {
        const left = event.outputBuffer.getChannelData(0);
        const right = event.outputBuffer.getChannelData(1);
        const frames = Math.min(left.length, this.ringCount);
        for (let i = 0; i < frames; ++i) {
          const at = (this.ringRead + i) % capacity;
          left[i] = this.ring[2 * at];
          right[i] = this.ring[2 * at + 1];
        }
        left.fill(0, frames);
        right.fill(0, frames);
        this.drop(frames);
      };
      node.connect(this.audio.destination);
    }

    startAudio() {
      this.prepareAudio();
      if (this.audio) this.audio.resume().catch(() => {});
    }

    // --- storage: the page's folder kept in IndexedDB, written when it
    // changes (a closed tab ends nothing, so there is no "at exit").

    mountFolder(module, folder) {
      module.FS.mkdir(folder);
      module.FS.mount(module.FS.filesystems.IDBFS, {}, folder);
      return module.FS.lookupPath(folder).node.mount;
    }

    loadFolder(module, mount) {
      return new Promise((resolve) => {
        module.FS.filesystems.IDBFS.syncfs(mount, true, (error) => {
          if (error) this.storageRefused();
          resolve();
        });
      });
    }

    storageRefused() {
      if (!this.storageWorks) return;
      this.storageWorks = false;
      this.say(this.kind === 'game'
        ? 'This browser keeps no files for this page (a private window, or its storage is full): ' +
          'your settings will be lost when the page closes.'
        : 'This browser keeps no files for this page (a private window, or its storage is full): ' +
          'download your maps before you close the page.');
    }

    folderSignature() {
      const FS = this.module.FS;
      const parts = [];
      for (const name of FS.readdir(this.folder)) {
        if (name === '.' || name === '..') continue;
        const stat = FS.stat(this.folder + '/' + name);
        parts.push(name + ':' + stat.size + ':' + stat.mtime.getTime());
      }
      return parts.sort().join('|');
    }

    saveFiles() {
      if (!this.module || !this.ownMount || !this.storageWorks) return;
      const signature = this.folderSignature();
      if (signature === this.storageSignature) return;
      this.storageSignature = signature;
      this.module.FS.filesystems.IDBFS.syncfs(this.ownMount, false, (error) => {
        if (error) this.storageRefused();
      });
    }

    async load() {
      const page = this;
      const loading = window.ZentravokModule({
        zvPage: page,
        print: (text) => console.log(text),
        printErr: (text) => {
          page.lastError = text;
          console.warn(text);
        },
        onExit: (status) => page.programEnded(status),
        onAbort: (what) => page.say('The program stopped: ' + what),
      });
      // After the program's compiling has begun, which runs beside it.
      if (this.kind === 'game') window.setTimeout(() => this.prepareAudio(), 0);
      this.module = await loading;
      this.ownMount = this.mountFolder(this.module, this.folder);
      await this.loadFolder(this.module, this.ownMount);
      if (this.kind === 'game' && this.editedLevels) {
        // Read only: the editor's page keeps that folder.
        await this.loadFolder(this.module, this.mountFolder(this.module, '/editor'));
      }
      this.storageSignature = this.folderSignature();
      window.setInterval(() => {
        this.saveFiles();
        this.showScores();
      }, 500);
      this.prompt.textContent = 'click or press a key to start';
      this.prompt.hidden = false;
      this.showScores();
      const pending = this.takePendingReplay();
      if (pending) this.watchReplay(pending);
      document.body.dataset.state = 'ready';
    }

    // The music the title does not play comes once the title shows
    // (tools/web-split-music.mjs): its samples go back where the build took
    // them from; until they are there, such a track plays silence.
    async loadLaterMusic() {
      let data;
      try {
        const response = await fetch('music.dat');
        if (!response.ok) return;
        data = new DataView(await response.arrayBuffer());
      } catch (error) {
        return;  // offline before it was kept: the game plays without that music
      }
      const magic = String.fromCharCode(...new Uint8Array(data.buffer, 0, 8));
      if (data.byteLength < 12 || magic !== 'ZVMUSIC1') return;
      const count = data.getUint32(8, true);
      let at = 12 + 8 * count;
      const heap = this.module.HEAPU8;
      for (let i = 0; i < count; ++i) {
        const address = data.getUint32(12 + 8 * i, true);
        const length = data.getUint32(16 + 8 * i, true);
        if (at + length > data.byteLength || address + length > heap.length) return;
        heap.set(new Uint8Array(data.buffer, at, length), address);
        at += length;
      }
      this.laterMusicLoaded = true;
    }

    // --- replays: a recorded game shown as `game --replay FILE` shows it,
    // START to leave. The program runs once a page, so a replay chosen
    // after it started is handed to the page's next start.

    // `choice`: {name, bytes} for a file from the computer, {name, entry}
    // for a high-score table entry's replay.
    watchReplay(choice) {
      if (this.kind !== 'game' || !this.module) return;
      if (this.started || this.ended) {
        if (this.keepPendingReplay(choice)) window.location.reload();
        return;
      }
      const path = this.placeReplay(choice);
      if (!path) return;
      this.replayPath = path;
      this.replayName = choice.name;
      this.lastError = '';
      if (this.module._zv_check_page_replay() !== 0) {
        this.refuseReplay();
        return;
      }
      this.say('');
      this.prompt.textContent = `click or press a key to watch ${choice.name} (START leaves it)`;
      this.prompt.hidden = false;
    }

    // The program's one line about a replay it cannot show, with the page's
    // own folders left out.
    replayMessage() {
      const line = this.lastError.replace(/^zentravok: /, '');
      return line.split(this.replayPath).join(this.replayName);
    }

    refuseReplay() {
      this.say(this.replayMessage() || `${this.replayName} cannot be played`);
      if (this.replayPath.startsWith(PICKED_REPLAYS + '/')) {
        try {
          this.module.FS.unlink(this.replayPath);
        } catch (error) { /* already gone */ }
      }
      this.replayPath = '';
      this.replayName = '';
      this.prompt.textContent = 'click or press a key to start';
    }

    // The file in the page's file system: a picked file under a name of
    // safe letters only; a table entry only by a name the game would write.
    placeReplay(choice) {
      const FS = this.module.FS;
      if (choice.entry) {
        if (!TABLE_REPLAY_NAME.test(choice.name)) return '';
        return TABLE_REPLAYS + '/' + choice.name;
      }
      let name = String(choice.name).replace(/[^A-Za-z0-9._-]/g, '_').slice(-80);
      if (/^\.*$/.test(name)) name = 'replay.zvr';
      try {
        FS.mkdir(PICKED_REPLAYS);
      } catch (error) { /* already there */ }
      FS.writeFile(PICKED_REPLAYS + '/' + name, choice.bytes);
      choice.name = name;
      return PICKED_REPLAYS + '/' + name;
    }

    keepPendingReplay(choice) {
      const kept = { name: choice.name, entry: !!choice.entry };
      if (!choice.entry) {
        let text = '';
        for (let i = 0; i < choice.bytes.length; i += 0x8000) {
          text += String.fromCharCode.apply(null, choice.bytes.subarray(i, i + 0x8000));
        }
        kept.bytes = btoa(text);
      }
      try {
        window.sessionStorage.setItem(PENDING_REPLAY, JSON.stringify(kept));
        return true;
      } catch (error) {
        this.say('This browser refused to keep the replay for the page\'s next start: ' +
                 'reload the page and choose it before you start the game.');
        return false;
      }
    }

    takePendingReplay() {
      if (this.kind !== 'game') return null;
      let kept = null;
      try {
        kept = JSON.parse(window.sessionStorage.getItem(PENDING_REPLAY) || 'null');
        window.sessionStorage.removeItem(PENDING_REPLAY);
      } catch (error) {
        return null;
      }
      if (!kept || typeof kept.name !== 'string') return null;
      if (kept.entry) return { name: kept.name, entry: true };
      if (typeof kept.bytes !== 'string') return null;
      const text = atob(kept.bytes);
      const bytes = new Uint8Array(text.length);
      for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
      return { name: kept.name, bytes };
    }

    // The high-score table as the game keeps it (zentravok.scores: a first
    // line, then SCORE LEVEL LETTERS DATE REPLAY a line, best first), each
    // entry with a button to watch its game. Shown again when it changes.
    showScores() {
      const list = document.getElementById('scores');
      if (!list || !this.module) return;
      let text = '';
      try {
        const stat = this.module.FS.stat(SCORES_FILE);
        const signature = stat.size + ':' + stat.mtime.getTime();
        if (signature === this.scoresSignature) return;
        this.scoresSignature = signature;
        text = this.module.FS.readFile(SCORES_FILE, { encoding: 'utf8' });
      } catch (error) {
        if (this.scoresSignature === '') return;
        this.scoresSignature = '';
      }
      const lines = text.split('\n');
      const entries = lines[0] === 'ZENTRAVOK SCORES 1' ? lines.slice(1) : [];
      list.replaceChildren();
      for (const line of entries) {
        const fields = line.split(' ');
        if (fields.length !== 5 || !TABLE_REPLAY_NAME.test(fields[4])) continue;
        const [score, level, letters, date, replay] = fields;
        const row = document.createElement('tr');
        const cells = [String(list.children.length + 1), letters, score,
                       String(Number(level) + 1).padStart(2, '0'), date];
        for (const value of cells) {
          const cell = document.createElement('td');
          cell.textContent = value;
          row.appendChild(cell);
        }
        const cell = document.createElement('td');
        const button = document.createElement('button');
        button.type = 'button';
        button.textContent = 'Watch';
        button.dataset.replay = replay;
        button.addEventListener('click', () => this.watchReplay({ name: replay, entry: true }));
        cell.appendChild(button);
        row.appendChild(cell);
        list.appendChild(row);
      }
      document.getElementById('scores-section').hidden = list.children.length === 0;
    }

    start() {
      if (this.started || !this.module || this.ended) return;
      this.started = true;
      this.prompt.hidden = true;
      this.startAudio();
      document.body.dataset.state = 'running';
      window.setTimeout(() => this.module.callMain([]), 0);
      window.requestAnimationFrame(() => this.drawLoop());
    }
  }

  window.ZentravokPage = Page;
})();
