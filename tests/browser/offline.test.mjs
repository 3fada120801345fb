// The page as a home-screen app: after one visit it starts and plays with no network, keeping its
// stored settings; a rebuilt version is picked up on the launch after it was fetched, never in the
// middle of one; the manifest is whole and its icons load.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { cpSync, mkdtempSync, readFileSync, appendFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { startServer } from "../../tools/page/serve.mjs";
import { shared, open, drive, touch, textOf, repo, webRoot } from "./support.mjs";
import { readPng } from "./png.mjs";

const held = shared();
const options = "?driver&seed=4&lang=en&remote-config=none";

async function offlineCopyReady(page) {
  await page.evaluate(async () => {
    const registration = await navigator.serviceWorker.ready;
    return registration.active.state;
  });
}

test("after one visit the game starts, plays and keeps its settings with no network", async () => {
  const context = await held.browser.createBrowserContext();
  const page = await open(context, held.server.url + options);
  await offlineCopyReady(page);
  await drive(page, "wait 14.1");
  await touch(page, "LanguageClose", 90);
  await touch(page, "MusicButton", 5);

  await page.setOfflineMode(true);
  await page.reload();
  await page.waitForFunction("window.pellmoorReady === true", { timeout: 60000 });
  assert.deepEqual((await drive(page, "settings")).values, { MUSIC: 1 });
  await drive(page, "wait 14.1");
  await touch(page, "Language_English", 90);
  assert.equal((await drive(page, "get MusicButton/Icon")).object.sprite, "music_off");
  await touch(page, "StartGame", 60);
  await touch(page, "Category_STANDARD", 121);
  await touch(page, "Choice1", 60);
  assert.match(await textOf(page, "Choice1VotesTxt"), /^\d+%$/);
  await context.close();
});

test("a rebuilt version is used from the launch after it was fetched, never mid-game", async () => {
  const folder = mkdtempSync(join(tmpdir(), "pellmoor-web-"));
  cpSync(webRoot, folder, { recursive: true });
  const server = await startServer({ root: folder });
  const context = await held.browser.createBrowserContext();
  const marker = "// the second build";
  const served = (page) => page.evaluate(async () => (await fetch("page.js")).text());
  try {
    let page = await open(context, server.url + options);
    await offlineCopyReady(page);

    appendFileSync(join(folder, "page.js"), `\n${marker}\n`);
    execFileSync(process.execPath, [join(repo, "tools", "page", "offline-list.mjs"), folder]);
    await page.reload();
    await page.waitForFunction("window.pellmoorReady === true", { timeout: 60000 });
    await page.waitForFunction(async () => !!(await navigator.serviceWorker.getRegistration()).waiting, {
      timeout: 30000,
    });
    assert.ok(!(await served(page)).includes(marker), "the open page keeps its version");
    await page.close();

    let updated = false;
    for (let tries = 0; tries < 10 && !updated; ++tries) {
      page = await open(context, server.url + options);
      updated = (await served(page)).includes(marker);
      await page.close();
    }
    assert.ok(updated, "the next launch runs the new version");
  } finally {
    await context.close();
    server.server.close();
  }
});

test("the manifest names the app and its icons load at their sizes", async () => {
  const manifest = JSON.parse(readFileSync(join(webRoot, "manifest.webmanifest"), "utf8"));
  assert.equal(manifest.name, "Pellmoor");
  assert.equal(manifest.display, "standalone");
  assert.equal(manifest.orientation, "portrait");
  assert.equal(new URL(manifest.start_url, held.server.url).href, held.server.url);
  assert.ok(manifest.icons.some((icon) => icon.purpose === "maskable"));
  const icons = [...manifest.icons.filter((icon) => icon.type === "image/png"), { src: "apple-touch-icon.png", sizes: "180x180" }];
  for (const icon of icons) {
    const response = await fetch(new URL(icon.src, held.server.url));
    assert.equal(response.status, 200, icon.src);
    const picture = readPng(Buffer.from(await response.arrayBuffer()));
    assert.equal(`${picture.width}x${picture.height}`, icon.sizes, icon.src);
  }
});
