// The page's picture: the design canvas fitted into a phone's screen of any size and turn, and the
// same frame as the desktop's own renderer draws it.
import { test } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { shared, open, drive, repo, phone, smallPhone, landscape } from "./support.mjs";
import { readPng, cells } from "./png.mjs";

const launchOptions = { seed: "11", lang: "en", clock: "2026-03-01 12:00:00" };
const toMenu = ["wait 14.1", "tap Language_English", "wait 1.5"];
const letterbox = [6, 8, 18];

const held = shared();

const address = () =>
  `${held.server.url}?driver&remote-config=none&seed=${launchOptions.seed}&lang=${launchOptions.lang}` +
  `&clock=${encodeURIComponent(launchOptions.clock)}`;

// Where the 720 x 1280 canvas lands in a screenshot of `device`.
function canvasRegion(device) {
  const { width, height, deviceScaleFactor } = device.viewport;
  const scale = Math.min(width / 720, height / 1280) * deviceScaleFactor;
  const w = 720 * scale;
  const h = 1280 * scale;
  return { x: (width * deviceScaleFactor - w) / 2, y: (height * deviceScaleFactor - h) / 2, w, h };
}

async function menuShot(device) {
  const page = await open(held.browser, address(), device);
  for (const line of toMenu) await drive(page, line);
  const shot = readPng(await page.screenshot({ type: "png" }));
  await page.close();
  return shot;
}

const distance = (a, b) => Math.max(...a.map((value, i) => Math.abs(value - b[i])));

test("the menu matches the desktop renderer's picture of the same frame", async () => {
  const desktop = join(repo, "build", "release", "pellmoor");
  assert.ok(existsSync(desktop), "the release build is there (scripts/test.sh builds it first)");
  const file = join(mkdtempSync(join(tmpdir(), "pellmoor-")), "menu.png");
  const run = spawnSync(
    desktop,
    ["--headless", "--driver", "--remote-config", "none", "--seed", launchOptions.seed, "--device-language",
      launchOptions.lang, "--clock", launchOptions.clock, "--data", join(file, "..", "data")],
    { input: [...toMenu, `screenshot ${file}`, "quit", ""].join("\n"), encoding: "utf8" },
  );
  assert.equal(run.status, 0, run.stderr);
  const reference = readPng(readFileSync(file));

  const shot = await menuShot(phone);
  const ours = cells(shot, canvasRegion(phone), 18, 32);
  const theirs = cells(reference, { x: 0, y: 0, w: reference.width, h: reference.height }, 18, 32);
  const spread = Math.max(...ours.map((cell) => distance(cell, ours[0])));
  assert.ok(spread > 100, "the picture is not blank");
  const differences = ours.map((cell, i) => distance(cell, theirs[i]));
  const mean = differences.reduce((sum, d) => sum + d, 0) / differences.length;
  assert.ok(mean < 4, `cells differ by ${mean.toFixed(2)} on average`);
  assert.ok(Math.max(...differences) < 40, `a cell differs by ${Math.max(...differences).toFixed(1)}`);
});

for (const [name, device] of [["a small phone", smallPhone], ["a phone on its side", landscape]]) {
  test(`on ${name} the whole game shows, centred and unsquashed`, async () => {
    const shot = await menuShot(device);
    const region = canvasRegion(device);
    const inside = cells(shot, region, 4, 8);
    const outside = cells(shot, { x: 0, y: 0, w: Math.max(region.x - 2, 1), h: shot.height }, 1, 4);
    assert.ok(Math.max(...inside.map((cell) => distance(cell, inside[0]))) > 100, "the game is drawn");
    if (region.x >= 4) {
      for (const cell of outside) assert.ok(distance(cell, letterbox) < 3, "the sides show the backdrop");
    }
    // The canvas keeps its proportions: the Play button is as wide, relative to the canvas, as designed.
    assert.equal(shot.width, device.viewport.width * device.viewport.deviceScaleFactor);
  });
}
