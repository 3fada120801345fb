// Stored settings in the browser's own storage: kept over a reload, a damaged copy set aside as on
// the desktop, and a browser that refuses to store logged once while the game goes on; and the
// large pictures the page keeps for the next launch.
import { test } from "node:test";
import assert from "node:assert/strict";
import { shared, open, drive, touch, sleep } from "./support.mjs";

const held = shared();

const address = () => `${held.server.url}?driver&seed=3&lang=en&remote-config=none`;

async function toMenu(page) {
  await drive(page, "wait 14.1");
  await touch(page, "LanguageClose", 90);
}

const musicIcon = async (page) => (await drive(page, "get MusicButton/Icon")).object.sprite;

test("the music switched off stays off after a reload", async () => {
  const context = await held.browser.createBrowserContext();
  const page = await open(context, address());
  await toMenu(page);
  assert.equal(await musicIcon(page), "music_on");
  await touch(page, "MusicButton", 5);
  assert.equal(await musicIcon(page), "music_off");

  await page.reload();
  await page.waitForFunction("window.pellmoorReady === true", { timeout: 60000 });
  assert.deepEqual((await drive(page, "settings")).values, { MUSIC: 1 });
  await toMenu(page);
  assert.equal(await musicIcon(page), "music_off");
  await context.close();
});

test("a damaged stored copy is set aside and the game starts from defaults", async () => {
  const context = await held.browser.createBrowserContext();
  const page = await context.newPage();
  await page.goto(held.server.url + "blank");
  await page.evaluate(() => localStorage.setItem("pellmoor/data/settings.json", "t:{\"MUSIC\":1"));
  const game = await open(context, address());
  assert.deepEqual((await drive(game, "settings")).values, {});
  const stored = await game.evaluate(() => Object.keys(localStorage).sort());
  assert.deepEqual(stored, ["pellmoor/data/settings.json.damaged"]);
  await context.close();
});

test("a browser that refuses to store is told of once, and the game goes on", async () => {
  const context = await held.browser.createBrowserContext();
  const page = await context.newPage();
  await page.evaluateOnNewDocument(() => {
    Storage.prototype.setItem = () => {
      throw new DOMException("full", "QuotaExceededError");
    };
  });
  const game = await open(page, address());
  await toMenu(game);
  await drive(game, "log");
  await touch(game, "MusicButton", 5);
  await touch(game, "MusicButton", 5);
  const warnings = (await drive(game, "log")).lines.filter((line) => line.text.includes("did not keep"));
  assert.equal(warnings.length, 1);
  assert.match(warnings[0].text, /QuotaExceededError/);
  assert.equal(await musicIcon(game), "music_on");
  await context.close();
});

// The shipped pictures are all small enough to rasterise at once; this one, put in the game's
// folder before its first frame, stands for a large one (the whole canvas, drawn as one picture).
const largeBackdrop = `<svg xmlns="http://www.w3.org/2000/svg" width="720" height="1280" viewBox="0 0 720 1280">
  <circle cx="360" cy="640" r="300" fill="#3E63DD"/></svg>`;
const withLargeBackdrop = (page) =>
  page.evaluate((svg) => Module.FS.writeFile("/content/images/backdrop.svg", svg), largeBackdrop);

test("a large picture rasterised at one launch is read back at the next, pixel for pixel", async () => {
  const context = await held.browser.createBrowserContext();
  const keptNames = () =>
    new Promise((resolve) => {
      const request = indexedDB.open("pellmoor-pictures", 1);
      request.onsuccess = () => {
        const names = request.result.transaction("pictures").objectStore("pictures").getAllKeys();
        names.onsuccess = () => resolve(names.result);
      };
    });
  const first = await open(context, address());
  await withLargeBackdrop(first);
  await drive(first, "frames 2");
  // The page keeps what the game rasterised shortly after it is drawn.
  let names = [];
  for (let tries = 0; names.length === 0 && tries < 80; ++tries) {
    await sleep(250);
    names = await first.evaluate(keptNames);
  }
  assert.equal(names.length, 1);
  const drawn = await first.screenshot({ type: "png" });
  await first.close();

  const next = await open(context, address());
  // Back in the game's folder before its first frame, from the browser's storage.
  assert.deepEqual(await next.evaluate(() => Module.FS.readdir("/pictures").slice(2)), names);
  await withLargeBackdrop(next);
  await drive(next, "frames 2");
  assert.ok(drawn.equals(await next.screenshot({ type: "png" })));
  await context.close();
});
