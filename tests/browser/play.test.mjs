// A first session on a phone, played with real touches at the objects' places on the screen:
// language, start, category, a vote and its percentages, Next, Skip; then a comment typed with
// accents on the phone's keyboard and posted.
import { test } from "node:test";
import assert from "node:assert/strict";
import { shared, open, drive, touch, textOf } from "./support.mjs";

const held = shared();

const address = (extra = "") =>
  `${held.server.url}?driver&seed=11&lang=en&remote-config=none&clock=2026-03-01%2012:00:00${extra}`;

async function toFirstQuestion(page) {
  await drive(page, "wait 14.1"); // the launch overlay and its wipe
  await touch(page, "Language_English", 90); // the wipe and the menu's entrance
  await touch(page, "StartGame", 60);
  await touch(page, "Category_STANDARD", 121);
}

test("a question is voted on, counted up, moved past and skipped by touch", async () => {
  const page = await open(held.browser, address());
  await toFirstQuestion(page);
  assert.equal((await drive(page, "scene")).index, 1);
  const first = await textOf(page, "Choice1/Text");
  assert.ok(first.length > 0);

  await touch(page, "Choice2", 60);
  const shares = [await textOf(page, "Choice1VotesTxt"), await textOf(page, "Choice2VotesTxt")];
  for (const share of shares) assert.match(share, /^\d+%$/);
  assert.equal(shares.reduce((sum, share) => sum + parseInt(share, 10), 0), 100);

  await touch(page, "NextButton", 80); // past the new question's 1.1 s lock
  const second = await textOf(page, "Choice1/Text");
  assert.notEqual(second, first);
  await touch(page, "SkipBtn", 30);
  assert.notEqual(await textOf(page, "Choice1/Text"), second);
  await page.close();
});

test("a comment typed on the phone's keyboard keeps its accents and emoji", async () => {
  const page = await open(held.browser, address());
  await toFirstQuestion(page);
  await touch(page, "Choice1", 60);
  await touch(page, "CommentsButton", 30);
  await touch(page, "WriteComment", 20);

  await touch(page, "userField", 2);
  assert.equal(await page.evaluate(() => document.activeElement.id), "keyboard", "the phone's keyboard is up");
  await page.keyboard.type("Zoë");
  await drive(page, "frames 2");
  assert.equal(await textOf(page, "userField"), "Zoë");
  await page.keyboard.press("Backspace");
  await page.keyboard.type("é");
  await drive(page, "frames 2");
  assert.equal(await textOf(page, "userField"), "Zoé");

  await touch(page, "CommentField", 2);
  const comment = "Ça coûte cher, déjà vu 😀";
  await page.keyboard.type(comment);
  await drive(page, "frames 2");
  assert.equal(await textOf(page, "CommentField"), comment);
  await touch(page, "SubmitComment", 30);
  const shown = JSON.stringify(await drive(page, "dump"));
  assert.ok(shown.includes(JSON.stringify(comment).slice(1, -1)), "the posted comment is on the board");
  await page.close();
});
