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
      this.image = this.context2d.createImageData(WIDTH, HEIGHT);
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
      // A pad's button starts the program too; pads are read only by polling.
      const watchPads = () => {
        if (this.started) return;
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

    pads() {
      if (!navigator.getGamepads) return [];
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

    showFrame(module, rgba, frame, number) {
      this.image.data.set(module.HEAPU8.subarray(rgba, rgba + WIDTH * HEIGHT * 4));
      this.context2d.putImageData(this.image, 0, 0);
      this.frameNumber = number;
      this.framePointer = frame;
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

    programEnded() {
      this.ended = true;
      this.saveFiles();
      this.prompt.textContent = this.kind === 'game'
        ? 'The game has ended: click or press a key to play again'
        : 'The editor has ended: click or press a key to start it again';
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

    startAudio() {
      const AudioContextClass = window.AudioContext || window.webkitAudioContext;
      if (!AudioContextClass) return;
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
      this.audio.resume();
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
      this.module = await window.ZentravokModule({
        zvPage: page,
        print: (text) => console.log(text),
        printErr: (text) => console.warn(text),
        onExit: () => page.programEnded(),
        onAbort: (what) => page.say('The program stopped: ' + what),
      });
      this.ownMount = this.mountFolder(this.module, this.folder);
      await this.loadFolder(this.module, this.ownMount);
      if (this.kind === 'game' && this.editedLevels) {
        // Read only: the editor's page keeps that folder.
        await this.loadFolder(this.module, this.mountFolder(this.module, '/editor'));
      }
      this.storageSignature = this.folderSignature();
      window.setInterval(() => this.saveFiles(), 500);
      this.prompt.textContent = 'click or press a key to start';
      this.prompt.hidden = false;
      document.body.dataset.state = 'ready';
    }

    start() {
      if (this.started || !this.module || this.ended) return;
      this.started = true;
      this.prompt.hidden = true;
      this.startAudio();
      document.body.dataset.state = 'running';
      window.setTimeout(() => this.module.callMain([]), 0);
    }
  }

  window.ZentravokPage = Page;
})();
