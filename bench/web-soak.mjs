// The kill soak for the browser's stored settings: switch the music, let the game store it, then
// kill the page's process at once (as a phone does to a tab) and open it again; the stored copy must
// read back whole and hold the last switch. Prints the figures; asserts nothing.
// `scripts/web.sh && node bench/web-soak.mjs [KILLS]`.
import { createRequire } from "node:module";

const require = createRequire(new URL("../tests/browser/package.json", import.meta.url));
require("puppeteer-core"); // installed with the browser tests
const { serve, launch, phone } = await import("../tests/browser/support.mjs");

const kills = Number(process.argv[2] || 50);
const server = await serve();
const browser = await launch();
const context = browser.defaultBrowserContext();
const system = await browser.target().createCDPSession();
const address = `${server.url}?driver&seed=2&lang=en&remote-config=none`;
let damaged = 0;
let lost = 0;
let expected = null;
for (let round = 0; round < kills; ++round) {
  const page = await context.newPage();
  await page.emulate(phone);
  await page.goto(address);
  await page.waitForFunction("window.pellmoorReady === true || window.pellmoorEnded !== undefined", { timeout: 60000 });
  const stored = await page.evaluate(() => localStorage.getItem("pellmoor/data/settings.json"));
  const keys = await page.evaluate(() => Object.keys(localStorage));
  if (keys.some((key) => key.includes("damaged"))) ++damaged;
  if (expected !== null) {
    let music = null;
    try {
      music = JSON.parse(stored.slice(2)).MUSIC ?? 0;
    } catch {
      ++damaged;
    }
    if (music !== expected) ++lost;
  }
  // Switch it a random number of times, each in a frame of its own, then kill at once.
  const settings = JSON.parse(await page.evaluate(() => window.pellmoorDriver("settings"))).values;
  let music = settings.MUSIC ?? 0;
  const toggles = 1 + Math.floor(Math.random() * 3);
  await page.evaluate(() => window.pellmoorDriver("wait 14.1"));
  await page.evaluate(() => window.pellmoorDriver("tap LanguageClose"));
  await page.evaluate(() => window.pellmoorDriver("wait 1.5"));
  for (let i = 0; i < toggles; ++i) {
    await page.evaluate(() => window.pellmoorDriver("tap MusicButton"));
    music = music === 1 ? 0 : 1;
  }
  expected = music;
  // SIGKILL to the page's renderer: no unload, no last chance to store anything.
  const { processInfo } = await system.send("SystemInfo.getProcessInfo");
  for (const info of processInfo.filter((p) => p.type === "renderer")) {
    try {
      process.kill(info.id, "SIGKILL");
    } catch {
      // already gone
    }
  }
  await page.close().catch(() => {});
}
await browser.close();
server.server.close();
console.log(`| kills | damaged | lost |\n|---|---|---|\n| ${kills} | ${damaged} | ${lost} |`);
