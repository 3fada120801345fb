// What every browser test needs: the built page served on loopback, Debian's Chromium driven
// headless at a phone's size, and the game's driver and real touches at its objects' positions.
import puppeteer from "puppeteer-core";
import { before, after } from "node:test";
import { existsSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { startServer } from "../../tools/page/serve.mjs";

export const repo = join(dirname(fileURLToPath(import.meta.url)), "..", "..");
export const webRoot = process.env.PELLMOOR_WEB || join(repo, "build", "web");
export const phone = {
  viewport: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  userAgent:
    "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0.0.0 Mobile Safari/537.36",
};
export const smallPhone = { ...phone, viewport: { ...phone.viewport, width: 320, height: 568, deviceScaleFactor: 2 } };
export const landscape = { ...phone, viewport: { ...phone.viewport, width: 844, height: 390, isLandscape: true } };

export async function serve(routes = {}) {
  if (!existsSync(join(webRoot, "index.html"))) throw new Error(`no browser build in ${webRoot}: run scripts/web.sh`);
  return startServer({ root: webRoot, routes });
}

export async function launch() {
  return puppeteer.launch({
    executablePath: process.env.PELLMOOR_CHROMIUM || "/usr/bin/chromium",
    headless: true,
    // WebGL on a machine without a GPU goes through Chromium's own CPU rasteriser.
    args: ["--no-sandbox", "--enable-unsafe-swiftshader", "--use-angle=swiftshader", "--mute-audio"],
  });
}

// A page at the game's address, loaded until the game runs (or has stopped with an error). `where`
// is a browser or a browser context (a new page in it), or a page to load it in.
export async function open(where, url, device = phone) {
  const page = typeof where.goto === "function" ? where : await where.newPage();
  page.consoleLines = [];
  page.on("console", (message) => page.consoleLines.push(`${message.type()}: ${message.text()}`));
  page.on("pageerror", (error) => page.consoleLines.push(`pageerror: ${error.message}`));
  await page.emulate(device);
  await page.goto(url);
  await page.waitForFunction("window.pellmoorReady === true || window.pellmoorEnded !== undefined", {
    timeout: 60000,
  });
  return page;
}

export async function drive(page, line) {
  const answer = JSON.parse(await page.evaluate((command) => window.pellmoorDriver(command), line));
  if (answer.ok === false) throw new Error(`${line}: ${answer.error}`);
  return answer;
}

// Where a canvas point (720 x 1280 design units) is on the page, in CSS pixels.
export async function canvasToPage(page, x, y) {
  return page.evaluate(
    (cx, cy) => {
      const box = document.getElementById("canvas").getBoundingClientRect();
      const scale = Math.min(box.width / 720, box.height / 1280);
      return { x: box.left + (box.width - 720 * scale) / 2 + cx * scale, y: box.top + (box.height - 1280 * scale) / 2 + cy * scale };
    },
    x,
    y,
  );
}

// A finger's tap at the centre of an object, then frames so the game handles it.
export async function touch(page, target, frames = 2) {
  const { object } = await drive(page, `get ${target}`);
  if (!object.rect) throw new Error(`${target} is not on screen`);
  const [x, y, w, h] = object.rect;
  const point = await canvasToPage(page, x + w / 2, y + h / 2);
  await page.touchscreen.tap(point.x, point.y);
  if (frames > 0) await drive(page, `frames ${frames}`);
  return point;
}

export async function textOf(page, target) {
  return (await drive(page, `get ${target}`)).object.text;
}

export function sleep(ms) {
  return new Promise((done) => setTimeout(done, ms));
}

// The server and the browser a test file shares: made before its first test, gone after its last.
export function shared(routes = {}) {
  const held = {};
  before(async () => {
    held.server = await serve(routes);
    held.browser = await launch();
  });
  after(async () => {
    await held.browser?.close();
    held.server?.server.close();
  });
  return held;
}
