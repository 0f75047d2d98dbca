// Takes the music the title does not play out of the game's wasm, so the
// page shows the title sooner: each such track's samples are found in the
// wasm's data (they are the host build's, byte for byte), written to
// music.dat and zeroed in the wasm, where gzip makes almost nothing of them.
// The page loads music.dat once the program is ready and writes the samples
// back where they were (zentravok.js); until then such a track plays silence.
//
//   node tools/web-split-music.mjs SOUNDS_DIR MANIFEST GAME_WASM MUSIC_DAT
//
// SOUNDS_DIR holds the host's `zv-assets sounds` files (sound-NN.wav).
// music.dat: "ZVMUSIC1", the track count (u32), then per track its address
// in the program's memory and its length in bytes (u32 each), then the
// tracks' bytes in that order. All little-endian.
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

// The title plays this track (game/shell/title_screen.cpp); it stays in.
const TITLE_TRACK = 1;

const [soundsDir, manifest, wasmFile, musicFile] = process.argv.slice(2);
if (!musicFile) {
  console.error('usage: node web-split-music.mjs SOUNDS_DIR MANIFEST GAME_WASM MUSIC_DAT');
  process.exit(2);
}
const fail = (message) => {
  console.error(`web-split-music: ${message}`);
  process.exit(1);
};

// The music ids, from the manifest's "ID music FILE" lines.
const tracks = [];
for (const line of readFileSync(manifest, 'utf8').split('\n')) {
  const words = line.replace(/#.*/, '').trim().split(/\s+/);
  if (words[1] === 'music' && Number(words[0]) !== TITLE_TRACK) tracks.push(Number(words[0]));
}
if (tracks.length === 0) fail(`no music in ${manifest}`);

// A WAV's samples: the bytes of its "data" chunk.
function wavSamples(file) {
  const data = readFileSync(file);
  let at = 12;
  while (at + 8 <= data.length) {
    const size = data.readUInt32LE(at + 4);
    if (data.toString('latin1', at, at + 4) === 'data') return data.subarray(at + 8, at + 8 + size);
    at += 8 + size + (size & 1);
  }
  return fail(`${file}: no data chunk`);
}

function readLeb(bytes, at) {
  let value = 0;
  let shift = 0;
  for (;;) {
    const byte = bytes[at++];
    value += (byte & 0x7f) * 2 ** shift;
    shift += 7;
    if ((byte & 0x80) === 0) return { value, at };
  }
}

// The active data segments: where each lies in the file and in memory.
function dataSegments(wasm) {
  let at = 8;
  while (at < wasm.length) {
    const id = wasm[at];
    const size = readLeb(wasm, at + 1);
    const end = size.at + size.value;
    if (id === 11) {
      const segments = [];
      let count = readLeb(wasm, size.at);
      let p = count.at;
      for (let i = 0; i < count.value; ++i) {
        const flags = readLeb(wasm, p);
        p = flags.at;
        if (flags.value !== 0 || wasm[p] !== 0x41) fail('a data segment of an unknown kind');
        const offset = readLeb(wasm, p + 1);  // i32.const: small offsets are positive
        if (wasm[offset.at] !== 0x0b) fail('a data segment of an unknown kind');
        const length = readLeb(wasm, offset.at + 1);
        segments.push({ file: length.at, memory: offset.value, length: length.value });
        p = length.at + length.value;
      }
      return segments;
    }
    at = end;
  }
  return fail(`${wasmFile}: no data section`);
}

const wasm = readFileSync(wasmFile);
const segments = dataSegments(wasm);
// The memory the segments fill at the start: the optimiser leaves long runs
// of zeros (a track's silences) out of the segments, so a track may span
// several.
const image = Buffer.alloc(Math.max(...segments.map((s) => s.memory + s.length)));
for (const segment of segments) {
  wasm.copy(image, segment.memory, segment.file, segment.file + segment.length);
}
const parts = [];
for (const id of tracks) {
  const samples = wavSamples(join(soundsDir, `sound-${String(id).padStart(2, '0')}.wav`));
  const memory = image.indexOf(samples);
  if (memory < 0) fail(`track ${id} is not in ${wasmFile} (was it built from other sounds?)`);
  parts.push({ id, samples: Buffer.from(samples), memory });
  const end = memory + samples.length;
  for (const segment of segments) {
    const from = Math.max(memory, segment.memory);
    const to = Math.min(end, segment.memory + segment.length);
    if (from < to) wasm.fill(0, segment.file + from - segment.memory, segment.file + to - segment.memory);
  }
}

const header = Buffer.alloc(12 + 8 * parts.length);
header.write('ZVMUSIC1', 0, 'latin1');
header.writeUInt32LE(parts.length, 8);
parts.forEach((part, i) => {
  header.writeUInt32LE(part.memory, 12 + 8 * i);
  header.writeUInt32LE(part.samples.length, 16 + 8 * i);
});
writeFileSync(musicFile, Buffer.concat([header, ...parts.map((part) => part.samples)]));
writeFileSync(wasmFile, wasm);
console.log(`web-split-music: tracks ${parts.map((part) => part.id).join(', ')} ` +
            `(${(parts.reduce((sum, part) => sum + part.samples.length, 0) / 1024).toFixed(0)} kB) ` +
            'moved to ' + musicFile);
