// Stored settings in the browser's own storage: kept over a reload, a damaged copy set aside as on
// the desktop, and a browser that refuses to store logged once while the game goes on.
import { test } from "node:test";
import assert from "node:assert/strict";
import { shared, open, drive, touch } from "./support.mjs";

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
