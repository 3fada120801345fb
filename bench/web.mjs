// Figures of the browser build in Debian's Chromium at a phone's size: bytes a first visit
// transfers (compressed as the server sends them), navigation to the first frame, the cost of each
// frame while a vote's shares count up, and the page's memory, and the first frame of a later launch
// from the offline copy; unthrottled and with the CPU
// slowed four times, as a mid-range phone. Prints a table; asserts nothing.
// `scripts/web.sh && node bench/web.mjs` (scripts/bench.sh runs it too).
import { createRequire } from "node:module";

const require = createRequire(new URL("../tests/browser/package.json", import.meta.url));
const puppeteer = require("puppeteer-core");
const { serve, phone, touch, sleep } = await import("../tests/browser/support.mjs");

const server = await serve();
const browser = await puppeteer.launch({
  executablePath: process.env.PELLMOOR_CHROMIUM || "/usr/bin/chromium",
  headless: true,
  args: ["--no-sandbox", "--enable-unsafe-swiftshader", "--use-angle=swiftshader", "--mute-audio"],
});

// A phone's browser is already running when the game is opened, its GPU process up. Here the
// browser was just launched, and its first WebGL context sets up the CPU rasteriser that stands
// in for a GPU (about half a second, once per browser); a blank page pays that before any figure.
{
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const setUpMs = await page.evaluate(() => {
    const start = performance.now();
    document.createElement("canvas").getContext("webgl");
    return performance.now() - start;
  });
  console.log(`The browser's first WebGL context took ${setUpMs.toFixed(0)} ms (not in the figures below).`);
  await context.close();
}

async function run(throttle) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.emulate(phone);
  const cdp = await page.createCDPSession();
  await cdp.send("Network.setCacheDisabled", { cacheDisabled: true });
  if (throttle > 1) await cdp.send("Emulation.setCPUThrottlingRate", { rate: throttle });
  const before = server.bytesSent();
  await page.goto(`${server.url}?seed=1&lang=en&remote-config=none`);
  await page.waitForFunction("window.pellmoorFirstFrame !== undefined", { timeout: 60000 });
  const firstFrame = await page.evaluate(() => window.pellmoorFirstFrame);
  const bytes = server.bytesSent() - before;
  // Through a first question by touch, as a player would, in real time.
  await sleep(15500);
  await touch(page, "Language_English", 0);
  await sleep(1800);
  await touch(page, "StartGame", 0);
  await sleep(2500);
  await touch(page, "Category_STANDARD", 0);
  await sleep(2800);
  await page.evaluate(() => (window.pellmoorFrames.length = 0));
  await touch(page, "Choice2", 0);
  await sleep(1500);
  const frames = await page.evaluate(() => window.pellmoorFrames.slice());
  const metrics = Object.fromEntries((await cdp.send("Performance.getMetrics").catch(() => ({ metrics: [] }))).metrics.map((m) => [m.name, m.value]));
  const heap = await page.evaluate(() => (performance.memory ? performance.memory.usedJSHeapSize : 0));
  const wasm = await page.evaluate(() => window.Module.HEAPU8.length);
  // A later launch, from the offline copy the first visit stored (it keeps its pictures a moment
  // after its first frame), once that visit has ended: a player opens one copy of the game at a time.
  await page.evaluate(async () => (await navigator.serviceWorker.ready).active.state);
  await page.close();
  const fromCache = await context.newPage();
  await fromCache.emulate(phone);
  const cacheCdp = await fromCache.createCDPSession();
  if (throttle > 1) await cacheCdp.send("Emulation.setCPUThrottlingRate", { rate: throttle });
  await fromCache.goto(`${server.url}?seed=1&lang=en&remote-config=none`);
  await fromCache.waitForFunction("window.pellmoorFirstFrame !== undefined", { timeout: 60000 });
  const cachedFirstFrame = await fromCache.evaluate(() => window.pellmoorFirstFrame);
  const cachedController = await fromCache.evaluate(() => !!navigator.serviceWorker.controller);
  await context.close();
  frames.sort((a, b) => a - b);
  const at = (q) => frames[Math.min(frames.length - 1, Math.floor(q * frames.length))] || 0;
  return { throttle, bytes, firstFrame, cachedFirstFrame, cachedController, frames: frames.length, median: at(0.5), p95: at(0.95), worst: frames.at(-1) || 0,
    memory: (heap + wasm) / (1024 * 1024), metrics };
}

const rows = [];
for (const throttle of [1, 4]) rows.push(await run(throttle));
await browser.close();
server.server.close();

console.log("| CPU | first visit (compressed) | navigation to first frame | from the offline copy | count-up frames | median | 95th | worst | memory (JS heap + wasm) |");
console.log("|---|---|---|---|---|---|---|---|---|");
for (const r of rows) {
  console.log(`| ${r.throttle === 1 ? "unthrottled" : `${r.throttle}x slower`} | ${(r.bytes / 1e6).toFixed(2)} MB | ${r.firstFrame.toFixed(0)} ms | ${r.cachedFirstFrame.toFixed(0)} ms${r.cachedController ? "" : " (not from the copy)"} | ${r.frames} | ${r.median.toFixed(2)} ms | ${r.p95.toFixed(2)} ms | ${r.worst.toFixed(2)} ms | ${r.memory.toFixed(1)} MiB |`);
}
