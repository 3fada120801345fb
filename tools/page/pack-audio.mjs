// Rewrites a long 16-bit mono PCM WAV as 4-bit IMA ADPCM, which SDL reads by itself: a quarter of
// the bytes a first visit downloads, for a loss no phone speaker shows. Short clips stay PCM.
// `node pack-audio.mjs FILE...` rewrites each file in place.
import { readFileSync, writeFileSync } from "node:fs";

const steps = [
  7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 19, 21, 23, 25, 28, 31, 34, 37, 41, 45, 50, 55, 60, 66, 73, 80, 88, 97,
  107, 118, 130, 143, 157, 173, 190, 209, 230, 253, 279, 307, 337, 371, 408, 449, 494, 544, 598, 658, 724,
  796, 876, 963, 1060, 1166, 1282, 1411, 1552, 1707, 1878, 2066, 2272, 2499, 2749, 3024, 3327, 3660, 4026,
  4428, 4871, 5358, 5894, 6484, 7132, 7845, 8630, 9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500,
  20350, 22385, 24623, 27086, 29794, 32767,
];
const indexMoves = [-1, -1, -1, -1, 2, 4, 6, 8];
const blockAlign = 512;
const samplesPerBlock = (blockAlign - 4) * 2 + 1;
const clamp = (value, low, high) => Math.min(high, Math.max(low, value));

function readPcm(file) {
  const bytes = readFileSync(file);
  if (bytes.toString("latin1", 0, 4) !== "RIFF" || bytes.toString("latin1", 8, 12) !== "WAVE") return null;
  let format = null;
  let samples = null;
  for (let at = 12; at + 8 <= bytes.length; ) {
    const id = bytes.toString("latin1", at, at + 4);
    const size = bytes.readUInt32LE(at + 4);
    if (id === "fmt ") {
      format = { tag: bytes.readUInt16LE(at + 8), channels: bytes.readUInt16LE(at + 10),
        rate: bytes.readUInt32LE(at + 12), bits: bytes.readUInt16LE(at + 22) };
    } else if (id === "data") {
      samples = new Int16Array(bytes.buffer.slice(bytes.byteOffset + at + 8, bytes.byteOffset + at + 8 + size));
    }
    at += 8 + size + (size & 1);
  }
  if (!format || !samples || format.tag !== 1 || format.channels !== 1 || format.bits !== 16) return null;
  return { rate: format.rate, samples };
}

function encode(samples) {
  const blocks = Math.ceil(samples.length / samplesPerBlock);
  const out = Buffer.alloc(blocks * blockAlign);
  let index = 0;
  for (let block = 0; block < blocks; ++block) {
    const base = block * samplesPerBlock;
    const at = block * blockAlign;
    const sample = (i) => (base + i < samples.length ? samples[base + i] : samples[samples.length - 1]);
    let predicted = sample(0);
    out.writeInt16LE(predicted, at);
    out[at + 2] = index;
    for (let i = 1; i < samplesPerBlock; ++i) {
      const step = steps[index];
      let difference = sample(i) - predicted;
      let code = 0;
      if (difference < 0) {
        code = 8;
        difference = -difference;
      }
      let change = step >> 3;
      if (difference >= step) { code |= 4; difference -= step; change += step; }
      if (difference >= step >> 1) { code |= 2; difference -= step >> 1; change += step >> 1; }
      if (difference >= step >> 2) { code |= 1; change += step >> 2; }
      predicted = clamp(predicted + (code & 8 ? -change : change), -32768, 32767);
      index = clamp(index + indexMoves[code & 7], 0, steps.length - 1);
      const byte = at + 4 + ((i - 1) >> 1);
      out[byte] |= (i - 1) & 1 ? code << 4 : code;
    }
  }
  return out;
}

function writeAdpcm(file, rate, frames, data) {
  const fmt = Buffer.alloc(8 + 20);
  fmt.write("fmt ", 0, "latin1");
  fmt.writeUInt32LE(20, 4);
  fmt.writeUInt16LE(0x11, 8); // IMA ADPCM
  fmt.writeUInt16LE(1, 10);
  fmt.writeUInt32LE(rate, 12);
  fmt.writeUInt32LE(Math.round((rate * blockAlign) / samplesPerBlock), 16);
  fmt.writeUInt16LE(blockAlign, 20);
  fmt.writeUInt16LE(4, 22);
  fmt.writeUInt16LE(2, 24);
  fmt.writeUInt16LE(samplesPerBlock, 26);
  const fact = Buffer.alloc(12);
  fact.write("fact", 0, "latin1");
  fact.writeUInt32LE(4, 4);
  fact.writeUInt32LE(frames, 8);
  const head = Buffer.alloc(8);
  head.write("data", 0, "latin1");
  head.writeUInt32LE(data.length, 4);
  const riff = Buffer.alloc(12);
  riff.write("RIFF", 0, "latin1");
  riff.writeUInt32LE(4 + fmt.length + fact.length + head.length + data.length, 4);
  riff.write("WAVE", 8, "latin1");
  writeFileSync(file, Buffer.concat([riff, fmt, fact, head, data]));
}

for (const file of process.argv.slice(2)) {
  const pcm = readPcm(file);
  if (!pcm) {
    console.error(`${file}: not 16-bit mono PCM; left as it is`);
    continue;
  }
  writeAdpcm(file, pcm.rate, pcm.samples.length, encode(pcm.samples));
}
