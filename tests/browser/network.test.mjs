// Remote parameters and the cross-promotion picture through the page's fetch, with the desktop
// client's rules: each server answer ends as the game logs it.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { startServer } from "../../tools/page/serve.mjs";
import { serve, launch, open, drive } from "./support.mjs";

const document = JSON.stringify({ CrossPromotionEnabled: "true", CrossPromotionImage: "images/cross-promotion.png" });
const answer = (status, headers, body) => (request, response) => response.writeHead(status, headers).end(body);
const routes = {
  "/rc/good.json": answer(200, { "Content-Type": "application/json" }, document),
  "/rc/throttled.json": answer(429, { "Retry-After": "3600" }, ""),
  "/rc/busy.json": answer(503, {}, ""),
  "/rc/broken.json": answer(500, {}, "oops"),
  "/rc/huge.json": answer(200, {}, JSON.stringify({ padding: "x".repeat(300 * 1024) })),
  "/rc/bad.json": answer(200, {}, "[1, 2"),
  "/rc/images/cross-promotion.png": answer(404, { "Content-Type": "text/plain" }, "gone"),
};

let server;
let elsewhere;
let browser;
before(async () => {
  server = await serve(routes);
  // Another origin that sends no CORS headers: the page may not read its answers.
  elsewhere = await startServer({ root: ".", routes: { "/rc.json": routes["/rc/good.json"] } });
  browser = await launch();
});
after(async () => {
  await browser?.close();
  server?.server.close();
  elsewhere?.server.close();
});

async function logAfterFetch(source, wanted, first = []) {
  const page = await open(browser, `${server.url}?driver&seed=5&lang=en&remote-config=${encodeURIComponent(source)}`);
  const lines = [];
  for (const line of first) await drive(page, line);
  for (let tries = 0; tries < 100 && !lines.some((line) => wanted.test(line)); ++tries) {
    await drive(page, "frames 2");
    lines.push(...(await drive(page, "log")).lines.map((line) => line.text));
    await new Promise((done) => setTimeout(done, 50));
  }
  await page.close();
  return lines;
}

const cases = [
  ["a good document", "rc/good.json", /^Fetch completed successfully$/],
  ["429 with Retry-After", "rc/throttled.json", /^Fetch throttled until /],
  ["503 without Retry-After", "rc/busy.json", /were not received: HTTP 503 without a usable Retry-After/],
  ["another status", "rc/broken.json", /were not received: HTTP 500$/],
  ["a body over the limit", "rc/huge.json", /were not received: the document is larger than 262144 bytes/],
  ["a bad document", "rc/bad.json", /were not received: bad document/],
];
for (const [name, path, wanted] of cases) {
  test(`remote parameters: ${name}`, async () => {
    const lines = await logAfterFetch(server.url + path, wanted);
    assert.ok(lines.some((line) => wanted.test(line)), lines.join("\n"));
  });
}

test("remote parameters from an origin that does not allow the page fail as a fetch fails", async () => {
  const wanted = /were not received: Failed to fetch/;
  const lines = await logAfterFetch(elsewhere.url + "rc.json", wanted);
  assert.ok(lines.some((line) => wanted.test(line)), lines.join("\n"));
});

test("the cross-promotion picture is fetched beside the parameters, and a missing one is logged", async () => {
  const wanted = /HTTP 404/;
  // The picture is asked for as a game starts.
  const lines = await logAfterFetch(server.url + "rc/good.json", wanted, [
    "wait 14.1",
    "tap Language_English",
    "wait 1.5",
    "tap StartGame",
  ]);
  assert.ok(lines.some((line) => wanted.test(line)), lines.join("\n"));
});
